#pragma once
// The open plan, as a document: which saved plan it is, whether it differs
// from its saved copy, and every edit and life-cycle step, each in one
// transaction. The payoff figures are computed from it once per change, when
// someone asks for them. Views subscribe to the signals instead of calling
// each other, and what they read cannot write.

#include "engine/PlanFigures.h"
#include "engine/Progress.h"
#include "store/SavedPlanList.h"
#include "store/ScheduleExport.h"
#include "store/TBackups.h"
#include "store/TPaymentRec.h"
#include "store/WorkingPlan.h"

#include <QFlags>
#include <QObject>

#include <optional>
#include <atomic>
#include <thread>

class TdmSQLite;

// A debt of the open plan and what its schedule expects it to owe.
struct TExpectedDebt {
    int RowId = 0;
    QString CreditorName;
    double Expected = 0;
    double Current = 0; ///< its balance in the plan now
    // A deferred promotion still running in that month, and the interest the
    // plan holds back for it before that month's payments.
    bool Deferred = false;
    double Held = 0;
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
    ~TPlanSession() override;

    TdmSQLite &Store() { return m_db; }
    const WorkingPlan &Plan() const { return m_plan; }

    // ---- the document
    // The saved plan that is open; 0 for a plan never saved.
    int PlanId() const { return m_planId; }
    // The name as stored.
    QString PlanName() const;
    // The plan differs from its saved copy (or was never saved and has changes).
    bool IsModified() const { return m_modified; }

    // ---- life cycle; a failure throws and leaves the session as it was
    // An empty plan starting in the month of `today`.
    void New(const QDate &today);
    // False, changing nothing, for an id that is no saved plan.
    bool Open(int planId);
    // Refused, storing nothing, when another saved plan has the name (in any
    // letter case): Save As is where another plan is replaced.
    EditResult Save(const QDate &today);
    // The open plan saved under `name`; with `replacePlanId` that saved plan
    // takes it and keeps its id. Returns the id.
    int SaveAs(const QString &name, const QDate &today, int replacePlanId = 0);
    // Deletes a saved plan other than the open one, after a backup.
    void DeleteSaved(int planId);
    // Every saved plan but the open one, sorted by name.
    std::vector<SavedPlanRow> OtherSavedPlans() const;
    // The same list, to be read a page at a time.
    SavedPlanList OtherSavedPlanList() const;
    std::optional<std::pair<int, QString>> SavedPlanNamed(const QString &name) const;
    // The plan's fields as the panel holds them, stored before a save; a
    // pledge missing or refused keeps the stored amount (returns false).
    bool WritePlanFields(const PlanValues &values);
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
    EditResult SetPledgeMoney(int rowId, double amount);
    EditResult SetPlanType(int rowId, const QString &planType);
    // The payment floor takes the minimum payment allowed.
    EditResult SaveDebt(int rowId, const DebtEntry &entry);
    EditResult DeleteDebt(int rowId);
    // A debt the followed plan started with: deleting it asks whether it was
    // paid off or leaves the plan.
    bool IsStartedDebt(int rowId);
    // The debt stays in the plan at 0, paid off.
    EditResult MarkPaidOff(int rowId);
    // A debt's place given by number; the strategy's order puts it back
    // unless the order is custom.
    EditResult SetDebtPriority(int rowId, double priority);
    // One place up (-1) or down (+1); the order becomes custom. One renumbering.
    EditResult MoveDebt(int rowId, double priority, int direction);
    EditResult SaveOneOff(int rowId, const QDate &date, int amount);
    EditResult DeleteOneOff(int rowId);

    // ---- importing debts
    // Adds the debts after the plan's own, by SaveDebt's rules, in one
    // transaction with one change: all of them, or none when one is refused
    // (the refusal names it).
    EditResult ImportDebts(const std::vector<DebtEntry> &debts);
    // The latest import can be taken back: no debt was added, changed or
    // deleted since (a new order or strategy does not count).
    bool CanUndoImport() const { return !m_imported.empty(); }
    // Removes exactly the debts the latest import added, in one transaction;
    // the plan is unmodified afterwards when it was before the import and
    // nothing was saved or changed since.
    EditResult UndoImport();

    // The working tables were filled from outside (start-up, the command
    // line): the session reads them as the open plan, unmodified.
    void Reloaded();

    // Computed on the first call after a change.
    const TPlanResult &Result();
    // How often Result() has computed the figures: once per change at most.
    int Computations() const { return m_computations; }
    const TPlanFigures &Figures() { return Result().Figures; }
    // Every strategy side by side, each debt, the balance over time.
    TPayoffAnalysis Analysis();
    // Date Finder: the pledge money that pays everything off within `months`.
    // Stores and writes nothing.
    TDateFinderResult DateFinder(int months);
    // The result tables follow the plan; written only when a reader needs them.
    void WriteResultTables();
    // Both schedules and the comparison as the three CSV files named after
    // `chosenPath`; all three or none.
    ScheduleExport::Result ExportSchedules(const QString &chosenPath);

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
    // A deferred promotion's held interest goes on with the plan: `held` (by
    // RowId) as the statement says, else what the plan held before `month`.
    EditResult RecordBalances(const QDate &month, const std::vector<std::pair<int, double>> &balances,
                              const QDate &today, const std::vector<std::pair<int, double>> &held = {});
    // The latest check-in's balances and start go back exactly, and the plan
    // is saved; undoing the first drops the frozen schedule too.
    EditResult UndoLatestCheckIn(const QDate &today);
    // What undoing the latest check-in changes besides balances and start,
    // one sentence each: debts that come back, go, or get their old name.
    QStringList UndoChanges();
    // Forgets the frozen schedule and every check-in; the plan stays.
    // A backup is made first.
    void StartOver();

    // ---- backups (in TBackups::FolderFor the database)
    // A copy before a step that cannot be undone. A copy that cannot be made
    // is said once (backupProblem) and never stops the step.
    void BackUpBefore(TBackupKind kind);
    // The first start of a day copies the database on a thread of its own,
    // from a connection of its own: nobody waits for it.
    void StartDailyBackup(const QDateTime &now);
    // Until a copy running in the background is done.
    void WaitForBackup();
    // Stops a copy running in the background, leaving none (closing the
    // program): the next start makes the day's copy.
    void StopBackup();
    QString BackupFolder() const;
    // The copy at `path` in place of the whole database, the database as it
    // was backed up first. Throws DbError, changing nothing, when the copy
    // cannot be trusted or the database cannot be backed up first. The
    // session then holds a new, empty plan, as at a start.
    TBackupResult RestoreBackup(const QString &path, const QDateTime &now);
    // Computed on the first call after a change.
    const TProgressSummary &Progress();

signals:
    void planChanged(TPlanSession::Changes what);
    void modificationChanged(bool modified);
    // Another plan is open, or the open one was saved under another name or id.
    void documentChanged();
    // The figures are out of date; read Figures() when they are shown.
    void figuresChanged();
    // The check-ins or the frozen schedule changed, or another plan is open.
    void progressChanged();
    // A backup could not be made; said once a session.
    void backupProblem(const QString &message);
    // CanUndoImport() changed.
    void undoImportChanged(bool available);

private:
    EditResult announce(const EditResult &r, Changes what);
    void changed(Changes what, bool figures);
    void setModified(bool modified);
    // After the working tables took another plan: its id, its order, unmodified.
    void loaded();

    TdmSQLite &m_db;
    WorkingPlan m_plan;
    TPaymentRec m_rec;
    int m_minPmtAllowed = 0;
    int m_planId = 0;
    bool m_modified = false;
    int savedPlanId();

    void setImported(std::vector<int> debtIds);
    // The DebtIDs the latest import added, while it can be undone.
    std::vector<int> m_imported;
    bool m_modifiedWithoutImport = false;

    std::optional<TPlanResult> m_result;
    int m_computations = 0;
    std::optional<TProgressSummary> m_progress;
    bool m_tablesCurrent = false;

    void sayBackupProblem(const QString &message);
    std::thread m_backup;
    std::atomic<bool> m_stopBackup{false};
    bool m_backupProblemSaid = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPlanSession::Changes)
