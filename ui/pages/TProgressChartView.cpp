#include "ui/pages/TProgressChartView.h"

#include <QFontMetrics>

TProgressChartView::TProgressChartView(QWidget *parent)
    : TLineChartView(parent)
{
    setAccessibleName(QStringLiteral("Progress chart"));
}

void TProgressChartView::SetProgress(TProgressChartData data, const QString &description)
{
    m_progress = std::move(data);
    setAccessibleDescription(description);
    update();
}

TProgressChartStyle TProgressChartView::ProgressStyle() const
{
    TProgressChartStyle s;
    s.titleFont = lineStyle.titleFont;
    s.axisFont = lineStyle.axisFont;
    s.legendFont = lineStyle.legendFont;
    s.textColor = lineStyle.textColor;
    s.axisColor = lineStyle.axisColor;
    s.gridColor = lineStyle.gridColor;
    return s;
}

QSize TProgressChartView::minimumSizeHint() const
{
    // The page shares its height with the table of check-ins. Below this the
    // legend's rows and the axes leave too little of the plot to read; a
    // small screen scrolls the page instead.
    const QFontMetrics fm(font());
    return QSize(fm.averageCharWidth() * 40, fm.height() * 14);
}

void TProgressChartView::PaintChart(QPainter &p, const QRectF &area)
{
    PaintProgressChart(p, area, m_progress, ProgressStyle());
}
