/*
 * Pins down how typed numbers are read and how numbers and dates are shown. A parameterised table
 * feeds ParseTypedNumber the accepted and refused forms, checking the value and the decimals it
 * reports. Another test checks that a run of digits too long for a double still reads as a number.
 * The last test changes the process's default locale and checks that formatting does not move with
 * it.
 */
#include "base/DisplayLocale.h"
#include "base/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One table row: the text as typed, the value expected or nullopt when the text must be refused,
// and the count of decimals the parser should report.
struct Typed {
    const char *text;
    std::optional<double> value; // nullopt: refused
    int decimals = 0;
};

class TypedNumberForm : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedNumberForm, ReadsTheOneFormAndRefusesTheRest)
{
    const Typed &c = GetParam();
    const std::optional<TypedNumber> n = ParseTypedNumber(QString::fromUtf8(c.text));
    ASSERT_EQ(n.has_value(), c.value.has_value()) << c.text;
    if (!n)
        return;
    // Exact equality is intended, because each expected value is the literal the parser should
    // produce.
    EXPECT_EQ(n->value, *c.value) << c.text;
    EXPECT_EQ(n->decimals, c.decimals) << c.text;
}

// A comma is accepted only as a thousands separator before groups of three digits, and a dot only
// as the decimal mark. Trailing zeros are not counted: "3,415.00" reports 0 decimals and "0.10"
// reports 1. Signs, exponents, currency and percent marks, misplaced groups, a second dot and
// non-ASCII digits are all refused.
INSTANTIATE_TEST_SUITE_P(Cases, TypedNumberForm,
    ::testing::Values(Typed{"3,415.00", 3415.0, 0}, Typed{"3415", 3415.0, 0}, Typed{" 0.5 ", 0.5, 1},
                      Typed{".25", 0.25, 2}, Typed{"7.", 7.0, 0}, Typed{"1,234,567.891", 1234567.891, 3},
                      Typed{"0.10", 0.1, 1}, Typed{"", std::nullopt}, Typed{".", std::nullopt},
                      Typed{"-5", std::nullopt}, Typed{"+5", std::nullopt}, Typed{"1e3", std::nullopt},
                      Typed{"12,34", std::nullopt}, Typed{"1234,567", std::nullopt}, Typed{",123", std::nullopt},
                      Typed{"1.234,56", std::nullopt}, Typed{"1.2.3", std::nullopt}, Typed{"$5", std::nullopt},
                      Typed{"5%", std::nullopt}, Typed{"abc", std::nullopt}, Typed{"٣", std::nullopt}));

TEST(TypedNumberForm, DigitsBeyondADoubleAreATooLargeNumberNotAnError)
{
    // Four hundred nines overflow a double, yet the text is accepted and reads as infinity. It is
    // treated as a number too large, not as a malformed one.
    const std::optional<TypedNumber> n = ParseTypedNumber(QString(400, u'9'));
    ASSERT_TRUE(n.has_value());
    EXPECT_TRUE(std::isinf(n->value));
}

// The system's language never changes how a number or a date is written.
TEST(DisplayForms, SameInEveryLocale)
{
    // The default locale is kept and restored after the loop, since setDefault changes it for the
    // whole process.
    const QLocale saved;
    for (const QLocale &l : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt),
                             QLocale(QLocale::Hindi, QLocale::India)}) {
        QLocale::setDefault(l);
        // The last argument turns thousands grouping on or off. Two decimals are always printed
        // here, even when the second is zero.
        EXPECT_EQ(FormatTypedNumber(1234567.5, 2, true), QStringLiteral("1,234,567.50"));
        EXPECT_EQ(FormatTypedNumber(1234567.5, 2, false), QStringLiteral("1234567.50"));
        EXPECT_EQ(DisplayLocale().toString(3415.0, 'f', 2), QStringLiteral("3,415.00"));
        // The date is written month first with leading zeros in every locale tried, and the month
        // name below stays in English.
        EXPECT_EQ(DisplayDate(QDate(2027, 12, 5)), QStringLiteral("12/05/2027"));
        EXPECT_EQ(DisplayLocale().toString(QDate(2027, 12, 5), QStringLiteral("MMMM yyyy")), QStringLiteral("December 2027"));
    }
    QLocale::setDefault(saved);
}

} // namespace
