#pragma once
// Makes a report text fit its cell as the painter will draw it, so that no
// text runs past its cell into a neighbour or off the paper.

#include "reports/TReportObject.h"

#include <QFont>
#include <QPaintDevice>
#include <QSizeF>

// mm between a text and its cell's sides.
constexpr double kReportTextPadX = 0.5;
constexpr double kReportTextPadY = 0.25;

// The font a text object is drawn in.
QFont ReportFont(const TReportObject &o);

// The font a text object is drawn in on `device`. Font sizes round to whole
// pixels, which on a coarse device (a preview on screen) can make a text a
// few per cent wider than on paper: there it is drawn a step smaller when it
// would overflow its cell.
QFont ReportFontOn(const TReportObject &o, const QPaintDevice *device);

// The part of the cell the text is aligned in: the cell less its padding.
QRectF ReportTextBox(const TReportObject &o);

// Width and line height of a text in `font`, in mm, measured at print resolution.
QSizeF ReportTextSizeMm(const QFont &font, const QString &text);

// A text wider or taller than its box is drawn smaller, down to
// `minFontSize`, and then cut short with "…"; a text whose fit is Elide
// (names) keeps its size and is cut short at once.
void FitReportText(TReportObject &o);
