#pragma once
// The balance-over-time chart on screen: total owed month by month under
// minimum payments and under the plan, painted by the shared chart painter so
// that it matches the printed report.

#include "reports/ChartPainter.h"

#include <QDate>
#include <QWidget>

class QPainter;

#include <vector>

class TLineChartView : public QWidget {
    Q_OBJECT
public:
    explicit TLineChartView(QWidget *parent = nullptr);

    // Balances in cents: [k] is owed after the k-th month's payments, [0] at
    // the start. Repaints.
    void SetData(const QDate &start, std::vector<long long> minCents, std::vector<long long> planCents);
    const TLineChartData &Data() const { return m_data; }

    // The month the arrow keys have come to: an index into the balances, -1
    // before any. Left and Right step a month, Page Up and Page Down a year,
    // Home and End go to either end; the month's balances become the
    // accessible description, so a screen reader hears each step.
    int CurrentMonth() const { return m_month; }
    void SetCurrentMonth(int month);
    // "March 2027: 9,876.54 owed under minimum payments, 4,321.00 under your plan".
    QString MonthText(int month) const;

    // The chart paints its own background, whatever the style sheet says;
    // grid lines are a shade between the two colours. Repaints.
    void SetThemeColors(const QColor &background, const QColor &text);
    // The colours of the debt-reduction page's charts: white and black, or
    // #333333 and white.
    void SetTheme(bool dark);
    QColor Background() const { return m_background; }

    // Fonts follow the widget's font; the rest may be changed before a repaint.
    TLineChartStyle lineStyle;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The chart within the margin; the background and the focus frame are
    // the view's.
    virtual void PaintChart(QPainter &p, const QRectF &area);

private:
    void ApplyFont();
    void Describe();

    int MonthCount() const;

    TLineChartData m_data;
    int m_month = -1;
    QColor m_background = Qt::white;
    // The keyboard focus frame, in the colour the theme gives focused boxes.
    QColor m_focus = QColor(0x3B, 0x82, 0xC4);
};
