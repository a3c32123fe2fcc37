#pragma once
// The strategies side by side, each debt's payoff and the balance over time
// for the working plan, with a way to switch the plan's strategy and to print.

#include "engine/PayoffAnalysis.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TLineChartView;

class TfPayoffComparison : public QDialog {
    Q_OBJECT
public:
    // `analyse` computes the working plan's figures; it is asked again after
    // every switch of strategy.
    explicit TfPayoffComparison(std::function<TPayoffAnalysis()> analyse, QWidget *parent = nullptr);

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

    // Switches the plan's strategy as the plan panel's box does.
    std::function<void(const QString &strategy)> OnUseStrategy;
    // Shows the printable comparison of `analysis`.
    std::function<void(const TPayoffAnalysis &analysis)> OnPrint;

    const TPayoffAnalysis &Analysis() const { return m_analysis; }
    // Computes the figures again and shows them.
    void Refresh();
    void btnUseStrategyClick();
    void btnPrintClick();

    // The texts of the tables, shared with the printed comparison.
    static QString MonthText(const std::chrono::year_month_day &date);
    static QString MoneyText(long long cents);

private:
    void FillStrategies();
    void FillDebts();
    void SelectionChanged();

    std::function<TPayoffAnalysis()> m_analyse;
    TPayoffAnalysis m_analysis;
};
