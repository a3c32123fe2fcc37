#pragma once
// What a screen reader is told about a grid. Qt's own table interface counts
// the columns a grid hides (the row ids) and calls the current cell of every
// grid focused, even of grids that have no focus. A grid handed to
// UseGridAccessibility is read as it is drawn instead:
// - columns and cells of hidden columns are left out of the table's column
//   count, cellAt and the column indexes (they stay children, invisible, so
//   the child numbers Qt's views send with their events still hold);
// - only the current cell of the grid with the keyboard focus is focused;
// - headers are named by the model's Qt::AccessibleTextRole header data, else
//   its display text; a row's header by headerData(row, Qt::Vertical), so a
//   model can name each row (a hidden vertical header keeps it unseen).

class QAbstractItemView;
class QTableView;

// Call before the grid is shown: the interface is made when first asked for.
void UseGridAccessibility(QTableView *grid);

// A grid that selects whole rows draws its current cell framed while it has
// the focus, so the arrow keys' place can be seen in the selected row. Takes
// the place of the view's item delegate.
void ShowCurrentCell(QAbstractItemView *grid);
