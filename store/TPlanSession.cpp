/*
 * Implements the open plan as a document over the working tables: WorkingPlan (m_plan) edits them
 * and TPaymentRec (m_rec) computes from them, both on the session's one SQLite connection. Most
 * edits run in one Transaction, renumber the debts by the strategy's sort clause, then pass
 * through announce(), which marks the plan modified and calls changed(). changed() drops the
 * cached figures (m_result) and forecast (m_progress), which Result() and Progress() rebuild on
 * the next read, and emits the signals views listen to. Check-ins freeze the saved plan's
 * schedule, move the plan's start and save it. Backups run either in place or, once a day, on a
 * thread of their own.
 */
#include "store/TPlanSession.h"

#include "base/NumberText.h"
#include "db/Db.h"
#include "db/SortClauses.h"
#include "engine/CalendarDate.h"
#include "engine/Money.h"
#include "store/DebtOrder.h"
#include "store/PlanProgress.h"
#include "store/PlanSnapshot.h"
#include "store/TdmSQLite.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <map>
#include <set>

namespace {

// Only the acceptance flag and message are set; every other field keeps EditResult's defaults, so
// a refusal carries no change and announce() ignores it.
EditResult refused(const QString &why)
{
    EditResult r;
    r.accepted = false;
    r.message = why;
    return r;
}

} // namespace

// m_plan and m_rec share the connection of m_db, so everything they read or write goes through the
// same database.
TPlanSession::TPlanSession(TdmSQLite &db, QObject *parent)
    : QObject(parent), m_db(db), m_plan(db.conSQLite()), m_rec(db.conSQLite())
{
}

TPlanSession::~TPlanSession()
{
    // Joins any running daily copy before m_backup is destroyed; destroying a std::thread that is
    // still joinable calls std::terminate.
    StopBackup();
}

QString TPlanSession::BackupFolder() const
{
    return TBackups::FolderFor(m_db.conSQLite().path());
}

void TPlanSession::sayBackupProblem(const QString &message)
{
    // The emptiness test comes first, so an empty message leaves the flag unset; std::exchange
    // then sets the flag and returns its old value, so only the first real problem of the session
    // is emitted.
    if (message.isEmpty() || std::exchange(m_backupProblemSaid, true))
        return;
    emit backupProblem(message);
}

void TPlanSession::BackUpBefore(TBackupKind kind)
{
    // A private copy in memory (the command line) has no file to keep.
    if (m_db.conSQLite().path().isEmpty())
        return;
    // Joins the daily thread first, so two copies of the same database are never made at once.
    WaitForBackup();
    sayBackupProblem(TBackups(BackupFolder()).Make(m_db.conSQLite(), kind, TBackups::Now()).Problem);
}

void TPlanSession::StartDailyBackup(const QDateTime &now)
{
    const QString path = m_db.conSQLite().path();
    // A finished but unjoined thread is still joinable, so while m_backup holds any thread no
    // second daily copy starts.
    if (path.isEmpty() || m_backup.joinable() || !TBackups(BackupFolder()).DailyDue(now))
        return;
    // Captures path, time and folder by value, with the folder computed here on the calling
    // thread. The thread opens its own Database instead of sharing m_db's connection.
    m_backup = std::thread([this, path, now, folder = BackupFolder()] {
        QString problem;
        try {
            Database source;
            source.open(path);
            // The callback lets Make stop early once StopBackup raises m_stopBackup; a copy
            // stopped that way reports no problem.
            const TBackupResult r = TBackups(folder).Make(source, TBackupKind::Daily, now, [this] { return !m_stopBackup; });
            problem = m_stopBackup ? QString() : r.Problem;
        } catch (const std::exception &e) {
            // Catching here keeps exceptions inside the thread, because an exception leaving a
            // std::thread's function calls std::terminate.
            problem = QStringLiteral("Orvessa could not make today's backup of your plans: %1").arg(QString::fromUtf8(e.what()));
        }
        if (!problem.isEmpty())
            QMetaObject::invokeMethod(this, [this, problem] { sayBackupProblem(problem); }, Qt::QueuedConnection);
    });
}

void TPlanSession::StopBackup()
{
    // The flag stays raised only while joining; lowering it afterwards keeps later backups of the
    // session from being cancelled.
    m_stopBackup = true;
    WaitForBackup();
    m_stopBackup = false;
}

void TPlanSession::WaitForBackup()
{
    if (m_backup.joinable())
        m_backup.join();
}

TBackupResult TPlanSession::RestoreBackup(const QString &path, const QDateTime &now)
{
    // The daily thread must not be reading the file while Restore replaces it. If Restore throws,
    // New is never reached and the session keeps its plan.
    WaitForBackup();
    const TBackupResult before = TBackups(BackupFolder()).Restore(m_db.conSQLite(), path, now);
    // The working plan in the copy is whatever was open then; start afresh.
    New(now.date());
    return before;
}

void TPlanSession::SetMinPmtAllowed(int amount)
{
    // Setting the same amount again emits nothing and keeps the cached figures.
    if (amount == m_minPmtAllowed)
        return;
    m_minPmtAllowed = amount;
    // An empty change set means no planChanged signal, but the figures and forecast are still
    // dropped and their signals emitted.
    changed({}, true);
}

// Called after every accepted change. With figures false only planChanged can be emitted and both
// caches survive.
void TPlanSession::changed(Changes what, bool figures)
{
    if (figures) {
        m_result.reset();
        // Clearing this makes the next WriteResultTables write the tables again instead of
        // returning early.
        m_tablesCurrent = false;
        // The forecast is the plan as it stands.
        m_progress.reset();
    }
    // Whoever changed the debts, the import is no longer the last change.
    if (what & Debts)
        setImported({});
    if (what)
        emit planChanged(what);
    if (figures) {
        emit figuresChanged();
        emit progressChanged();
    }
}

// The flag is set on every call, setModified(false) included; ImportDebts resets it afterwards, so
// it stays false only between an import and the next save or change.
void TPlanSession::setModified(bool modified)
{
    // Saved or changed since an import: taking its debts out is a change.
    m_modifiedWithoutImport = true;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modificationChanged(modified);
}

EditResult TPlanSession::announce(const EditResult &r, Changes what)
{
    // A refused edit changes nothing and emits nothing. For an accepted one the figures are
    // recomputed unless the change is PlanFields alone; then r.recompute decides, so a pledge edit
    // recomputes only when WorkingPlan says so.
    if (r.accepted) {
        if (r.modified)
            setModified(true);
        changed(what, what != PlanFields || r.recompute);
    }
    return r;
}

EditResult TPlanSession::RenamePlan(int rowId, const QString &typed)
{
    // Bypasses announce() so that a rename never drops the cached figures, whatever r.recompute
    // holds.
    const EditResult r = m_plan.RenamePlan(rowId, typed);
    // A name is in no figure.
    if (r.accepted) {
        if (r.modified)
            setModified(true);
        changed(PlanFields, false);
    }
    return r;
}

EditResult TPlanSession::SetStartMonth(int rowId, const QDate &month)
{
    return announce(m_plan.SetStartMonth(rowId, month), PlanFields);
}

QString TPlanSession::SortClause() const
{
    // With no plan row, the strategy passed is an empty string.
    const std::optional<PlanRowData> plan = m_plan.Plan();
    return SortClauseForStrategy(plan ? plan->strategy : QString());
}

EditResult TPlanSession::SetStrategy(int rowId, const QString &strategy)
{
    const EditResult r = m_plan.SetStrategy(rowId, strategy);
    // Renumbers by the clause WorkingPlan returned with the result, not by the stored strategy
    // read through SortClause().
    m_plan.Renumber(r.sortClause);
    return announce(r, Strategy | Order);
}

EditResult TPlanSession::SetPledgeMoney(int rowId, double amount)
{
    return announce(m_plan.SetPledgeMoney(rowId, amount), PlanFields);
}

EditResult TPlanSession::SetPlanType(int rowId, const QString &planType)
{
    return announce(m_plan.SetPlanType(rowId, planType), PlanFields);
}

EditResult TPlanSession::SaveDebt(int rowId, const DebtEntry &entry)
{
    EditResult r;
    {
        // The debt and the renumbering it causes are committed together; a refused debt leaves the
        // order as it was.
        Transaction tx(m_db.conSQLite());
        r = m_plan.SaveDebt(rowId, entry, m_minPmtAllowed);
        if (r.accepted)
            m_plan.Renumber(SortClause());
        tx.commit();
    }
    return announce(r, Debts | Order);
}

bool TPlanSession::IsStartedDebt(int rowId)
{
    // An unsaved plan was never followed, so none of its debts can have started.
    const int id = savedPlanId();
    if (id == 0)
        return false;
    int debtId = 0;
    for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
        if (d.rowId == rowId)
            debtId = d.debtId;
    if (debtId == 0)
        return false;
    // A debt counts as started when the frozen baseline has a row for its DebtID, or any row with
    // DebtID 0.
    for (const TBaselineRow &r : PlanProgress(m_db.conSQLite()).Baseline(id))
        if (r.DebtID == debtId || r.DebtID == 0)
            return true;
    return false;
}

EditResult TPlanSession::MarkPaidOff(int rowId)
{
    {
        Transaction tx(m_db.conSQLite());
        // The debt is kept with balance 0 rather than deleted, and renumbered because a balance
        // can change the strategy's order.
        m_plan.SetDebtBalance(rowId, 0);
        m_plan.Renumber(SortClause());
        tx.commit();
    }
    EditResult r;
    r.modified = true;
    r.recompute = true;
    return announce(r, Debts | Order);
}

EditResult TPlanSession::SetDebtPriority(int rowId, double priority)
{
    {
        Transaction tx(m_db.conSQLite());
        m_plan.SetDebtPriority(rowId, priority);
        m_plan.Renumber(SortClause());
        tx.commit();
    }
    EditResult r;
    r.modified = true;
    r.recompute = true;
    // Only Order is announced, not Debts, so a pending import stays undoable after a priority
    // change.
    return announce(r, Order);
}

EditResult TPlanSession::DeleteDebt(int rowId)
{
    EditResult r;
    {
        Transaction tx(m_db.conSQLite());
        r = m_plan.DeleteDebt(rowId);
        m_plan.Renumber(SortClause());
        tx.commit();
    }
    return announce(r, Debts | Order);
}

EditResult TPlanSession::MoveDebt(int rowId, double priority, int direction)
{
    EditResult r;
    Changes what = Order;
    {
        Transaction tx(m_db.conSQLite());
        r = m_plan.MoveDebt(rowId, priority, direction);
        // The move may imply a different strategy, such as a custom order. Only then is it stored
        // and Strategy added to the announced change; either way the debts are renumbered once, by
        // the clause the move returned.
        if (const std::optional<PlanRowData> plan = m_plan.Plan(); plan && plan->strategy != r.strategy) {
            m_plan.SetStrategy(plan->rowId, r.strategy);
            what |= Strategy;
        }
        m_plan.Renumber(r.sortClause);
        tx.commit();
    }
    return announce(r, what);
}

EditResult TPlanSession::SaveOneOff(int rowId, const QDate &date, int amount)
{
    return announce(m_plan.SaveOneOff(rowId, date, amount), OneOffs);
}

EditResult TPlanSession::DeleteOneOff(int rowId)
{
    return announce(m_plan.DeleteOneOff(rowId), OneOffs);
}

void TPlanSession::setImported(std::vector<int> debtIds)
{
    const bool was = CanUndoImport();
    m_imported = std::move(debtIds);
    if (was != CanUndoImport())
        emit undoImportChanged(CanUndoImport());
}

EditResult TPlanSession::ImportDebts(const std::vector<DebtEntry> &debts)
{
    // An empty list is refused before anything is read or written.
    if (debts.empty())
        return refused(QStringLiteral("There are no debts to import."));
    // The DebtIDs present before the import; after it, any DebtID not in this set belongs to an
    // imported debt.
    std::set<int> before;
    for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
        before.insert(d.debtId);
    std::vector<int> added;
    {
        Transaction tx(m_db.conSQLite());
        for (const DebtEntry &e : debts) {
            // Row id 0 adds a new debt under the same minimum-payment floor that SaveDebt uses.
            EditResult r = m_plan.SaveDebt(0, e, m_minPmtAllowed);
            if (!r.accepted) {
                r.message = QStringLiteral("Nothing was imported: the debt \"%1\" was refused.\r\n%2")
                                .arg(WorkingPlan::OneLineName(e.creditor), r.message);
                // Returns before tx.commit(), so the transaction is never committed; the refusal
                // names the debt that was refused.
                return r;
            }
        }
        m_plan.Renumber(SortClause());
        for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
            if (!before.count(d.debtId))
                added.push_back(d.debtId);
        tx.commit();
    }
    // announce() calls setModified, which forces m_modifiedWithoutImport to true, so the state
    // from before the import is captured here and restored right after.
    const bool wasModified = m_modified;
    EditResult r;
    r.modified = true;
    announce(r, Debts | Order);
    m_modifiedWithoutImport = wasModified;
    // Must follow announce(): announcing Debts clears m_imported through changed(), which would
    // wipe a list set before it.
    setImported(std::move(added));
    return r;
}

EditResult TPlanSession::UndoImport()
{
    if (!CanUndoImport())
        return refused(QStringLiteral("There is no import to undo."));
    // Every imported debt must still be present; if one is missing, for example deleted, the sizes
    // differ and nothing is removed.
    const std::set<int> imported(m_imported.begin(), m_imported.end());
    std::vector<int> rows;
    for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
        if (imported.count(d.debtId))
            rows.push_back(d.rowId);
    if (rows.size() != imported.size()) {
        setImported({});
        return refused(QStringLiteral("The imported debts changed since the import; nothing was removed."));
    }
    {
        Transaction tx(m_db.conSQLite());
        for (const int rowId : rows)
            m_plan.DeleteDebt(rowId);
        m_plan.Renumber(SortClause());
        tx.commit();
    }
    // Read before setModified, which would set it to true. Example: unmodified plan, import, then
    // undo leaves the plan unmodified again; a save or edit in between leaves it modified.
    const bool modified = m_modifiedWithoutImport;
    setImported({});
    changed(Debts | Order, true);
    setModified(modified);
    EditResult r;
    r.modified = modified;
    return r;
}

void TPlanSession::Reloaded()
{
    loaded();
}

void TPlanSession::loaded()
{
    const std::optional<PlanRowData> row = m_plan.Plan();
    // A plan row whose saved copy is gone opens as unsaved, with id 0.
    m_planId = row && row->planId != 0 && m_plan.IsSaved(row->planId) ? row->planId : 0;
    m_plan.Renumber(SortClause());
    setModified(false);
    emit documentChanged();
    // WholePlan includes Debts, so loading another plan also ends any import undo.
    changed(WholePlan, true);
}

QString TPlanSession::PlanName() const
{
    const std::optional<PlanRowData> row = m_plan.Plan();
    return row ? row->name : QString();
}

void TPlanSession::New(const QDate &today)
{
    m_plan.New(today);
    loaded();
}

bool TPlanSession::Open(int planId)
{
    if (!m_plan.IsSaved(planId))
        return false;
    m_plan.Open(planId);
    loaded();
    return true;
}

EditResult TPlanSession::Save(const QDate &today)
{
    // A clash is refused only when the saved plan with this name is not the open one, so saving
    // under the plan's own name goes ahead.
    const auto taken = m_plan.SavedPlanNamed(PlanName());
    if (taken && taken->first != m_planId) {
        EditResult r;
        r.accepted = false;
        r.field = EditResult::Field::PlanName;
        r.message = QStringLiteral("Nothing was saved: a saved plan is already named \"%1\".\r\n"
                                   "Please give this plan another name, or use Save As to replace that plan.")
                        .arg(taken->second);
        return r;
    }
    // A plan whose saved copy was deleted meanwhile is saved as a new one.
    const int id = m_plan.Save(m_planId != 0 && m_plan.IsSaved(m_planId) ? m_planId : 0, today);
    const bool newId = id != m_planId;
    m_planId = id;
    setModified(false);
    if (newId) {
        emit documentChanged();
        // A plan saved for the first time can be followed now.
        emit progressChanged();
    }
    return {};
}

int TPlanSession::SaveAs(const QString &name, const QDate &today, int replacePlanId)
{
    const int id = m_plan.SaveAs(name, today, replacePlanId);
    m_planId = id;
    setModified(false);
    emit documentChanged();
    // Only the name and id changed, so the figures stay cached; the forecast is reset because it
    // is looked up by the new id.
    changed(PlanFields, false);
    // The copy follows what the plan it came from followed.
    m_progress.reset();
    emit progressChanged();
    return id;
}

void TPlanSession::DeleteSaved(int planId)
{
    // Id 0 is never the open saved plan, so this check does not refuse it. The backup is made
    // before anything is deleted.
    if (planId == m_planId && planId != 0)
        throw DbError("The plan that is open cannot be deleted.");
    BackUpBefore(TBackupKind::DeleteSavedPlan);
    m_plan.DeleteSaved(planId);
}

std::vector<SavedPlanRow> TPlanSession::OtherSavedPlans() const
{
    return m_plan.SavedPlans(m_planId);
}

SavedPlanList TPlanSession::OtherSavedPlanList() const
{
    return SavedPlanList(m_db.conSQLite(), m_planId);
}

std::optional<std::pair<int, QString>> TPlanSession::SavedPlanNamed(const QString &name) const
{
    return m_plan.SavedPlanNamed(name);
}

bool TPlanSession::WritePlanFields(const PlanValues &values)
{
    // The change is announced even when the pledge was refused, because the other fields were
    // still written.
    const bool ok = m_plan.WritePlan(values);
    changed(PlanFields, true);
    return ok;
}

const TPlanResult &TPlanSession::Result()
{
    // Computed once after each change; m_computations counts how many times that happened.
    if (!m_result) {
        m_result = m_rec.ComputeResults(m_minPmtAllowed);
        ++m_computations;
    }
    return *m_result;
}

TPayoffAnalysis TPlanSession::Analysis()
{
    return m_rec.AnalysePayoff(m_minPmtAllowed);
}

TDateFinderResult TPlanSession::DateFinder(int months)
{
    // Loads the working plan afresh on each call and leaves m_result untouched.
    return m_rec.Engine().DateFinderSearch(m_rec.LoadPaymentPlan(), months);
}

void TPlanSession::WriteResultTables()
{
    if (m_tablesCurrent)
        return;
    // Uses the cached schedules, so writing the tables never computes them twice.
    m_rec.WriteResultTables(Result().Schedules);
    m_tablesCurrent = true;
}

ScheduleExport::Result TPlanSession::ExportSchedules(const QString &chosenPath)
{
    // Asking for the schedules as files asks for their tables too.
    WriteResultTables();
    return ScheduleExport::ExportFiles(Result().Schedules, Analysis(), chosenPath);
}

// ---------------------------------------------------------------- following the plan

namespace {

// Recorded as typed: two decimals at most, within what a balance may be.
bool isBalance(double v)
{
    // A value equal to itself after rounding to cents has at most two decimals. Example: 12.345
    // rounds to 12.35, which differs, so it is refused. NaN and infinities fail isfinite.
    return std::isfinite(v) && v >= 0 && v <= WorkingPlan::RecordedBalanceRule.max && std::round(v * 100) / 100 == v;
}

} // namespace

int TPlanSession::savedPlanId()
{
    // Returns 0 both for a plan never saved and for one whose saved copy was deleted meanwhile.
    return m_planId != 0 && m_plan.IsSaved(m_planId) ? m_planId : 0;
}

bool TPlanSession::CanFollow()
{
    return savedPlanId() != 0;
}

bool TPlanSession::IsFollowed()
{
    const int id = savedPlanId();
    return id != 0 && PlanProgress(m_db.conSQLite()).IsFollowed(id);
}

bool TPlanSession::HasCheckIns()
{
    const int id = savedPlanId();
    return id != 0 && !PlanProgress(m_db.conSQLite()).CheckIns(id).empty();
}

QDate TPlanSession::NextCheckInMonth(const QDate &today)
{
    // Example: any day of a month gives the first day of the following month.
    return FirstOfMonth(today).addMonths(1);
}

QString TPlanSession::CheckInMonthRefusal(const QDate &month, const QDate &today)
{
    const int id = savedPlanId();
    // The checks run in this order, and the first that fails gives the refusal.
    if (id == 0)
        return QStringLiteral("Save the plan before you record balances: they are kept with a saved plan.");
    if (!m_plan.HasDebts())
        return QStringLiteral("The plan has no debts to record balances for.");
    if (!month.isValid())
        return QStringLiteral("Choose the month whose payments come next.");
    const QDate m = FirstOfMonth(month);
    const std::vector<TCheckIn> done = PlanProgress(m_db.conSQLite()).CheckIns(id);
    // Check-ins must move forward: a month at or before the latest recorded one is refused.
    if (!done.empty() && m <= done.back().Month)
        return QStringLiteral("Balances before the payments of %1 are already recorded. Choose a later month, "
                              "or undo that check-in first.")
            .arg(MonthText(done.back().Month));
    const std::optional<PlanRowData> plan = m_plan.Plan();
    const QDate start = FirstOfMonth(QDate::fromString(plan->startDate, QStringLiteral("yyyy-MM-dd")));
    // An unreadable start date gives an invalid QDate, which skips this check.
    if (start.isValid() && m < start)
        return QStringLiteral("The plan starts in %1: record balances for that month or a later one.").arg(MonthText(start));
    if (m > NextCheckInMonth(today))
        return QStringLiteral("Balances can be recorded up to the payments of next month, %1.")
            .arg(MonthText(NextCheckInMonth(today)));
    return {};
}

std::vector<TExpectedDebt> TPlanSession::ExpectedBalances(const QDate &month)
{
    const std::vector<DebtRow> debts = m_plan.Debts(QStringLiteral("Priority"));
    const TPaymentPlan &run = Result().Schedules.Plan;
    const TKXPayments &records = Result().Schedules.Accelerated.KXPayments;
    std::vector<TExpectedDebt> out;
    std::vector<double> balance;
    for (const DebtRow &d : debts) {
        // Expected starts as the current balance, and that value is returned unchanged when the
        // schedule does not match the plan's debts or the month is invalid.
        out.push_back({d.rowId, d.entry.creditor, d.entry.balance, d.entry.balance});
        balance.push_back(d.entry.balance);
    }
    if (run.arrDebts.size() != debts.size() || !month.isValid())
        return out;
    // Records of months 1 .. k are paid before the payments of month k + 1.
    const int k = MonthsBetween(FirstOfMonth(ToQDate(run.StartDate)), FirstOfMonth(month));
    for (const TKXPayment &p : records) {
        // Stops at the first record past k, so the records are taken to be ordered by
        // PaymentNumber.
        if (p.PaymentNumber > k)
            break;
        // Priority is 1-based in the plan's Priority order, the same order as debts and out. A
        // later record of the same debt overwrites an earlier one, so the last payment up to k
        // wins.
        const std::size_t i = std::size_t(p.Priority - 1);
        if (i < balance.size())
            balance[i] = double(ToCents(p.NewBalance)) / 100;
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].Expected = balance[i];
    // Deferred interest held back through the months before `month`, on top
    // of what was held before the plan's start, while the promotion runs.
    const QDate start = FirstOfMonth(ToQDate(run.StartDate));
    const QDate m = FirstOfMonth(month);
    std::vector<double> held(debts.size(), 0);
    for (std::size_t i = 0; i < debts.size(); ++i) {
        const DebtEntry &e = debts[i].entry;
        // Holding applies only while a deferred promotion still runs in `month`. What was held
        // before the start counts only when the promotion already ran at the start.
        out[i].Deferred = e.promoDeferred && e.InPromotion(m);
        if (out[i].Deferred && e.InPromotion(start))
            held[i] = e.deferredHeld;
    }
    for (const TKXPayment &p : records) {
        if (p.PaymentNumber > k)
            break;
        const std::size_t i = std::size_t(p.Priority - 1);
        if (i < debts.size() && out[i].Deferred && p.StartBalance > 0)
            held[i] = double(ToCents(held[i]) + ToCents(MoneyTimesRate(p.StartBalance, debts[i].entry.apr, 12))) / 100;
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].Held = out[i].Deferred ? held[i] : 0;
    return out;
}

EditResult TPlanSession::RecordBalances(const QDate &month, const std::vector<std::pair<int, double>> &balances,
                                        const QDate &today, const std::vector<std::pair<int, double>> &held)
{
    if (const QString why = CheckInMonthRefusal(month, today); !why.isEmpty())
        return refused(why);
    const std::vector<DebtRow> debts = m_plan.Debts(QStringLiteral("Priority"));
    std::map<int, double> given;
    // A second balance for the same row id is refused rather than silently overwriting the first.
    for (const auto &[rowId, value] : balances)
        if (!given.emplace(rowId, value).second)
            return refused(QStringLiteral("A debt was given two balances; nothing was recorded."));
    for (const DebtRow &d : debts) {
        const auto it = given.find(d.rowId);
        // The size check also refuses balances given for row ids that are not debts of the plan.
        if (it == given.end() || given.size() != debts.size())
            return refused(QStringLiteral("Record a balance for every debt of the plan; nothing was recorded."));
        if (!isBalance(it->second))
            return refused(QStringLiteral("Sorry, the balance of %1 must be from 0 to %2, with at most two decimals.")
                               .arg(d.entry.creditor, FormatTypedNumber(WorkingPlan::RecordedBalanceRule.max, 2, true)));
    }
    std::map<int, double> heldNow;
    // Defaults for the held interest come from the plan's own schedule and are taken before
    // anything is written.
    for (const TExpectedDebt &e : ExpectedBalances(month))
        if (e.Deferred)
            heldNow[e.RowId] = e.Held;
    for (const auto &[rowId, value] : held) {
        // Held amounts for debts with no deferred promotion running in `month` are ignored.
        if (!heldNow.count(rowId))
            continue;
        if (!isBalance(value))
            return refused(QStringLiteral("Sorry, deferred interest so far must be from 0 to %1, with at most two decimals.")
                               .arg(FormatTypedNumber(WorkingPlan::RecordedBalanceRule.max, 2, true)));
        heldNow[rowId] = value;
    }
    const PlanRowData plan = *m_plan.Plan();
    const int id = savedPlanId();
    Database &db = m_db.conSQLite();
    const PlanProgress progress(db);
    {
        Transaction tx(db);
        // Undo puts back the saved plan as it is now, every field.
        const QString before = SavedPlanSnapshot(db, id);
        if (!progress.IsFollowed(id)) {
            // The plan as saved, not as it is open: unsaved edits are no promise.
            TPaymentPlan saved;
            // The baseline is frozen only by the first check-in, and from the saved plan, so edits
            // not yet saved do not become the schedule being followed.
            m_rec.ReadSavedPlan(saved, id);
            progress.FreezeBaseline(id, OwedByDebtAndMonth(saved, m_rec.Engine().Accelerated(saved),
                                                           m_plan.SavedDebtIds(id)));
        }
        TCheckIn checkIn{FirstOfMonth(month), {}};
        for (const DebtRow &d : debts) {
            const double now = given.at(d.rowId);
            TCheckInDebt recorded;
            recorded.CreditorName = d.entry.creditor;
            recorded.DebtID = d.debtId;
            recorded.Balance = now;
            // The prior balance and start are kept with the check-in, so an undo without a
            // snapshot can still put them back.
            recorded.PriorBalance = d.entry.balance;
            recorded.PriorStartDate = plan.startDate;
            checkIn.Debts.push_back(recorded);
            m_plan.SetDebtBalance(d.rowId, now);
            // The plan starts again in `month`: what its promotion held so far
            // is held before that start, or nothing once the promotion is over.
            const auto h = heldNow.find(d.rowId);
            m_plan.SetDeferredHeld(d.rowId, h != heldNow.end() ? h->second : 0);
        }
        progress.AddCheckIn(id, checkIn, before);
        const QDate oldStart = QDate::fromString(plan.startDate, QStringLiteral("yyyy-MM-dd"));
        const QDate m = FirstOfMonth(month);
        // The old day is kept and clamped to the new month's length. Example: day 31 and a 30-day
        // month give day 30; an unreadable old start gives day 1.
        const int day = oldStart.isValid() ? std::min(oldStart.day(), m.daysInMonth()) : 1;
        m_plan.SetStartMonth(plan.rowId, QDate(m.year(), m.month(), day));
        // New balances may change the strategy's order; save it in that order.
        m_plan.Renumber(SortClause());
        // The new balances are saved at once, so the saved plan and the check-in agree; the plan
        // is then unmodified.
        m_plan.Save(id, today);
        tx.commit();
    }
    setModified(false);
    changed(WholePlan, true);
    EditResult r;
    r.recompute = true;
    return r;
}

EditResult TPlanSession::UndoLatestCheckIn(const QDate &today)
{
    const int id = savedPlanId();
    if (id == 0)
        return refused(QStringLiteral("The open plan is not saved, so it has no check-ins."));
    Database &db = m_db.conSQLite();
    const PlanProgress progress(db);
    const std::vector<TCheckIn> done = progress.CheckIns(id);
    if (done.empty())
        return refused(QStringLiteral("There is no check-in to undo."));
    const TCheckIn &last = done.back();
    const PlanRowData plan = *m_plan.Plan();
    {
        Transaction tx(db);
        // An empty snapshot marks a check-in recorded before whole plans were kept, which the else
        // branch handles.
        const QString before = progress.PriorPlan(id, last.Month);
        if (!before.isEmpty()) {
            // The saved plan exactly as it was: debts deleted since come back,
            // debts added since go. A name another saved plan took since stays
            // as it is now, so two plans never share one.
            RestoreSavedPlan(db, id, before);
            const auto taken = m_plan.SavedPlanNamed(m_plan.SavedPlanName(id));
            // If another saved plan took this plan's old name since, the restored plan gets back
            // its name from before the undo, so two saved plans never share a name.
            if (taken && taken->first != id)
                m_plan.RenameSaved(id, plan.name);
            // Reloads the working tables from the restored saved plan.
            m_plan.Open(id);
        } else {
            // Kept before whole plans were: each debt takes back its balance,
            // found by id, else by name in order.
            const std::vector<DebtRow> debts = m_plan.Debts(QStringLiteral("Priority"));
            std::vector<bool> used(debts.size(), false);
            for (const TCheckInDebt &d : last.Debts)
                for (std::size_t i = 0; i < debts.size(); ++i)
                    if (!used[i] && (d.DebtID != 0 ? debts[i].debtId == d.DebtID : debts[i].entry.creditor == d.CreditorName)) {
                        used[i] = true;
                        m_plan.SetDebtBalance(debts[i].rowId, d.PriorBalance);
                        break;
                    }
            if (!last.Debts.empty()) {
                // Every debt of a check-in stores the same prior start, so the first one serves.
                const QDate start = QDate::fromString(last.Debts.front().PriorStartDate, QStringLiteral("yyyy-MM-dd"));
                if (start.isValid())
                    m_plan.SetStartMonth(plan.rowId, start);
            }
            m_plan.Renumber(SortClause());
            m_plan.Save(id, today);
        }
        progress.DeleteCheckIn(id, last.Month);
        // The first check-in froze the schedule; without it nothing is followed.
        if (done.size() == 1)
            progress.Drop(id);
        tx.commit();
    }
    setModified(false);
    changed(WholePlan, true);
    EditResult r;
    r.recompute = true;
    return r;
}

QStringList TPlanSession::UndoChanges()
{
    const int id = savedPlanId();
    if (id == 0)
        return {};
    const PlanProgress progress(m_db.conSQLite());
    const std::vector<TCheckIn> done = progress.CheckIns(id);
    if (done.empty())
        return {};
    // A check-in with no snapshot, or with text that does not parse, gives an empty array, and
    // then no changes are listed.
    const QJsonArray before =
        QJsonDocument::fromJson(progress.PriorPlan(id, done.back().Month).toUtf8()).object().value(QStringLiteral("Debts")).toArray();
    if (before.isEmpty())
        return {};
    std::map<int, QString> was, now;
    for (const QJsonValue &d : before)
        was[d.toObject().value(QStringLiteral("DebtID")).toInt()] = d.toObject().value(QStringLiteral("CreditorName")).toString();
    for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
        now[d.debtId] = d.entry.creditor;
    QStringList out;
    // Debts are compared by DebtID: one missing now comes back, and one whose name differs gets
    // its old name back.
    for (const auto &[debtId, name] : was) {
        const auto it = now.find(debtId);
        if (it == now.end())
            out << QStringLiteral("%1 comes back.").arg(name);
        else if (it->second != name)
            out << QStringLiteral("%1 is named %2 again.").arg(it->second, name);
    }
    for (const auto &[debtId, name] : now)
        if (!was.count(debtId))
            out << QStringLiteral("%1 is removed: it was added after these balances.").arg(name);
    return out;
}

void TPlanSession::StartOver()
{
    const int id = savedPlanId();
    if (id == 0)
        return;
    // The backup is made before anything is dropped. Nothing is done for an unsaved plan.
    BackUpBefore(TBackupKind::StartOver);
    Database &db = m_db.conSQLite();
    Transaction tx(db);
    PlanProgress(db).Drop(id);
    tx.commit();
    // The figures stay cached because the plan itself did not change; only the forecast is
    // dropped.
    m_progress.reset();
    emit progressChanged();
}

const TProgressSummary &TPlanSession::Progress()
{
    if (!m_progress) {
        const int id = savedPlanId();
        const PlanProgress progress(m_db.conSQLite());
        const std::vector<TBaselineRow> baseline = id != 0 ? progress.Baseline(id) : std::vector<TBaselineRow>{};
        // A plan not followed, or with no saved id, gets an empty summary.
        if (baseline.empty()) {
            m_progress = TProgressSummary{};
        } else {
            std::vector<TDebtNow> now;
            for (const DebtRow &d : m_plan.Debts(QStringLiteral("Priority")))
                now.push_back({d.debtId, d.entry.creditor, ToCents(d.entry.balance)});
            // May compute Result() first, so reading progress can count as one computation.
            const TPlanSchedules &schedules = Result().Schedules;
            m_progress = SummarizeProgress(baseline, progress.CheckIns(id),
                                           OwedByMonth(schedules.Plan, schedules.Accelerated), now);
        }
    }
    return *m_progress;
}
