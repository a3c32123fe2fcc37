// The editing rules and the life cycle of the working plan, without widgets.
#include "TestDb.h"
#include "store/SavedPlanList.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <cmath>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

using Field = EditResult::Field;

// Cases print as their names, so test lists read well and stay the same.
#define PRINTS_AS_NAME(Case) \
    [[maybe_unused]] void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Each test gets a new fixture, so each works on its own copy of the template database and cannot
// see another test's edits. The members are built in declaration order (copy, dm, db, plan) and
// torn down in reverse, so this order has to stay as it is.
class WorkingPlanBase {
protected:
    // Initializers run in member order, not in the order written here. copy must be complete
    // before dm opens copy.path. db binds to the connection that dm owns, and plan is built on
    // that connection last. Moving a member declaration would make an initializer read a member
    // that is not yet built.
    WorkingPlanBase() : dm(std::make_unique<TdmSQLite>(copy.path)), db(dm->conSQLite()), plan(db) {}

    // The expectations in this file compare each result row as its columns joined by '|', for
    // example "101|trip", and NULL columns as empty text, as in "||0".
    QStringList rows(const QString &sql) { return queryRows(db, sql); }
    // Counts rows in a table whose name is spliced straight into the SQL text, so callers pass
    // only fixed table names written in the tests.
    int count(const char *table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // Owns the database file for this test; declared first because dm's initializer reads its
    // path.
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    // A reference into the connection that dm owns; it stays valid only while dm is alive, which
    // declaration order ensures because dm is destroyed after plan.
    Database &db;
    // Declared last, so the working plan is constructed on a connection that is already open.
    WorkingPlan plan;
};

// Plain fixture for the TEST_F cases; the parameterized fixtures below pair the same base with
// TestWithParam instead.
class WorkingPlanTest : public WorkingPlanBase, public ::testing::Test {};

// ---------------------------------------------------------------- plan name

struct NameCase {
    // Used by the generator lambda as the test's name suffix and by PrintTo, so it must be a
    // valid, unique identifier among the cases.
    const char *name;
    // Raw text as a user would type it into the name box, passed to RenamePlan unchanged.
    const char *typed;
    // The PlanName column expected afterwards: trimmed, line breaks turned into spaces, or the
    // placeholder when nothing remains.
    const char *stored;
    // True when the typed text is empty or only blanks; the rename is still accepted, but it comes
    // back with BlankValueMessage on the PlanName field.
    bool blank;
};
// Gives gtest a PrintTo overload, so a failing NameCase prints its name rather than raw struct
// bytes.
PRINTS_AS_NAME(NameCase)

class PlanNameTest : public WorkingPlanBase, public ::testing::TestWithParam<NameCase> {};

// A blank name is not refused here. It is accepted and marked modified, the placeholder is stored,
// and the message and field only tell the caller to show why.
TEST_P(PlanNameTest, StoresTheTrimmedNameOrThePlaceholder)
{
    const NameCase c = GetParam();
    // Row 1 is the working plan's single row; New leaves it at rowid 1, as the life-cycle test
    // below checks.
    const EditResult r = plan.RenamePlan(1, QString::fromUtf8(c.typed));
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.modified);
    EXPECT_FALSE(r.recompute); // a name changes no figure
    EXPECT_EQ(rows(QStringLiteral("SELECT PlanName FROM Plan")), QStringList{QString::fromUtf8(c.stored)});
    // Only the blank cases carry a message; any other accepted name comes back with an empty
    // message and no field.
    EXPECT_EQ(r.message, c.blank ? WorkingPlan::BlankValueMessage : QString());
    EXPECT_EQ(r.field, c.blank ? Field::PlanName : Field::None);
    // A name pasted across lines shows as stored; blanks around it stay as typed.
    EXPECT_EQ(r.replacement.has_value(), QString::fromUtf8(c.stored) != QString::fromUtf8(c.typed).trimmed());
    if (r.replacement) {
        EXPECT_EQ(*r.replacement, QString::fromUtf8(c.stored));
    }
}

// In LineBreaksBecomeSpaces, \r, \n and \t each become one space, so \r\n leaves two spaces
// between the words and the trailing break is trimmed off. FiftyCharacters is the longest name
// accepted; the next test checks the refusal at 51.
INSTANTIATE_TEST_SUITE_P(Cases, PlanNameTest,
                         ::testing::Values(NameCase{"Plain", "Trip", "Trip", false},
                                           NameCase{"Trimmed", "  Trip  ", "Trip", false},
                                           NameCase{"Accents", "Trip \u00e9t\u00e9", "Trip \u00e9t\u00e9", false},
                                           NameCase{"LineBreaksBecomeSpaces", "Trip\r\nto\tRome\n", "Trip  to Rome", false},
                                           NameCase{"FiftyCharacters", "12345678901234567890123456789012345678901234567890",
                                                    "12345678901234567890123456789012345678901234567890", false},
                                           NameCase{"Empty", "", "Plan Name goes here", true},
                                           NameCase{"Blanks", " \t ", "Plan Name goes here", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A name longer than 50 characters is refused whole, never cut.
TEST_F(WorkingPlanTest, NamesOverFiftyCharactersAreRefused)
{
    // One character over the limit, so the refusal message must report 51.
    const QString longName(51, u'x');
    const EditResult r = plan.RenamePlan(1, longName);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.field, Field::PlanName);
    EXPECT_TRUE(r.message.contains(QStringLiteral("at most 50 characters; this one has 51"))) << r.message.toStdString();
    EXPECT_FALSE(r.replacement.has_value());
    // The name column must not hold the long text; only inequality is checked, because nothing new
    // should have been written.
    EXPECT_NE(rows(QStringLiteral("SELECT PlanName FROM Plan")), QStringList{longName});

    // Row 0 asks SaveDebt to add a new debt. The creditor name follows the same 50-character limit
    // as plan names and is refused on the Creditor field.
    const EditResult d = plan.SaveDebt(0, DebtEntry{WorkingPlan::CreditCard, longName, 18, 1000, 50}, 25);
    EXPECT_FALSE(d.accepted);
    EXPECT_EQ(d.field, Field::Creditor);
    // COUNT goes through rows(), so the single cell comes back as the text "0".
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Debts")), QStringList{QStringLiteral("0")});
    // The creditor name is cleaned like a plan name: the \r\n becomes two spaces, which gives "Big
    // Bank".
    const EditResult ok = plan.SaveDebt(0, DebtEntry{WorkingPlan::CreditCard, QStringLiteral("Big\r\nBank"), 18, 1000, 50}, 25);
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(rows(QStringLiteral("SELECT CreditorName FROM Debts")), QStringList{QStringLiteral("Big  Bank")});
}

// ---------------------------------------------------------------- number boxes

struct AmountCase {
    // Case name, used for the test name and for printing.
    const char *name;
    // Points to one of WorkingPlan's static rules, so the cases can hold it in a plain aggregate.
    const AmountRule *rule;
    // Text as typed into the box, including grouping commas and surrounding blanks.
    const char *typed;
    std::optional<double> value; // nullopt: refused
    const char *message;         // part of the refusal
};
PRINTS_AS_NAME(AmountCase)

class AmountTest : public ::testing::TestWithParam<AmountCase> {};

// CheckAmount is static and needs no database. It returns the parsed value, or nullopt with the
// reason written through the out pointer. All blank input parses to 0 with no reason, as the Blank
// case shows.
TEST_P(AmountTest, TakesTheOneFormAndRefusesTheRestWithTheReason)
{
    const AmountCase c = GetParam();
    QString why;
    // why starts empty on each run, so an accepted amount must leave it empty rather than merely
    // unchanged.
    const std::optional<double> v = WorkingPlan::CheckAmount(QString::fromUtf8(c.typed), *c.rule, &why);
    EXPECT_EQ(v, c.value);
    if (c.value) {
        EXPECT_TRUE(why.isEmpty());
    } else {
        // A substring check: each refusal message goes on to ask for a correction, so only the
        // distinctive part is matched.
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.message))) << why.toStdString();
    }
}

// Addresses of the static rules let each case pick a rule while the case struct stays copyable.
const AmountRule *const kApr = &WorkingPlan::AprRule, *const kBalance = &WorkingPlan::BalanceRule,
                        *const kPledge = &WorkingPlan::PledgeRule, *const kOneOff = &WorkingPlan::OneOffRule;

// Grouping must be in threes, so "1,50" is refused as not typed in digits. Trailing zeros do not
// count as decimals, so "12.3400" gives 12.34, while "12.345" is refused. A pledge accepts
// "1500.00" but not "250.5". An exponent or a non-ASCII digit is refused like letters. A range
// refusal for a balance or one-off quotes the full sentence, while a format refusal describes the
// whole accepted form.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountTest,
    ::testing::Values(
        AmountCase{"AprPlain", kApr, "18.99", 18.99, ""},
        AmountCase{"AprTop", kApr, "60", 60, ""},
        AmountCase{"AprAboveRange", kApr, "75", std::nullopt, "from 0 to 60.00"},
        AmountCase{"AprHundred", kApr, "100", std::nullopt, "from 0 to 60.00"},
        AmountCase{"AprThreeDecimals", kApr, "99.999", std::nullopt, "at most two decimals"},
        AmountCase{"BalanceGrouped", kBalance, "3,415.00", 3415, ""},
        AmountCase{"BalanceTop", kBalance, "1,000,000,000", 1e9, ""},
        AmountCase{"BalanceAboveRange", kBalance, "1000000001", std::nullopt, "Sorry, the Balance must be more than 0 and at most 1,000,000,000.00."},
        AmountCase{"BalanceThreeDecimals", kBalance, "12.345", std::nullopt, "at most two decimals"},
        AmountCase{"BalanceTrailingZeros", kBalance, "12.3400", 12.34, ""},
        AmountCase{"BalanceTwoPoints", kBalance, "5.5.5", std::nullopt, "typed in digits"},
        AmountCase{"BalanceBadGrouping", kBalance, "1,50", std::nullopt, "typed in digits"},
        AmountCase{"Blank", kBalance, "  ", 0, ""},
        AmountCase{"PledgeWhole", kPledge, "1500", 1500, ""},
        AmountCase{"PledgeGrouped", kPledge, "1,500", 1500, ""},
        AmountCase{"PledgeZeroCents", kPledge, "1500.00", 1500, ""},
        AmountCase{"PledgeCents", kPledge, "250.5", std::nullopt, "whole amounts only"},
        AmountCase{"PledgeTwelveDigits", kPledge, "999,999,999,999", 999999999999.0, ""},
        AmountCase{"PledgeThirteenDigits", kPledge, "1000000000000", std::nullopt, "from 0 to 999,999,999,999"},
        AmountCase{"PledgeNegative", kPledge, "-100", std::nullopt, "a number from 0 to 999,999,999,999, typed in digits such as 1,500."},
        AmountCase{"PledgeExponent", kPledge, "1e9", std::nullopt, "typed in digits"},
        AmountCase{"PledgeArabicDigit", kPledge, "\u0665", std::nullopt, "typed in digits"},
        AmountCase{"OneOffTop", kOneOff, "1,000,000", 1e6, ""},
        AmountCase{"OneOffAboveRange", kOneOff, "1000001", std::nullopt, "Sorry, the One-Off amount must be more than 0 and at most 1,000,000."},
        AmountCase{"OneOffLetters", kOneOff, "ten", std::nullopt, "a number more than 0 and at most 1,000,000, typed in digits such as 1,500."}),
    [](const auto &info) { return std::string(info.param.name); });

// The Payment's range starts at the minimum payment allowed, not at 0.
TEST(AmountRange, PaymentNamesItsFloor)
{
    // Payment is the one rule that takes its lower bound as an argument; the plan's minimum
    // payment allowed, 25 here, becomes the start of the quoted range.
    QString why;
    // "2e3" fails the digits check. The format message states the full range with the floor, "from
    // 25.00", and a sample such as 94.50.
    EXPECT_FALSE(WorkingPlan::CheckAmount(QStringLiteral("2e3"), WorkingPlan::PaymentRule, &why, 25));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Sorry, the Payment must be a number from 25.00 to 1,000,000,000.00, "
                                              "typed in digits such as 94.50.")))
        << why.toStdString();
    // This text is made of digits but lies above the top of the range, so the shorter "must be
    // from 35.00 to ..." form is used, quoting the floor that was passed.
    EXPECT_FALSE(WorkingPlan::CheckAmount(QStringLiteral("1000000001"), WorkingPlan::PaymentRule, &why, 35));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Sorry, the Payment must be from 35.00 to 1,000,000,000.00.")))
        << why.toStdString();
}

// ---------------------------------------------------------------- pledge money

// The box parses what is typed; the store takes the amount or refuses it
// with the words the box would use.
struct PledgeCase {
    // Case name, used for the test name and for printing.
    const char *name;
    // Already a double, as the box would hand it over after parsing, so cents, NaN and infinity
    // can reach the store directly.
    double amount;
    bool accepted;
    double stored; // what the row holds afterwards; it held 100 before
    // A non-empty value means a refusal; the message must start with it and end with the standard
    // request to correct.
    const char *message; // start of the message, "" for none
};
PRINTS_AS_NAME(PledgeCase)

class PledgeTest : public WorkingPlanBase, public ::testing::TestWithParam<PledgeCase> {};

// SetPledgeMoney checks the parsed amount again. Any amount it refuses leaves the stored 100
// untouched and reports the PledgeMoney field.
TEST_P(PledgeTest, AcceptsWholeAmountsUpToTwelveDigits)
{
    const PledgeCase c = GetParam();
    // Seeding 100 means each accepted case below changes the value, so accepted, modified and
    // recompute all move together, and a refusal can be seen to leave the row alone.
    db.execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 100;"));
    const EditResult r = plan.SetPledgeMoney(1, c.amount);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.modified, c.accepted);
    EXPECT_EQ(r.recompute, c.accepted);
    const QVariant v = db.scalar(QStringLiteral("SELECT PledgeMoney FROM Plan"));
    EXPECT_EQ(v.typeId(), int(QMetaType::LongLong)); // a number, never text or a real
    // 100 must still be there after a refusal; after an accepted case, the new amount.
    EXPECT_EQ(v.toDouble(), c.stored);
    if (*c.message) {
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.message))) << r.message.toStdString();
        // Every refusal appends the same closing line after a CR LF.
        EXPECT_TRUE(r.message.endsWith(QStringLiteral("\r\nPlease correct it and try again."))) << r.message.toStdString();
    } else {
        EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
    }
    // A pledge is never rewritten back into the box, unlike a pasted name.
    EXPECT_FALSE(r.replacement.has_value());
    EXPECT_EQ(r.field, c.accepted ? Field::None : Field::PledgeMoney);
}

// Range refusals: above twelve digits, below zero, NaN and infinity all report this text.
const char *const kTooLarge = "Sorry, the Pledge Money must be from 0 to 999,999,999,999.";
// Refusal for an in-range amount that carries cents.
const char *const kWhole = "Sorry, the Pledge Money takes whole amounts only, such as 1,500 (no cents).";

// 999999999998.99 is within range but has cents, so it gets the whole-amounts message, not the
// range message. NaN and HUGE_VAL fail the range check and are reported with kTooLarge, as
// negatives are.
INSTANTIATE_TEST_SUITE_P(
    Cases, PledgeTest,
    ::testing::Values(PledgeCase{"Whole", 250, true, 250, ""},
                      PledgeCase{"Zero", 0, true, 0, ""},
                      PledgeCase{"TwelveDigits", 999999999999.0, true, 999999999999.0, ""},
                      PledgeCase{"Cents", 250.5, false, 100, kWhole},
                      PledgeCase{"ACentBelowTheLargest", 999999999998.99, false, 100, kWhole},
                      PledgeCase{"ThirteenDigits", 1000000000000.0, false, 100, kTooLarge},
                      PledgeCase{"Negative", -5, false, 100, kTooLarge},
                      PledgeCase{"NotANumber", std::nan(""), false, 100, kTooLarge},
                      PledgeCase{"Infinite", HUGE_VAL, false, 100, kTooLarge}),
    [](const auto &info) { return std::string(info.param.name); });

// The plan counts as modified only when a stored value changes: the same
// amount or name typed again in another form stores what is already there.
TEST_F(WorkingPlanTest, TheSameValueAgainIsNoChange)
{
    // Both values are seeded, so the edits below can be compared against what is already stored.
    db.execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 100, PlanName = 'Trip';"));
    // Storing the 100 already held is accepted but is not a modification, and asks for no
    // recompute.
    const EditResult same = plan.SetPledgeMoney(1, 100);
    EXPECT_TRUE(same.accepted);
    EXPECT_FALSE(same.modified);
    EXPECT_FALSE(same.recompute);
    // "  Trip " trims to the stored "Trip", so this counts as the same value.
    const EditResult renamed = plan.RenamePlan(1, QStringLiteral("  Trip "));
    EXPECT_TRUE(renamed.accepted);
    EXPECT_FALSE(renamed.modified);
    EXPECT_TRUE(plan.SetPledgeMoney(1, 101).modified);
    // Names compare case-sensitively for this rule: "trip" differs from "Trip", so it counts as a
    // change and is stored.
    EXPECT_TRUE(plan.RenamePlan(1, QStringLiteral("trip")).modified);
    EXPECT_EQ(rows(QStringLiteral("SELECT PledgeMoney, PlanName FROM Plan")), QStringList{QStringLiteral("101|trip")});
}

// ---------------------------------------------------------------- other plan values

struct PlanEditCase {
    const char *name;
    // A std::function so each case can call a different setter with its own argument types.
    std::function<EditResult(WorkingPlan &)> edit;
    // Spliced into a SELECT on Plan, so it must be a real column name.
    const char *column;
    const char *stored;
    // The ORDER BY text the caller should use for the debt list afterwards; it is empty for edits
    // that do not affect debt order.
    const char *sortClause;
};
PRINTS_AS_NAME(PlanEditCase)

class PlanEditTest : public WorkingPlanBase, public ::testing::TestWithParam<PlanEditCase> {};

// Each of these setters stores its value, marks the plan modified and asks for a recompute. Only
// the strategy setter also hands back a sort clause.
TEST_P(PlanEditTest, StoresTheValueAndAsksForARecompute)
{
    const PlanEditCase &c = GetParam();
    const EditResult r = c.edit(plan);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.modified);
    EXPECT_TRUE(r.recompute);
    EXPECT_TRUE(r.message.isEmpty());
    // The column is read back as text, so dates compare in ISO form.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT %1 FROM Plan").arg(QLatin1String(c.column))).toString(),
              QString::fromUtf8(c.stored));
    EXPECT_EQ(r.sortClause, QString::fromUtf8(c.sortClause));
}

// SetStartMonth keeps the day given (2027-03-05 is stored as such). Only "Snowball" and
// "Avalanche", spelled exactly, get their own DESC clause. Every other strategy text, "snowball"
// included, is still stored as typed but sorts by Priority.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanEditTest,
    ::testing::Values(
        PlanEditCase{"StartMonth", [](WorkingPlan &p) { return p.SetStartMonth(1, QDate(2027, 3, 5)); },
                     "StartDate", "2027-03-05", ""},
        PlanEditCase{"Deferred", [](WorkingPlan &p) { return p.SetPlanType(1, QStringLiteral("Deferred")); },
                     "PlanType", "Deferred", ""},
        PlanEditCase{"Snowball", [](WorkingPlan &p) { return p.SetStrategy(1, QStringLiteral("Snowball")); },
                     "Strategy", "Snowball", "Snowball DESC"},
        PlanEditCase{"Avalanche", [](WorkingPlan &p) { return p.SetStrategy(1, QStringLiteral("Avalanche")); },
                     "Strategy", "Avalanche", "Avalanche DESC"},
        PlanEditCase{"Custom", [](WorkingPlan &p) { return p.SetStrategy(1, QStringLiteral("Custom")); },
                     "Strategy", "Custom", "Priority"},
        // Only the exact names pick an order of their own.
        PlanEditCase{"Lowercase", [](WorkingPlan &p) { return p.SetStrategy(1, QStringLiteral("snowball")); },
                     "Strategy", "snowball", "Priority"}),
    [](const auto &info) { return std::string(info.param.name); });

// WritePlan stores all plan fields in one call and returns whether the pledge was a storable
// amount. The name is stored untrimmed here, unlike RenamePlan, and the start date keeps its day.
TEST_F(WorkingPlanTest, WritePlanKeepsTheStoredPledgeWhenTheTypedOneIsNoAmount)
{
    PlanValues values;
    values.rowId = 1;
    values.name = QStringLiteral("  Holiday  ");
    values.startMonth = QDate(2028, 1, 20);
    values.strategy = QStringLiteral("Custom");
    values.planType = QStringLiteral("Deferred");
    // Only the first pass is valid. A missing pledge, thirteen digits and cents each make
    // WritePlan return false while PledgeMoney keeps 75. The other fields are the same on every
    // pass, so the row reads the same throughout.
    for (const auto &[name, pledge, valid] :
         {std::tuple{"75", std::optional<double>(75), true}, std::tuple{"none", std::optional<double>(), false},
          std::tuple{"thirteen digits", std::optional<double>(9999999999999.0), false},
          std::tuple{"cents", std::optional<double>(80.5), false}}) {
        values.pledgeMoney = pledge;
        EXPECT_EQ(plan.WritePlan(values), valid) << name;
        EXPECT_EQ(rows(QStringLiteral("SELECT PlanName, StartDate, Strategy, PledgeMoney, PlanType FROM Plan")),
                  QStringList{QStringLiteral("  Holiday  |2028-01-20|Custom|75|Deferred")})
            << name;
    }
    // Plan() reads the working row back with its values as text: the name keeps its blanks and the
    // pledge reads back as "75".
    const std::optional<PlanRowData> back = plan.Plan();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("  Holiday  "));
    EXPECT_EQ(back->pledgeMoney, QStringLiteral("75"));
}

// ---------------------------------------------------------------- debts

struct DebtCase {
    // Case name, used for the test name and for printing.
    const char *name;
    DebtEntry entry;
    // The plan's minimum payment allowed; the payment floor is never below it.
    int minPmtAllowed;
    Field refusedAt; // None: accepted
    double least;    // the floor reported for a low payment
};
PRINTS_AS_NAME(DebtCase)

class DebtRuleTest : public WorkingPlanBase, public ::testing::TestWithParam<DebtCase> {};

// Every debt is checked in a fixed order: creditor name, then balance, then payment floor. Only
// the first failure is reported, and a refused debt inserts no row.
TEST_P(DebtRuleTest, RefusesBlankNamesZeroBalancesAndPaymentsBelowTheFloor)
{
    const DebtCase &c = GetParam();
    // Row 0 adds a new debt.
    const EditResult r = plan.SaveDebt(0, c.entry, c.minPmtAllowed);
    const bool accepted = c.refusedAt == Field::None;
    EXPECT_EQ(r.accepted, accepted);
    EXPECT_EQ(r.modified, accepted);
    EXPECT_FALSE(r.recompute); // the figures follow when their tab comes up
    EXPECT_EQ(r.field, c.refusedAt);
    // A refused debt leaves the table empty; an accepted one is the only row.
    EXPECT_EQ(count("Debts"), accepted ? 1 : 0);
    switch (c.refusedAt) {
    case Field::None:
        EXPECT_TRUE(r.message.isEmpty());
        // The first debt gets priority 1. The creditor is compared trimmed, and the numbers print
        // in QString::arg's default form.
        EXPECT_EQ(rows(QStringLiteral("SELECT Priority, DebtType, CreditorName, APR, Balance, Payment FROM Debts")),
                  QStringList{QStringLiteral("1|%1|%2|%3|%4|%5")
                                  .arg(c.entry.type, c.entry.creditor.trimmed())
                                  .arg(c.entry.apr)
                                  .arg(c.entry.balance)
                                  .arg(c.entry.payment)});
        break;
    case Field::Creditor:
        EXPECT_EQ(r.message, WorkingPlan::BlankValueMessage);
        break;
    case Field::Balance:
        EXPECT_EQ(r.message, WorkingPlan::ZeroValueMessage);
        break;
    default:
        // Payment refusals report the computed floor both as a number and in the message.
        EXPECT_DOUBLE_EQ(r.leastPayment, c.least);
        // With the thousands separator, as every amount in a message.
        EXPECT_EQ(r.message, QStringLiteral("Sorry, that Payment is too low and cannot be used.\r\n"
                                            "Please enter a value greater than or equal to %1.")
                                 .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(c.least, 'f', 2)));
        break;
    }
}

// Test helper building a credit-card debt with no promotion.
DebtEntry card(const char *name, double apr, double balance, double payment)
{
    return {WorkingPlan::CreditCard, QString::fromUtf8(name), apr, balance, payment};
}

// Same as card but with the Loan type, which uses the plus-five floor rule.
DebtEntry loan(const char *name, double apr, double balance, double payment)
{
    return {WorkingPlan::Loan, QString::fromUtf8(name), apr, balance, payment};
}

// CardFloorAboveMinimum: 24 % on 5,000 is 100.00 a month, plus 50.00, giving 150.
// CardRoundsToCents: 19.8 % on 1,705 is 28.1325, plus 17.05, giving 45.1825, rounded to 45.18.
// CardFloorInThousands: 3,333.33 plus 2,000, giving 5,333.33. BlankBeforeZero shows the name is
// checked before the balance. A negative balance is refused like zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebtRuleTest,
    ::testing::Values(
        // A card pays its interest plus 1 % of the balance: 15 + 10.
        DebtCase{"CardAtFloor", card("Visa", 18, 1000, 25), 25, Field::None, 0},
        DebtCase{"CardBelowFloor", card("Visa", 18, 1000, 24.99), 25, Field::Payment, 25},
        DebtCase{"CardFloorAboveMinimum", card("Visa", 24, 5000, 149.99), 25, Field::Payment, 150},
        DebtCase{"CardRoundsToCents", card("Visa", 19.8, 1705, 45.17), 15, Field::Payment, 45.18},
        DebtCase{"CardFloorInThousands", card("Visa", 20, 200000, 100), 25, Field::Payment, 5333.33},
        // Other debts pay their interest plus 5.
        DebtCase{"LoanAtFloor", loan("Car", 12, 10000, 105), 15, Field::None, 0},
        DebtCase{"LoanAtZeroRate", loan("Mom", 0, 100, 15), 15, Field::None, 0},
        DebtCase{"LoanBelowMinimumAllowed", loan("Mom", 0, 100, 14.99), 15, Field::Payment, 15},
        DebtCase{"MinimumAllowed35", card("Store", 0, 100, 34), 35, Field::Payment, 35},
        // 1 % of 2,450 is 24.50: the minimum allowed still wins.
        DebtCase{"FloorJustBelowMinimum", card("Store", 0, 2450, 24.75), 25, Field::Payment, 25},
        DebtCase{"UnknownTypePaysPlusFive", DebtEntry{QStringLiteral("Lease"), QStringLiteral("Car"), 0, 50, 20}, 20,
                 Field::None, 0},
        DebtCase{"TrimmedName", card("  Visa  ", 18, 1000, 30), 25, Field::None, 0},
        DebtCase{"BlankName", card("   ", 18, 1000, 30), 25, Field::Creditor, 0},
        DebtCase{"BlankBeforeZero", card("", 18, 0, 0), 25, Field::Creditor, 0},
        DebtCase{"ZeroBalance", card("Visa", 18, 0, 30), 25, Field::Balance, 0},
        DebtCase{"NegativeBalance", card("Visa", 18, -1, 30), 25, Field::Balance, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Adding, updating, totalling, deleting and renumbering one table in turn. Each step builds on the
// rows the previous one left.
TEST_F(WorkingPlanTest, NewDebtsGoLastAndUpdatesKeepTheirPlace)
{
    // New debts are appended: rowid and priority both follow the order they were added.
    ASSERT_TRUE(plan.SaveDebt(0, card("A", 10, 1000, 100), 25).accepted);
    ASSERT_TRUE(plan.SaveDebt(0, card("B", 20, 2000, 100), 25).accepted);
    ASSERT_TRUE(plan.SaveDebt(0, loan("C", 0, 300, 30), 25).accepted);
    EXPECT_EQ(rows(QStringLiteral("SELECT rowid, Priority, CreditorName FROM Debts ORDER BY rowid")),
              (QStringList{QStringLiteral("1|1|A"), QStringLiteral("2|2|B"), QStringLiteral("3|3|C")}));

    // A type this program never writes stays with its debt.
    ASSERT_TRUE(plan.SaveDebt(2, {QStringLiteral("Lease"), QStringLiteral("B2"), 5, 900, 60}, 25).accepted);
    // Updating row 2 keeps its rowid and priority, and stores the unknown type "Lease" as given.
    EXPECT_EQ(rows(QStringLiteral("SELECT rowid, Priority, DebtType, CreditorName, Balance FROM Debts WHERE rowid = 2")),
              QStringList{QStringLiteral("2|2|Lease|B2|900")});
    // A refused update changes nothing.
    EXPECT_FALSE(plan.SaveDebt(2, card("B3", 5, 900, 1), 25).accepted);
    // The refused update (payment 1 is below the floor) left B2's earlier values in place.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CreditorName FROM Debts WHERE rowid = 2")).toString(), QStringLiteral("B2"));

    // Balances 1,000 (A) + 900 (B2) + 300 (C) give 2,200. A is the one card and C the one loan;
    // the Lease counts as neither.
    const DebtTotals t = plan.Totals();
    EXPECT_EQ(t.balance, 2200);
    EXPECT_EQ(t.cards, 1);
    EXPECT_EQ(t.loans, 1);
    EXPECT_EQ(plan.TotalBalance(), 2200);

    // A deletion marks the plan modified but leaves the figures to be recomputed later, as debt
    // saves do.
    const EditResult del = plan.DeleteDebt(1);
    EXPECT_TRUE(del.modified);
    EXPECT_FALSE(del.recompute);
    // Renumber rewrites rowids and priorities as 1..n in the given order, closing the gap the
    // deletion left: B2 becomes rowid 1 and C rowid 2.
    plan.Renumber(QStringLiteral("Priority"));
    EXPECT_EQ(rows(QStringLiteral("SELECT rowid, Priority, CreditorName FROM Debts ORDER BY rowid")),
              (QStringList{QStringLiteral("1|1|B2"), QStringLiteral("2|2|C")}));
}

TEST_F(WorkingPlanTest, TotalBalanceIsZeroWithoutDebts)
{
    // With no debts the total is 0, not an error or a null.
    EXPECT_EQ(plan.TotalBalance(), 0);
    EXPECT_TRUE(plan.Debts(QStringLiteral("Priority")).empty());
}

// ---------------------------------------------------------------- promotions

DebtEntry promo(DebtEntry e, double rate, QDate lastMonth, bool deferred = false)
{
    // The rate applies through the end of lastMonth; an invalid QDate stands for no promotion, as
    // the NoMonthIsNoPromotion case shows.
    e.promoApr = rate;
    e.promoEnd = lastMonth;
    e.promoDeferred = deferred;
    return e;
}

// One promotion input together with the row it should store, or the refusal it should cause.
struct PromoCase {
    const char *name;
    DebtEntry entry;
    const char *stored;  // PromoAPR|PromoEndDate|PromoDeferred; null: refused
    const char *message; // part of the refusal
};
PRINTS_AS_NAME(PromoCase)

class PromoRuleTest : public WorkingPlanBase, public ::testing::TestWithParam<PromoCase> {};

// The promotion is stored as given or not at all, and reads back as stored.
TEST_P(PromoRuleTest, StoresTheRateAndMonthOrRefusesWithTheRange)
{
    // All cases add a new debt with minimum 25; the payments in the cases meet the floor, so only
    // the promotion decides the outcome.
    const PromoCase &c = GetParam();
    // Fixing the plan start gives EndedBeforeStart a start month to be earlier than.
    db.execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
    const EditResult r = plan.SaveDebt(0, c.entry, 25);
    EXPECT_EQ(r.accepted, c.stored != nullptr);
    EXPECT_EQ(r.modified, c.stored != nullptr);
    if (!c.stored) {
        // All promotion refusals are reported on the PromoApr field, even when the rate itself is
        // NaN.
        EXPECT_EQ(r.field, Field::PromoApr);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(count("Debts"), 0);
        return;
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT PromoAPR, PromoEndDate, PromoDeferred FROM Debts")),
              QStringList{QString::fromUtf8(c.stored)});
    // The read path goes through Debts, so it is checked to turn the stored columns back into the
    // same entry.
    const std::vector<DebtRow> back = plan.Debts(QStringLiteral("Priority"));
    ASSERT_EQ(back.size(), 1u);
    const DebtEntry &e = back[0].entry;
    // A promotion exists on read-back exactly when a month was given.
    EXPECT_EQ(e.HasPromotion(), c.entry.promoEnd.isValid());
    if (e.HasPromotion()) {
        EXPECT_EQ(e.promoApr, c.entry.promoApr);
        // The day is dropped on storage, so the read-back date is the first of the given month.
        EXPECT_EQ(e.promoEnd, QDate(c.entry.promoEnd.year(), c.entry.promoEnd.month(), 1));
        EXPECT_EQ(e.promoDeferred, c.entry.promoDeferred);
    } else {
        // With no month, the deferred flag reads back false even if true was passed, and the rate
        // is dropped (stored as NULL).
        EXPECT_FALSE(e.promoDeferred);
    }
}

// Shared range refusal; the Negative and NotANumber cases match only its tail.
const char kPromoRange[] = "Sorry, the Promo APR must be from 0 to 60.00.";

// Rates of 0 and 60 are both accepted at the edges, while 60.01 and 2.999 are refused. A month
// before the plan's start is still stored as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromoRuleTest,
    ::testing::Values(
        // The day is not part of the promotion: the month's first is stored.
        PromoCase{"ZeroThroughDecember", promo(card("Visa", 24, 2000, 25), 0, QDate(2027, 12, 15)), "0|2027-12-01|0", nullptr},
        PromoCase{"TwoDecimalsDeferred", promo(card("Store", 26.99, 800, 25), 2.99, QDate(2027, 6, 1), true),
                  "2.99|2027-06-01|1", nullptr},
        PromoCase{"Sixty", promo(loan("Car", 6, 900, 60), 60, QDate(2027, 3, 1)), "60|2027-03-01|0", nullptr},
        // Before the plan's start it is kept: it only has no effect.
        PromoCase{"EndedBeforeStart", promo(card("Visa", 24, 2000, 60), 0, QDate(2025, 1, 1)), "0|2025-01-01|0", nullptr},
        PromoCase{"NoMonthIsNoPromotion", promo(card("Visa", 24, 2000, 60), 5, QDate(), true), "||0", nullptr},
        PromoCase{"OverSixty", promo(card("Visa", 24, 2000, 60), 60.01, QDate(2027, 12, 1)), nullptr, kPromoRange},
        PromoCase{"ThreeDecimals", promo(card("Visa", 24, 2000, 60), 2.999, QDate(2027, 12, 1)), nullptr,
                  "Sorry, the Promo APR takes at most two decimals, such as 2.99."},
        PromoCase{"Negative", promo(card("Visa", 24, 2000, 60), -1, QDate(2027, 12, 1)), nullptr, "from 0 to 60.00"},
        PromoCase{"NotANumber", promo(card("Visa", 24, 2000, 60), std::nan(""), QDate(2027, 12, 1)), nullptr,
                  "from 0 to 60.00"}),
    [](const auto &info) { return std::string(info.param.name); });

// Editing a debt: no month clears the promotion; storing the same values
// again (a stored day of the same month included) changes nothing.
TEST_F(WorkingPlanTest, PromotionUpdatesClearAndFollowTheStoredValues)
{
    // A deferred 0 % promotion through December 2027 on a card.
    const DebtEntry visa = promo(card("Visa", 24, 2000, 60), 0, QDate(2027, 12, 1), true);
    ASSERT_TRUE(plan.SaveDebt(0, visa, 25).accepted);
    // Reads the three promotion columns of the single debt as one "rate|date|flag" string.
    const auto stored = [&] { return rows(QStringLiteral("SELECT PromoAPR, PromoEndDate, PromoDeferred FROM Debts")); };

    // Saving row 1 with its stored values is accepted as no change.
    EXPECT_FALSE(plan.SaveDebt(1, visa, 25).modified);
    // The stored day is moved mid-month, as another tool might leave it.
    db.execBatch(QStringLiteral("UPDATE Debts SET PromoEndDate = '2027-12-15';"));
    // Day 31 of the same month matches the stored 15th, so nothing is rewritten, and the stored
    // day is kept.
    EXPECT_FALSE(plan.SaveDebt(1, promo(visa, 0, QDate(2027, 12, 31), true), 25).modified);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("0|2027-12-15|1")});

    // A new month is a change, and it is stored as the month's first day.
    const EditResult later = plan.SaveDebt(1, promo(visa, 0, QDate(2028, 1, 1), true), 25);
    EXPECT_TRUE(later.accepted && later.modified);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("0|2028-01-01|1")});
    // Turning off deferral alone, with rate and month unchanged, still counts as a modification.
    EXPECT_TRUE(plan.SaveDebt(1, promo(visa, 0, QDate(2028, 1, 1), false), 25).modified);

    // An invalid month clears all three columns: rate and date to NULL, and the flag to 0.
    const EditResult cleared = plan.SaveDebt(1, promo(visa, 0, QDate(), true), 25);
    EXPECT_TRUE(cleared.accepted && cleared.modified);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("||0")});
    EXPECT_FALSE(plan.Debts(QStringLiteral("Priority"))[0].entry.HasPromotion());

    // A rate another tool stored with more decimals passes while it is left
    // as it was, and is refused once it is typed anew.
    db.execBatch(QStringLiteral("UPDATE Debts SET PromoAPR = 1.234, PromoEndDate = '2027-12-01';"));
    // Read back through Debts, so the entry carries the three-decimal rate exactly as stored.
    const DebtEntry read = plan.Debts(QStringLiteral("Priority"))[0].entry;
    // Resaving row 1 with the rate it already holds passes, because an unchanged stored value is
    // not checked again.
    EXPECT_TRUE(plan.SaveDebt(1, read, 25).accepted);
    // The same entry as a new debt (row 0) counts as typed anew, so the three decimals are refused
    // and no second row appears.
    EXPECT_FALSE(plan.SaveDebt(0, read, 25).accepted);
    EXPECT_EQ(count("Debts"), 1);
}

// ---------------------------------------------------------------- deferred interest held

DebtEntry held(DebtEntry e, double amount)
{
    // Sets only the held amount; the promotion on the entry decides whether it is kept.
    e.deferredHeld = amount;
    return e;
}

// One held-amount input together with the value it should store, or the refusal it should cause.
struct HeldCase {
    const char *name;
    DebtEntry entry;
    const char *stored;  // DeferredHeld as stored; null: refused
    const char *message; // part of the refusal
};
PRINTS_AS_NAME(HeldCase)

class DeferredHeldTest : public WorkingPlanBase, public ::testing::TestWithParam<HeldCase> {};

// Kept as given while a deferred promotion holds it, 0 otherwise; an amount
// no box would take is refused and nothing is stored.
TEST_P(DeferredHeldTest, IsStoredAsGivenOnlyWithADeferredPromotion)
{
    const HeldCase &c = GetParam();
    // A new debt each time; the held amount is the only thing that varies between cases.
    const EditResult r = plan.SaveDebt(0, c.entry, 25);
    EXPECT_EQ(r.accepted, c.stored != nullptr);
    if (!c.stored) {
        // All held-amount refusals report the DeferredHeld field, NaN and infinity included.
        EXPECT_EQ(r.field, Field::DeferredHeld);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(count("Debts"), 0);
        return;
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT DeferredHeld FROM Debts")), QStringList{QString::fromUtf8(c.stored)});
    // Debts reads back the same amount as stored, as a number.
    EXPECT_EQ(plan.Debts(QStringLiteral("Priority")).at(0).entry.deferredHeld, QString::fromUtf8(c.stored).toDouble());
}

// A card at 26.99 % with a deferred 0 % promotion through June 2027, the base for the held-amount
// cases.
const DebtEntry kDeferred = promo(card("Store", 26.99, 800, 25), 0, QDate(2027, 6, 1), true);
const char kHeldRange[] = "Sorry, the deferred interest held must be from 0 to 1,000,000,000.00.";

// The accepted range runs from 0 to 1e9, the same top as a balance. With a promotion that is not
// deferred, or with no promotion, any amount given is stored as 0 rather than refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeferredHeldTest,
    ::testing::Values(
        HeldCase{"Cents", held(kDeferred, 123.45), "123.45", nullptr},
        HeldCase{"Zero", held(kDeferred, 0), "0", nullptr},
        HeldCase{"AtTheBalanceMaximum", held(kDeferred, 1e9), "1000000000", nullptr},
        HeldCase{"PromotionNotDeferred", held(promo(kDeferred, 0, QDate(2027, 6, 1), false), 50), "0", nullptr},
        HeldCase{"NoPromotion", held(promo(kDeferred, 0, QDate(), true), 50), "0", nullptr},
        HeldCase{"ThreeDecimals", held(kDeferred, 1.005), nullptr,
                 "Sorry, the deferred interest held takes at most two decimals"},
        HeldCase{"Negative", held(kDeferred, -0.01), nullptr, kHeldRange},
        HeldCase{"OverTheBalanceMaximum", held(kDeferred, 1e9 + 0.01), nullptr, kHeldRange},
        HeldCase{"NotANumber", held(kDeferred, std::nan("")), nullptr, kHeldRange},
        HeldCase{"Infinite", held(kDeferred, HUGE_VAL), nullptr, kHeldRange}),
    [](const auto &info) { return std::string(info.param.name); });

// Storing the same amount again changes nothing; a new amount, or the
// promotion no longer deferred, is a change.
TEST_F(WorkingPlanTest, DeferredHeldCountsInTheSameValueRule)
{
    // The first save stores 40 as held interest.
    ASSERT_TRUE(plan.SaveDebt(0, held(kDeferred, 40), 25).accepted);
    // The same 40 again is no change.
    EXPECT_FALSE(plan.SaveDebt(1, held(kDeferred, 40), 25).modified);
    // A different amount counts as a change.
    EXPECT_TRUE(plan.SaveDebt(1, held(kDeferred, 41.5), 25).modified);
    // Ending deferral is a change, and it zeroes the held amount even though 41.5 was passed.
    EXPECT_TRUE(plan.SaveDebt(1, held(promo(kDeferred, 0, QDate(2027, 6, 1), false), 41.5), 25).modified);
    EXPECT_EQ(rows(QStringLiteral("SELECT DeferredHeld FROM Debts")), QStringList{QStringLiteral("0")});
    // An amount another tool stored with more decimals passes while left as it was.
    db.execBatch(QStringLiteral("UPDATE Debts SET PromoDeferred = 1, DeferredHeld = 2.345;"));
    // Entry read back with the 2.345 that was written directly; resaving it unchanged passes, but
    // as a new debt it is refused, as with the promotion rate.
    const DebtEntry read = plan.Debts(QStringLiteral("Priority"))[0].entry;
    EXPECT_TRUE(plan.SaveDebt(1, read, 25).accepted);
    EXPECT_FALSE(plan.SaveDebt(0, read, 25).accepted);
}

// ---------------------------------------------------------------- debt identity

// An added debt takes one above the plan's highest id; the ids and the
// deferred interest held stay with their debts through every sort, save, open
// and save as, while rowids and priorities change.
TEST_F(WorkingPlanTest, EachDebtKeepsItsIdThroughSortSaveOpenAndSaveAs)
{
    // With Avalanche stored, the later renumber by "Avalanche DESC" is the strategy's own order.
    db.execBatch(QStringLiteral("UPDATE Plan SET Strategy = 'Avalanche';"));
    // Low, Gone and High get DebtIDs 1, 2 and 3 in the order they are added.
    ASSERT_TRUE(plan.SaveDebt(0, card("Low", 9.9, 1000, 60), 25).accepted);
    ASSERT_TRUE(plan.SaveDebt(0, card("Gone", 12, 1000, 60), 25).accepted);
    ASSERT_TRUE(plan.SaveDebt(0, held(promo(card("High", 29.9, 1000, 60), 0, QDate(2027, 6, 1), true), 77.7), 25)
                    .accepted);
    // Deleting Gone (row 2) frees id 2. The next debt still gets 4, one above the highest id left
    // (3), so ids are not reused.
    ASSERT_TRUE(plan.DeleteDebt(2).accepted);
    ASSERT_TRUE(plan.SaveDebt(0, card("Mid", 19.9, 1000, 60), 25).accepted);
    // %1 is filled with either the working table or a hist table plus a WHERE, so every stage
    // compares the same columns in creditor order.
    const QString byName = QStringLiteral("SELECT CreditorName, DebtID, DeferredHeld FROM %1 ORDER BY CreditorName");
    const QStringList expected{QStringLiteral("High|3|77.7"), QStringLiteral("Low|1|0"), QStringLiteral("Mid|4|0")};
    EXPECT_EQ(rows(byName.arg(QStringLiteral("Debts"))), expected);

    // Highest APR first: High at 29.9, Mid at 19.9, then Low at 9.9. The rowids follow this new
    // order, but the ids and held amounts do not move.
    plan.Renumber(QStringLiteral("Avalanche DESC"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CreditorName FROM Debts ORDER BY rowid")),
              (QStringList{QStringLiteral("High"), QStringLiteral("Mid"), QStringLiteral("Low")}));
    EXPECT_EQ(rows(byName.arg(QStringLiteral("Debts"))), expected);
    // Debts exposes each row's id; collecting them by creditor shows the ids survived the
    // renumber.
    std::map<QString, int> ids;
    for (const DebtRow &d : plan.Debts(QStringLiteral("Priority")))
        ids[d.entry.creditor] = d.debtId;
    EXPECT_EQ(ids, (std::map<QString, int>{{QStringLiteral("High"), 3}, {QStringLiteral("Low"), 1}, {QStringLiteral("Mid"), 4}}));

    // Save returns the id of the saved plan, whose hist_Debts rows must carry the same ids and
    // held amounts.
    const int id = plan.Save(0, QDate(2026, 12, 24));
    EXPECT_EQ(rows(byName.arg(QStringLiteral("hist_Debts WHERE PlanID = %1").arg(id))), expected);
    // Clears the working tables, then reloads them from the saved copy, so what is compared next
    // comes back from history alone.
    plan.New(QDate(2026, 12, 24));
    plan.Open(id);
    EXPECT_EQ(rows(byName.arg(QStringLiteral("Debts"))), expected);
    // The copy made by SaveAs gets its own plan id, but its debts keep the same DebtIDs.
    const int copied = plan.SaveAs(QStringLiteral("Copy"), QDate(2026, 12, 24));
    EXPECT_EQ(rows(byName.arg(QStringLiteral("hist_Debts WHERE PlanID = %1").arg(copied))), expected);
    // The next debt of the copy continues after its highest id.
    ASSERT_TRUE(plan.SaveDebt(0, card("Next", 5, 100, 30), 25).accepted);
    // Ids are per plan: the copy's highest is 4, so the next debt gets 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT DebtID FROM Debts WHERE CreditorName = 'Next'")), QStringList{QStringLiteral("5")});
}

// Debts another tool stored without ids, with a repeated one or with one
// that is no whole number get ids on open and save, each unique in its plan;
// every sound id is kept.
TEST_F(WorkingPlanTest, OpenAndSaveGiveMissingOrRepeatedIds)
{
    // Writes awkward ids straight into saved plan 1: Twin repeats id 2, Text and Half hold
    // non-integer values, and Kept holds a sound 6. The ids of priorities 1 and 3 are set to NULL.
    db.execBatch(QStringLiteral(
        "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, DebtID) VALUES "
        "(1, 6, 'Loan', 'Twin', 1, 100, 10, 2), (1, 7, 'Loan', 'Text', 1, 100, 10, 'x'), "
        "(1, 8, 'Loan', 'Half', 1, 100, 10, 2.5), (1, 9, 'Loan', 'Kept', 1, 100, 10, 6);"
        "UPDATE hist_Debts SET DebtID = NULL WHERE PlanID = 1 AND Priority IN (1, 3);"));
    // Open gives new ids where needed. The expected list pins each one: sound ids, 6 included,
    // stay as they were, and Twin, the later holder of 2, gets 10.
    plan.Open(1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Priority, DebtID FROM Debts ORDER BY Priority")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("2|2"), QStringLiteral("3|3"), QStringLiteral("4|4"),
                           QStringLiteral("5|5"), QStringLiteral("6|10"), QStringLiteral("7|7"), QStringLiteral("8|8"),
                           QStringLiteral("9|6")}));
    // A row inserted directly into the working table without an id, to show that Save fills it in
    // too.
    db.execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
                                "(10, 'Loan', 'Raw', 1, 100, 10);"));
    // Saving back to plan 1 gives Raw 11, one above the highest id, 10.
    plan.Save(1, QDate(2026, 12, 24));
    EXPECT_EQ(rows(QStringLiteral("SELECT DebtID FROM hist_Debts WHERE PlanID = 1 AND CreditorName = 'Raw'")),
              QStringList{QStringLiteral("11")});
    // Ten debts with ten distinct ids: no repeat is left in the saved plan.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT DebtID) FROM hist_Debts WHERE PlanID = 1")).toInt(), 10);
}

// A plan's payment floor uses the rate in force in its start month, read
// from the stored plan.
TEST_F(WorkingPlanTest, PaymentFloorFollowsTheStartMonth)
{
    db.execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
    // 24 % on 5,000 is 100.00 a month; 1 % is 50.00.
    const DebtEntry zeroCard = promo(card("Visa", 24, 5000, 50), 0, QDate(2027, 12, 1));
    // In January 2027 the 0 % promotion is in force, so the floor is 1 % of 5,000, 50.00, and a
    // payment of 50 passes.
    EXPECT_TRUE(plan.SaveDebt(0, zeroCard, 25).accepted);
    // Moving the start past December 2027 ends the promotion, so the full 24 % applies.
    db.execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2028-01-01';"));
    // The payment floor is checked again even when the debt is resaved unchanged, unlike the
    // promotion rate decimals above. The floor is now 100 + 50 = 150.
    const EditResult r = plan.SaveDebt(1, zeroCard, 25);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.field, Field::Payment);
    EXPECT_DOUBLE_EQ(r.leastPayment, 150);
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("greater than or equal to 150.00."))) << r.message.toStdString();
}

// One debt and its expected floor for a start in January 2027.
struct FloorCase {
    const char *name;
    DebtEntry entry;
    int minPmtAllowed;
    double least;
};
PRINTS_AS_NAME(FloorCase)

class LeastPaymentTest : public ::testing::TestWithParam<FloorCase> {};

// LeastPayment is static and takes the start date, so the floor can be checked without a stored
// plan.
TEST_P(LeastPaymentTest, UsesTheRateInForceInTheStartMonth)
{
    const FloorCase &c = GetParam();
    // Start on the first of the month.
    EXPECT_DOUBLE_EQ(WorkingPlan::LeastPayment(c.entry, c.minPmtAllowed, QDate(2027, 1, 1)), c.least);
    // The day of the start is not part of the month.
    EXPECT_DOUBLE_EQ(WorkingPlan::LeastPayment(c.entry, c.minPmtAllowed, QDate(2027, 1, 31)), c.least);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeastPaymentTest,
    ::testing::Values(
        // Card, 24 % on 5,000: 100.00 interest plus 50.00; at 0 % only the 1 %.
        FloorCase{"CardInPromotion", promo(card("Visa", 24, 5000, 0), 0, QDate(2027, 12, 1)), 25, 50},
        FloorCase{"CardPromotionEndedBeforeStart", promo(card("Visa", 24, 5000, 0), 0, QDate(2026, 12, 1)), 25, 150},
        FloorCase{"CardPromotionEndsInStartMonth", promo(card("Visa", 24, 5000, 0), 0, QDate(2027, 1, 1)), 25, 50},
        FloorCase{"CardTwoPointFourPercent", promo(card("Visa", 24, 5000, 0), 2.4, QDate(2027, 6, 1)), 25, 60},
        FloorCase{"CardWithoutPromotion", card("Visa", 24, 5000, 0), 25, 150},
        // 1 % of 2,000 is 20.00: the minimum payment allowed is the floor.
        FloorCase{"ZeroCardFlooredByMinimum", promo(card("Visa", 24, 2000, 0), 0, QDate(2027, 12, 1)), 25, 25},
        // Loan, 12 % on 10,000: 100.00 interest plus 5.00.
        FloorCase{"LoanInPromotion", promo(loan("Car", 12, 10000, 0), 2.4, QDate(2027, 12, 1)), 15, 25},
        FloorCase{"LoanPromotionEndedBeforeStart", promo(loan("Car", 12, 10000, 0), 2.4, QDate(2026, 12, 1)), 15, 105},
        FloorCase{"LoanPromotionEndsInStartMonth", promo(loan("Car", 12, 10000, 0), 2.4, QDate(2027, 1, 1)), 15, 25},
        FloorCase{"ZeroLoanFlooredByMinimum", promo(loan("Car", 12, 10000, 0), 0, QDate(2027, 12, 1)), 15, 15}),
    [](const auto &info) { return std::string(info.param.name); });

// A payment that the promotion lets through but that will not cover the
// interest after it: stored, with a warning that names the month and amounts.
TEST(PaymentShortfall, WarnsOnlyWhenTheBalanceWouldRunAway)
{
    // Each case names the expected wording, or is empty when no warning should appear.
    const struct {
        const char *name;
        DebtEntry entry;
        const char *says; // empty: no warning
    } cases[] = {
        // 0 % through March 2027 from January: 3 x 25.00 off 3,000.00 leaves
        // 2,925.00; at 24 % a month's interest is 58.50.
        {"loan runs away", promo(loan("Car", 24, 3000, 25), 0, QDate(2027, 3, 1)),
         "from April 2027 a month's interest at 24.00 % on the 2,925.00 still owed is 58.50"},
        {"card runs away too", promo(card("Visa", 24, 3000, 30), 0, QDate(2027, 3, 1)), "April 2027"},
        // A payment equal to the interest never brings the balance down either.
        {"payment equals interest", promo(loan("Car", 12, 2525, 25), 0, QDate(2027, 1, 1)),
         "interest at 12.00 % on the 2,500.00 still owed is 25.00"},
        {"payment covers the interest", promo(loan("Car", 12, 2000, 25), 0, QDate(2027, 6, 1)), ""},
        {"paid off during the promotion", promo(loan("Car", 60, 100, 25), 0, QDate(2027, 6, 1)), ""},
        {"no promotion", loan("Car", 60, 10000, 25), ""},
        {"promotion over before the start", promo(loan("Car", 60, 10000, 25), 0, QDate(2026, 6, 1)),
         "from January 2027"},
    };
    // SCOPED_TRACE tags each failure with the case name, since all cases run in one test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Static like LeastPayment; it returns an empty string when no warning is due. Worked
        // numbers: 2,000 less six payments of 25 leaves 1,850, and 12 % of that is 18.50 a month,
        // so "payment covers the interest" stays quiet. "no promotion" stays quiet although 60 %
        // on 10,000 far exceeds 25, so the warning only follows a promotion.
        const QString said = WorkingPlan::PaymentShortfallWarning(c.entry, QDate(2027, 1, 1));
        if (QString::fromUtf8(c.says).isEmpty())
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        else
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    }
}

// A move request together with the creditor order expected afterwards.
struct MoveCase {
    const char *name;
    // Also used as an index into the list read before the move, so it relies on rowids running
    // 1..5.
    int rowId;
    // -1 moves the debt up one place, +1 moves it down.
    int direction;
    const char *order; // creditors by priority afterwards
};
PRINTS_AS_NAME(MoveCase)

class MoveDebtTest : public WorkingPlanBase, public ::testing::TestWithParam<MoveCase> {};

// Plan 2 has five debts. The renumber first makes rowid equal to priority, which the lookup of the
// current priority below depends on.
TEST_P(MoveDebtTest, SwapsWithTheNeighbourAndMakesTheOrderCustom)
{
    const MoveCase &c = GetParam();
    plan.Open(2);
    plan.Renumber(QStringLiteral("Priority"));
    const std::vector<DebtRow> before = plan.Debts(QStringLiteral("Priority"));
    // MoveDebt takes the row, its current priority and the direction, and swaps the debt with its
    // neighbour.
    const EditResult r = plan.MoveDebt(c.rowId, before[c.rowId - 1].priority, c.direction);
    EXPECT_TRUE(r.modified);
    // Any manual move switches the strategy to Custom and the sort to Priority; the caller applies
    // both.
    EXPECT_EQ(r.strategy, QStringLiteral("Custom"));
    EXPECT_EQ(r.sortClause, QStringLiteral("Priority"));
    // Renumbering after the move brings rowids back in line with the new priorities, so each row
    // reads n|n.
    plan.Renumber(r.sortClause);
    QStringList names;
    // A double, because priority is compared as a number, while rowid is compared as an int.
    double expected = 1;
    for (const DebtRow &d : plan.Debts(r.sortClause)) {
        names << d.entry.creditor;
        EXPECT_EQ(d.priority, expected);
        EXPECT_EQ(d.rowId, int(expected));
        ++expected;
    }
    EXPECT_EQ(names.join(u','), QString::fromUtf8(c.order));
}

// The order before any move is Kohl's, MasterCard, Discover, Visa, Mom & Dad. LastUp and
// FourthDown swap the same pair from opposite sides, so both give the same result.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveDebtTest,
    ::testing::Values(MoveCase{"ThirdUp", 3, -1, "Kohl's,Discover,MasterCard,Visa,Mom & Dad"},
                      MoveCase{"FirstDown", 1, +1, "MasterCard,Kohl's,Discover,Visa,Mom & Dad"},
                      MoveCase{"LastUp", 5, -1, "Kohl's,MasterCard,Discover,Mom & Dad,Visa"},
                      MoveCase{"FourthDown", 4, +1, "Kohl's,MasterCard,Discover,Mom & Dad,Visa"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- one-offs

struct OneOffCase {
    const char *name;
    // An int, as SaveOneOff takes whole amounts.
    int amount;
    bool accepted;
};
PRINTS_AS_NAME(OneOffCase)

class OneOffRuleTest : public WorkingPlanBase, public ::testing::TestWithParam<OneOffCase> {};

// SaveOneOff refuses zero and negative amounts on the OneOffAmount field with ZeroValueMessage.
// Any accepted one-off asks for a recompute, unlike a debt save.
TEST_P(OneOffRuleTest, NeedsAnAmountAboveZeroAndAsksForARecompute)
{
    const OneOffCase c = GetParam();
    // Row 0 adds a new one-off.
    const EditResult r = plan.SaveOneOff(0, QDate(2027, 1, 10), c.amount);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.modified, c.accepted);
    EXPECT_EQ(r.recompute, c.accepted);
    EXPECT_EQ(r.message, c.accepted ? QString() : WorkingPlan::ZeroValueMessage);
    EXPECT_EQ(r.field, c.accepted ? Field::None : Field::OneOffAmount);
    // The date is stored in ISO form and the amount as a whole number; a refusal leaves the table
    // empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT OneOffDate, OneOffPayment FROM OneOffPayments")),
              c.accepted ? QStringList{QStringLiteral("2027-01-10|%1").arg(c.amount)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, OneOffRuleTest,
                         ::testing::Values(OneOffCase{"Zero", 0, false}, OneOffCase{"Negative", -1, false},
                                           OneOffCase{"One", 1, true}, OneOffCase{"Million", 1'000'000, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// One-offs list by date, not by rowid or insertion order. An update keeps its rowid even when the
// new date moves it in the list.
TEST_F(WorkingPlanTest, OneOffsListByDateAndUpdateInPlace)
{
    plan.SaveOneOff(0, QDate(2027, 5, 1), 300);
    // Added second (rowid 2) but earlier in date, so it lists first.
    plan.SaveOneOff(0, QDate(2026, 9, 30), 100);
    std::vector<OneOffRow> list = plan.OneOffs();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].date, QStringLiteral("2026-09-30"));
    EXPECT_EQ(list[0].rowId, 2);
    // Moving row 2 to 2028 puts it last while keeping its rowid and taking the new amount.
    plan.SaveOneOff(2, QDate(2028, 1, 1), 150);
    list = plan.OneOffs();
    EXPECT_EQ(list[1].rowId, 2);
    EXPECT_EQ(list[1].amount, 150);
    // Deleting a one-off asks for a recompute, while deleting a debt does not.
    const EditResult del = plan.DeleteOneOff(1);
    EXPECT_TRUE(del.recompute);
    EXPECT_EQ(count("OneOffPayments"), 1);
}

// ---------------------------------------------------------------- life cycle

TEST_F(WorkingPlanTest, SaveAsMakesANewSavedPlanAndLeavesTheOldOne)
{
    // Loads saved plan 2 into the working tables before copying it.
    plan.Open(2);
    // Snapshot of the original, to show afterwards that Save As left it as it was.
    const QStringList sample2 = rows(QStringLiteral("SELECT * FROM hist_Plan WHERE PlanId = 2"));
    // The copy gets the next free plan id in the template's hist_Plan, and its last-updated date
    // is the day passed in.
    const int id = plan.SaveAs(QStringLiteral("Copy of 2"), QDate(2026, 12, 24));
    EXPECT_EQ(id, 36);
    EXPECT_TRUE(plan.IsSaved(id));
    // After Save As the working plan refers to the new copy, not to plan 2.
    EXPECT_EQ(plan.Plan()->planId, id);
    EXPECT_EQ(rows(QStringLiteral("SELECT PlanName, DateLastUpdated FROM hist_Plan WHERE PlanId = 36")),
              QStringList{QStringLiteral("Copy of 2|2026-12-24")});
    // All five debts and both one-offs of plan 2 are copied under the new id.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Debts WHERE PlanId = 36")).toInt(), 5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_OneOffPayments WHERE PlanId = 36")).toInt(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM hist_Plan WHERE PlanId = 2")), sample2);
}

// Another connection holding the write lock makes the copy fail part-way;
// the working row must still be plan 2 under its own name, and no copy exist.
TEST_F(WorkingPlanTest, AFailedSaveAsLeavesTheWorkingPlanAndTheHistoryAsTheyWere)
{
    // The working row after Open is compared whole, so any partial write from the failed save
    // shows up.
    plan.Open(2);
    const QStringList working = rows(QStringLiteral("SELECT * FROM Plan"));
    const int saved = count("hist_Plan");
    // A second connection to the same file; BEGIN IMMEDIATE takes the write lock at once and holds
    // it.
    Database other;
    other.open(copy.path);
    other.execBatch(QStringLiteral("BEGIN IMMEDIATE;"));
    // The busy timeout is cut to 1 ms, so the working plan's write fails quickly with DbError
    // rather than waiting for the lock.
    sqlite3_busy_timeout(db.handle(), 1);
    EXPECT_THROW(plan.SaveAs(QStringLiteral("Copy of 2"), QDate(2026, 12, 24)), DbError);
    // Releases the lock before checking, so the reads below are not blocked.
    other.execBatch(QStringLiteral("ROLLBACK;"));
    // Save As changed nothing, neither the working row nor the number of saved plans.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Plan")), working);
    EXPECT_EQ(count("hist_Plan"), saved);
    // A name that is no plan name is refused before anything is written.
    for (const QString &bad : {QString(), QStringLiteral(" \t "), QString(51, u'x')})
        EXPECT_THROW(plan.SaveAs(bad, QDate(2026, 12, 24)), DbError);
    // Each invalid name is refused before anything is written, so the number of saved plans is
    // unchanged.
    EXPECT_EQ(count("hist_Plan"), saved);
}

// Names compare without letter case, beyond ASCII too. Save As never makes
// a second plan of a name: it refuses, or replaces that plan under its id.
TEST_F(WorkingPlanTest, SaveAsOntoATakenNameReplacesThatPlanOrIsRefused)
{
    // A saved plan whose name starts with a non-ASCII capital, to show that name matching folds
    // case beyond ASCII.
    db.execBatch(QStringLiteral("INSERT INTO hist_Plan (PlanName, StartDate) VALUES ('\u00c9t\u00e9 trip', '2026-01-01');"));
    // Its id is read back instead of assumed, since it depends on the ids already in the template.
    const int summer = db.scalar(QStringLiteral("SELECT MAX(PlanID) FROM hist_Plan")).toInt();
    using Named = std::optional<std::pair<int, QString>>;
    // SavedPlanNamed trims and ignores case, and returns the stored spelling with the id. "Sample"
    // is not a prefix match and finds nothing.
    EXPECT_EQ(plan.SavedPlanNamed(QStringLiteral("sample 1")), (Named{{1, QStringLiteral("Sample 1")}}));
    EXPECT_EQ(plan.SavedPlanNamed(QStringLiteral(" SAMPLE 3 ")), (Named{{3, QStringLiteral("Sample 3")}}));
    EXPECT_EQ(plan.SavedPlanNamed(QStringLiteral("\u00e9t\u00e9 TRIP")), (Named{{summer, QStringLiteral("\u00c9t\u00e9 trip")}}));
    EXPECT_EQ(plan.SavedPlanNamed(QStringLiteral("Sample")), Named{});

    // Plan 2 is the working plan, so a Save As onto plan 1's name would replace another plan.
    plan.Open(2);
    const QString saved = QStringLiteral("SELECT PlanID, PlanName, Strategy, PledgeMoney FROM hist_Plan ORDER BY PlanID");
    const QStringList before = rows(saved), working = rows(QStringLiteral("SELECT * FROM Plan"));
    // With no replace id, any spelling of a taken name is refused with DbError, accents included.
    for (const QString &taken : {QStringLiteral("Sample 1"), QStringLiteral("sample 1"), QStringLiteral("\u00c9T\u00c9 TRIP")})
        EXPECT_THROW(plan.SaveAs(taken, QDate(2026, 12, 24)), DbError) << taken.toStdString();
    // Replacing asks for the plan of that name, not any other.
    EXPECT_THROW(plan.SaveAs(QStringLiteral("sample 1"), QDate(2026, 12, 24), 3), DbError);
    EXPECT_EQ(rows(saved), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Plan")), working);

    // With the right id, Save As writes plan 2's contents into plan 1. The plan keeps id 1, takes
    // the new spelling and the given date, and adds no row.
    EXPECT_EQ(plan.SaveAs(QStringLiteral("sample 1"), QDate(2026, 12, 24), 1), 1);
    EXPECT_EQ(count("hist_Plan"), before.size());
    EXPECT_EQ(rows(QStringLiteral("SELECT PlanName, Strategy, DateLastUpdated FROM hist_Plan WHERE PlanID = 1")),
              QStringList{QStringLiteral("sample 1|") + rows(QStringLiteral("SELECT Strategy FROM hist_Plan WHERE PlanID = 2"))[0]
                          + QStringLiteral("|2026-12-24")});
    const QString debts = QStringLiteral("SELECT Priority, CreditorName, Balance FROM hist_Debts WHERE PlanID = %1 ORDER BY Priority");
    // Plan 1's saved debts now match plan 2's, priority for priority.
    EXPECT_EQ(rows(debts.arg(1)), rows(debts.arg(2)));
    // The working plan now refers to plan 1 under its new name; plan 2 keeps its own name.
    EXPECT_EQ(rows(QStringLiteral("SELECT PlanID, PlanName FROM Plan")), QStringList{QStringLiteral("1|sample 1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = 2")), QStringList{QStringLiteral("Sample 2")});
}

// The list is read without the view (which is quadratic in the number of
// saved plans) and must still hold exactly the view's rows and sums: plans
// with no debts or no one-offs, fractional amounts, loans, shared names.
TEST_F(WorkingPlanTest, SavedPlanListHoldsExactlyTheViewsRows)
{
    // Extra saved plans cover the cases the view must agree on: one with nothing, a second "Sample
    // 2" sharing a name, one with only a one-off, and whole amounts. "PlanID > 3" targets the new
    // Sample 2, not the template's, and one debt has a NULL payment.
    db.execBatch(QStringLiteral(
        "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType) VALUES "
        "('Empty', '2026-01-01', 'Snowball', 0, 'Deferred'), ('Sample 2', '2026-02-01', 'Custom', 12.5, 'Immediate'),"
        "('only one-offs', '2026-03-01', 'Avalanche', 7, 'Immediate'), ('whole', '2026-04-01', 'Avalanche', 1, 'Immediate');"
        "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
        "SELECT PlanID, 1, 'Credit Card', 'W', 1, 500, 25 FROM hist_Plan WHERE PlanName = 'whole';"
        "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
        "SELECT PlanID, 1, 'Loan', 'L', 3.3, 0.1, 0.2 FROM hist_Plan WHERE PlanName = 'Sample 2' AND PlanID > 3;"
        "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
        "SELECT PlanID, 2, 'Credit Card', 'C', 19.99, 1234.57, 0.7 FROM hist_Plan WHERE PlanName = 'Sample 2' AND PlanID > 3;"
        "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
        "SELECT PlanID, 3, 'Credit Card', 'N', 1, 3, NULL FROM hist_Plan WHERE PlanName = 'Sample 2' AND PlanID > 3;"
        "INSERT INTO hist_OneOffPayments (PlanId, OneOffDate, OneOffPayment) "
        "SELECT PlanID, '2026-05-01', 10 FROM hist_Plan WHERE PlanName = 'only one-offs';"));
    // The view's columns, in the same order that line() prints the fields, so the two lists can be
    // compared line for line.
    const QString columns = QStringLiteral("PlanId, Name, StartDate, Balance, Payment, Strategy, CreditCards, Loans, "
                                           "OneOffs, PledgeMoney, DateLastUpdated");
    // Each cell carries its value's type name, so a number read back as a different type fails as
    // well.
    const auto cell = [](const QVariant &v) { return v.toString() + u':' + QString::fromLatin1(v.typeName()); };
    // Joins a row's fields in the view's column order, each with its type.
    const auto line = [&cell](const SavedPlanRow &p) {
        return QStringList{cell(p.planId), cell(p.name), cell(p.startDate), cell(p.balance), cell(p.payment),
                           cell(p.strategy), cell(p.cards), cell(p.loans), cell(p.oneOffs), cell(p.pledge),
                           cell(p.lastUpdated)}
            .join(u'|');
    };
    // 0 lists every saved plan; 2 leaves out the plan with that id, as when plan 2 is open.
    for (const int except : {0, 2}) {
        QStringList list;
        for (const SavedPlanRow &p : plan.SavedPlans(except))
            list << line(p);
        // Read a page at a time, as File > Open reads it, the list is the
        // same, shared names in the same order.
        const SavedPlanList saved(db, except);
        EXPECT_EQ(saved.Count(), list.size());
        for (const int size : {1, 3, 100}) {
            QStringList paged;
            // Pages of 1, 3 and 100 (more than the count) joined together must give the full list
            // in the same order.
            for (int first = 0; first < saved.Count(); first += size)
                for (const SavedPlanRow &p : saved.Rows(first, size))
                    paged << line(p);
            EXPECT_EQ(paged, list) << "pages of " << size;
        }
        QStringList view;
        // The view with the same exclusion and ordering, as the reference.
        Statement v(db, QStringLiteral("SELECT %1 FROM vPlanChooser WHERE PlanID <> :pid ORDER BY Name").arg(columns));
        v.bind(":pid", except);
        while (v.step()) {
            QStringList cells;
            for (int c = 0; c < v.columnCount(); ++c)
                cells << cell(v.getValue(c));
            view << cells.join(u'|');
        }
        // The template's three plans plus the four inserted make 7, one fewer when plan 2 is left
        // out.
        EXPECT_EQ(list.size(), 7 - (except != 0));
        // Shared names may come in either order; each row must be the same.
        QStringList sortedList = list, sortedView = view;
        // Ordering by Name alone leaves the two "Sample 2" rows in no set order, so both lists are
        // sorted before they are compared.
        sortedList.sort();
        sortedView.sort();
        EXPECT_EQ(sortedList, sortedView);
    }
}

TEST_F(WorkingPlanTest, DeletingASavedPlanRemovesItEverywhere)
{
    QStringList names;
    // The list reads in name order: the template's three sample plans.
    for (const SavedPlanRow &p : plan.SavedPlans(0))
        names << p.name.toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sample 1"), QStringLiteral("Sample 2"), QStringLiteral("Sample 3")}));
    EXPECT_EQ(plan.SavedPlans(2).size(), 2u); // the open plan is not offered

    // DeleteSaved removes the plan's rows from all three history tables, not just hist_Plan.
    plan.DeleteSaved(2);
    EXPECT_FALSE(plan.IsSaved(2));
    for (const char *t : {"hist_Plan", "hist_Debts", "hist_OneOffPayments"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PlanId = 2").arg(QLatin1String(t))).toInt(), 0)
            << t;
    // Only the other two plans remain offered.
    EXPECT_EQ(plan.SavedPlans(0).size(), 2u);
    // A deleted plan can no longer be opened; Open throws DbError.
    EXPECT_THROW(plan.Open(2), DbError);
}

// The start month and the saved dates follow the local calendar day the
// program runs on, never SQLite's UTC date (a day off around midnight).
TEST_F(WorkingPlanTest, NewEmptiesTheWorkingTablesAndDatesFollowTheLocalDay)
{
    // Starts from a loaded plan, so New has something to empty.
    plan.Open(2);
    const QDate newYearsEve(2026, 12, 31);
    // New sets the start date to the day passed in, so the result does not depend on the clock.
    plan.New(newYearsEve);
    // The fresh working row is rowid 1 with PlanID 0, meaning not yet saved.
    EXPECT_EQ(rows(QStringLiteral("SELECT rowid, PlanID, StartDate FROM Plan")), QStringList{QStringLiteral("1|0|2026-12-31")});
    // Save with id 0 creates a saved plan and stamps both its created and its last-updated dates
    // with the given day.
    const int id = plan.Save(0, newYearsEve);
    EXPECT_EQ(rows(QStringLiteral("SELECT DateCreated, DateLastUpdated FROM hist_Plan WHERE PlanID = %1").arg(id)),
              QStringList{QStringLiteral("2026-12-31|2026-12-31")});
    plan.New(newYearsEve);
    // A second New leaves no debts or one-offs behind.
    EXPECT_EQ(count("Debts"), 0);
    EXPECT_EQ(count("OneOffPayments"), 0);
    // After New the working plan counts as unsaved.
    EXPECT_FALSE(plan.IsSaved(0));
}

} // namespace
