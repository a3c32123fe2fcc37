#pragma once
// What a desktop other than ours needs: a window that lies on a screen it
// has, and a proportional UI font.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;

struct TWindowPlacement {
    QRect Geometry;   // the window's client area
    QSize MinimumSize;
};

// Places a window wanted at AWanted (client area, AFrame around it) on the
// screen, of AScreens' available areas, that shows most of it, or on the
// first when it shows on none: shrunk to that screen, then moved into it.
// A screen smaller than AMinimum lowers the minimum to the screen.
TWindowPlacement FitOnScreens(const QRect &AWanted, const QMargins &AFrame, const QSize &AMinimum,
                              const QList<QRect> &AScreens);

// A proportional family for the UI when AFont resolves to a fixed-pitch
// face, as sans-serif does on a system with only monospace fonts; empty
// when AFont is fine or no proportional family is installed.
QString ProportionalFamilyFor(const QFont &AFont);
