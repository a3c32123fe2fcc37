#pragma once
// The debt-reduction page: figures, donut and bar charts comparing the
// minimum-payment plan with the user's plan.

#include "engine/PlanFigures.h"

#include <QColor>
#include <QWidget>

class QEvent;
class QFrame;
class QLabel;
class QPushButton;
class TChartView;
class TFigureTable;
class TPlanSession;
class TFrontRefresh;

class TfDebtReduction : public QWidget {
    Q_OBJECT
public:
    // FormCreate. The page shows the figures of `session`'s plan, refreshed
    // after each change while it is in front, else when it comes forward.
    TfDebtReduction(TPlanSession &session, QWidget *parent = nullptr);
    ~TfDebtReduction() override;

    // The page itself; the main window places it in its Debt Reduction tab.
    // It paints no background of its own: the tab's shows through.
    QWidget *lytDebtReduction = nullptr;

    // Top block: header row, then minimum payments, your plan, savings.
    QWidget *lytTop = nullptr;
    QLabel *lblDebtFreeDate = nullptr;
    // lblRrCc: row 2 minimum payments, 3 your plan, 4 savings; column 2 the
    // number of debts, 3 total debt, 4 interest, 5 months, 6 debt-free date.
    QLabel *lblR2C2 = nullptr, *lblR2C3 = nullptr, *lblR2C4 = nullptr, *lblR2C5 = nullptr, *lblR2C6 = nullptr;
    QLabel *lblR3C2 = nullptr, *lblR3C3 = nullptr, *lblR3C4 = nullptr, *lblR3C5 = nullptr, *lblR3C6 = nullptr;
    QLabel *lblR4C4 = nullptr, *lblR4C5 = nullptr, *lblR4C6 = nullptr;
    // The three rows of figures under the header row, one table to a screen
    // reader and one Tab stop.
    TFigureTable *tblFigures = nullptr;

    // Beside the top block: opens the strategy comparison.
    QPushButton *btnCompare = nullptr;
    // Under the top block, shown only when a schedule stops before every
    // debt is paid off: what is still owed then.
    QLabel *lblNotPaidOff = nullptr;
    // Under it, shown only when a deferred promotion will charge its held-back
    // interest in either schedule: one sentence per charge.
    QLabel *lblPromotions = nullptr;

    // Bottom block.
    QWidget *lytBottom = nullptr;
    TChartView *DonutChart = nullptr;
    TChartView *BarChartInterest = nullptr;
    TChartView *BarChart = nullptr;
    QFrame *rectSavingsInterest = nullptr;
    QFrame *rectSavingsMonths = nullptr;
    QLabel *lblSavingsInterest = nullptr;
    QLabel *lblSavingsMonths = nullptr;
    // Hidden; kept in the theme's page colour for hosts that show it.
    QWidget *rectBackgroundColor = nullptr;

    // Shows the session's figures in every label and chart.
    void UpdateDataLabels();
    // Shows `figures`, computed elsewhere; nothing is read back from a label.
    void ShowFigures(const TPlanFigures &figures);
    // Colours only; the figures stay as they are.
    void MakeThemeAdjustments();
    // Blank labels and empty charts: after a refresh that failed, and while
    // the plan has figures of no one (no debts, or another plan loaded).
    void ClearFigures();

    // The "Date Finder" header label's click.
    void lblDebtFreeDateClick();
    // Hover look of the link; act only on a label.
    void lblDebtFreeDateMouseEnter(QObject *Sender);
    void lblDebtFreeDateMouseLeave(QObject *Sender);

    // The link's colour in the current theme, plain or under the mouse.
    static QColor LinkColor(bool hover);

signals:
    // The person asked for the Date Finder, or for the strategy comparison.
    void dateFinderRequested();
    void compareRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUpTop();
    void SetUpBottom();
    void SetUpDonut();
    void SetUpBarSeries();
    void UpdateBarCharts(const TPlanFigures &f);
    // Accessible descriptions carrying what the charts and savings boxes show.
    void DescribeFigures();
    void ApplyLinkStyle();
    void FitSavingsText(QLabel *label);
    void FitFigure(QLabel *label);
    void ShowWhatIsLeft(const TPlanFigures &f);
    void ShowPromotions(const TPlanFigures &f);
    void ApplyCompareStyle();

    TPlanSession &m_session;
    TFrontRefresh *m_refresh = nullptr;
    bool m_linkHover = false;
};
