// Debts read from a spreadsheet's CSV file: each cell stored as written or
// its row refused with the reason; the file itself read as spreadsheets
// write it, or refused whole.
#include "TestDb.h"
#include "store/CsvReader.h"
#include "store/DebtImport.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QLocale>
#include <QStringDecoder>

#include <functional>
#include <memory>

namespace {

// Defines a PrintTo overload beside each case struct, so googletest names a failing case by its
// name field instead of dumping its bytes.
#define PRINTS_AS_NAME(Case) \
    [[maybe_unused]] void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// This is passed to DebtImport::Read for every row these tests read.
const QDate kStart(2026, 6, 1);
constexpr int kMinPmt = 25;

QString number(double v)
{
    // Shortest round-trip form: 94.50 prints as 94.5 and 60.10 as 60.1, so the expectations show
    // the stored double without trailing zeros.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// "Type|Creditor|APR|Balance|Payment" and, with a promotion,
// "|rate to yyyy-MM" and " deferred"; a refusal as "refused Column|reason".
QString outcome(const ImportRow &r)
{
    // A row either has a debt or a refusal, and a refusal prints as its column and reason.
    if (!r.debt)
        return QStringLiteral("refused %1|%2").arg(r.refusal.column, r.refusal.reason);
    const DebtEntry &e = *r.debt;
    // The fields are printed as Type, then Creditor, opposite to the test header's column order,
    // so the mapping has to have swapped them.
    QString s = QStringList{e.type, e.creditor, number(e.apr), number(e.balance), number(e.payment)}.join(u'|');
    if (e.HasPromotion())
        s += QStringLiteral("|%1 to %2%3").arg(number(e.promoApr), e.promoEnd.toString(QStringLiteral("yyyy-MM")),
                                                e.promoDeferred ? QStringLiteral(" deferred") : QString());
    return s;
}

std::vector<ImportRow> readAll(const QByteArray &csv, int minPmt = kMinPmt)
{
    // The file must parse cleanly and its header map with no problem, so each row case tests only
    // the per-row checks in Read.
    const CsvTable t = CsvReader::Parse(csv);
    EXPECT_EQ(t.error, QString());
    const ImportMapping m = DebtImport::GuessMapping(t.header);
    EXPECT_EQ(DebtImport::MappingProblem(m, t.header), QString());
    // Read returns one ImportRow for each data row, holding either the stored debt or its refusal.
    return DebtImport::Read(t, m, minPmt, kStart);
}

// ---------------------------------------------------------------- one row

struct RowCase {
    const char *name;
    char separator;
    // The line is written with the case's own separator. Only the header is converted.
    const char *line;   // the row below the header
    // A refusal is matched as a prefix, so the case names only the start of the reason.
    const char *expect; // outcome(), or the start of a refusal
};
PRINTS_AS_NAME(RowCase)

class ImportRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ImportRowTest, StoresTheCellsAsWrittenOrRefusesTheRowWithTheReason)
{
    const RowCase &c = GetParam();
    QByteArray csv("Creditor,Type,APR,Balance,Payment,Promo APR,Promo through,Deferred\r\n");
    // Only the header's commas are swapped. None of its column names holds a comma.
    csv.replace(',', c.separator);
    csv += c.line;
    const std::vector<ImportRow> rows = readAll(csv);
    ASSERT_EQ(rows.size(), 1u);
    // Row numbers are counted as the spreadsheet shows them, with the header as row 1.
    EXPECT_EQ(rows[0].row, 2);
    const QString got = outcome(rows[0]), expect = QString::fromUtf8(c.expect);
    // Refusal reasons can run on past what the case states, so only their start is compared.
    if (expect.startsWith(QLatin1String("refused ")))
        EXPECT_TRUE(got.startsWith(expect)) << got.toStdString();
    else
        EXPECT_EQ(got, expect);
    if (!rows[0].debt) {
        EXPECT_EQ(rows[0].refusal.row, 2);
        // A reason must fit on one line, even when the cell itself held a line break.
        EXPECT_FALSE(rows[0].refusal.reason.contains(u'\n'));
    }
}

// In UnquotedGroupingComma the unquoted 1,234.56 splits into two cells, making 9 against 8 named
// columns. In BelowTheCardsFloor, 24 % a year is 2 % a month of 10,000, giving 200. In TooFewCells
// only 5 of the 8 cells are present. In the semicolon cases a comma inside a number is refused
// rather than guessed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRowTest,
    ::testing::Values(
        RowCase{"Plain", ',', "Visa,Credit Card,18.99,3415.25,94.50,,,", "Credit Card|Visa|18.99|3415.25|94.5"},
        RowCase{"SignsAndGroupingCommas", ',', "Kohl's,credit card,21%,\"$1,234.56\",$ 35,,,",
                "Credit Card|Kohl's|21|1234.56|35"},
        RowCase{"LoanInCapitals", ',', "Car,LOAN,0 %,\"12,000\",250.00,,,", "Loan|Car|0|12000|250"},
        RowCase{"QuotedSeparatorsAndQuotes", ',', "\"Bank, \"\"Gold\"\" Card\",Credit Card,9,100,25,,,",
                "Credit Card|Bank, \"Gold\" Card|9|100|25"},
        RowCase{"NameOnTwoLinesIsOneLine", ',', "\"  Dr.\nSmith  \",Loan,0,100,25,,,", "Loan|Dr. Smith|0|100|25"},
        RowCase{"PromotionByMonthAndYear", ',', "Store,Credit Card,24,1200,140,0,11/2026,yes",
                "Credit Card|Store|24|1200|140|0 to 2026-11 deferred"},
        RowCase{"PromotionByUsDate", ',', "Visa,Credit Card,18,2000,60,2.99%,6/30/2027,No",
                "Credit Card|Visa|18|2000|60|2.99 to 2027-06"},
        RowCase{"PromotionByIsoDate", ',', "Visa,Credit Card,18,2000,60,0,2027-06-30,",
                "Credit Card|Visa|18|2000|60|0 to 2027-06"},
        RowCase{"SemicolonsWithQuotedSemicolon", ';', "\"Smith; Jones\";Loan;5;\"1,234.56\";50;;;",
                "Loan|Smith; Jones|5|1234.56|50"},
        RowCase{"NotANumber", ',', "Visa,Credit Card,abc,100,25,,,",
                "refused APR|Sorry, the APR must be a number from 0 to 60.00, typed in digits such as 18.99."},
        RowCase{"DecimalCommaAndPoints", ',', "Visa,Credit Card,18,\"1.234,56\",25,,,",
                "refused Balance|Sorry, the Balance must be a number more than 0 and at most 1,000,000,000.00"},
        RowCase{"DecimalCommaInSemicolons", ';', "Visa;Credit Card;18,99;100;25;;;",
                "refused APR|Sorry, in a file separated by semicolons \"18,99\" could be read two ways"},
        RowCase{"GroupingCommaInSemicolons", ';', "Visa;Credit Card;18;1,234;25;;;",
                "refused Balance|Sorry, in a file separated by semicolons \"1,234\" could be read two ways"},
        RowCase{"UnquotedGroupingComma", ',', "Visa,Credit Card,18,1,234.56,50,,,",
                "refused |The row has 9 cells where the first row names 8 columns"},
        RowCase{"TooFewCells", ',', "Visa,Credit Card,18,100,25", "refused |The row has 5 cells"},
        RowCase{"Negative", ',', "Visa,Credit Card,18,100,-5,,,", "refused Payment|Sorry, the Payment must be a number"},
        RowCase{"TooManyDecimals", ',', "Visa,Credit Card,18.999,100,25,,,",
                "refused APR|Sorry, the APR takes at most two decimals, such as 18.99."},
        RowCase{"Exponent", ',', "Visa,Credit Card,18,1e3,25,,,", "refused Balance|Sorry, the Balance must be a number"},
        RowCase{"DollarOnARate", ',', "Visa,Credit Card,$18,100,25,,,", "refused APR|Sorry, the APR must be a number"},
        RowCase{"PercentOnMoney", ',', "Visa,Credit Card,18,100%,25,,,", "refused Balance|Sorry, the Balance must be a number"},
        RowCase{"AprOverSixty", ',', "Visa,Credit Card,60.01,100,25,,,", "refused APR|Sorry, the APR must be from 0 to 60.00."},
        RowCase{"BalanceTooLarge", ',', "Visa,Credit Card,18,1000000000.01,25,,,",
                "refused Balance|Sorry, the Balance must be more than 0 and at most 1,000,000,000.00."},
        RowCase{"ZeroBalance", ',', "Visa,Credit Card,18,0,25,,,",
                "refused Balance|Sorry, we can't accept a value of 0 (zero)."},
        RowCase{"BlankAprIsNoZero", ',', "Visa,Credit Card,,100,25,,,", "refused APR|Sorry, we can't accept a blank value."},
        RowCase{"BlankCreditor", ',', " ,Credit Card,18,100,25,,,", "refused Creditor|Sorry, we can't accept a blank value."},
        RowCase{"LongCreditor", ',', "This creditor name is longer than fifty characters!,Loan,1,100,25,,,",
                "refused Creditor|Sorry, a creditor name can have at most 50 characters; this one has 51."},
        RowCase{"UnknownType", ',', "Visa,Mortgage,18,100,25,,,",
                "refused Type|Sorry, the debt type must be \"Credit Card\" or \"Loan\"."},
        RowCase{"BlankType", ',', "Visa,,18,100,25,,,", "refused Type|"},
        RowCase{"BelowMinimumAllowed", ',', "Visa,Loan,0,100,24.99,,,",
                "refused Payment|Sorry, that Payment is too low and cannot be used. Please enter a value greater than "
                "or equal to 25.00."},
        // A card pays its interest plus 1 %: 200 + 100.
        RowCase{"BelowTheCardsFloor", ',', "Visa,Credit Card,24,\"10,000\",299.99,,,",
                "refused Payment|Sorry, that Payment is too low and cannot be used. Please enter a value greater than "
                "or equal to 300.00."},
        RowCase{"MonthThirteen", ',', "Visa,Credit Card,18,100,25,0,13/2027,",
                "refused Promo through|Sorry, \"13/2027\" is no month"},
        RowCase{"NoSuchIsoDate", ',', "Visa,Credit Card,18,100,25,0,2027-13-45,", "refused Promo through|Sorry, \"2027-13-45\""},
        RowCase{"NoSuchDay", ',', "Visa,Credit Card,18,100,25,0,02/30/2027,", "refused Promo through|Sorry, \"02/30/2027\""},
        RowCase{"MonthInWords", ',', "Visa,Credit Card,18,100,25,0,June 2027,", "refused Promo through|"},
        RowCase{"TwoDigitYear", ',', "Visa,Credit Card,18,100,25,0,06/27,", "refused Promo through|"},
        RowCase{"MonthBeforeTheBox", ',', "Visa,Credit Card,18,100,25,0,12/1999,",
                "refused Promo through|Sorry, the promotion's last month must be from January 2000 to September 2199."},
        RowCase{"PromoRateBlank", ',', "Visa,Credit Card,18,100,25,,06/2027,",
                "refused Promo APR|Sorry, we can't accept a blank value."},
        RowCase{"PromoRateThreeDecimals", ',', "Visa,Credit Card,18,100,25,2.999,06/2027,",
                "refused Promo APR|Sorry, the Promo APR takes at most two decimals"},
        RowCase{"PromoRateWithoutMonth", ',', "Visa,Credit Card,18,100,25,0,,",
                "refused Promo APR|Sorry, a promotional rate needs the promotion's last month"},
        RowCase{"DeferredWithoutMonth", ',', "Visa,Credit Card,18,100,25,,,Yes",
                "refused Deferred|Sorry, deferred interest needs the promotion's last month"},
        RowCase{"DeferredNeitherYesNorNo", ',', "Visa,Credit Card,18,100,25,0,06/2027,maybe",
                "refused Deferred|Sorry, whether the promotion's interest is deferred must be Yes or No"},
        RowCase{"StrayQuote", ',', "Vi\"sa,Credit Card,18,100,25,,,",
                "refused |A quotation mark inside a cell must be in a cell that starts with one"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the file

struct FileCase {
    const char *name;
    QByteArray bytes;
    // An empty string means the file must read cleanly.
    const char *error; // the start of the file's refusal; empty: read
};
PRINTS_AS_NAME(FileCase)

class CsvFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(CsvFileTest, ReadsWhatSpreadsheetsWriteAndRefusesTheRestWhole)
{
    const FileCase &c = GetParam();
    const CsvTable t = CsvReader::Parse(c.bytes);
    const QString error = QString::fromUtf8(c.error);
    // A refused file must return no header and no records, so nothing half-read can be used.
    if (!error.isEmpty()) {
        EXPECT_TRUE(t.error.startsWith(error)) << t.error.toStdString();
        EXPECT_TRUE(t.header.isEmpty());
        EXPECT_TRUE(t.records.empty());
        return;
    }
    EXPECT_EQ(t.error, QString());
    EXPECT_EQ(t.header, (QStringList{"Name", "Balance"}));
    ASSERT_EQ(t.records.size(), 1u);
    // Every accepted case spells the same two rows in its own encoding and line ends, and all must
    // decode to the right single quote U+2019.
    EXPECT_EQ(t.records[0].cells, (QStringList{QStringLiteral("Kohl\u2019s"), "100"}));
}

QByteArray utf16(const QString &text)
{
    // Writes UTF-16 little-endian with a byte order mark, the only mark telling this file apart
    // from UTF-8.
    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encode(text);
}

// Windows1252 puts a lone byte that is not valid UTF-8 where the quote goes. In Binary the
// explicit length 21 keeps the two NUL bytes after the 19 visible characters, which a C-string
// constructor would drop. TooLarge is a single byte over CsvReader::MaxBytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFileTest,
    ::testing::Values(
        FileCase{"Utf8", "Name,Balance\nKohl\xE2\x80\x99s,100\n", ""},
        FileCase{"BomAndCrLf", "\xEF\xBB\xBFName;Balance\r\nKohl\xE2\x80\x99s;100\r\n", ""},
        FileCase{"Utf16WithBom", utf16(QStringLiteral("Name,Balance\r\nKohl\u2019s,100")), ""},
        FileCase{"OldMacLineEnds", "Name,Balance\rKohl\xE2\x80\x99s,100", ""},
        FileCase{"Windows1252", "Name,Balance\nKohl\x92s,100\n", "The file is not UTF-8 text."},
        FileCase{"Empty", "\r\n", "The file is empty."},
        FileCase{"OneColumn", "Name\nVisa\n", "The first row must name the columns"},
        FileCase{"BlankNames", ",,\n1,2,3\n", "The first row must name the columns"},
        FileCase{"BothSeparators", "Name;Balance, USD\nVisa;100\n", "The first row has both commas and semicolons"},
        FileCase{"QuoteNeverClosed", "Name,Balance\n\"Visa,100\nKohl's,200\n",
                 "A quotation mark opened in row 2 is never closed"},
        FileCase{"Binary", QByteArray("Name,Balance\nVisa,1\0\0", 21), "The file holds binary data"},
        FileCase{"TooLarge", QByteArray(CsvReader::MaxBytes + 1, 'a'), "The file is larger than 8 MB"}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows are numbered as the spreadsheet shows them: a quoted line break stays
// in its row, and blank rows count but add nothing.
TEST(DebtImport, RowsAreNumberedAsTheSpreadsheetShowsThem)
{
    // Row 1 is the header, row 2 holds the two-line name, row 3 is empty and row 4 has only
    // separators. Rows 3 and 4 yield no ImportRow but are still counted, so the bad rate sits in
    // row 5.
    const std::vector<ImportRow> rows = readAll("Name,Type,Rate,Balance,Minimum\r\n"
                                                "\"Two\nLines\",Loan,1,100,25\r\n"
                                                "\r\n"
                                                ",,,,\r\n"
                                                "Visa,Credit Card,x,100,25");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row, 2);
    EXPECT_EQ(rows[1].row, 5);
    EXPECT_EQ(rows[1].refusal.row, 5);
    // The refusal names the column by its header text, "Rate", and quotes the cell as written.
    EXPECT_EQ(rows[1].refusal.column, QStringLiteral("Rate"));
    EXPECT_EQ(rows[1].refusal.cell, QStringLiteral("x"));
}

// The most rows a file may have are all read and checked; one more and the
// file is refused whole.
TEST(DebtImport, TenThousandRowsAreReadOneMoreIsRefused)
{
    // The header line does not count toward CsvReader::MaxRows.
    QByteArray csv("Creditor,Type,APR,Balance,Payment\n");
    // Row i gets a balance of 1,NNN.25 with NNN = i % 1000 padded to three digits. Every hundredth
    // row gets the bad rate "1.5.0". For example, i = 1234 gives 1,234.25 in spreadsheet row 1235.
    for (int i = 1; i <= CsvReader::MaxRows; ++i)
        csv += QStringLiteral("Card %1,Credit Card,%2,\"1,%3.25\",$60\n")
                   .arg(i)
                   .arg(i % 100 == 0 ? QStringLiteral("1.5.0") : QStringLiteral("12.5"))
                   .arg(i % 1000, 3, 10, QChar(u'0'))
                   .toUtf8();
    // Each balance is at most 1,999.25. At 12.5 % that needs about 20.83 of interest plus 19.99,
    // under the 60 paid, so only the bad rates are refused.
    const std::vector<ImportRow> rows = readAll(csv);
    ASSERT_EQ(int(rows.size()), CsvReader::MaxRows);
    int stored = 0;
    for (const ImportRow &r : rows) {
        if (r.debt) {
            ++stored;
            // The row number is i + 1, so (row - 1) % 1000 gives back the NNN written into the
            // balance.
            EXPECT_EQ(r.debt->balance, 1000 + (r.row - 1) % 1000 + 0.25);
        } else {
            EXPECT_EQ((r.row - 1) % 100, 0) << r.row;
            EXPECT_EQ(r.refusal.cell, QStringLiteral("1.5.0"));
        }
    }
    // One row in a hundred is refused, so MaxRows / 100 rows store no debt.
    EXPECT_EQ(stored, CsvReader::MaxRows - CsvReader::MaxRows / 100);
    EXPECT_EQ(rows.back().row, CsvReader::MaxRows + 1);

    // This one extra data row pushes the file past MaxRows, so it is refused whole.
    csv += "One more,Loan,1,100,25\n";
    EXPECT_TRUE(CsvReader::Parse(csv).error.startsWith(QStringLiteral("The file has more than 10,000 rows")));
}

// ---------------------------------------------------------------- mapping

struct MappingCase {
    const char *name;
    QStringList header;
    // Each entry is the column index for one ImportField in that enum's order, with -1 meaning no
    // column.
    ImportMapping expect; // by ImportField
};
PRINTS_AS_NAME(MappingCase)

class MappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingTest, GuessesEachFieldFromItsUsualNames)
{
    // In OtherWords, Type comes from column 4, "Debt type", and Creditor from column 0, "Name". In
    // FirstColumnWins the two "Rate" columns give APR the first (1), leave column 2 unused, and
    // leave the promotion fields unmatched. "Notes" matches nothing.
    EXPECT_EQ(DebtImport::GuessMapping(GetParam().header), GetParam().expect);
}

// Type, Creditor, APR, Balance, Payment, Promotion through, Promo APR, Deferred.
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingTest,
    ::testing::Values(
        MappingCase{"TheProgramsNames",
                    {"Type", "Creditor Name", "APR", "Balance", "Payment", "Promotion through", "Promo APR", "Deferred"},
                    {0, 1, 2, 3, 4, 5, 6, 7}},
        MappingCase{"OtherWords",
                    {"Name", "Interest rate", "Amount owed", "Minimum payment", "Debt type", "Intro rate ends",
                     "Intro rate", "Deferred interest"},
                    {4, 0, 1, 2, 3, 5, 6, 7}},
        MappingCase{"FirstColumnWins", {"Creditor", "Rate", "Rate", "Balance", "Payment", "Type", "Notes"},
                    {5, 0, 1, 3, 4, -1, -1, -1}},
        MappingCase{"NothingKnown", {"A", "B"}, {-1, -1, -1, -1, -1, -1, -1, -1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DebtImport, ColumnsAreNamedAsTheSpreadsheetShowsThem)
{
    const QStringList header{"Rate", "", "Rate", "Balance"};
    // A name used twice gets its column letter, a blank name becomes "Column" plus the letter, and
    // a unique name stands alone.
    EXPECT_EQ(DebtImport::ColumnName(header, 0), QStringLiteral("Rate (column A)"));
    EXPECT_EQ(DebtImport::ColumnName(header, 1), QStringLiteral("Column B"));
    EXPECT_EQ(DebtImport::ColumnName(header, 2), QStringLiteral("Rate (column C)"));
    EXPECT_EQ(DebtImport::ColumnName(header, 3), QStringLiteral("Balance"));
    // Letters run A to Z for indexes 0 to 25, so index 27 is AB.
    EXPECT_EQ(DebtImport::ColumnName(QStringList(28, QString()), 27), QStringLiteral("Column AB"));
}

TEST(DebtImport, AMappingNeedsEveryRequiredFieldAndAColumnEach)
{
    const QStringList header{"Type", "Creditor", "APR", "Balance", "Payment", "Promo APR", "Promo end", "Deferred"};
    // In field order, PromoEnd is given column 6, "Promo end", and PromoApr column 5, "Promo APR",
    // the reverse of the header's order.
    const ImportMapping good{0, 1, 2, 3, 4, 6, 5, 7};
    EXPECT_EQ(DebtImport::MappingProblem(good, header), QString());
    ImportMapping m = good;
    m[std::size_t(ImportField::Balance)] = -1;
    EXPECT_EQ(DebtImport::MappingProblem(m, header), QStringLiteral("Choose the file's column for Balance."));
    m = good;
    // PromoApr is pointed at the APR column to show a column chosen twice.
    m[std::size_t(ImportField::PromoApr)] = 2;
    EXPECT_EQ(DebtImport::MappingProblem(m, header),
              QStringLiteral("The column \"APR\" is chosen for both APR and Promo APR: each needs a column of its own."));
    m = good;
    m[std::size_t(ImportField::PromoApr)] = -1;
    // A promotion end without a promotion rate is refused.
    EXPECT_TRUE(DebtImport::MappingProblem(m, header).startsWith(QStringLiteral("Choose the columns of both")));
    m[std::size_t(ImportField::PromoEnd)] = -1;
    // With both promotion columns cleared, a Deferred column alone is refused.
    EXPECT_TRUE(DebtImport::MappingProblem(m, header).startsWith(QStringLiteral("Deferred interest belongs")));
    m[std::size_t(ImportField::PromoDeferred)] = -1;
    // With all three promotion fields unmapped the mapping is valid, since a promotion is
    // optional.
    EXPECT_EQ(DebtImport::MappingProblem(m, header), QString());
}

// ---------------------------------------------------------------- the plan

const QDate kToday(2026, 6, 20);

// Sample 2 open, as saved, and two debts read from a file.
class ImportSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(kMinPmt);
        // The fixture works on saved plan 2, freshly opened and so not yet modified.
        ASSERT_TRUE(session->Open(2));
        // changes counts planChanged signals, and offered records each value undoImportChanged
        // sends.
        QObject::connect(session.get(), &TPlanSession::planChanged, [this] { ++changes; });
        QObject::connect(session.get(), &TPlanSession::undoImportChanged, [this](bool on) { offered.push_back(on); });
        // The first row carries a deferred promotion ending in November; the second is a plain
        // loan with no promotion.
        for (const ImportRow &r : readAll("Creditor,Type,APR,Balance,Payment,Promo APR,Promo through,Deferred\n"
                                          "Store Card,credit card,24.99%,\"$1,234.56\",$60.10,0,11/30/2026,yes\n"
                                          "Car,Loan,3.5,\"12,000.05\",250,,,\n"))
            imported.push_back(*r.debt);
    }
    // Every column of every working debt, in the table's order.
    QStringList debts()
    {
        // quote() shows each value's SQL type and NULLs, so a number stored as text, or a rounded
        // value, would show up in a comparison.
        return queryRows(dm->conSQLite(), QStringLiteral(
            "SELECT rowid, Priority, DebtType, CreditorName, quote(APR), quote(Balance), quote(Payment), "
            "quote(PromoAPR), quote(PromoEndDate), PromoDeferred, DeferredHeld, DebtID FROM Debts ORDER BY rowid"));
    }
    QStringList importedRows()
    {
        // These are selected by creditor name, so only the two imported debts appear, in the order
        // they were stored.
        return queryRows(dm->conSQLite(), QStringLiteral(
            "SELECT DebtType, CreditorName, quote(APR), quote(Balance), quote(Payment), quote(PromoAPR), "
            "quote(PromoEndDate), PromoDeferred FROM Debts WHERE CreditorName IN ('Store Card', 'Car') ORDER BY DebtID"));
    }

    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
    std::vector<DebtEntry> imported;
    int changes = 0;
    std::vector<bool> offered;
};

TEST_F(ImportSession, ImportAndItsUndoAreOneStepEach)
{
    const QStringList before = debts();
    ASSERT_FALSE(session->IsModified());
    EXPECT_TRUE(session->ImportDebts(imported).accepted);
    // One import sends exactly one planChanged.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session->IsModified());
    EXPECT_EQ(offered, std::vector<bool>{true});
    // Stored as written in the file: no value rounded, the month's first day.
    EXPECT_EQ(importedRows(), (QStringList{"Credit Card|Store Card|24.99|1234.56|60.1|0|'2026-11-01'|1",
                                           "Loan|Car|3.5|12000.05|250|NULL|NULL|0"}));
    // Importing adds the two debts and leaves every existing row in place.
    EXPECT_EQ(debts().size(), before.size() + 2);

    EXPECT_TRUE(session->UndoImport().accepted);
    EXPECT_EQ(changes, 2);
    // Every column, including rowid, Priority and DebtID, must match the state before, so the undo
    // must restore the table exactly.
    EXPECT_EQ(debts(), before);
    // The plan was unmodified before the import, so undoing it leaves the plan unmodified again.
    EXPECT_FALSE(session->IsModified());
    EXPECT_FALSE(session->CanUndoImport());
    EXPECT_EQ(offered, (std::vector<bool>{true, false}));
    // A second undo is refused, since the offer was withdrawn.
    EXPECT_FALSE(session->UndoImport().accepted);
}

TEST_F(ImportSession, OneRefusedDebtStoresNone)
{
    const QStringList before = debts();
    // A payment of 1 is below kMinPmt (25), which refuses the whole import.
    imported[1].payment = 1;
    const EditResult r = session->ImportDebts(imported);
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Nothing was imported: the debt \"Car\" was refused.\r\n"
                                                    "Sorry, that Payment is too low")));
    EXPECT_EQ(debts(), before);
    // A refused import sends no signal and leaves the plan unmodified.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(session->IsModified());
    EXPECT_FALSE(session->CanUndoImport());
}

struct AfterImport {
    const char *name;
    std::function<void(TPlanSession &)> step;
    // The modifiedAfterUndo field gives IsModified after the undo, which shows whether the step's
    // own change stays unsaved.
    bool offered;            // Undo Import still offered
    bool modifiedAfterUndo;
};
PRINTS_AS_NAME(AfterImport)

class UndoImportOffer : public ImportSession, public ::testing::WithParamInterface<AfterImport> {};

TEST_P(UndoImportOffer, OnlyWhileNothingElseChangedTheDebts)
{
    const AfterImport &c = GetParam();
    ASSERT_TRUE(session->ImportDebts(imported).accepted);
    // The step runs right after a successful import, while Undo Import is still on offer.
    c.step(*session);
    EXPECT_EQ(session->CanUndoImport(), c.offered);
    // The last undoImportChanged value must agree with CanUndoImport.
    EXPECT_EQ(offered.back(), c.offered);
    if (!c.offered)
        return;
    // Debt ids are collected before the undo, so the count can be checked to drop by exactly the
    // two imported debts.
    std::vector<int> ids;
    for (const DebtRow &d : session->Plan().Debts(QStringLiteral("Priority")))
        ids.push_back(d.debtId);
    ASSERT_TRUE(session->UndoImport().accepted);
    EXPECT_TRUE(importedRows().isEmpty());
    EXPECT_EQ(session->Plan().Debts(QStringLiteral("Priority")).size(), ids.size() - 2);
    EXPECT_EQ(session->IsModified(), c.modifiedAfterUndo);
}

// The first debt in priority order; the plan must have at least one debt.
DebtRow first(TPlanSession &s)
{
    return s.Plan().Debts(QStringLiteral("Priority")).front();
}

// Adding, changing or deleting a debt withdraws the offer, while reordering, changing the start
// month or saving keeps it. Saving also makes the undo a change of its own, so the plan is
// modified afterwards. Opening another plan withdraws the offer and leaves the new plan
// unmodified.
INSTANTIATE_TEST_SUITE_P(
    Steps, UndoImportOffer,
    ::testing::Values(
        AfterImport{"Nothing", [](TPlanSession &) {}, true, false},
        AfterImport{"DebtAdded",
                    [](TPlanSession &s) { s.SaveDebt(0, {WorkingPlan::Loan, QStringLiteral("Mom"), 0, 100, 25}); },
                    false, true},
        AfterImport{"DebtChanged",
                    [](TPlanSession &s) {
                        // The first debt is edited under its own rowId, so the change is to a debt
                        // that already exists rather than an added one.
                        DebtEntry e = first(s).entry;
                        // Raising the payment by 1 makes it a real change that still meets the
                        // payment minimum.
                        e.payment += 1;
                        s.SaveDebt(first(s).rowId, e);
                    },
                    false, true},
        AfterImport{"DebtDeleted", [](TPlanSession &s) { s.DeleteDebt(first(s).rowId); }, false, true},
        AfterImport{"OrderChanged", [](TPlanSession &s) { s.MoveDebt(first(s).rowId, first(s).priority, +1); }, true,
                    true},
        AfterImport{"StartMonthChanged",
                    [](TPlanSession &s) { s.SetStartMonth(s.Plan().Plan()->rowId, QDate(2026, 9, 1)); }, true, true},
        AfterImport{"Saved", [](TPlanSession &s) { ASSERT_TRUE(s.Save(kToday).accepted); }, true, true},
        AfterImport{"AnotherPlanOpened", [](TPlanSession &s) { s.Open(3); }, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
