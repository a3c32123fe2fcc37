#pragma once
// The progress chart on screen: the plan as started, the recorded balances
// and the forecast from them, painted by the shared chart painter so that it
// matches the printed report. Theme, fonts and focus as the balance chart.

#include "ui/pages/TLineChartView.h"

class TProgressChartView : public TLineChartView {
    Q_OBJECT
public:
    explicit TProgressChartView(QWidget *parent = nullptr);

    // Repaints; `description` is what a screen reader hears of the picture.
    void SetProgress(TProgressChartData data, const QString &description);
    const TProgressChartData &Progress() const { return m_progress; }
    // The style painted with: the balance chart's fonts and colours.
    TProgressChartStyle ProgressStyle() const;

    QSize minimumSizeHint() const override;
    // Layouts that wrap text ask the hint, not the least size.
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void PaintChart(QPainter &p, const QRectF &area) override;

private:
    TProgressChartData m_progress;
};
