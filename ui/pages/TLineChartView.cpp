/*
 * Draws two balance schedules, in cents per month, through the shared line chart painter, and lets
 * the keyboard pick a month: arrows step one, Page keys twelve, and Home and End jump to the ends.
 * The picked month, or -1 before any key, drives both the focus line drawn across the plot and the
 * accessible description. That description reads the month's figures, or with no pick, how each
 * schedule ends. Theme and font changes rebuild the painter's style and repaint.
 */
#include "ui/pages/TLineChartView.h"

#include "base/DisplayLocale.h"
#include "reports/ReportFormat.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

TLineChartView::TLineChartView(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is ours: skip the style sheet's background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Balance over time"));
    ApplyFont();
    SetTheme(false);
}

void TLineChartView::SetData(const QDate &start, std::vector<long long> minCents, std::vector<long long> planCents)
{
    m_data.start = start;
    m_data.minCents = std::move(minCents);
    m_data.planCents = std::move(planCents);
    // New data clears the picked month, so the description goes back to the summary.
    m_month = -1;
    Describe();
    update();
}

int TLineChartView::MonthCount() const
{
    return int(std::max(m_data.minCents.size(), m_data.planCents.size()));
}

QString TLineChartView::MonthText(int month) const
{
    if (month < 0 || month >= MonthCount())
        return {};
    // A schedule that has ended owes nothing after; one stopped at its cap
    // has no figure after its last month.
    const auto owed = [month](const std::vector<long long> &cents) {
        if (cents.empty())
            return QStringLiteral("nothing");
        // A negative balance is shown as 0.
        if (month < int(cents.size()))
            return FormatCents(std::max(0LL, cents[size_t(month)]));
        // Past its end, while the other schedule runs on, a schedule that reached 0 reads as zero
        // and one that stopped above 0 has no figure: for {500, 0} month 3 reads zero, for {500,
        // 300} no figure.
        return cents.back() > 0 ? QStringLiteral("no figure") : FormatCents(0);
    };
    // [0] is before the first payment, which falls in the start month.
    const QString when = month == 0
        ? QStringLiteral("Start")
        : DisplayLocale().toString(m_data.start.addMonths(month - 1), QStringLiteral("MMMM yyyy"));
    return QStringLiteral("%1: %2 owed under minimum payments, %3 under your plan")
        .arg(when, owed(m_data.minCents), owed(m_data.planCents));
}

void TLineChartView::SetCurrentMonth(int month)
{
    // With no months the pick is -1; otherwise it is clamped, so Page Down near the end lands on
    // the last month.
    month = MonthCount() == 0 ? -1 : std::clamp(month, 0, MonthCount() - 1);
    if (month == m_month)
        return;
    m_month = month;
    Describe();
    update();
}

void TLineChartView::keyPressEvent(QKeyEvent *event)
{
    const int last = MonthCount() - 1;
    // With no months, or with Shift, Ctrl or Alt held, keys go to QWidget; only the keypad flag is
    // ignored.
    if (last < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    const int at = m_month;
    switch (event->key()) {
    // The first move from no pick goes to month 0 whatever the direction.
    case Qt::Key_Right: SetCurrentMonth(at < 0 ? 0 : at + 1); break;
    case Qt::Key_Left: SetCurrentMonth(at < 0 ? 0 : at - 1); break;
    case Qt::Key_PageDown: SetCurrentMonth(at < 0 ? 0 : at + 12); break;
    case Qt::Key_PageUp: SetCurrentMonth(at < 0 ? 0 : at - 12); break;
    case Qt::Key_Home: SetCurrentMonth(0); break;
    case Qt::Key_End: SetCurrentMonth(last); break;
    default: return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void TLineChartView::SetThemeColors(const QColor &background, const QColor &text)
{
    m_background = background;
    lineStyle.textColor = text;
    // Blends `share` percent of the text colour into the background; on white with black text,
    // mix(12) gives 255*88/100 = 224 for each channel.
    auto mix = [&](int share) {
        return QColor((background.red() * (100 - share) + text.red() * share) / 100,
                      (background.green() * (100 - share) + text.green() * share) / 100,
                      (background.blue() * (100 - share) + text.blue() * share) / 100);
    };
    lineStyle.gridColor = mix(12);
    lineStyle.axisColor = QColor(0xA6, 0xA6, 0xA6);
    update();
}

void TLineChartView::SetTheme(bool dark)
{
    m_focus = dark ? QColor(0x5C, 0x9B, 0xD1) : QColor(0x3B, 0x82, 0xC4);
    SetThemeColors(dark ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white), dark ? QColor(Qt::white) : QColor(Qt::black));
}

QSize TLineChartView::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.averageCharWidth() * 90, fm.height() * 22);
}

QSize TLineChartView::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.averageCharWidth() * 40, fm.height() * 12);
}

void TLineChartView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Titles are 1.25 times the widget font, so the style is rebuilt before the new size is
        // asked for.
        ApplyFont();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void TLineChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    PaintChart(p, QRectF(rect()).adjusted(6, 6, -6, -6));
    // The keyboard focus: a frame in the margin, clear of the drawing, and
    // the month the arrow keys have come to as a line across the plot.
    if (hasFocus()) {
        p.setPen(QPen(m_focus, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (m_month >= 0) {
            // The layout is rebuilt with the same 6-pixel inset PaintChart got, so the focus line
            // falls on the plotted month.
            const TLineChartLayout layout = LayoutLineChart(QRectF(rect()).adjusted(6, 6, -6, -6), m_data, lineStyle);
            const double x = layout.xOf(m_month);
            p.drawLine(QPointF(x, layout.plot.top()), QPointF(x, layout.plot.bottom()));
        }
    }
}

void TLineChartView::PaintChart(QPainter &p, const QRectF &area)
{
    PaintLineChart(p, area, m_data, lineStyle);
}

void TLineChartView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TLineChartView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TLineChartView::ApplyFont()
{
    lineStyle.titleFont = font();
    lineStyle.titleFont.setBold(true);
    // A font set in pixels has no point size (it reads -1), so the 1.25 scale is applied as 5/4 of
    // the pixel size instead.
    if (font().pointSizeF() > 0)
        lineStyle.titleFont.setPointSizeF(font().pointSizeF() * 1.25);
    else
        lineStyle.titleFont.setPixelSize(font().pixelSize() * 5 / 4);
    lineStyle.axisFont = font();
    lineStyle.legendFont = font();
}

void TLineChartView::Describe()
{
    // The chart is a picture; a screen reader gets the month the keys have
    // come to, or else how each schedule ends.
    if (m_month >= 0) {
        setAccessibleDescription(MonthText(m_month));
        return;
    }
    QStringList parts;
    if (!m_data.minCents.empty())
        parts << QStringLiteral("Minimum payments: ") + LineChartMarkText(m_data.start, m_data.minCents);
    if (!m_data.planCents.empty())
        parts << QStringLiteral("Your plan: ") + LineChartMarkText(m_data.start, m_data.planCents);
    setAccessibleDescription(parts.join(QLatin1String(", ")));
}
