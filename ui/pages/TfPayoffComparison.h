#pragma once
// The strategies side by side, each debt's payoff and the balance over time
// for the working plan, with a way to switch the plan's strategy and to print.

#include "engine/PayoffAnalysis.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TLineChartView;
class TPlanSession;

class TfPayoffComparison : public QDialog {
    Q_OBJECT
public:
    // The session's plan, analysed again after every switch of strategy.
    explicit TfPayoffComparison(TPlanSession &session, QWidget *parent = nullptr);

    QTabWidget *tcComparison = nullptr;
    QTableWidget *sgStrategies = nullptr;
    QLabel *lblStrategiesNote = nullptr;
    QTableWidget *sgDebts = nullptr;
    // Under the debts, shown only when a deferred promotion will charge.
    QLabel *lblDebtsNote = nullptr;
    QScrollArea *saDebtsNote = nullptr; ///< holds lblDebtsNote
    TLineChartView *BalanceChart = nullptr;
    QPushButton *btnUseStrategy = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;

    const TPayoffAnalysis &Analysis() const { return m_analysis; }
    // Computes the figures again and shows them.
    void Refresh();
    void btnUseStrategyClick();
    void btnPrintClick();

    // The texts of the tables, shared with the printed comparison.
    static QString MonthText(const std::chrono::year_month_day &date);
    static QString MoneyText(long long cents);

signals:
    // The person chose a strategy for the plan, as in the plan panel's box;
    // the dialog shows the plan anew once it is stored.
    void strategyChosen(const QString &strategy);
    // The person asked for the printable comparison of `analysis`.
    void printRequested(const TPayoffAnalysis &analysis);

private:
    void FillStrategies();
    void FillDebts();
    void SelectionChanged();

    TPlanSession &m_session;
    TPayoffAnalysis m_analysis;
};
