#include "ui/pages/TLineChartView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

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
    Describe();
    update();
}

void TLineChartView::SetThemeColors(const QColor &background, const QColor &text)
{
    m_background = background;
    lineStyle.textColor = text;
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
    // The keyboard focus: a frame in the margin, clear of the drawing.
    if (hasFocus()) {
        p.setPen(QPen(m_focus, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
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
    if (font().pointSizeF() > 0)
        lineStyle.titleFont.setPointSizeF(font().pointSizeF() * 1.25);
    else
        lineStyle.titleFont.setPixelSize(font().pixelSize() * 5 / 4);
    lineStyle.axisFont = font();
    lineStyle.legendFont = font();
}

void TLineChartView::Describe()
{
    // The chart is a picture; a screen reader gets how each schedule ends.
    QStringList parts;
    if (!m_data.minCents.empty())
        parts << QStringLiteral("Minimum payments: ") + LineChartMarkText(m_data.start, m_data.minCents);
    if (!m_data.planCents.empty())
        parts << QStringLiteral("Your plan: ") + LineChartMarkText(m_data.start, m_data.planCents);
    setAccessibleDescription(parts.join(QLatin1String(", ")));
}
