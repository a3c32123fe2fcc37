#pragma once
// The wheel changes a combo, date or number box only while the box has the
// keyboard focus: a scroll that merely passes over a box (the payoff
// strategy, a date, an amount) must not change the plan.

class QWidget;

// Gives every combo and spin box under `root` (and `root` itself) a focus
// policy that a wheel turn cannot take, and makes a wheel turn over one
// without focus go on to the widget behind it. Boxes inside item views are
// left alone: grids have their own wheel.
void GuardBoxWheel(QWidget *root);
