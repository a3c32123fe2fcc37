#pragma once
// "Record Balances": the month whose payments come next and, per debt, what
// it owes now, pre-filled with what the plan expects then. Nothing is stored
// until every typed balance is accepted.

#include "store/TPlanSession.h"
#include "ui/widgets/TMonthEdit.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// What Record Balances asks of the plan it records for.
class TCheckIns {
public:
    using Balances = std::vector<std::pair<int /*debt RowId*/, double>>;

    virtual ~TCheckIns() = default;
    // What the plan expects each debt to owe before the payments of a month.
    virtual std::vector<TExpectedDebt> ExpectedFor(const QDate &month) = 0;
    // Why a month cannot be recorded; empty when it can.
    virtual QString MonthRefusal(const QDate &month) = 0;
    // Stores the balances and the deferred interest held so far; a refusal
    // keeps the dialog open with its message (none when told already).
    virtual EditResult Record(const QDate &month, const Balances &balances, const Balances &held) = 0;
};

class TfRecordBalances : public QDialog {
    Q_OBJECT
public:
    using Balances = TCheckIns::Balances;

    explicit TfRecordBalances(TCheckIns &plan, QWidget *parent = nullptr);

    // The month the dialog opens on, or, when no month can be recorded,
    // a message that says when one can.
    struct Opening {
        QDate month;
        QString message;
    };
    // `refusal(month, today)` says why a month cannot be recorded on a day.
    // Next month when it can be; else the latest month before it that can,
    // no earlier than the plan's start and after the latest recorded month.
    static Opening OpeningMonth(const std::function<QString(const QDate &month, const QDate &today)> &refusal,
                                const QDate &today, const QDate &nextMonth, const QDate &latestRecorded,
                                const QDate &planStart);

    QLabel *lblMonth = nullptr;
    TMonthEdit *dtMonth = nullptr;
    QLabel *lblNote = nullptr;
    QScrollArea *scrDebts = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    struct Row {
        TExpectedDebt debt;
        QLabel *lblCreditor = nullptr;
        QLabel *lblExpected = nullptr;
        QLineEdit *edBalance = nullptr;
        // A deferred promotion's interest held so far; none for other debts.
        QLineEdit *edHeld = nullptr;
        bool typed = false; // the person changed it: a new month keeps it
        bool heldTyped = false;
    };
    const std::vector<Row> &Rows() const { return m_rows; }

    // Shows the month and the debts the plan expects for it.
    void SetMonth(const QDate &month);
    QDate Month() const;
    // The balances typed, when every one is accepted; else the first refused
    // row has the focus and *message says why.
    std::optional<Balances> TypedBalances(QString *message);
    // The deferred interest held so far of each deferred promotion, as typed
    // (by RowId), once OK has accepted it.
    const Balances &Held() const { return m_held; }

    void btnOkClick();

private:
    void FillRows();
    void ClearRows();

    TCheckIns &m_plan;
    QWidget *m_debts = nullptr;
    QGridLayout *m_grid = nullptr;
    std::vector<Row> m_rows;
    QLabel *m_heldHeader = nullptr;
    Balances m_held;
    bool m_loading = false;
};
