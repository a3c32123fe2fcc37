/*
 * Keeps the working plan (the Plan row, Debts and OneOffPayments) on one Database connection and
 * moves it to and from the saved-plan tables (hist_Plan, hist_Debts, hist_OneOffPayments). Each
 * edit checks typed names and amounts against the AmountRule limits before it writes. It returns
 * an EditResult that says whether the edit was accepted, which field to point at, whether anything
 * stored changed, and whether the figures must be recomputed. New, Open, Save, SaveAs and
 * DeleteSaved each run in one Transaction, so a failure part-way leaves the tables as they were.
 * SaveAs also carries the saved progress of the plan the work came from over to the new id.
 */
#include "store/WorkingPlan.h"

#include "store/PlanProgress.h"
#include "engine/Progress.h"

#include "base/DisplayLocale.h"
#include "base/NumberText.h"

#include "engine/Money.h"
#include "db/Db.h"
#include "store/DebtOrder.h"
#include "store/SavedPlanList.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

// Used for a blank creditor, and for a blank plan name, which is still accepted but stored as
// PlanNamePlaceholder.
const QString WorkingPlan::BlankValueMessage = QStringLiteral(
    "Sorry, we can't accept a blank value.\r\nPlease enter a value and try again.");
const QString WorkingPlan::ZeroValueMessage = QStringLiteral(
    "Sorry, we can't accept a value of 0 (zero).\r\n"
    "Please enter a value greater than 0 (zero) and try again.");
const QString WorkingPlan::PlanNamePlaceholder = QStringLiteral("Plan Name goes here");
const QString WorkingPlan::CreditCard = QStringLiteral("Credit Card");
// Each rule gives the words used in messages, the largest accepted value, the most decimals
// allowed, an example shown in refusals and, when a fifth value is true, that zero is refused,
// which RangeText words as "more than 0". Pledge and one-off amounts take 0 decimals, so they
// accept whole amounts only.
const AmountRule WorkingPlan::AprRule{"the APR", 60, 2, "18.99"};
const AmountRule WorkingPlan::PromoAprRule{"the Promo APR", 60, 2, "2.99"};
const AmountRule WorkingPlan::BalanceRule{"the Balance", 1'000'000'000, 2, "3,415.25", true};
const AmountRule WorkingPlan::PaymentRule{"the Payment", 1'000'000'000, 2, "94.50"};
const AmountRule WorkingPlan::DeferredHeldRule{"the deferred interest held", 1'000'000'000, 2, "125.40"};
const AmountRule WorkingPlan::RecordedBalanceRule{"the balance", 1'000'000'000, 2, "3,415.25"};
const AmountRule WorkingPlan::PledgeRule{"the Pledge Money", double(WorkingPlan::MaxPledgeMoney), 0, "1,500"};
const AmountRule WorkingPlan::OneOffRule{"the One-Off amount", 1'000'000, 0, "1,500", true};
const QString WorkingPlan::Loan = QStringLiteral("Loan");

namespace {

// A refusal: accepted is false, the message is shown to the person, and field names the box to
// return to.
EditResult refused(const QString &message, EditResult::Field field)
{
    EditResult r;
    r.accepted = false;
    r.message = message;
    r.field = field;
    return r;
}

// An accepted edit. recompute tells the caller whether the plan's figures must be worked out
// again.
EditResult changed(bool recompute)
{
    EditResult r;
    r.modified = true;
    r.recompute = recompute;
    return r;
}

// The column name is pasted into the SQL text and only the value is bound, so callers pass only
// the fixed column names used in this file.
void updatePlanColumn(Database &db, const char *column, int rowId, const QVariant &value)
{
    Statement q(db, QStringLiteral("UPDATE Plan SET %1 = :av WHERE RowID = :rid").arg(QLatin1String(column)));
    q.bind(":av", value).bind(":rid", rowId);
    q.exec();
}

} // namespace

// Dates are stored as this text. It sorts in date order, and its first seven characters (for
// example "2025-03") identify the month, which SaveDebt compares.
QString WorkingPlan::DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// ---------------------------------------------------------------- Plan row

QString WorkingPlan::RangeText(const AmountRule &rule, double floor)
{
    // The range in words. A positive floor gives "from floor to max" (the payment with a minimum
    // allowed payment). Otherwise zeroRefused chooses between "more than 0" and "from 0". The
    // floor only shapes this wording.
    const QString max = FormatTypedNumber(rule.max, rule.decimals, true);
    if (floor > 0)
        return QStringLiteral("from %1 to %2").arg(FormatTypedNumber(floor, rule.decimals, true), max);
    if (rule.zeroRefused)
        return QStringLiteral("more than 0 and at most %1").arg(max);
    return QStringLiteral("from 0 to %1").arg(max);
}

namespace {

QString rangeRefusal(const AmountRule &rule, const QString &range)
{
    return QStringLiteral("Sorry, %1 must be %2.").arg(QString::fromLatin1(rule.what), range);
}

QString decimalsRefusal(const AmountRule &rule)
{
    // With 0 decimals the message asks for whole amounts, for example the "1,500" of PledgeRule.
    // With 2 decimals the count is spelled out as "two".
    const QString what = QString::fromLatin1(rule.what);
    return rule.decimals == 0
               ? QStringLiteral("Sorry, %1 takes whole amounts only, such as %2 (no cents).").arg(what, QString::fromLatin1(rule.example))
               : QStringLiteral("Sorry, %1 takes at most %2 decimals, such as %3.")
                     .arg(what, rule.decimals == 2 ? QStringLiteral("two") : QString::number(rule.decimals),
                          QString::fromLatin1(rule.example));
}

// Appended to every refusal built from rangeRefusal or decimalsRefusal, so all of them end the
// same way.
const QString kCorrectIt = QStringLiteral("\r\nPlease correct it and try again.");

} // namespace

std::optional<double> WorkingPlan::CheckAmount(const QString &text, const AmountRule &rule, QString *message,
                                               double floor)
{
    // Checks run in order: not a number, then too many decimals, then above max. The first failure
    // decides the message. Blank text becomes a default TypedNumber instead of a parse failure, so
    // it is never refused as "not a number".
    const QString range = RangeText(rule, floor);
    QString why;
    std::optional<TypedNumber> n;
    if (text.trimmed().isEmpty())
        n = TypedNumber{};
    else
        n = ParseTypedNumber(text);
    if (!n) {
        why = QStringLiteral("Sorry, %1 must be a number %2, typed in digits such as %3.")
                  .arg(QString::fromLatin1(rule.what), range, QString::fromLatin1(rule.example));
    } else if (n->decimals > rule.decimals) {
        why = decimalsRefusal(rule);
    } else if (n->value > rule.max) {
        why = rangeRefusal(rule, range);
    }
    if (!why.isEmpty()) {
        // A null message pointer lets a caller check the text without building the wording.
        if (message)
            *message = why + kCorrectIt;
        return std::nullopt;
    }
    return n->value;
}

QString WorkingPlan::AmountRefusal(double value, const AmountRule &rule)
{
    // The negated test also refuses NaN, which fails every comparison.
    if (!(value >= 0 && value <= rule.max))
        return rangeRefusal(rule, RangeText(rule)) + kCorrectIt;
    // Exact for every amount in range: a whole number of the smallest unit.
    const double units = value * std::pow(10.0, rule.decimals);
    // For example, with 2 decimals 94.5 gives 9450 units and passes, while 94.505 gives a
    // fractional unit count and is refused. With PledgeRule's 0 decimals, 1500.5 is refused.
    if (units != std::floor(units))
        return decimalsRefusal(rule) + kCorrectIt;
    return QString();
}

namespace {

// Line breaks and tabs become spaces; blanks around the text stay.
QString oneLine(QString text)
{
    // Carriage return, line feed, tab, and the Unicode line and paragraph separators each become a
    // space, so a pasted block reads as one line.
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), QChar(0x2028), QChar(0x2029)})
        text.replace(c, u' ');
    return text;
}

} // namespace

QString WorkingPlan::OneLineName(const QString &typed)
{
    // Trimming follows the replacement, so breaks at either end disappear as blanks do.
    return oneLine(typed).trimmed();
}

std::optional<PlanRowData> WorkingPlan::Plan() const
{
    // The working plan lives in the row with RowID 1. With no such row the result is empty.
    Statement q(m_db, QStringLiteral(
        "SELECT RowID, PlanId, PlanName, StartDate, Strategy, PledgeMoney, PlanType FROM Plan WHERE RowID = 1;"));
    if (!q.step())
        return std::nullopt;
    PlanRowData r;
    r.rowId = q.getInt(0);
    r.planId = q.getInt(1);
    r.name = q.getText(2);
    r.startDate = q.getText(3);
    r.strategy = q.getText(4);
    r.pledgeMoney = q.getText(5);
    r.planType = q.getText(6);
    return r;
}

QString WorkingPlan::PlanNameRefusal(const QString &typed)
{
    const QString n = OneLineName(typed);
    // The cleaned name is what gets measured, so blanks around it and line breaks turned into
    // spaces count as they will be stored. An empty name passes here; RenamePlan deals with
    // blanks.
    if (n.size() <= MaxNameLength)
        return QString();
    return QStringLiteral("Sorry, a plan name can have at most %1 characters; this one has %2.\r\n"
                          "Please shorten it and try again.")
        .arg(MaxNameLength)
        .arg(n.size());
}

EditResult WorkingPlan::RenamePlan(int rowId, const QString &typed)
{
    const QString n = OneLineName(typed);
    if (const QString why = PlanNameRefusal(typed); !why.isEmpty())
        return refused(why, EditResult::Field::PlanName);
    EditResult r = changed(false);
    // A name pasted across lines shows as the one line it is stored as.
    if (n != typed.trimmed())
        r.replacement = n;
    // A blank name is still accepted: the placeholder is stored and shown, and BlankValueMessage
    // points at the name box.
    QString stored = n;
    if (n.isEmpty()) {
        r.message = BlankValueMessage;
        r.field = EditResult::Field::PlanName;
        r.replacement = PlanNamePlaceholder;
        stored = PlanNamePlaceholder;
    }
    // IS NOT also compares NULL safely, so an unchanged name, including a stored NULL against
    // NULL, updates no row.
    Statement q(m_db, QStringLiteral("UPDATE Plan SET PlanName = :av WHERE RowID = :rid AND PlanName IS NOT :av;"));
    q.bind(":av", stored).bind(":rid", rowId);
    q.exec();
    // The same name again (blanks around it aside) changes nothing stored.
    r.modified = m_db.changes() > 0;
    return r;
}

EditResult WorkingPlan::SetStartMonth(int rowId, const QDate &month)
{
    // Always reported as modified with a recompute, even when the same month is set again.
    updatePlanColumn(m_db, "StartDate", rowId, DateText(month));
    return changed(true);
}

EditResult WorkingPlan::SetStrategy(int rowId, const QString &strategy)
{
    EditResult r = changed(true);
    // The strategy and its sort clause go back so the caller can reorder the debt list.
    r.strategy = strategy;
    r.sortClause = SortClauseForStrategy(strategy);
    updatePlanColumn(m_db, "Strategy", rowId, strategy);
    return r;
}

EditResult WorkingPlan::SetPledgeMoney(int rowId, double amount)
{
    if (const QString why = AmountRefusal(amount, PledgeRule); !why.isEmpty())
        return refused(why, EditResult::Field::PledgeMoney);
    Statement q(m_db, QStringLiteral("UPDATE Plan SET PledgeMoney = :av WHERE RowID = :rid AND PledgeMoney IS NOT :av;"));
    q.bind(":av", amount).bind(":rid", rowId);
    q.exec();
    // The amount already stored changes nothing, and nothing to recompute.
    EditResult r = changed(m_db.changes() > 0);
    // An amount equal to the stored one reports neither a change nor a recompute.
    r.modified = r.recompute;
    return r;
}

EditResult WorkingPlan::SetPlanType(int rowId, const QString &planType)
{
    updatePlanColumn(m_db, "PlanType", rowId, planType);
    return changed(true);
}

bool WorkingPlan::WritePlan(const PlanValues &values)
{
    // A missing or out-of-rule pledge binds NULL below, and COALESCE then keeps the stored pledge.
    // The return value tells the caller whether the typed pledge was taken.
    const bool pledgeValid = values.pledgeMoney && AmountRefusal(*values.pledgeMoney, PledgeRule).isEmpty();
    // One line, as stored everywhere; a name too long to store keeps the
    // stored one (its box says why when it is left).
    QString name = oneLine(values.name);
    // The length is measured without the surrounding blanks, but the name is stored with them, as
    // oneLine leaves it.
    if (name.trimmed().size() > MaxNameLength) {
        if (const std::optional<PlanRowData> current = Plan())
            name = current->name;
    }
    Statement q(m_db, QStringLiteral(
        "UPDATE Plan SET PlanName = :pn, StartDate = :sd, Strategy = :st, PledgeMoney = COALESCE(:pm, PledgeMoney), "
        "PlanType = :pt WHERE RowID = :rid;"));
    q.bind(":pn", name)
        .bind(":sd", DateText(values.startMonth))
        .bind(":st", values.strategy)
        .bind(":pm", pledgeValid ? QVariant(*values.pledgeMoney) : QVariant())
        .bind(":pt", values.planType)
        .bind(":rid", values.rowId);
    q.exec();
    return pledgeValid;
}

// ---------------------------------------------------------------- debts

bool DebtEntry::InPromotion(const QDate &month) const
{
    // Only the year and month count. With promoEnd 2025-06-01, any day of June 2025 is still in
    // the promotion and July is not. An invalid date on either side means no promotion.
    if (!promoEnd.isValid() || !month.isValid())
        return false;
    return std::pair(month.year(), month.month()) <= std::pair(promoEnd.year(), promoEnd.month());
}

double DebtEntry::RateIn(const QDate &month) const
{
    return InPromotion(month) ? promoApr : apr;
}

QDate WorkingPlan::PromoMonth(const QString &stored)
{
    // The engine reads the same text as a whole date; a day that month has
    // not (2027-02-31) makes it no date there either.
    const QDate d = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    // Any valid stored day becomes the first of its month. Text that is no valid date gives an
    // invalid QDate, which reads as no promotion.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate WorkingPlan::StartMonth() const
{
    const std::optional<PlanRowData> plan = Plan();
    // Invalid when there is no Plan row or its StartDate is not yyyy-MM-dd text.
    // PaymentShortfallWarning then returns nothing.
    return plan ? QDate::fromString(plan->startDate, QStringLiteral("yyyy-MM-dd")) : QDate();
}

std::vector<DebtRow> WorkingPlan::Debts(const QString &sortClause) const
{
    // The caller's sort clause replaces the !ob marker. Priority is read as a double because
    // MoveDebt stores half places.
    Statement st(m_db, Database::expandOrderBy(QStringLiteral(
        "SELECT rowid, Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred, DebtID, DeferredHeld FROM Debts ORDER BY !ob;"),
        sortClause));
    std::vector<DebtRow> out;
    while (st.step()) {
        DebtRow r;
        r.rowId = st.getInt(0);
        r.priority = st.getDouble(1);
        r.entry.type = st.getText(2);
        r.entry.creditor = st.getText(3);
        r.entry.apr = st.getDouble(4);
        r.entry.balance = st.getDouble(5);
        r.entry.payment = st.getDouble(6);
        // A NULL end date leaves promoEnd invalid, so the debt has no promotion.
        if (!st.isNull(8))
            r.entry.promoEnd = PromoMonth(st.getText(8));
        // NULL reads as 0 %.
        r.entry.promoApr = st.isNull(7) ? 0 : st.getDouble(7);
        r.entry.promoDeferred = st.getInt(9) != 0;
        // An id that is no whole number from 1 up is none; the next save or
        // open gives the debt one.
        r.debtId = st.isInteger(10) && st.getInt64(10) >= 1 && st.getInt64(10) <= INT_MAX ? st.getInt(10) : 0;
        r.entry.deferredHeld = st.isNull(11) ? 0 : st.getDouble(11);
        out.push_back(r);
    }
    return out;
}

DebtTotals WorkingPlan::Totals() const
{
    DebtTotals t;
    // If the view returns no row, the totals stay as constructed.
    Statement st(m_db, QStringLiteral("SELECT Balance, Payment, Cards, Loans FROM View_Debts_Summary"));
    if (st.step()) {
        t.balance = st.getDouble(0);
        t.payment = st.getDouble(1);
        t.cards = st.getInt(2);
        t.loans = st.getInt(3);
    }
    return t;
}

double WorkingPlan::TotalBalance() const
{
    const QVariant total = m_db.scalar(QStringLiteral("SELECT SUM(Balance) as TotalBalance FROM Debts"));
    // SUM over an empty table is NULL, which reads here as 0.
    return total.isNull() ? 0 : total.toDouble();
}

bool WorkingPlan::HasDebts() const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Debts)")).toInt() != 0;
}

double WorkingPlan::LeastPayment(const DebtEntry &entry, int minPmtAllowed, const QDate &startMonth)
{
    // The start month's rate is used: the promotional rate when the plan starts inside the
    // promotion.
    const double rate = entry.RateIn(startMonth);
    double least = entry.type == CreditCard ? InterestPlusOnePercent(rate, entry.balance)
                                            : InterestPlusFive(rate, entry.balance);
    // The program's minimum wins when it is higher. For example, a minimum of 25 against a
    // computed 18.40 gives 25.
    if (minPmtAllowed > least)
        least = minPmtAllowed;
    return least;
}

QString WorkingPlan::PaymentShortfallWarning(const DebtEntry &e, const QDate &startMonth)
{
    if (!e.HasPromotion() || !startMonth.isValid())
        return QString();
    // The balance as the payment brings it down through the promotion, with
    // the schedules' own rounding; paid off by then, nothing can run away.
    double balance = e.balance;
    QDate month = QDate(startMonth.year(), startMonth.month(), 1);
    // The guard stops the walk after 1200 months. When the loop ends, month is the first month
    // after the promotion.
    for (int guard = 0; e.InPromotion(month) && guard < 1200; ++guard, month = month.addMonths(1)) {
        balance = RoundToCents(balance + MoneyTimesRate(balance, e.RateIn(month), 12) - e.payment);
        if (balance <= 0)
            return QString();
    }
    // The regular APR on what is still owed then. A payment above that month's interest brings the
    // balance down, so no warning is needed.
    const double interest = MoneyTimesRate(balance, e.apr, 12);
    if (e.payment > interest)
        return QString();
    const QLocale l = DisplayLocale();
    return QStringLiteral("The debt is stored, but its payment of %1 will not cover its interest once the promotion "
                          "ends: from %2 a month's interest at %3 % on the %4 still owed is %5, so at this payment "
                          "the balance never goes down.\r\nRaise the payment, or make sure the plan's extra money "
                          "reaches this debt by then.")
        .arg(l.toString(e.payment, 'f', 2), MonthText(month), l.toString(e.apr, 'f', 2), l.toString(balance, 'f', 2),
             l.toString(interest, 'f', 2));
}

EditResult WorkingPlan::DebtRefusal(const DebtEntry &typed, int minPmtAllowed, const QDate &startMonth,
                                     bool promoAprAsStored, bool heldAsStored)
{
    // Checks run in order: creditor blank or too long, balance not above zero, APR, balance and
    // payment ranges, promotional rate form, deferred interest, then the least payment. A default
    // EditResult means every check passed.
    DebtEntry e = typed;
    e.creditor = OneLineName(e.creditor);
    if (e.creditor.isEmpty())
        return refused(BlankValueMessage, EditResult::Field::Creditor);
    if (e.creditor.size() > MaxNameLength)
        return refused(QStringLiteral("Sorry, a creditor name can have at most %1 characters; this one has %2.\r\n"
                                      "Please shorten it and try again.")
                           .arg(MaxNameLength)
                           .arg(e.creditor.size()),
                       EditResult::Field::Creditor);
    if (e.balance <= 0)
        return refused(ZeroValueMessage, EditResult::Field::Balance);
    // Amounts outside their boxes' ranges never reach the table.
    for (const auto &[value, rule, field, floor] :
         {std::tuple{e.apr, &AprRule, EditResult::Field::Apr, 0.0},
          std::tuple{e.balance, &BalanceRule, EditResult::Field::Balance, 0.0},
          std::tuple{e.payment, &PaymentRule, EditResult::Field::Payment, double(minPmtAllowed)}}) {
        // The negated test also refuses NaN. The payment's floor only appears in the message; the
        // least-payment check below enforces it.
        if (!(value >= 0 && value <= rule->max))
            return refused(rangeRefusal(*rule, RangeText(*rule, floor)) + kCorrectIt, field);
    }
    if (e.HasPromotion()) {
        // The rate as it would be typed: 2.99 stays two decimals, 2.999 is
        // refused by the same rule as the box.
        QString why;
        // Shortest round-trip text turns 2.99 back into "2.99", so the decimals counted match what
        // was typed. A rate left as stored skips the check.
        if (!promoAprAsStored
            && !CheckAmount(QString::number(e.promoApr, 'g', QLocale::FloatingPointShortest), PromoAprRule, &why))
            return refused(why, EditResult::Field::PromoApr);
    }
    // Deferred interest counts only for a deferred promotion; otherwise it is treated as 0 and not
    // checked.
    const double held = e.HasPromotion() && e.promoDeferred ? e.deferredHeld : 0;
    if (held != 0) {
        const QString range = rangeRefusal(DeferredHeldRule, RangeText(DeferredHeldRule)) + kCorrectIt;
        if (!std::isfinite(held) || held < 0 || held > BalanceRule.max)
            return refused(range, EditResult::Field::DeferredHeld);
        QString why;
        // The 'f' format writes no exponent: 0.00001 stays "0.00001" and is refused for its
        // decimals, as typing it would be.
        if (!heldAsStored
            && !CheckAmount(QString::number(held, 'f', QLocale::FloatingPointShortest), DeferredHeldRule, &why))
            return refused(why, EditResult::Field::DeferredHeld);
    }
    const double least = LeastPayment(e, minPmtAllowed, startMonth);
    if (least > e.payment) {
        // The program's one form, whatever the system's language.
        EditResult r = refused(QStringLiteral("Sorry, that Payment is too low and cannot be used.\r\n"
                                              "Please enter a value greater than or equal to %1.")
                                   .arg(DisplayLocale().toString(least, 'f', 2)),
                               EditResult::Field::Payment);
        // The least payment goes back with the refusal so the caller can offer it.
        r.leastPayment = least;
        return r;
    }
    return {};
}

EditResult WorkingPlan::SaveDebt(int rowId, const DebtEntry &typed, int minPmtAllowed)
{
    // A promotion's rate or deferred interest read from the debt and left as
    // it was passes the form check, whatever another tool stored.
    const auto asStored = [&](const char *column, double value) {
        // SQL IS is true only when the stored value equals this value exactly, and it handles
        // NULL. A new debt (rowId 0) has nothing stored.
        return rowId != 0
               && m_db.scalar(QStringLiteral("SELECT %1 IS :v FROM Debts WHERE RowID = :rid").arg(QLatin1String(column)),
                              {{QStringLiteral(":v"), value}, {QStringLiteral(":rid"), rowId}}).toInt() == 1;
    };
    const bool promo = typed.HasPromotion();
    const double held = promo && typed.promoDeferred ? typed.deferredHeld : 0;
    if (EditResult r = DebtRefusal(typed, minPmtAllowed, StartMonth(), promo && asStored("PromoAPR", typed.promoApr),
                                   held != 0 && asStored("DeferredHeld", held));
        !r.accepted)
        return r;
    DebtEntry e = typed;
    e.creditor = OneLineName(e.creditor);
    // Without a month there is no promotion: the columns stay as a plan
    // without promotions has them.
    const QVariant promoApr = e.HasPromotion() ? QVariant(e.promoApr) : QVariant();
    // The end date is stored as the first of its month, for example 2026-05-01.
    const QVariant promoEnd = e.HasPromotion() ? QVariant(DateText(QDate(e.promoEnd.year(), e.promoEnd.month(), 1)))
                                               : QVariant();
    const int promoDeferred = e.HasPromotion() && e.promoDeferred ? 1 : 0;
    if (rowId != 0) {
        // A stored end date keeps its day while its month stays; only a
        // value that differs from the stored one counts as a change.
        Statement st(m_db, QStringLiteral(
            "UPDATE Debts SET DebtType = :f1, CreditorName = :f2, APR = :f3, Balance = :f4, Payment = :f5, "
            "PromoAPR = :pa, PromoEndDate = CASE WHEN substr(PromoEndDate, 1, 7) IS substr(:pe, 1, 7) "
            "THEN PromoEndDate ELSE :pe END, PromoDeferred = :pd, DeferredHeld = :dh "
            "WHERE RowID = :rid AND (DebtType IS NOT :f1 OR CreditorName IS NOT :f2 OR APR IS NOT :f3 "
            "OR Balance IS NOT :f4 OR Payment IS NOT :f5 OR PromoAPR IS NOT :pa "
            "OR substr(PromoEndDate, 1, 7) IS NOT substr(:pe, 1, 7) OR PromoDeferred IS NOT :pd "
            "OR DeferredHeld IS NOT :dh);"));
        st.bind(":f1", e.type).bind(":f2", e.creditor).bind(":f3", e.apr).bind(":f4", e.balance)
            .bind(":f5", e.payment).bind(":pa", promoApr).bind(":pe", promoEnd).bind(":pd", promoDeferred)
            .bind(":dh", held).bind(":rid", rowId);
        st.exec();
        // Debt edits never ask for a recompute. The warning is worked out only when a stored value
        // actually changed.
        EditResult r = changed(false);
        r.modified = m_db.changes() > 0;
        if (r.modified)
            r.warning = PaymentShortfallWarning(e, StartMonth());
        return r;
    }
    // A new debt goes last. For example, with three debts it gets priority 4.
    const int priority = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Debts")).toInt() + 1;
    // One above the plan's highest id: an id stays with its debt while the
    // debt exists.
    Statement st(m_db, QStringLiteral(
        "INSERT INTO Debts ( Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred, DeferredHeld, DebtID ) VALUES ( :f1, :f2, :f3, :f4, :f5, :f6, :pa, :pe, :pd, :dh, "
        "( SELECT COALESCE(MAX(CASE WHEN typeof(DebtID) = 'integer' THEN DebtID END), 0) + 1 FROM Debts ) );"));
    // The inner SELECT gives one above the highest whole-number DebtID and ignores ids of any
    // other type. An empty table gives 1.
    st.bind(":f1", priority).bind(":f2", e.type).bind(":f3", e.creditor).bind(":f4", e.apr)
        .bind(":f5", e.balance).bind(":f6", e.payment).bind(":pa", promoApr).bind(":pe", promoEnd)
        .bind(":pd", promoDeferred).bind(":dh", held);
    st.exec();
    // The figures follow when their tab comes to the front.
    EditResult r = changed(false);
    r.warning = PaymentShortfallWarning(e, StartMonth());
    return r;
}

EditResult WorkingPlan::DeleteDebt(int rowId)
{
    // The remaining debts keep their priorities, gap included, until Renumber runs.
    Statement st(m_db, QStringLiteral("DELETE FROM Debts WHERE RowID = :rid;"));
    st.bind(":rid", rowId);
    st.exec();
    return changed(false);
}

void WorkingPlan::SetDebtPriority(int rowId, double priority)
{
    Statement st(m_db, QStringLiteral("UPDATE Debts SET Priority = :pri WHERE RowID = :rid;"));
    st.bind(":pri", priority).bind(":rid", rowId);
    st.exec();
}

void WorkingPlan::SetDebtBalance(int rowId, double balance)
{
    Statement st(m_db, QStringLiteral("UPDATE Debts SET Balance = :bal WHERE RowID = :rid;"));
    st.bind(":bal", balance).bind(":rid", rowId);
    st.exec();
}

void WorkingPlan::SetDeferredHeld(int rowId, double held)
{
    Statement st(m_db, QStringLiteral("UPDATE Debts SET DeferredHeld = :h WHERE RowID = :rid;"));
    st.bind(":h", held).bind(":rid", rowId);
    st.exec();
}

// For example, with priorities 1, 2 and 3, moving the third up sets it to 1.5. Sorting then places
// it second, ahead of the former second. The order is now manual, hence Custom.
EditResult WorkingPlan::MoveDebt(int rowId, double priority, int direction)
{
    // Half a place past the neighbour: renumbering then swaps the two.
    SetDebtPriority(rowId, priority + (direction < 0 ? -1.5 : 1.5));
    EditResult r = changed(false);
    r.strategy = QStringLiteral("Custom");
    r.sortClause = SortClauseForStrategy(r.strategy);
    return r;
}

void WorkingPlan::Renumber(const QString &sortClause)
{
    RenumberDebts(m_db, sortClause);
}

// ---------------------------------------------------------------- one-offs

std::vector<OneOffRow> WorkingPlan::OneOffs() const
{
    // Ordering by the date text is chronological because dates are stored as yyyy-MM-dd.
    Statement q(m_db, QStringLiteral("SELECT rowid, OneOffDate, OneOffPayment FROM OneOffPayments ORDER BY OneOffDate;"));
    std::vector<OneOffRow> out;
    while (q.step())
        out.push_back({q.getInt(0), q.getText(1), q.getDouble(2)});
    return out;
}

// The amount arrives as a whole number, so only zero or below and the OneOffRule maximum need
// checking. It is stored as a double.
EditResult WorkingPlan::SaveOneOff(int rowId, const QDate &date, int amount)
{
    if (amount <= 0)
        return refused(ZeroValueMessage, EditResult::Field::OneOffAmount);
    if (amount > OneOffRule.max)
        return refused(rangeRefusal(OneOffRule, RangeText(OneOffRule)) + kCorrectIt, EditResult::Field::OneOffAmount);
    if (rowId != 0) {
        Statement q(m_db, QStringLiteral(
            "UPDATE OneOffPayments SET OneOffDate = :ood, OneOffPayment = :oop WHERE RowID = :rid;"));
        q.bind(":ood", DateText(date)).bind(":oop", static_cast<double>(amount)).bind(":rid", rowId);
        q.exec();
    } else {
        Statement q(m_db, QStringLiteral(
            "INSERT INTO OneOffPayments ( OneOffDate, OneOffPayment ) VALUES ( :ood, :oop );"));
        q.bind(":ood", DateText(date)).bind(":oop", static_cast<double>(amount));
        q.exec();
    }
    return changed(true);
}

EditResult WorkingPlan::DeleteOneOff(int rowId)
{
    Statement q(m_db, QStringLiteral("DELETE FROM OneOffPayments WHERE RowID = :rid;"));
    q.bind(":rid", rowId);
    q.exec();
    // Reported as a change with a recompute even when no row had that RowID.
    return changed(true);
}

// ---------------------------------------------------------------- life cycle

void WorkingPlan::New(const QDate &today)
{
    // The start month comes from the one local clock: the column's default
    // is SQLite's UTC date, a day off around midnight.
    Transaction tx(m_db);
    // PlanID 0 marks a working plan that has not been saved yet. Every table is emptied in the
    // same transaction, so a failure keeps the previous plan.
    m_db.execBatch(QStringLiteral("DELETE FROM Plan;"
                                  "INSERT INTO Plan (PlanID, StartDate) VALUES (0, :today);"
                                  "DELETE FROM OneOffPayments;"
                                  "DELETE FROM Debts;"),
                   {{QStringLiteral(":today"), DateText(today)}});
    tx.commit();
}

bool WorkingPlan::IsSaved(int planId) const
{
    // True only for exactly one matching row.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanID = :pid"),
                       {{QStringLiteral(":pid"), planId}}).toInt() == 1;
}

void WorkingPlan::Open(int planId)
{
    const DbParams p{{QStringLiteral(":pid"), planId}};
    Transaction tx(m_db);
    // Without this check an unknown id would leave the working plan without
    // its one Plan row.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanId = :pid;"), p).toInt() == 0)
        throw DbError(QStringLiteral("The saved plan %1 does not exist.").arg(planId).toStdString());
    // Each working table is emptied and refilled from the saved rows for this id.
    m_db.execBatch(QStringLiteral(
                       "DELETE FROM Plan;"
                       "INSERT INTO Plan (PlanId, PlanName, StartDate, Strategy, PledgeMoney, PlanType) "
                       "SELECT PlanId, PlanName, StartDate, Strategy, PledgeMoney, PlanType FROM hist_Plan WHERE PlanId = :pid;"),
                   p);
    m_db.execBatch(QStringLiteral(
                       "DELETE FROM OneOffPayments;"
                       "INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) "
                       "SELECT OneOffDate, OneOffPayment FROM hist_OneOffPayments WHERE PlanId = :pid;"),
                   p);
    // Copying in saved order makes the new rowids follow priority. COALESCE gives missing flags
    // and held amounts the value 0.
    m_db.execBatch(QStringLiteral(
                       "DELETE FROM Debts;"
                       "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, "
                       "PromoEndDate, PromoDeferred, DebtID, DeferredHeld) "
                       "SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
                       "COALESCE(PromoDeferred, 0), DebtID, COALESCE(DeferredHeld, 0) FROM hist_Debts "
                       "WHERE PlanId = :pid ORDER BY Priority, rowid;"),
                   p);
    // A saved plan another tool wrote may lack ids or repeat one.
    NumberDebtsWithoutId(m_db, DebtTable::Working);
    tx.commit();
}

int WorkingPlan::Save(int planId, const QDate &today)
{
    int id = planId;
    Transaction tx(m_db);
    // An existing id rewrites its hist_Plan row from the working row and stamps DateLastUpdated.
    // DateCreated is set only for a new plan.
    if (id != 0) {
        m_db.execBatch(QStringLiteral("UPDATE Plan SET PlanId = :pid;"), {{QStringLiteral(":pid"), id}});
        m_db.execBatch(QStringLiteral(
                           "UPDATE hist_Plan SET ( PlanName, StartDate, Strategy, PledgeMoney, PlanType, DateLastUpdated ) = "
                           "( SELECT P.PlanName, P.StartDate, P.Strategy, P.PledgeMoney, P.PlanType, :today "
                           "FROM Plan AS P WHERE P.PlanId = hist_Plan.PlanId ) WHERE hist_Plan.PlanId = :pid;"),
                       {{QStringLiteral(":today"), DateText(today)}, {QStringLiteral(":pid"), id}});
    } else {
        m_db.execBatch(QStringLiteral(
                           "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType, DateCreated, "
                           "DateLastUpdated) SELECT PlanName, StartDate, Strategy, PledgeMoney, PlanType, :today, :today FROM Plan;"),
                       {{QStringLiteral(":today"), DateText(today)}});
        // The highest id the AUTOINCREMENT sequence has handed out for hist_Plan, which is the row
        // just inserted.
        id = m_db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :tbl;"),
                         {{QStringLiteral(":tbl"), QStringLiteral("hist_Plan")}})
                 .toInt();
        // The working row belongs to the new saved plan from now on.
        m_db.execBatch(QStringLiteral("UPDATE Plan SET PlanId = :pid;"), {{QStringLiteral(":pid"), id}});
    }
    // Debts written to the table without the program's rules get theirs here.
    NumberDebtsWithoutId(m_db, DebtTable::Working);
    // The saved one-offs and debts are replaced as a whole with the working ones, all under the
    // same id.
    m_db.execBatch(QStringLiteral(
                       "DELETE FROM hist_OneOffPayments WHERE PlanID = :pid;"
                       "INSERT INTO hist_OneOffPayments (PlanID, OneOffDate, OneOffPayment) "
                       "SELECT :pid, OneOffDate, OneOffPayment FROM OneOffPayments;"
                       "DELETE FROM hist_Debts WHERE PlanID = :pid;"
                       "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, "
                       "PromoAPR, PromoEndDate, PromoDeferred, DebtID, DeferredHeld) "
                       "SELECT :pid, Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, "
                       "PromoEndDate, PromoDeferred, DebtID, DeferredHeld FROM Debts;"),
                   {{QStringLiteral(":pid"), id}});
    tx.commit();
    return id;
}

QString WorkingPlan::NameToSaveAs(const QString &name, int replacePlanId) const
{
    const QString n = OneLineName(name);
    // Each refusal is thrown as a DbError. The name returned is the cleaned, one-line form.
    if (n.isEmpty() || n.size() > MaxNameLength)
        throw DbError(QStringLiteral("A plan name must have 1 to %1 characters.").arg(MaxNameLength).toStdString());
    const auto named = SavedPlanNamed(n);
    // A case-insensitive match is allowed only when it is the plan being replaced.
    if (named && named->first != replacePlanId)
        throw DbError(QStringLiteral("A saved plan is already named \"%1\".").arg(named->second).toStdString());
    if (replacePlanId != 0 && !IsSaved(replacePlanId))
        throw DbError(QStringLiteral("The saved plan %1 does not exist.").arg(replacePlanId).toStdString());
    return n;
}

int WorkingPlan::SaveAs(const QString &name, const QDate &today, int replacePlanId)
{
    // One transaction: a failure part-way must not leave the working row
    // renamed while it still belongs to the plan it came from.
    Transaction tx(m_db);
    // A name refused here throws before anything is written.
    const QString n = NameToSaveAs(name, replacePlanId);
    // Read before the rename and the saves, so it still names the plan the work came from.
    const std::optional<PlanRowData> from = Plan();
    Statement rename(m_db, QStringLiteral("UPDATE Plan SET PlanName = :n;"));
    rename.bind(":n", n);
    rename.exec();
    // A new plan: the first save creates it, the second stamps its id into
    // the working row and dates it. A replaced plan takes the working plan
    // under its own id.
    const int id = replacePlanId != 0 ? replacePlanId : Save(0, today);
    Save(id, today);
    // The copy follows what the plan it came from follows; a replaced plan
    // forgets its own.
    const int fromId = from && IsSaved(from->planId) ? from->planId : 0;
    if (fromId != id) {
        const PlanProgress progress(m_db);
        if (fromId != 0)
            progress.Copy(fromId, id);
        else
            progress.Drop(id);
    }
    tx.commit();
    return id;
}

std::optional<std::pair<int, QString>> WorkingPlan::SavedPlanNamed(const QString &name) const
{
    // Qt folds case beyond ASCII, which SQLite's NOCASE does not.
    const QString wanted = OneLineName(name);
    // Every saved plan is scanned in PlanID order and the first match wins. The stored spelling is
    // returned for the message.
    Statement q(m_db, QStringLiteral("SELECT PlanID, PlanName FROM hist_Plan ORDER BY PlanID;"));
    while (q.step())
        if (OneLineName(q.getText(1)).compare(wanted, Qt::CaseInsensitive) == 0)
            return std::pair{q.getInt(0), q.getText(1)};
    return std::nullopt;
}

std::vector<int> WorkingPlan::SavedDebtIds(int planId) const
{
    std::vector<int> ids;
    Statement q(m_db, QStringLiteral("SELECT DebtID FROM hist_Debts WHERE PlanID = :pid ORDER BY Priority, rowid;"));
    q.bind(":pid", planId);
    // A NULL id reads as 0. The order is the same one Open uses to copy debts in.
    while (q.step())
        ids.push_back(q.isNull(0) ? 0 : q.getInt(0));
    return ids;
}

QString WorkingPlan::SavedPlanName(int planId) const
{
    // An id with no saved plan gives an empty string.
    return m_db.scalar(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = :pid"), {{QStringLiteral(":pid"), planId}})
        .toString();
}

void WorkingPlan::RenameSaved(int planId, const QString &name)
{
    // The name is stored as given. Length and duplicate checks happen only in NameToSaveAs.
    m_db.execBatch(QStringLiteral("UPDATE hist_Plan SET PlanName = :n WHERE PlanID = :pid;"),
                   {{QStringLiteral(":n"), name}, {QStringLiteral(":pid"), planId}});
}

void WorkingPlan::DeleteSaved(int planId)
{
    Transaction tx(m_db);
    // The plan's progress goes first. The debts and one-offs are removed before the plan row, all
    // in one transaction.
    PlanProgress(m_db).Drop(planId);
    m_db.execBatch(QStringLiteral("DELETE FROM hist_OneOffPayments WHERE PlanId = :pid; "
                                  "DELETE FROM hist_Debts WHERE PlanId = :pid; "
                                  "DELETE FROM hist_Plan WHERE PlanId = :pid;"),
                   {{QStringLiteral(":pid"), planId}});
    tx.commit();
}

std::vector<SavedPlanRow> WorkingPlan::SavedPlans(int exceptPlanId) const
{
    // exceptPlanId is passed on to SavedPlanList, which builds the list.
    return SavedPlanList(m_db, exceptPlanId).All();
}
