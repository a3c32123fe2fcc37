#pragma once
// The charts of the debt-reduction page and the savings report: one drawing
// code, styled by the caller. Paints on any QPainter, so screen, print and
// PDF look the same.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// The colours of the payoff figures, the same on the page and on paper.
namespace ChartColors {
inline const QColor DarkGray(0xA9, 0xA9, 0xA9);   // minimum payments
inline const QColor SteelBlue(0x46, 0x82, 0xB4);
inline const QColor SeaGreen(0x2E, 0x8B, 0x57);   // savings
inline const QColor DarkGreen(0x00, 0x64, 0x00);
inline const QColor Orange(0xF5, 0x77, 0x07);     // debt
inline const QColor YourPlan(0x3E, 0x7A, 0xA7);   // the accelerated plan
} // namespace ChartColors

struct TChartItem {
    QString label;
    double value = 0;
    QColor color;
};

struct TDonutStyle {
    double holeRatio = 0.5;      // of the outer radius
    double startAngle = 90;      // degrees, counter-clockwise from 3 o'clock
    QColor outline = Qt::white;
    double outlineWidth = 2;
    QColor labelColor = Qt::white;
    QFont labelFont;
};

struct TBarChartStyle {
    QString title;
    QFont titleFont;
    QColor textColor = Qt::black;
    QColor axisColor = QColor(0xA6, 0xA6, 0xA6);
    QFont axisLabelFont;         // bar names under the bars
    QFont valueFont;             // value axis and the marks above the bars
    QColor barOutline = Qt::white;
    double outlineWidth = 2;
};

// One text of a chart as laid out: drawn into `rect` with `flags` in `font`.
struct TChartText {
    QString text;
    QRectF rect;
    QFont font;
    int flags = Qt::AlignCenter;
};

struct TDonutLabel {
    TChartText text;
    int slice = 0;             // index into the slices given
    bool outside = false;      // beside the ring, in the slice's colour
    QPointF leaderFrom, leaderTo;
};

// Where PaintDonut puts the ring and its labels. A label that fits neither
// within its slice nor beside the ring is left out.
struct TDonutLayout {
    QPointF centre;
    double outer = 0, inner = 0;
    struct Slice {
        int item = 0;
        double start = 0, span = 0;  // degrees, counter-clockwise
    };
    std::vector<Slice> slices;       // only those with something to show
    std::vector<TDonutLabel> labels;
};

TDonutLayout LayoutDonut(const QRectF &area, const std::vector<TChartItem> &slices, const TDonutStyle &style);

// Slices in order from startAngle. Negative or non-finite values count as 0;
// with nothing to show the ring is drawn empty.
void PaintDonut(QPainter &p, const QRectF &area, const std::vector<TChartItem> &slices, const TDonutStyle &style);

// The value axis: whole-number steps of 1, 2 or 5 times a power of ten (the
// labels are "#,##0", so finer steps would repeat a label), from a bottom at
// or below min(lo, 0) to a top above hi.
struct TValueAxis {
    double bottom = 0, top = 1, step = 1;
    std::vector<double> ticks() const;
};
TValueAxis ValueAxis(double lo, double hi);

// Where PaintBarChart puts things. Texts are shrunk, wrapped or moved so
// that none is cut or drawn over another.
struct TBarChartLayout {
    TChartText title;
    QRectF plot;
    TValueAxis axis;
    std::vector<TChartText> tickLabels;  // bottom to top
    std::vector<QRectF> bars;
    std::vector<TChartText> marks;       // one per bar
    std::vector<TChartText> names;       // one per bar
};

TBarChartLayout LayoutBarChart(const QRectF &area, const std::vector<TChartItem> &bars, const TBarChartStyle &style);

// Bars side by side on a value axis formatted "#,##0", each with its value
// above it; a value too wide for its bar even in a small font moves up
// past its neighbours rather than being cut.
void PaintBarChart(QPainter &p, const QRectF &area, const std::vector<TChartItem> &bars, const TBarChartStyle &style);

// The balance-over-time chart: what is owed month by month under minimum
// payments and under the plan. The background is the caller's.
struct TLineChartStyle {
    QString title;
    QFont titleFont;
    QFont axisFont;    // labels of both axes
    QFont legendFont;  // the legend and the debt-free marks
    QColor textColor = Qt::black;
    QColor axisColor = QColor(0xA6, 0xA6, 0xA6);
    QColor gridColor = QColor(0xE4, 0xE4, 0xE4);
    QColor minColor = ChartColors::DarkGray;
    QColor planColor = ChartColors::YourPlan;
    double lineWidth = 2;
};

// Balances in cents: [k] is owed after the k-th month's payments, [0] at the
// start. The first payment falls in the start month.
struct TLineChartData {
    QDate start;
    std::vector<long long> minCents;   // minimum payments
    std::vector<long long> planCents;  // the plan
};

// Where a line ends: the month it reaches zero for good, or, when the
// schedule stopped with money owed, its last month.
struct TLineChartMark {
    int series = 0;         // 0 minimum payments, 1 the plan
    bool finished = true;
    int month = 0;          // index into the series
    QPointF point;
    TChartText label;       // "Debt-free Jul 2042" or "Not paid off by Sep 2068"
    bool labelShown = true; // false only when the chart is too small to hold it
};

// Where PaintLineChart puts things. No text is cut or drawn over another.
struct TLineChartLayout {
    TChartText title;
    QRectF plot;
    TValueAxis axis;                      // whole currency units
    int months = 1;                       // the time axis runs from month 0 to this
    std::vector<double> valueTicks;       // labelled values, bottom to top
    std::vector<TChartText> valueLabels;  // one per value tick
    std::vector<int> timeTicks;           // labelled months, left to right
    std::vector<TChartText> timeLabels;   // one per time tick
    std::vector<TChartText> legend;       // "Minimum Payments", "Your Plan"
    std::vector<QLineF> legendKeys;       // the line drawn beside each legend text
    QPolygonF lines[2];                   // minimum payments, the plan
    std::vector<TLineChartMark> marks;    // one per series with values

    double xOf(double month) const;
    double yOf(double units) const;
};

// "Debt-free Jul 2042", or "Not paid off by Sep 2068" for a series whose last
// value is still owed; the month is that of the last payment. Empty for an
// empty series.
QString LineChartMarkText(const QDate &start, const std::vector<long long> &cents);

TLineChartLayout LayoutLineChart(const QRectF &area, const TLineChartData &data, const TLineChartStyle &style);

// Both balances as lines over a time axis labelled in months or years, a
// legend, and each line's end marked with its month. Negative balances
// count as 0.
void PaintLineChart(QPainter &p, const QRectF &area, const TLineChartData &data, const TLineChartStyle &style);

// Following a plan: the plan as it was when the person started (a line), the
// balances recorded since (points joined), the forecast from the latest of
// them (dashed) and this month (a dotted upright line). The background is the
// caller's.
struct TProgressChartStyle {
    QString title;
    QFont titleFont;
    QFont axisFont;
    QFont legendFont;
    QColor textColor = Qt::black;
    QColor axisColor = QColor(0xA6, 0xA6, 0xA6);
    QColor gridColor = QColor(0xE4, 0xE4, 0xE4);
    QColor planColor = ChartColors::DarkGray;
    QColor recordedColor = ChartColors::YourPlan;
    QColor forecastColor = ChartColors::YourPlan;
    QColor todayColor = ChartColors::Orange;
    double lineWidth = 2;
};

// Owed before the payments of a month (the first day of the month).
struct TMonthCents {
    QDate month;
    long long cents = 0;
};

struct TProgressChartData {
    std::vector<TMonthCents> plan;      // the frozen plan, month by month
    std::vector<TMonthCents> recorded;  // one per check-in
    std::vector<TMonthCents> forecast;  // from the latest check-in on
    QDate today;
};

struct TProgressChartLayout {
    enum Series { Plan, Recorded, Forecast, Today };

    TChartText title;
    QRectF plot;
    TValueAxis axis;                      // whole currency units
    QDate first;                          // month 0 of the time axis
    int months = 1;                       // the time axis runs from month 0 to this
    std::vector<double> valueTicks;
    std::vector<TChartText> valueLabels;
    std::vector<int> timeTicks;
    std::vector<TChartText> timeLabels;
    // One entry per series shown: its text, its key and which series it names.
    std::vector<TChartText> legend;
    std::vector<QLineF> legendKeys;
    std::vector<Series> legendSeries;
    QPolygonF plan, recorded, forecast;
    int todayMonth = -1;                  // -1 when this month lies off the axis
    QLineF todayLine;

    double xOf(double month) const;
    double yOf(double units) const;
    // Months from `first` to `month`'s month.
    int monthOf(const QDate &month) const;
};

// The legend texts: "Plan when you started", "Recorded balances",
// "Forecast from your balances", "This month".
QString ProgressLegendText(TProgressChartLayout::Series s);

TProgressChartLayout LayoutProgressChart(const QRectF &area, const TProgressChartData &data,
                                         const TProgressChartStyle &style);
void PaintProgressChart(QPainter &p, const QRectF &area, const TProgressChartData &data,
                        const TProgressChartStyle &style);

// "#,##0": FormatNumber(value, 0) of ReportFormat.h.
QString FormatThousands(double value);

// A "nice" axis step (1, 2 or 5 times a power of ten) for about `ticks` steps.
double NiceAxisStep(double range, int ticks);
