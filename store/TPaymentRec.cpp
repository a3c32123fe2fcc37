/*
 * Moves payment plans between the database and the calculation engine. readPlan fills a
 * TPaymentPlan from the working tables or from the hist_ tables of one saved plan. Each
 * calculation method loads the working plan again through LoadPaymentPlan, so it sees the current
 * table contents. Schedules are written back by emptying a result table and inserting every row in
 * one transaction. m_engine shares the optional log with this object, and SetLog keeps the two in
 * step.
 */
#include "store/TPaymentRec.h"

#include "engine/CalendarDate.h"
#include "engine/TEngineLog.h"
#include "db/Db.h"
#include "db/SortClauses.h"

#include <QElapsedTimer>

#include <cmath>

TPaymentRec::TPaymentRec(Database &db, TEngineLog *log)
    : m_db(db), m_log(log), m_engine(log)
{
}

void TPaymentRec::SetLog(TEngineLog *log)
{
    m_log = log;
    // Updates the engine too, so calculation messages and this object's timing lines go to the
    // same log.
    m_engine.SetLog(log);
}

void TPaymentRec::log(const QString &line) const
{
    if (m_log)
        m_log->AddLogLine(line);
}

void TPaymentRec::ReadPaymentPlan(TPaymentPlan &plan, int sortIndex)
{
    // sortIndex selects the ORDER BY text for the working debts, and LoadPaymentPlan uses
    // PrioritySortIndex.
    const auto clause = DebtSortClauses.at(std::size_t(sortIndex));
    readPlan(plan, QStringLiteral("FROM Plan"), QStringLiteral("FROM OneOffPayments"),
             QStringLiteral("FROM Debts ORDER BY %1").arg(QLatin1String(clause.data(), qsizetype(clause.size()))), 0);
}

void TPaymentRec::ReadSavedPlan(TPaymentPlan &plan, int planId)
{
    // A saved plan's priorities were stored in its own order.
    readPlan(plan, QStringLiteral("FROM hist_Plan WHERE PlanID = :pid"),
             QStringLiteral("FROM hist_OneOffPayments WHERE PlanId = :pid"),
             QStringLiteral("FROM hist_Debts WHERE PlanID = :pid ORDER BY Priority, rowid"), planId);
    // Places 1 .. n, as the working debts are renumbered, so records key by them.
    for (std::size_t i = 0; i < plan.arrDebts.size(); ++i)
        plan.arrDebts[i].Priority = int(i) + 1;
}

void TPaymentRec::readPlan(TPaymentPlan &plan, const QString &planFrom, const QString &oneOffsFrom,
                           const QString &debtsFrom, int planId)
{
    // Only saved-plan queries contain ":pid". The working-plan queries are built without it, so
    // planId 0 must skip the bind.
    const auto bindId = [planId](Statement &st) {
        if (planId != 0)
            st.bind(":pid", planId);
    };
    {
        Statement st(m_db, QStringLiteral("SELECT PlanID, PlanName, StartDate, Strategy, PledgeMoney, PlanType %1;")
                               .arg(planFrom));
        bindId(st);
        // A missing Plan row is an error rather than an empty plan; the message names the saved
        // plan's id, or the working plan when planId is 0.
        if (!st.step())
            throw DbError(planId == 0 ? std::string("The working plan has no Plan row.")
                                      : QStringLiteral("The saved plan %1 does not exist.").arg(planId).toStdString());
        plan.PlanId = st.getInt(0);
        plan.PlanName = st.getText(1);
        plan.StartDate = ParseIsoDate(st.getText(2));
        plan.Strategy = st.getText(3);
        plan.PledgeMoney = st.getDouble(4);
        plan.PlanType = st.getText(5);
    }
    // The plan object may be reused, so old one-off payments are cleared before the new rows are
    // appended in date order.
    plan.arrOneOffs.clear();
    {
        Statement st(m_db, QStringLiteral("SELECT OneOffDate, OneOffPayment %1 ORDER BY OneOffDate;").arg(oneOffsFrom));
        bindId(st);
        while (st.step())
            plan.arrOneOffs.push_back({ParseIsoDate(st.getText(0)), st.getDouble(1)});
    }
    plan.arrDebts = readDebts(debtsFrom, planId);
}

std::vector<TDebts> TPaymentRec::readDebts(const QString &from, int planId)
{
    std::vector<TDebts> debts;
    Statement st(m_db, QStringLiteral("SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, OMI, "
                                      "Snowball, Avalanche, PromoAPR, PromoEndDate, PromoDeferred, DeferredHeld %1;")
                           .arg(from));
    if (planId != 0)
        st.bind(":pid", planId);
    while (st.step()) {
        TDebts d;
        // Priority is stored as a number that may have a fractional part; truncation turns 2.7
        // into 2.
        d.Priority = int(std::trunc(st.getDouble(0)));
        d.DebtType = st.getText(1);
        d.CreditorName = st.getText(2);
        d.APR = st.getDouble(3);
        d.Balance = st.getDouble(4);
        d.Payment = st.getDouble(5);
        d.OMI = st.getDouble(6);
        d.Snowball = st.getDouble(7);
        d.Avalanche = st.getDouble(8);
        // NULL means no promotional rate or end date; PromoEnd keeps its default when the end date
        // is NULL.
        d.PromoAPR = st.isNull(9) ? 0 : st.getDouble(9);
        if (!st.isNull(10))
            d.PromoEnd = ParseIsoDate(st.getText(10));
        d.PromoDeferred = st.getInt(11) != 0;
        // Held before the start; a stored value that is no amount holds nothing.
        const double held = st.isNull(12) ? 0 : st.getDouble(12);
        // NaN, infinities and negative values all become 0, so 150.5 stays and -20 becomes 0.
        d.DeferredHeld = std::isfinite(held) && held > 0 ? held : 0;
        debts.push_back(std::move(d));
    }
    return debts;
}

TPaymentPlan TPaymentRec::LoadPaymentPlan()
{
    TPaymentPlan plan;
    ReadPaymentPlan(plan, PrioritySortIndex);
    return plan;
}

namespace {

// "YYYY-MM-DD" without allocating.
struct IsoDate {
    char text[11];
    explicit IsoDate(const std::chrono::year_month_day &d)
    {
        const int y = int(d.year());
        const unsigned m = unsigned(d.month()), dd = unsigned(d.day());
        // Each digit is taken by position: year 2026, month 3 and day 9 give "2026-03-09".
        const int parts[] = {y / 1000 % 10, y / 100 % 10, y / 10 % 10, y % 10};
        for (int i = 0; i < 4; ++i)
            text[i] = char('0' + parts[i]);
        text[4] = '-';
        text[5] = char('0' + m / 10 % 10);
        text[6] = char('0' + m % 10);
        text[7] = '-';
        text[8] = char('0' + dd / 10 % 10);
        text[9] = char('0' + dd % 10);
        // Callers bind exactly 10 bytes, so the terminator only matters if the text is read as a C
        // string.
        text[10] = '\0';
    }
};

// Rows of one debt share the creditor's string; convert it once.
class NameCache {
public:
    const QByteArray &utf8(const QString &name)
    {
        // A hit requires the same buffer and length, so copies of one shared QString skip the
        // conversion. An equal string held elsewhere is simply converted again and still gives the
        // same bytes.
        if (name.constData() != m_name.constData() || name.size() != m_name.size()) {
            m_name = name;
            m_utf8 = name.toUtf8();
        }
        return m_utf8;
    }

private:
    QString m_name;
    QByteArray m_utf8;
};

} // namespace

void TPaymentRec::WriteMinPayments(const TMinPmtArray &rows)
{
    Transaction tx(m_db);
    // Clears the whole result table, so after commit it holds only this schedule.
    m_db.execBatch(QStringLiteral("DELETE FROM tblMinPaymentsFromArray;"));
    NameCache names;
    // cn == 0 marks the indexes as not yet looked up. SQLite numbers parameters from 1, so a
    // looked-up index is never 0.
    int cn = 0, dt, pn, pd, bal, pmt, in, pri, nbal;
    m_db.insertArray(QStringLiteral("INSERT INTO tblMinPaymentsFromArray (CreditorName, Debt, PmtNumber, PmtDate, "
                                    "Balance, Payment, Interest, Principal, NewBalance) "
                                    "VALUES (:cn, :dt, :pn, :pd, :bal, :pmt, :int, :pri, :nbal)"),
                     rows.size(), [&](Statement &st, std::size_t i) {
                         // Parameter indexes are looked up once on the first row and reused for
                         // every later row of the same statement.
                         if (cn == 0) {
                             cn = st.parameterIndex(":cn"), dt = st.parameterIndex(":dt");
                             pn = st.parameterIndex(":pn"), pd = st.parameterIndex(":pd");
                             bal = st.parameterIndex(":bal"), pmt = st.parameterIndex(":pmt");
                             in = st.parameterIndex(":int"), pri = st.parameterIndex(":pri");
                             nbal = st.parameterIndex(":nbal");
                         }
                         const TMinimumPayments &r = rows[i];
                         const QByteArray &name = names.utf8(r.CreditorName);
                         st.bindAt(cn, name.constData(), int(name.size()));
                         // The debt number is stored one higher than Debt, so Debt 0 is written as
                         // 1.
                         st.bindAt(dt, r.Debt + 1);
                         st.bindAt(pn, r.PmtNumber);
                         // The IsoDate temporary lasts until the end of the full expression, which
                         // covers the bind call.
                         st.bindAt(pd, IsoDate(r.PmtDate).text, 10);
                         st.bindAt(bal, r.Balance);
                         st.bindAt(pmt, r.Payment);
                         st.bindAt(in, r.Interest);
                         st.bindAt(pri, r.Principal);
                         st.bindAt(nbal, r.NewBalance);
                     });
    tx.commit();
}

void TPaymentRec::WriteKXPayments(const TKXPayments &rows)
{
    Transaction tx(m_db);
    m_db.execBatch(QStringLiteral("DELETE FROM tblKXPaymentsFromArray;"));
    NameCache names;
    int rn = 0, pn, pd, pri, cn, sb, pa, in, pr, nb;
    m_db.insertArray(QStringLiteral("INSERT INTO tblKXPaymentsFromArray (RecordNum, PaymentNumber, PaymentDate, Priority, "
                                    "CreditorName, StartBalance, PaymentAmount, Interest, Principal, NewBalance) "
                                    "VALUES (:rn, :pn, :pd, :pri, :cn, :sb, :pa, :in, :pr, :nb)"),
                     rows.size(), [&](Statement &st, std::size_t i) {
                         // As in WriteMinPayments, rn == 0 means the indexes have not been looked
                         // up yet.
                         if (rn == 0) {
                             rn = st.parameterIndex(":rn"), pn = st.parameterIndex(":pn");
                             pd = st.parameterIndex(":pd"), pri = st.parameterIndex(":pri");
                             cn = st.parameterIndex(":cn"), sb = st.parameterIndex(":sb");
                             pa = st.parameterIndex(":pa"), in = st.parameterIndex(":in");
                             pr = st.parameterIndex(":pr"), nb = st.parameterIndex(":nb");
                         }
                         const TKXPayment &r = rows[i];
                         const QByteArray &name = names.utf8(r.CreditorName);
                         st.bindAt(rn, r.RecordNum);
                         st.bindAt(pn, r.PaymentNumber);
                         st.bindAt(pd, IsoDate(r.PaymentDate).text, 10);
                         st.bindAt(pri, r.Priority);
                         st.bindAt(cn, name.constData(), int(name.size()));
                         st.bindAt(sb, r.StartBalance);
                         st.bindAt(pa, r.PaymentAmount);
                         st.bindAt(in, r.Interest);
                         st.bindAt(pr, r.Principal);
                         st.bindAt(nb, r.NewBalance);
                     });
    tx.commit();
}

void TPaymentRec::WriteResultTables(const TPlanSchedules &schedules)
{
    // Both or neither: a reader never sees one plan's minimum schedule beside
    // another's accelerated one. One commit, too.
    Transaction tx(m_db);
    WriteMinPayments(schedules.Minimum);
    WriteKXPayments(schedules.Accelerated.KXPayments);
    tx.commit();
}

TPlanResult TPaymentRec::ComputeResults(int minPmtAllowed)
{
    // Loads the plan again on each call, so results reflect the tables as they are at that moment.
    return ComputePlan(m_engine, LoadPaymentPlan(), minPmtAllowed);
}

void TPaymentRec::btnMinimumPaymentsClick(int minPmtAllowed)
{
    QElapsedTimer sw;
    // The timer starts only when a log is present, and every elapsed read below sits under the
    // same check.
    if (m_log)
        sw.start();
    const TMinPmtArray rows = m_engine.Minimum(LoadPaymentPlan(), minPmtAllowed);
    if (m_log) {
        log(QStringLiteral("Calculations took %1 miliseconds").arg(sw.elapsed()));
        // Restarted so that the second line measures only the database write.
        sw.restart();
    }
    WriteMinPayments(rows);
    if (m_log)
        log(QStringLiteral("SQL INSERT using ArrayDML %1 miliseconds").arg(sw.elapsed()));
}

void TPaymentRec::btnKorvoPaymentsClick()
{
    const TPaymentPlan plan = LoadPaymentPlan();
    QElapsedTimer sw;
    if (m_log) {
        // A snapshot just loaded has simulated no month yet.
        log(QStringLiteral("Initialize PmtPlan.NumMonths: %1").arg(0));
        sw.start();
    }
    // Reads NumMonths from the returned run, which is why this count can differ from the 0 logged
    // above.
    const TKorvoSchedule run = m_engine.Accelerated(plan);
    if (m_log) {
        log(QStringLiteral("Calculations took %1 ms").arg(sw.elapsed()));
        log(QStringLiteral("After PmtPlan.NumMonths: %1").arg(run.NumMonths));
        sw.restart();
    }
    WriteKXPayments(run.KXPayments);
    if (m_log)
        log(QStringLiteral("Database writes took %1 ms").arg(sw.elapsed()));
}

double TPaymentRec::DateFinder(int months)
{
    // Goes through DateFinderSearch, so a reached target also rewrites tblKXPaymentsFromArray.
    return DateFinderSearch(months).PledgeMoney;
}

TDateFinderResult TPaymentRec::DateFinderSearch(int months)
{
    const TDateFinderResult r = m_engine.DateFinderSearch(LoadPaymentPlan(), months);
    // Only a search that reaches its target writes the schedule; otherwise the table keeps its
    // earlier rows.
    if (r.Reached)
        WriteKXPayments(r.Schedule.KXPayments);
    return r;
}

int TPaymentRec::DateFinderFirstMonth()
{
    // Static on the engine class, so it uses the freshly loaded plan but not m_engine.
    return TPaymentRecEngine::DateFinderFirstMonth(LoadPaymentPlan());
}

TPayoffAnalysis TPaymentRec::AnalysePayoff(int minPmtAllowed)
{
    const TPaymentPlan plan = LoadPaymentPlan();
    // The orders switching strategy would give: the working debts are renumbered in the
    // plan's order, which SQL's sort keeps for ties as InOrder does.
    return ::AnalysePayoff(m_engine, plan, StrategyOrders(plan.arrDebts), minPmtAllowed);
}

TStrategyResult TPaymentRec::PlanOutcome()
{
    return ::PlanOutcome(m_engine, LoadPaymentPlan());
}

std::chrono::year_month_day TPaymentRec::KorvoStartDate()
{
    // Loads the whole working plan just to return its start date.
    return LoadPaymentPlan().StartDate;
}

int TPaymentRec::KorvoMonthsNoPledgeMoney()
{
    // Loads the plan again, so the answer tracks the current tables.
    return m_engine.KorvoMonthsNoPledgeMoney(LoadPaymentPlan());
}
