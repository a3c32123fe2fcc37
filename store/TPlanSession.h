#pragma once
// The open plan: every edit goes through here, and the payoff figures are
// computed from it once per change, when someone asks for them. Views
// subscribe to the signals instead of calling each other.

#include "engine/PlanFigures.h"
#include "engine/Progress.h"
#include "store/TPaymentRec.h"
#include "store/WorkingPlan.h"

#include <QFlags>
#include <QObject>

#include <optional>

class TdmSQLite;

// A debt of the open plan and what its schedule expects it to owe.
struct TExpectedDebt {
    int RowId = 0;
    QString CreditorName;
    double Expected = 0;
    double Current = 0; ///< its balance in the plan now
};

class TPlanSession : public QObject {
    Q_OBJECT
public:
    enum Change : unsigned {
        PlanFields = 1, ///< name, start, pledge, type
        Strategy = 2,   ///< the strategy, and the debts' order with it
        Debts = 4,      ///< a debt added, changed or deleted
        Order = 8,      ///< the debts' order
        OneOffs = 16,
        WholePlan = 31, ///< another plan, or a new one
    };
    Q_DECLARE_FLAGS(Changes, Change)

    explicit TPlanSession(TdmSQLite &db, QObject *parent = nullptr);

    TdmSQLite &Store() { return m_db; }
    const WorkingPlan &Plan() const { return m_plan; }
    // The engine over the working tables: the developer page and the Date Finder.
    TPaymentRec &Engine() { return m_rec; }

    // No debt of the minimum-payment schedule pays less than this.
    void SetMinPmtAllowed(int amount);
    int MinPmtAllowed() const { return m_minPmtAllowed; }
    // The order of the stored strategy, as a sort clause.
    QString SortClause() const;

    EditResult RenamePlan(int rowId, const QString &typed);
    EditResult SetStartMonth(int rowId, const QDate &month);
    // Stores the strategy and puts the debts in its order.
    EditResult SetStrategy(int rowId, const QString &strategy);
    EditResult SetPledgeMoney(int rowId, const QString &typed, const QString &stored);
    EditResult SetPlanType(int rowId, const QString &planType);
    EditResult SaveDebt(int rowId, const DebtEntry &entry, int minPmtAllowed);
    EditResult DeleteDebt(int rowId);
    // One place up (-1) or down (+1); the order becomes custom. One renumbering.
    EditResult MoveDebt(int rowId, double priority, int direction);
    EditResult SaveOneOff(int rowId, const QDate &date, int amount);
    EditResult DeleteOneOff(int rowId);

    // The working plan was replaced (new, opened): its debts are put in the
    // order of its strategy.
    void Reloaded();
    // Something changed that the edits above do not cover; changed debts are
    // put back in the plan's order.
    void Touch(Changes what);

    // Computed on the first call after a change.
    const TPlanResult &Result();
    const TPlanFigures &Figures() { return Result().Figures; }
    // Every strategy side by side, each debt, the balance over time.
    TPayoffAnalysis Analysis();
    // Date Finder: the pledge money that pays everything off within `months`.
    // Stores and writes nothing.
    TDateFinderResult DateFinder(int months);
    // The result tables follow the plan; written only when a reader needs them.
    void WriteResultTables();

    // ---- following the saved plan
    // The open plan is a saved plan; a new one must be saved first.
    bool CanFollow();
    bool IsFollowed();
    bool HasCheckIns();
    // The month a check-in asks about by default: the one after today's.
    QDate NextCheckInMonth(const QDate &today);
    // Why balances before the payments of `month` cannot be recorded, word
    // for word; empty when they can.
    QString CheckInMonthRefusal(const QDate &month, const QDate &today);
    // Each debt in the plan's order with its balance before the payments of
    // `month` in the plan's schedule (its balance now before the start, 0
    // after its payoff).
    std::vector<TExpectedDebt> ExpectedBalances(const QDate &month);
    // One transaction: the first check-in freezes the saved plan's schedule;
    // the balances (one per debt, by RowId) are recorded with what they
    // replace; the plan starts with `month` (its day kept, clamped) on those
    // balances and is saved. A refusal stores nothing.
    EditResult RecordBalances(const QDate &month, const std::vector<std::pair<int, double>> &balances,
                              const QDate &today);
    // The latest check-in's balances and start go back exactly, and the plan
    // is saved; undoing the first drops the frozen schedule too.
    EditResult UndoLatestCheckIn(const QDate &today);
    // Forgets the frozen schedule and every check-in; the plan stays.
    void StartOver();
    // Computed on the first call after a change.
    const TProgressSummary &Progress();

signals:
    void planChanged(TPlanSession::Changes what);
    // The figures are out of date; read Figures() when they are shown.
    void figuresChanged();
    // The check-ins or the frozen schedule changed, or another plan is open.
    void progressChanged();

private:
    EditResult announce(const EditResult &r, Changes what);
    void changed(Changes what, bool figures);

    TdmSQLite &m_db;
    WorkingPlan m_plan;
    TPaymentRec m_rec;
    int m_minPmtAllowed = 0;
    int savedPlanId();

    std::optional<TPlanResult> m_result;
    std::optional<TProgressSummary> m_progress;
    bool m_tablesCurrent = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPlanSession::Changes)
