#include "store/SavedPlanList.h"

#include "db/Db.h"

#include <algorithm>

namespace {

// SUM() as the view computes it: a whole sum while every value is an
// integer, else the running double sum of every value in row order.
struct SqlSum {
    long long whole = 0;
    double approx = 0;
    bool real = false;

    void add(const Statement &q, int c)
    {
        if (q.isNull(c))
            return;
        if (q.isInteger(c)) {
            const long long n = q.getInt64(c);
            approx += double(n);
            if (!real && __builtin_add_overflow(whole, n, &whole))
                real = true;
        } else {
            approx += q.getDouble(c);
            real = true;
        }
    }
    QVariant value() const { return real ? QVariant(approx) : QVariant(whole); }
};

struct PlanSums {
    SqlSum balance, payment;
    long long cards = 0, loans = 0, oneOffs = 0;

    // One row of hist_Debts: is a card, is a loan, Balance, Payment.
    void addDebt(const Statement &d, int first)
    {
        cards += d.getInt(first);
        loans += d.getInt(first + 1);
        balance.add(d, first + 2);
        payment.add(d, first + 3);
    }
};

const QString PlanColumns = QStringLiteral("SELECT PlanId, PlanName AS Name, StartDate, Strategy, PledgeMoney, "
                                           "DateLastUpdated FROM hist_Plan WHERE PlanId <> :pid ORDER BY Name, PlanId");
const QString DebtColumns = QStringLiteral("DebtType = 'Credit Card', DebtType = 'Loan', Balance, Payment");

SavedPlanRow listRow(const Statement &q, const PlanSums &s)
{
    return SavedPlanRow{q.getValue(0), q.getValue(1), q.getValue(2), s.balance.value(), s.payment.value(),
                        q.getValue(3), QVariant(s.cards), QVariant(s.loans), QVariant(s.oneOffs), q.getValue(4),
                        q.getValue(5)};
}

} // namespace

int SavedPlanList::Count() const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanId <> :pid"),
                       {{QStringLiteral(":pid"), m_except}})
        .toInt();
}

std::vector<SavedPlanRow> SavedPlanList::Rows(int first, int count) const
{
    std::vector<SavedPlanRow> out;
    if (first < 0 || count <= 0)
        return out;
    Statement q(m_db, PlanColumns + QStringLiteral(" LIMIT :n OFFSET :first"));
    q.bind(":pid", m_except).bind(":n", count).bind(":first", first);
    // Each plan's rows through the PlanID index, in row order as the view
    // sums them.
    Statement d(m_db, QStringLiteral("SELECT %1 FROM hist_Debts WHERE PlanID = :pid ORDER BY rowid").arg(DebtColumns));
    Statement o(m_db, QStringLiteral("SELECT COUNT(*) FROM hist_OneOffPayments WHERE PlanId = :pid"));
    while (q.step()) {
        PlanSums s;
        const QVariant id = q.getValue(0);
        d.reset();
        d.bind(":pid", id);
        while (d.step())
            s.addDebt(d, 0);
        o.reset();
        o.bind(":pid", id);
        if (o.step())
            s.oneOffs = o.getInt64(0);
        out.push_back(listRow(q, s));
    }
    return out;
}

void SavedPlanList::ForEach(const std::function<void(const SavedPlanRow &)> &row) const
{
    // Summed here in one pass over each history table: the view joins the
    // one-offs to its own grouped result, which nothing indexes, and even
    // grouped by index SQLite spends most of a second on a long history.
    // Debts are summed in row order, as the view sums them; a plan's rows lie
    // together, so most rows find the plan of the row before.
    std::vector<long long> ids;
    {
        Statement p(m_db, QStringLiteral("SELECT PlanId FROM hist_Plan ORDER BY PlanId"));
        while (p.step())
            ids.push_back(p.getInt64(0));
    }
    std::vector<PlanSums> sums(ids.size());
    const auto find = [&](long long id) -> PlanSums * {
        const auto at = std::lower_bound(ids.cbegin(), ids.cend(), id);
        return at != ids.cend() && *at == id ? &sums[size_t(at - ids.cbegin())] : nullptr;
    };
    // The plan of a row's column c, found again only when the id changes;
    // an id that is no integer joins no plan.
    struct Follow {
        long long id = 0;
        PlanSums *sums = nullptr;
        bool any = false;
    };
    const auto follow = [&find](Follow &last, const Statement &row, int c) -> PlanSums * {
        if (!row.isInteger(c))
            return nullptr;
        const long long id = row.getInt64(c);
        if (!last.any || id != last.id)
            last = {id, find(id), true};
        return last.sums;
    };
    {
        Statement d(m_db, QStringLiteral("SELECT PlanID, %1 FROM hist_Debts").arg(DebtColumns));
        Follow last;
        while (d.step())
            if (PlanSums *s = follow(last, d, 0))
                s->addDebt(d, 1);
    }
    {
        Statement o(m_db, QStringLiteral("SELECT PlanId FROM hist_OneOffPayments"));
        Follow last;
        while (o.step())
            if (PlanSums *s = follow(last, o, 0))
                ++s->oneOffs;
    }
    Statement q(m_db, PlanColumns);
    q.bind(":pid", m_except);
    const PlanSums none; // a plan saved since the sums were read
    while (q.step()) {
        const PlanSums *found = q.isInteger(0) ? find(q.getInt64(0)) : nullptr;
        row(listRow(q, found ? *found : none));
    }
}

std::vector<SavedPlanRow> SavedPlanList::All() const
{
    std::vector<SavedPlanRow> out;
    ForEach([&out](const SavedPlanRow &r) { out.push_back(r); });
    return out;
}
