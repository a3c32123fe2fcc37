/*
 * Reads each debt's promotion outcome out of the minimum-payment rows and the accelerated plan
 * records, then puts it into English text. OutcomeReader is fed one debt's months in schedule
 * order, tracks payoff during the promotion and records what happens in the first month after its
 * end. The two Outcome functions differ only in how they pick a debt's rows (by index or by
 * priority) and which balance they pass in. PromotionEventsOf keeps the debts whose promotion
 * covers the start month and pairs both outcomes for each. The note and text functions phrase
 * those outcomes for display.
 */
#include "engine/PromotionEvents.h"

#include "engine/CalendarDate.h"
#include "engine/Money.h"
#include "engine/Progress.h"

#include <QLocale>

using std::chrono::year_month_day;

namespace {

QLocale English()
{
    // A fixed English locale keeps the decimal point as "." whatever the system locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Fed one debt's months in order; the interest at APR is computed as both schedules compute it.
class OutcomeReader
{
public:
    explicit OutcomeReader(const TDebts &debt)
        : m_end(MonthKey(debt.PromoEnd)), m_deferred(debt.PromoDeferred), m_apr(debt.APR)
    {
    }

    void Month(const year_month_day &date, double balance, double interest, double newBalance)
    {
        if (m_done)
            return;
        // Each month up to and including the end month overwrites the flag, so it ends up
        // reflecting the last promotion month's new balance.
        if (MonthKey(date) <= m_end) {
            m_outcome.PaidOffInPromotion = !(newBalance > 0);
            return;
        }
        // Only the first month after the promotion counts; every later month returns early.
        m_done = true;
        m_outcome.PaidOffInPromotion = false;
        // A debt already at 0 has no rate change, so RateChange stays not ok().
        if (!(balance > 0))
            return;
        m_outcome.RateChange = date;
        if (m_deferred)
            m_outcome.DeferredCents = ToCents(interest) - ToCents(MoneyTimesRate(balance, m_apr, 12));
    }
    TPromotionOutcome Outcome() const { return m_outcome; }

private:
    int m_end;
    bool m_deferred;
    double m_apr;
    bool m_done = false;
    TPromotionOutcome m_outcome;
};

} // namespace

bool PromotionRuns(const TDebts &debt, year_month_day start)
{
    // Month keys are compared, so a schedule starting in the end month itself still counts.
    return debt.PromoEnd.ok() && MonthKey(start) <= MonthKey(debt.PromoEnd);
}

TPromotionOutcome MinimumPromotionOutcome(const TDebts &debt, int index, const TMinPmtArray &rows)
{
    OutcomeReader reader(debt);
    for (const TMinimumPayments &row : rows) {
        if (row.Debt == index)
            reader.Month(row.PmtDate, row.Balance, row.Interest, row.NewBalance);
    }
    return reader.Outcome();
}

TPromotionOutcome PlanPromotionOutcome(const TDebts &debt, int priority, const TKXPayments &records)
{
    OutcomeReader reader(debt);
    for (const TKXPayment &p : records) {
        if (p.Priority == priority)
            reader.Month(p.PaymentDate, p.StartBalance, p.Interest, p.NewBalance);
    }
    return reader.Outcome();
}

TPromotionEvents PromotionEventsOfDebt(const TDebts &debt, int index, int priority, const TMinPmtArray &rows,
                                       const TKXPayments &records)
{
    TPromotionEvents e;
    e.Debt = index;
    e.CreditorName = debt.CreditorName;
    e.PromoAPR = debt.PromoAPR;
    e.PromoEnd = debt.PromoEnd;
    e.PromoDeferred = debt.PromoDeferred;
    e.Minimum = MinimumPromotionOutcome(debt, index, rows);
    e.Plan = PlanPromotionOutcome(debt, priority, records);
    return e;
}

std::vector<TPromotionEvents> PromotionEventsOf(const std::vector<TDebts> &debts, year_month_day start,
                                                const TMinPmtArray &rows, const TKXPayments &records)
{
    std::vector<TPromotionEvents> events;
    for (std::size_t i = 0; i < debts.size(); ++i) {
        if (PromotionRuns(debts[i], start))
            events.push_back(PromotionEventsOfDebt(debts[i], static_cast<int>(i), debts[i].Priority, rows, records));
    }
    return events;
}

QString PromotionMonthText(year_month_day date)
{
    return MonthText(ToQDate(date));
}

QStringList DeferredInterestNotes(const TPromotionEvents &e)
{
    const auto note = [&e](const TPromotionOutcome &o, const QString &where) {
        return QStringLiteral("%1: %2 of deferred interest is charged in %3%4 unless paid off by %5")
            .arg(e.CreditorName, English().toString(double(o.DeferredCents) / 100, 'f', 2),
                 PromotionMonthText(o.RateChange), where, PromotionMonthText(e.PromoEnd));
    };
    QStringList notes;
    // When both schedules charge the same thing, one note without a schedule label is enough.
    if (e.Minimum.Charges() && e.Minimum == e.Plan)
        return {note(e.Minimum, QString())};
    // Otherwise each charging schedule gets its own labelled note, the plan's first; the list is
    // empty when neither charges.
    if (e.Plan.Charges())
        notes << note(e.Plan, QStringLiteral(" in your plan"));
    if (e.Minimum.Charges())
        notes << note(e.Minimum, QStringLiteral(" under minimum payments"));
    return notes;
}

QString RateChangeText(const TPromotionEvents &e)
{
    const bool min = e.Minimum.RateChange.ok(), plan = e.Plan.RateChange.ok();
    // When both schedules reach a rate change, only the plan's month is shown, with no label.
    if (min && plan)
        return PromotionMonthText(e.Plan.RateChange);
    if (plan)
        return PromotionMonthText(e.Plan.RateChange) + QStringLiteral(" (Your Plan)");
    if (min)
        return PromotionMonthText(e.Minimum.RateChange) + QStringLiteral(" (Min Pmt)");
    // Paid off in the promotion, or a schedule that stops before it ends.
    return e.Minimum.PaidOffInPromotion && e.Plan.PaidOffInPromotion ? QStringLiteral("Paid off before") : QString();
}

QString PromotionShortText(double promoApr, year_month_day promoEnd, bool deferred)
{
    // The month is zero-padded to two digits, so a promotion ending in March reads "03".
    QString text = QStringLiteral("%1 % to %2/%3")
                       .arg(English().toString(promoApr, 'f', 2))
                       .arg(static_cast<unsigned>(promoEnd.month()), 2, 10, QLatin1Char('0'))
                       .arg(static_cast<int>(promoEnd.year()));
    if (deferred)
        text += QStringLiteral(", deferred");
    return text;
}
