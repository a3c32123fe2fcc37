#pragma once
// The working plan as the panels edit it: its Plan row, its debts and its
// one-off payments, the rules every edit follows, and the plan's life cycle
// (new, open, save, save as, delete a saved plan). No widgets and no shared
// settings: what a rule needs comes in as an argument, and what a panel must
// show comes back in the result. Database failures throw DbError.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

class Database;

struct PlanRowData {
    int rowId = 0;
    int planId = 0;
    QString name;
    QString startDate; // as stored, yyyy-MM-dd
    QString strategy;
    QString pledgeMoney; // as stored, shown as text
    QString planType;
};

// The plan's fields as a panel holds them, written in one go before a save.
struct PlanValues {
    int rowId = 0;
    QString name; // as typed
    QDate startMonth;
    QString strategy;
    std::optional<double> pledgeMoney; // none: the stored amount stays
    QString planType;
};

struct DebtEntry {
    QString type;
    QString creditor;
    double apr = 0;
    double balance = 0;
    double payment = 0;
    // A promotion: promoApr through the calendar month of promoEnd (the day
    // is ignored), apr after it. No promotion while promoEnd is invalid.
    double promoApr = 0;
    QDate promoEnd = QDate();
    bool promoDeferred = false;
    // Deferred interest a deferred promotion has held so far, charged if the
    // balance is not paid by its end; 0 without a deferred promotion.
    double deferredHeld = 0;

    bool HasPromotion() const { return promoEnd.isValid(); }
    // (year, month) of `month` <= (year, month) of promoEnd.
    bool InPromotion(const QDate &month) const;
    // The rate charged in the calendar month of `month`.
    double RateIn(const QDate &month) const;
};

struct DebtRow {
    int rowId = 0;
    double priority = 0;
    DebtEntry entry;
    // The debt's identity in its plan: kept through sorting, saving and
    // opening, unlike rowId and priority. 0 for a debt stored without one.
    int debtId = 0;
};

struct DebtTotals {
    double balance = 0;
    double payment = 0;
    int cards = 0;
    int loans = 0;
};

struct OneOffRow {
    int rowId = 0;
    QString date; // as stored
    double amount = 0;
};

// A saved plan as the chooser lists it; values as stored.
// One saved plan with the sums vPlanChooser gives it, typed as SQL gives
// them (whole sums stay integers).
struct SavedPlanRow {
    QVariant planId, name, startDate, balance, payment, strategy, cards, loans, oneOffs, pledge, lastUpdated;
};

// What one edit did. A refused edit stored nothing and says why in `message`,
// word for word what the person is shown. An accepted edit may carry a
// message too: a blank value is stored as its replacement and reported.
struct EditResult {
    enum class Field { None, PlanName, PledgeMoney, Creditor, Apr, Balance, Payment, PromoApr, OneOffAmount, DeferredHeld };

    bool accepted = true;
    QString message;
    // The field the person goes back to.
    Field field = Field::None;
    // The text the field shows afterwards, when it is not what was typed.
    std::optional<QString> replacement;
    // A payment below the floor: the least payment accepted.
    double leastPayment = 0;
    // The plan now differs from its saved copy.
    bool modified = false;
    // The payoff figures depend on what changed.
    bool recompute = false;
    // Stored, with something the person should know (a payment that will not
    // cover the interest after a promotion).
    QString warning;
    // The edit changed the strategy to this (and the debts' order with it).
    QString strategy;
    QString sortClause;
};

// What a number box accepts: 0 to `max`, at most `decimals` decimals.
struct AmountRule {
    const char *what; // as the messages name the box
    double max;
    int decimals;
    const char *example;
    bool zeroRefused = false; // the entry refuses 0 later, so the range starts above it
};

class WorkingPlan {
public:
    static const AmountRule AprRule, PromoAprRule, BalanceRule, PaymentRule, PledgeRule, OneOffRule;
    // Deferred interest held: up to the Balance's maximum.
    static const AmountRule DeferredHeldRule;
    // A balance recorded while following a plan: 0 is a debt paid off.
    static const AmountRule RecordedBalanceRule;
    static constexpr int MaxNameLength = 50;

    // The amount typed in a number box, or nullopt and in *message why it is
    // refused (the range or the form it takes). Blank is 0; "1,500" and
    // "1500.00" are 1500; nothing is rounded, clamped or dropped.
    // `floor` is the least amount the entry takes later (the Payment's minimum
    // payment allowed); the messages name it as the start of the range.
    static std::optional<double> CheckAmount(const QString &text, const AmountRule &rule, QString *message,
                                             double floor = 0);
    // "from 0 to 60.00", "more than 0 and at most 1,000,000" or "from 25.00 to ...".
    static QString RangeText(const AmountRule &rule, double floor = 0);
    // Why `value` cannot be stored under `rule`, in the words CheckAmount
    // uses for it typed; empty when it can.
    static QString AmountRefusal(double value, const AmountRule &rule);
    // A name as stored: one line (line breaks and tabs become spaces), trimmed.
    static QString OneLineName(const QString &typed);
    // Why RenamePlan refuses `typed`, word for word; empty when it stores it.
    static QString PlanNameRefusal(const QString &typed);

    // Twelve digits keep every amount and its cents exact in a double, with
    // room for the sums the engine forms.
    static constexpr long long MaxPledgeMoney = 999'999'999'999LL;
    static const QString BlankValueMessage;
    static const QString ZeroValueMessage;
    static const QString PlanNamePlaceholder;
    static const QString CreditCard;
    static const QString Loan;

    explicit WorkingPlan(Database &db) : m_db(db) {}

    // ---- the Plan row
    std::optional<PlanRowData> Plan() const;
    // Blank (after trimming) stores the placeholder name instead.
    EditResult RenamePlan(int rowId, const QString &typed);
    EditResult SetStartMonth(int rowId, const QDate &month);
    EditResult SetStrategy(int rowId, const QString &strategy);
    // A whole amount, 0..MaxPledgeMoney; anything else is refused and
    // nothing is stored.
    EditResult SetPledgeMoney(int rowId, double amount);
    EditResult SetPlanType(int rowId, const QString &planType);
    // Every value as held, names untrimmed. A pledge that is missing or
    // refused keeps the stored amount; returns false then.
    bool WritePlan(const PlanValues &values);

    // ---- debts
    std::vector<DebtRow> Debts(const QString &sortClause) const;
    DebtTotals Totals() const;
    // Sum of the working balances; 0 without debts.
    double TotalBalance() const;
    bool HasDebts() const;
    // The payment floor: a month's interest at the rate in force in the
    // plan's start month plus 1 % of the balance for a card, plus 5
    // otherwise, and never below the minimum payment allowed.
    static double LeastPayment(const DebtEntry &entry, int minPmtAllowed, const QDate &startMonth);
    // Empty unless the payment, after bringing the balance down through the
    // promotion, will not cover a month's interest at the APR.
    static QString PaymentShortfallWarning(const DebtEntry &entry, const QDate &startMonth);
    // Why SaveDebt refuses `entry` in a plan starting in `startMonth`, word for
    // word; an accepted result when it would store it. A promotion's rate or
    // deferred interest `asStored` (left as read from the debt) skips the form
    // check.
    static EditResult DebtRefusal(const DebtEntry &entry, int minPmtAllowed, const QDate &startMonth,
                                  bool promoAprAsStored = false, bool heldAsStored = false);
    // Adds (rowId 0, at the end of the order, with the next DebtID) or
    // updates a debt. The payment floor takes the rate in force in the stored
    // plan's start month. A debt without promotion month stores no
    // promotion; one without a deferred promotion stores no deferred interest
    // held. An update that stores what is already there reports no
    // modification.
    EditResult SaveDebt(int rowId, const DebtEntry &entry, int minPmtAllowed);
    // The plan's start month as stored; invalid when there is none.
    QDate StartMonth() const;
    // The month of a stored PromoEndDate ("2027-12-15" -> December 2027's
    // first day); invalid for NULL or text that is no date.
    static QDate PromoMonth(const QString &stored);
    EditResult DeleteDebt(int rowId);
    void SetDebtPriority(int rowId, double priority);
    // A recorded balance replaces the typed one as it is; no entry rule applies.
    void SetDebtBalance(int rowId, double balance);
    // Deferred interest held before the plan's start, as a check-in carries it on.
    void SetDeferredHeld(int rowId, double held);
    // One place up (-1) or down (+1) from `priority`; the order becomes custom.
    EditResult MoveDebt(int rowId, double priority, int direction);
    // Priority and rowid run 1..n in the order of the sort clause.
    void Renumber(const QString &sortClause);

    // ---- one-off payments
    std::vector<OneOffRow> OneOffs() const;
    // Adds (rowId 0) or updates a payment; the amount must be above 0.
    EditResult SaveOneOff(int rowId, const QDate &date, int amount);
    EditResult DeleteOneOff(int rowId);

    // ---- life cycle
    // An empty plan starting in the month of `today`.
    void New(const QDate &today);
    bool IsSaved(int planId) const;
    // Replaces the working plan by a copy of a saved plan; an unknown id
    // throws and changes nothing.
    void Open(int planId);
    // Saves into the history; planId 0 makes a new saved plan. Returns the
    // saved plan's id. All or nothing.
    int Save(int planId, const QDate &today);
    // A new saved plan named `name` from the working plan, its id stamped
    // into the working row and dated; the plan it came from stays as it was.
    // With `replacePlanId` the saved plan of that id takes the working plan
    // and the name instead, and keeps its id. A name another saved plan has
    // (in any letter case) is refused unless that plan is the one replaced.
    // All or nothing: on failure the working row keeps its name and id.
    int SaveAs(const QString &name, const QDate &today, int replacePlanId = 0);
    // The name as a saved plan takes it (one line, 1 to MaxNameLength
    // characters, no other saved plan's in any letter case, `replacePlanId`
    // a saved plan); throws DbError saying which rule it breaks.
    QString NameToSaveAs(const QString &name, int replacePlanId) const;
    // The saved plan named `name` (as stored, in any letter case): its id
    // and its name as stored.
    std::optional<std::pair<int, QString>> SavedPlanNamed(const QString &name) const;
    void DeleteSaved(int planId);
    // The DebtIDs of a saved plan's debts in the order its schedule runs them
    // (Priority, then row); 0 for a debt without one.
    std::vector<int> SavedDebtIds(int planId) const;
    QString SavedPlanName(int planId) const;
    void RenameSaved(int planId, const QString &name);
    // Every saved plan but one (0 for none), sorted by name.
    std::vector<SavedPlanRow> SavedPlans(int exceptPlanId) const;

    static QString DateText(const QDate &date);

private:
    Database &m_db;
};
