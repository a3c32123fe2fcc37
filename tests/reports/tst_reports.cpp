// The report renderer and the six layouts, checked on the laid-out objects.
#include "settings/TAppinfo.h"
#include "engine/CalendarDate.h"
#include "engine/MonthTexts.h"
#include "store/TPaymentRec.h"
#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTextFit.h"
#include "reports/TCrossTabReport.h"
#include "reports/TPayoffComparisonReport.h"
#include "reports/TPayoffSummaryReport.h"
#include "reports/TProgressReport.h"
#include "reports/TReportCatalog.h"
#include "reports/TReportLayout.h"
#include "reports/TReportPainter.h"
#include "reports/TSavingsReport.h"
#include "reports/TWorksheetReport.h"
#include "store/DebtOrder.h"
#include "store/PlanLookup.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include <unistd.h>

namespace {

// The fixed print date handed to every report build, so "date printed" texts and the progress
// chart's today mark come out the same on every run; it formats as "06/05/2026" and "June 2026".
const QDate kPrinted(2026, 6, 5);

// Returns the text of the object doc.find gives for `name`, or a "<missing name>" marker when
// there is none, so a failed EXPECT_EQ names the absent object instead of dereferencing null.
QString textOf(const TReportDocument &doc, const QString &name)
{
    const TReportObject *o = doc.find(name);
    return o ? o->text : QStringLiteral("<missing %1>").arg(name);
}

// The working plan as the program leaves it after opening Sample 2.
class Sample2 : public ::testing::Test {
protected:
    // Runs once for all Sample2 tests: the database first, then a session built on it.
    // SetMinPmtAllowed(25) is called before Open, so the value is already in place when the saved
    // plan opens.
    static void SetUpTestSuite()
    {
        // The template database comes from the ORVESSA_TEMPLATE_DB build definition and is opened
        // with the PrivateCopy tag.
        dm = new TdmSQLite(QStringLiteral(ORVESSA_TEMPLATE_DB), TdmSQLite::PrivateCopy{});
        session = new TPlanSession(*dm);
        session->SetMinPmtAllowed(25);
        // SavedPlanId looks up the saved plan by its name "Sample 2"; Open takes the id it
        // returns.
        session->Open(SavedPlanId(dm->conSQLite(), QStringLiteral("Sample 2")));
    }
    // Deletes in reverse order of construction: the session was built on *dm, so it goes before
    // the database. The pointers are nulled so that no later suite sees dangling values.
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete dm;
        dm = nullptr;
    }
    static Database &db() { return dm->conSQLite(); }
    // Goes the same way through the catalog for every kind: values from the shared session, then
    // Produce with kPrinted.
    static TReportDocument produce(TReportKind kind) { return TReportCatalog::Produce(kind, values(kind), kPrinted); }
    static TReportValues values(TReportKind kind) { return TReportCatalog::Values(*session, kind); }
    // Inline static members let the static set-up and tear-down and the static helpers share one
    // database and one session across the suite.
    static inline TdmSQLite *dm = nullptr;
    static inline TPlanSession *session = nullptr;
};

TEST(ReportFormat, Numbers)
{
    const struct {
        double v;
        int decimals;
        const char *text;
    } cases[] = {
        {0.05, 0, "0"},          {0, 0, "0"},
        {-0.004, 2, "0.00"},     {999999.99, 2, "999,999.99"},
        {1000000, 2, "1,000,000.00"}, {1234.5, 0, "1,235"},
        {-1234.5, 0, "-1,235"},  {0.125, 2, "0.13"},
        {13565.21, 2, "13,565.21"}, {100, 0, "100"},
    };
    // The input value is streamed after a failure, so it shows which case broke.
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.v, c.decimals), QString::fromLatin1(c.text)) << c.v;
}

// Month name with year, zero-padded month/day/year, and FormatShortest, which drops trailing zeros
// and puts no group separators in (1000000 stays "1000000").
TEST(ReportFormat, TextsOfDatesPledgeAndTitle)
{
    EXPECT_EQ(FormatMonthYear(QDate(2026, 6, 5)), QStringLiteral("June 2026"));
    EXPECT_EQ(FormatDateMDY(QDate(2026, 6, 5)), QStringLiteral("06/05/2026"));
    EXPECT_EQ(FormatShortest(100), QStringLiteral("100"));
    EXPECT_EQ(FormatShortest(232.5), QStringLiteral("232.5"));
    EXPECT_EQ(FormatShortest(0), QStringLiteral("0"));
    EXPECT_EQ(FormatShortest(1000000), QStringLiteral("1000000"));
    // The title text has its surrounding space, tab, CR and LF trimmed, then gets two leading
    // spaces and a trailing ": ".
    EXPECT_EQ(ReportTitlePrefix(QStringLiteral(" Payoff Summary Report\t\r\n")), QStringLiteral("  Payoff Summary Report: "));
}

// A plain report of `lines` 10 mm lines in groups of `perGroup`.
TReport bandTestReport(int groups, int perGroup)
{
    // Bands are a 30 mm title, a 5 mm column header and a 6 mm page footer. Each group has a 10 mm
    // header, `perGroup` 10 mm lines and a 10 mm footer. Every object is named after its group and
    // line so the tests can find it after layout.
    TReport r;  // Letter portrait: 279.4 high, margins 10
    r.reportTitle.height = 30;
    r.reportTitle.add(TReportObject::MakeText(QStringLiteral("title"), QRectF(0, 0, 50, 10), QStringLiteral("T")));
    r.columnHeader.height = 5;
    r.columnHeader.add(TReportObject::MakeText(QStringLiteral("colhdr"), QRectF(0, 0, 50, 5), QStringLiteral("C")));
    r.pageFooter.height = 6;
    r.pageFooter.add(TReportObject::MakeText(QStringLiteral("pf"), QRectF(0, 0, 50, 6), QStringLiteral("F")));
    for (int g = 0; g < groups; ++g) {
        TReportGroup grp;
        grp.header.height = 10;
        // Group header and footer are named gh<g> and gf<g> and have empty text; the tests only
        // look at their pages and positions.
        grp.header.add(TReportObject::MakeText(QStringLiteral("gh%1").arg(g), QRectF(0, 0, 50, 10), QString()));
        for (int i = 0; i < perGroup; ++i) {
            TReportBand line;
            line.height = 10;
            // Lines are numbered from 1 within each group, so g0l1 is the first line of the first
            // group; the shading check relies on this numbering.
            TReportObject o = TReportObject::MakeText(QStringLiteral("g%1l%2").arg(g).arg(i + 1), QRectF(0, 0, 50, 10),
                                                      QStringLiteral("x"));
            // Every line asks for grey with oddLineFill; after layout only the 1st, 3rd, 5th...
            // line of each group may keep a valid fill.
            o.fill = Qt::gray;
            o.oddLineFill = true;
            line.add(o);
            grp.lines.push_back(line);
        }
        grp.footer.height = 10;
        grp.footer.add(TReportObject::MakeText(QStringLiteral("gf%1").arg(g), QRectF(0, 0, 50, 10), QString()));
        r.groups.push_back(grp);
    }
    return r;
}

TEST(ReportLayout, GroupsStayTogetherAndShadingRestartsPerGroup)
{
    // Room under the title: 279.4 - 10 - 6 - 10 - 30 - 5 = 218.4 mm; each
    // group is 10 + 8 * 10 + 10 = 100 mm, so two fit and the third moves.
    const TReportDocument doc = TReportLayout::Layout(bandTestReport(3, 8));
    // Groups 0 and 1 take 200 of page 0's 218.4 mm; group 2 would need 300, so it goes whole to
    // page 1 and the document has two pages.
    ASSERT_EQ(doc.pageCount(), 2);
    for (int g = 0; g < 3; ++g) {
        const int page = doc.pageOf(doc.find(QStringLiteral("gh%1").arg(g)));
        EXPECT_EQ(page, g < 2 ? 0 : 1) << g;
        EXPECT_EQ(doc.pageOf(doc.find(QStringLiteral("gf%1").arg(g))), page) << g;
    }
    // On page 1 the moved group header sits at the 10 mm top margin, with no title or column
    // header above it.
    EXPECT_DOUBLE_EQ(doc.find(QStringLiteral("gh2"))->rect.top(), 10);
    // First line on page 0: margin 10 + title 30 + column header 5 + group header 10 = 55 mm from
    // the paper top, and at the 10 mm left margin.
    EXPECT_DOUBLE_EQ(doc.find(QStringLiteral("g0l1"))->rect.top(), 10 + 30 + 5 + 10);
    EXPECT_DOUBLE_EQ(doc.find(QStringLiteral("g0l1"))->rect.left(), 10);
    for (int g = 0; g < 3; ++g)
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(doc.find(QStringLiteral("g%1l%2").arg(g).arg(i))->fill.isValid(), i % 2 == 1) << g << i;
    // Title and column header are laid out once for the whole document; the page footer is laid
    // out on every page, each time at 279.4 - 10 - 6 = 263.4 mm.
    EXPECT_EQ(doc.findAll(QStringLiteral("title")).size(), 1u);
    EXPECT_EQ(doc.findAll(QStringLiteral("colhdr")).size(), 1u);
    const auto footers = doc.findAll(QStringLiteral("pf"));
    ASSERT_EQ(footers.size(), 2u);
    for (const TReportObject *f : footers)
        EXPECT_DOUBLE_EQ(f->rect.top(), 279.4 - 10 - 6);
}

TEST(ReportLayout, AGroupLongerThanAPageFlowsOnWithoutLeavingOverflow)
{
    // The 420 mm group (10 + 40 x 10 + 10) cannot be kept together, so it is split. Page 0 has
    // 218.4 mm of room and page 1 has 253.4 mm; together they hold the group, and the test expects
    // exactly two pages.
    const TReportDocument doc = TReportLayout::Layout(bandTestReport(1, 40));
    ASSERT_EQ(doc.pageCount(), 2);
    // The bottom of the body: paper height less the 10 mm margin and the 6 mm page footer. The
    // footer objects themselves sit below it and are skipped.
    const double bottom = 279.4 - 10 - 6;
    for (const TReportPage &p : doc.pages)
        for (const TReportObject &o : p.objects) {
            if (o.name != QLatin1String("pf")) {
                // The 1e-9 allows for rounding in the summed band heights.
                EXPECT_LE(o.rect.bottom(), bottom + 1e-9) << qPrintable(o.name);
            }
        }
    // The group starts under the title rather than leaving page 1 empty.
    EXPECT_EQ(doc.pageOf(doc.find(QStringLiteral("gh0"))), 0);
}

TEST_F(Sample2, PayoffSummaryReport)
{
    // Sample 2 as the program computes it: total paid is balance plus interest, 11,742.00 +
    // 13,565.21 = 25,307.21 and 11,742.00 + 2,803.66 = 14,545.66. The saving is 13,565.21 -
    // 2,803.66 = 10,761.55, and 16 Years 2 Months less 2 Years 7 Months is 13 Years 7 Months.
    const TReportDocument doc = produce(TReportKind::Summary);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, QPageLayout::Portrait);
    const std::pair<const char *, const char *> cells[] = {
        {"rsMPMoney", "11,742.00"},      {"rsKXMoney", "11,742.00"},
        {"rsMPInterest", "13,565.21"},   {"rsKXInterest", "2,803.66"},
        {"rsTotalPaidMP", "25,307.21"},  {"rsTotalPaidKX", "14,545.66"},
        {"rsYSInterest", "10,761.55"},   {"rsYSMoney", "10,761.55"},
        {"rsMPTime", "16 Years 2 Months"}, {"rsKXTime", "2 Years 7 Months"},
        {"rsYSTime", "13 Years 7 Months"}, {"ftBalance", "11,742.00"},
        {"ftInterest", "2,803.66"},      {"rtTitle", "  Payoff Summary Report: Sample 2"},
        {"rtStartMonth", "June 2026"},   {"rtStrategy", "Avalanche"},
        {"rtPledgeMoney", "100"},        {"rtDatePrinted", "06/05/2026"},
    };
    for (const auto &[name, text] : cells)
        EXPECT_EQ(textOf(doc, QString::fromLatin1(name)), QString::fromUtf8(text)) << name;
    // Debts in priority order, every other line shaded from the first.
    const auto names = doc.findAll(QStringLiteral("mdCreditorName"));
    // Five debts, the first by priority being Kohl's.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front()->text, QStringLiteral("Kohl's"));
    const auto shades = doc.findAll(QStringLiteral("mdBackground"));
    // Shading starts with the first line (index 0) and then alternates, matching the rule shown by
    // the band test.
    for (std::size_t i = 0; i < shades.size(); ++i)
        EXPECT_EQ(shades[i]->fill.isValid(), i % 2 == 0) << i;
    // The balance total is the one cell given a double frame.
    EXPECT_EQ(doc.find(QStringLiteral("ftBalance"))->frameStyle, TFrameStyle::Double);
}

TEST(PayoffSummaryReport, ManyDebtsContinueWithTheColumnHeaderOnce)
{
    // The fourth field of each row is summed into ftBalance: 60 x 1000 gives "60,000.00". The
    // other fields stay fixed for every row.
    TPayoffSummaryData d;
    d.title.PlanName = QStringLiteral("Forty");
    for (int i = 1; i <= 60; ++i)
        d.rows.push_back({double(i), QStringLiteral("Creditor %1").arg(i), 10, 1000, 50, 12.5});
    // MM and MK are equal, so the saving has no months and its time cell stays empty.
    d.MM = d.MK = 24;
    const TReportDocument doc = TReportLayout::Layout(TPayoffSummaryReport::Build(d, kPrinted));
    ASSERT_EQ(doc.pageCount(), 2);
    // Counts the "Creditor Name" caption across all pages: it must appear once, so the continued
    // lines on page 1 get no repeated column header.
    int captions = 0;
    for (int p = 0; p < doc.pageCount(); ++p)
        captions += doc.texts(p).count(QStringLiteral("Creditor Name"));
    EXPECT_EQ(captions, 1);
    const auto names = doc.findAll(QStringLiteral("mdCreditorName"));
    ASSERT_EQ(names.size(), 60u);
    // Page 1 holds 43 lines under the 32 mm title and 5 mm captions.
    EXPECT_EQ(doc.pageOf(names[42]), 0);
    EXPECT_EQ(doc.pageOf(names[43]), 1);
    // The first continued line starts right at the 10 mm top margin.
    EXPECT_DOUBLE_EQ(names[43]->rect.top(), 10);
    EXPECT_EQ(textOf(doc, QStringLiteral("ftBalance")), QStringLiteral("60,000.00"));
    // pfNotice appears once per page, on both pages.
    EXPECT_EQ(doc.findAll(QStringLiteral("pfNotice")).size(), 2u);
    // Same months for both plans: nothing to save.
    EXPECT_EQ(textOf(doc, QStringLiteral("rsYSTime")), QString());
}

// A promotion that runs in the plan is a smaller line under its debt; one that
// ended before the plan starts, and debts without one, keep their single line.
TEST(PayoffSummaryReport, PromotionsUnderTheirDebts)
{
    // Each promotion test has its own private database, so its SQL edits do not reach the copy the
    // Sample2 suite shares.
    TdmSQLite dm(QStringLiteral(ORVESSA_TEMPLATE_DB), TdmSQLite::PrivateCopy{});
    Database &db = dm.conSQLite();
    dm.CopyPlanFromHist(SavedPlanId(db, QStringLiteral("Sample 2")));
    // Visa has a deferred 0 % promotion ending June 2027, Discover 2.9 % to March 2028, and Kohl's
    // ended on 2026-05-31, before the June 2026 start. Kohl''s is SQL's escaped quote.
    db.execBatch(QStringLiteral("UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-06-01', PromoDeferred = 1 "
                                "WHERE CreditorName = 'Visa';"
                                "UPDATE Debts SET PromoAPR = 2.9, PromoEndDate = '2028-03-15' WHERE CreditorName = 'Discover';"
                                "UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2026-05-31' WHERE CreditorName = 'Kohl''s';"));
    TPlanSession session(dm);
    session.SetMinPmtAllowed(25);
    // Reloaded, with the minimum payment set first as in the suite, makes the session pick up the
    // edited Debts rows.
    session.Reloaded();

    // Data takes the title from the catalog's values and the session's result; promotions[i]
    // belongs to rows[i].
    const TPayoffSummaryData d =
        TPayoffSummaryReport::Data(TReportCatalog::Values(session, TReportKind::Summary).Title, session.Result());
    ASSERT_EQ(d.rows.size(), 5u);
    ASSERT_EQ(d.promotions.size(), 5u);
    // Keyed by creditor name so the checks do not depend on the order of the rows.
    std::map<QString, QString> byName;
    for (std::size_t i = 0; i < d.rows.size(); ++i)
        byName[d.rows[i].CreditorName] = d.promotions[i];
    // The text is the APR with two decimals, " % to ", the end month as MM/YYYY, and ", deferred"
    // when deferred. An expired promotion and no promotion both give an empty string.
    EXPECT_EQ(byName[QStringLiteral("Visa")], QStringLiteral("0.00 % to 06/2027, deferred"));
    EXPECT_EQ(byName[QStringLiteral("Discover")], QStringLiteral("2.90 % to 03/2028"));
    EXPECT_EQ(byName[QStringLiteral("Kohl's")], QString());
    EXPECT_EQ(byName[QStringLiteral("MasterCard")], QString());

    // Only the two non-empty promotions become mdPromotion objects.
    const TReportDocument doc = TReportLayout::Layout(TPayoffSummaryReport::Build(d, kPrinted));
    const auto lines = doc.findAll(QStringLiteral("mdPromotion"));
    ASSERT_EQ(lines.size(), 2u);
    const auto shades = doc.findAll(QStringLiteral("mdBackground"));
    const auto names = doc.findAll(QStringLiteral("mdCreditorName"));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool promoted = !d.promotions[i].isEmpty();
        // A line with a promotion has 9 mm of shading against 5 mm for a plain line: 4 mm more for
        // the smaller promotion text.
        EXPECT_DOUBLE_EQ(shades[i]->rect.height(), promoted ? 9 : 5) << i;
        if (promoted) {
            // Under the name, inside its own line's shading.
            const TReportObject *line = *std::find_if(lines.begin(), lines.end(), [&](const TReportObject *o) {
                return o->text.endsWith(d.promotions[i]);
            });
            EXPECT_EQ(doc.pageOf(line), doc.pageOf(names[i]));
            // The promotion starts no more than 1 mm above the bottom of the name and ends inside
            // its own line's shading.
            EXPECT_GE(line->rect.top(), names[i]->rect.bottom() - 1);
            EXPECT_LE(line->rect.bottom(), shades[i]->rect.bottom() + 1e-9);
        }
    }
}

TEST_F(Sample2, SavingsReport)
{
    const TReportDocument doc = produce(TReportKind::Savings);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, QPageLayout::Landscape);
    // Whole units here. 13,565 - 2,804 = 10,761 is the saved interest, while 10,761.55 rounded
    // would be 10,762. 194 - 31 = 163 months. Debt-free falls on the start month plus months - 1:
    // June 2026 + 193 = July 2042, and + 30 = December 2028.
    const std::pair<const char *, const char *> cells[] = {
        {"rtTitle", "  Payoff Savings Report: Sample 2"},
        {"R2C2", "5"}, {"R2C3", "11,742"}, {"R2C4", "13,565"}, {"R2C5", "194"}, {"R2C6", "July 2042"},
        {"R3C2", "5"}, {"R3C3", "11,742"}, {"R3C4", "2,804"}, {"R3C5", "31"}, {"R3C6", "December 2028"},
        {"R4C4", "10,761"}, {"R4C5", "163"}, {"R4C6", "13 Years 7 Months"},
        {"SavingsInterest", "10,761"}, {"SavingsMonths", "13 Yr 7 Mo"},
        {"rtStartMonth", "June 2026"}, {"rtPledgeMoney", "100"},
    };
    for (const auto &[name, text] : cells)
        EXPECT_EQ(textOf(doc, QString::fromLatin1(name)), QString::fromUtf8(text)) << name;
    // The savings row has no debt-count cell.
    EXPECT_EQ(doc.find(QStringLiteral("R4C2")), nullptr);
    const TReportObject *donut = doc.find(QStringLiteral("Chart1"));
    ASSERT_NE(donut, nullptr);
    ASSERT_EQ(donut->chart.size(), 3u);
    // The donut's three parts: the balance, the interest saved and the plan's interest.
    EXPECT_EQ(donut->chart[0].value, 11742);
    EXPECT_EQ(donut->chart[1].value, 10761);
    EXPECT_EQ(donut->chart[2].value, 2804);
    // Chart3's first value is the minimum-payment months.
    EXPECT_EQ(doc.find(QStringLiteral("Chart3"))->chart[0].value, 194);
}

// The report is given numbers and formats them as the page does; nothing is
// read back from text, so four-digit months print whole.
TEST(SavingsReport, FiguresPrintAsThePageFormatsThem)
{
    TSavingsReportValues v;
    TPlanFigures &f = v.Figures;
    f.Debts = 2;
    f.TotalBalanceCents = 123456750; // 1,234,567.50 rounds half away from zero
    // Months over 999 in the months column: "1194" is printed without a separator. The saved
    // months 1194 - 31 = 1163 print as "1,163".
    f.MinimumPayments.Months = 1194;
    f.MinimumPayments.TotalInterest = 12345;
    f.MinimumPayments.DebtFreeDate = std::chrono::year_month_day{std::chrono::year{2126}, std::chrono::month{3}, std::chrono::day{5}};
    f.Plan.Months = 31;
    f.Plan.TotalInterest = 2345;
    f.Plan.DebtFreeDate = std::chrono::year_month_day{std::chrono::year{2029}, std::chrono::month{1}, std::chrono::day{5}};
    const TReportDocument doc = TReportLayout::Layout(TSavingsReport::Build(v, kPrinted));
    const auto text = [&](const char *name) { return textOf(doc, QLatin1String(name)); };
    EXPECT_EQ(text("R2C2"), QStringLiteral("2"));
    EXPECT_EQ(text("R2C3"), QStringLiteral("1,234,568"));
    EXPECT_EQ(text("R2C5"), QStringLiteral("1194"));
    EXPECT_EQ(text("R3C5"), QStringLiteral("31"));
    // 12345 - 2345 = 10,000 interest saved.
    EXPECT_EQ(text("R4C4"), QStringLiteral("10,000"));
    EXPECT_EQ(text("R4C5"), QStringLiteral("1,163"));
    EXPECT_EQ(text("R2C6"), QStringLiteral("March 2126"));
    // 1163 months is 96 x 12 + 11, hence "96 Years 11 Months". The debt-free month is printed
    // straight from the given date.
    EXPECT_EQ(text("R4C6"), QStringLiteral("96 Years 11 Months"));
    EXPECT_EQ(text("SavingsMonths"), FormatYrMo(1163));
    EXPECT_EQ(doc.find(QStringLiteral("Chart3"))->chart[0].value, 1194);
}

TEST_F(Sample2, MonthlyPaymentReport)
{
    const TReportDocument doc = produce(TReportKind::Payments);
    EXPECT_EQ(textOf(doc, QStringLiteral("rtTitle")), QStringLiteral("  Monthly Payment Report: Sample 2"));
    QStringList years;
    for (const TReportObject *o : doc.findAll(QStringLiteral("ghYear")))
        years << o->text;
    EXPECT_EQ(years, (QStringList{"2026", "2027", "2028"}));

    // Lines in order, each line's twelve month texts.
    struct Line {
        QString name;
        QStringList months;
    };
    // Rebuilds the table from object order: an mdCreditorName starts a line, and every other
    // md-named object after it is one of that line's month cells. The loop relies on each line's
    // name object coming before its month cells.
    std::vector<Line> lines;
    for (const TReportPage &p : doc.pages)
        for (const TReportObject &o : p.objects) {
            if (o.name == QLatin1String("mdCreditorName"))
                lines.push_back({o.text, {}});
            else if (o.name.startsWith(QLatin1String("md")))
                lines.back().months << o.text;
        }
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].name, QStringLiteral("Kohl's"));
    // Kohl's January to May are blank because the plan starts in June; July pays 694 against 194
    // in the other months.
    EXPECT_EQ(lines[0].months,
              (QStringList{"", "", "", "", "", "194", "694", "194", "194", "194", "194", "194"}));
    QStringList y2027, y2028;
    for (int i = 5; i < 10; ++i)
        y2027 << lines[i].name;
    for (int i = 10; i < 13; ++i)
        y2028 << lines[i].name;
    EXPECT_EQ(y2027, (QStringList{"Kohl's", "MasterCard", "Discover", "Visa", "Mom & Dad"}));
    EXPECT_EQ(y2028.size(), 3);
    EXPECT_FALSE(y2028.contains(QStringLiteral("Kohl's")));
    // gfJul and gfJan are the ones doc.find returns; the empty January matches the first year's
    // blank months.
    EXPECT_EQ(textOf(doc, QStringLiteral("gfJul")), QStringLiteral("954"));
    EXPECT_EQ(textOf(doc, QStringLiteral("gfJan")), QString());
    // Sample 2's balance is under 1,000,000, so the month cells keep 10 pt under the font rule
    // checked below.
    EXPECT_EQ(doc.find(QStringLiteral("mdJan"))->fontSize, 10);
}

TEST(CrossTabReport, ValuesFontRuleAndGroupBreaks)
{
    // One line with three set months: 0.05 prints "0", zero prints nothing, and 1234.4 prints
    // "1,234".
    TCrossTabData d;
    d.title.PledgeMoney = 0;
    TCrossTabRow row{QStringLiteral("2026"), QStringLiteral("Card"), {}};
    row.Months[0] = 0.05;   // prints 0
    row.Months[1] = 0;      // prints nothing
    row.Months[2] = 1234.4;
    d.rows.push_back(row);
    // At a total balance of 999,999.99 the month and footer cells are 10 pt; at 1,000,000 they
    // drop to 8 pt. The name stays 10 pt and the year 12 pt in both cases.
    for (const auto &[total, size] : {std::pair{999999.99, 10.0}, std::pair{1000000.0, 8.0}}) {
        d.TotalBalance = total;
        const TReportDocument doc = TReportLayout::Layout(TCrossTabReport::Build(d, QStringLiteral("Monthly Interest Report"), kPrinted));
        EXPECT_EQ(textOf(doc, QStringLiteral("mdJan")), QStringLiteral("0"));
        EXPECT_EQ(textOf(doc, QStringLiteral("mdFeb")), QString());
        EXPECT_EQ(textOf(doc, QStringLiteral("mdMar")), QStringLiteral("1,234"));
        EXPECT_EQ(textOf(doc, QStringLiteral("gfJan")), QStringLiteral("0"));
        // A pledge of 0 prints "0", not an empty cell.
        EXPECT_EQ(textOf(doc, QStringLiteral("rtPledgeMoney")), QStringLiteral("0"));
        for (const char *cell : {"mdJan", "mdDec", "gfJan", "gfDec"})
            EXPECT_EQ(doc.find(QString::fromLatin1(cell))->fontSize, size) << total << cell;
        EXPECT_EQ(doc.find(QStringLiteral("mdCreditorName"))->fontSize, 10);
        EXPECT_EQ(doc.find(QStringLiteral("ghYear"))->fontSize, 12);
    }

    // 12 + 12 x 5.5 + 11 = 89 mm a year: two fit under the title on the
    // first page (157.9 mm), the third starts the second page.
    d.rows.clear();
    // Three years of twelve lines each; every year group stays whole. The first year is on page 0,
    // and the next two share page 1.
    for (const char *year : {"2026", "2027", "2028"})
        for (int i = 0; i < 12; ++i)
            d.rows.push_back({QString::fromLatin1(year), QStringLiteral("C%1").arg(i), {}});
    const TReportDocument doc = TReportLayout::Layout(TCrossTabReport::Build(d, QStringLiteral("Monthly Balance Report"), kPrinted));
    const auto years = doc.findAll(QStringLiteral("ghYear"));
    ASSERT_EQ(years.size(), 3u);
    EXPECT_EQ(doc.pageOf(years[0]), 0);
    EXPECT_EQ(doc.pageOf(years[1]), 1);
    EXPECT_EQ(doc.pageOf(years[2]), 1);
}

// Two debts named Visa and a loan across a year end: a line per year and
// name, a year's lines in the order of their first payment, amounts summed in
// their month.
TEST(CrossTabReport, RowsFromTheSchedule)
{
    using namespace std::chrono;
    const struct {
        int month; // of 2026, 13 is January 2027
        int priority;
        const char *name;
        double start, payment, interest;
    } paid[] = {
        {11, 1, "Visa", 200.00, 100.00, 3.00}, {11, 2, "Loan", 500.25, 50.50, 4.25},
        {12, 1, "Visa", 103.00, 103.00, 1.55}, {12, 2, "Loan", 454.75, 50.00, 3.75},
        {12, 3, "Visa", 80.00, 25.10, 0.01},   {13, 2, "Loan", 409.50, 50.00, 3.50},
        {13, 3, "Visa", 54.90, 60.00, 0.99},
    };
    // Payment numbers count from November 2026 (month 11 gives 1). Dates are 5 January 2026 plus
    // month - 1 months, so month 13 is 5 January 2027. RecordNum runs from 1 in push order.
    TKXPayments payments;
    for (const auto &p : paid) {
        TKXPayment k;
        k.RecordNum = int(payments.size()) + 1;
        k.PaymentNumber = p.month - 10;
        k.PaymentDate = year_month_day{year{2026}, month{1}, day{5}} + months{p.month - 1};
        k.Priority = p.priority;
        k.CreditorName = QString::fromLatin1(p.name);
        k.StartBalance = p.start;
        k.PaymentAmount = p.payment;
        k.Interest = p.interest;
        payments.push_back(k);
    }
    struct Line {
        const char *year, *name;
        double nov, dec, jan;
    };
    const struct {
        TCrossTabKind kind;
        std::vector<Line> lines;
    } cases[] = {
        // Each amount up to the next whole unit, then summed.
        {TCrossTabKind::Payment, {{"2026", "Visa", 100, 103 + 26, 0}, {"2026", "Loan", 51, 50, 0},
                                  {"2027", "Loan", 0, 0, 50}, {"2027", "Visa", 0, 0, 60}}},
        {TCrossTabKind::Balance, {{"2026", "Visa", 200, 103 + 80, 0}, {"2026", "Loan", 501, 455, 0},
                                  {"2027", "Loan", 0, 0, 410}, {"2027", "Visa", 0, 0, 55}}},
        {TCrossTabKind::Interest, {{"2026", "Visa", 3.00, 1.55 + 0.01, 0}, {"2026", "Loan", 4.25, 3.75, 0},
                                   {"2027", "Loan", 0, 0, 3.50}, {"2027", "Visa", 0, 0, 0.99}}},
    };
    // Visa at priorities 1 and 3 merges into one line per year by name. In 2027 the Loan comes
    // first because its January record comes first. Payment and balance amounts are each rounded
    // up to a whole unit before summing: 25.10 becomes 26 and 500.25 becomes 501. Interest is
    // summed unrounded.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        const std::vector<TCrossTabRow> rows = TCrossTabReport::Rows(payments, c.kind);
        ASSERT_EQ(rows.size(), c.lines.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Line &l = c.lines[i];
            EXPECT_EQ(rows[i].Year, QLatin1String(l.year)) << i;
            EXPECT_EQ(rows[i].CreditorName, QLatin1String(l.name)) << i;
            // Month slots go January = 0 to December = 11. The whole array is compared exactly, so
            // every other month must be 0.
            std::array<double, 12> months{};
            months[10] = l.nov;
            months[11] = l.dec;
            months[0] = l.jan;
            EXPECT_EQ(rows[i].Months, months) << i;
        }
    }
}

// Each schedule keys a debt by its place in the plan; the totals add the
// debts' amounts and take the longest schedule's months.
TEST(PayoffSummaryReport, DataFromTheSchedules)
{
    // Two debts by hand: Card 100.10 and Loan 2000.20, both 19.99 % with a 25 payment, at
    // positions 0 and 1 in plan.arrDebts.
    TPlanResult result;
    TPaymentPlan &plan = result.Schedules.Plan;
    plan.StartDate = std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{6}, std::chrono::day{5}};
    for (int i = 0; i < 2; ++i) {
        TDebts d;
        d.Priority = i + 1;
        d.CreditorName = i == 0 ? QStringLiteral("Card") : QStringLiteral("Loan");
        d.APR = 19.99;
        d.Balance = i == 0 ? 100.10 : 2000.20;
        d.Payment = 25;
        plan.arrDebts.push_back(d);
    }
    // In each minimum-schedule entry the second field is the debt's position in arrDebts and the
    // third its month. The Card pays through month 2 and the Loan to month 9.
    for (const auto &[debt, month, interest] : {std::tuple{0, 1, 1.67}, std::tuple{0, 2, 1.25}, std::tuple{1, 1, 33.32},
                                                 std::tuple{1, 9, 30.01}})
        result.Schedules.Minimum.push_back({QString(), debt, month, {}, 0, 25, interest, 0, 0});
    // The loan has no payment of its own in the plan's schedule.
    for (const auto &[month, interest] : {std::pair{1, 1.67}, std::pair{2, 0.5}}) {
        // Accelerated payments are keyed by Priority; 1 is the Card.
        TKXPayment k;
        k.Priority = 1;
        k.PaymentNumber = month;
        k.Interest = interest;
        result.Schedules.Accelerated.KXPayments.push_back(k);
    }
    // MM is the longest minimum schedule's months (9) and MK the accelerated one's (2). IM sums
    // every minimum interest, grouped per debt, and IK every accelerated interest. EXPECT_EQ
    // compares these doubles exactly.
    const TPayoffSummaryData d = TPayoffSummaryReport::Data({}, result);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].Priority, 1);
    EXPECT_EQ(d.rows[0].kxInterestPaid, 1.67 + 0.5);
    EXPECT_EQ(d.rows[1].CreditorName, QStringLiteral("Loan"));
    // A debt with no accelerated payments gets 0 interest rather than being dropped.
    EXPECT_EQ(d.rows[1].kxInterestPaid, 0);
    EXPECT_EQ(d.B, 100.10 + 2000.20);
    EXPECT_EQ(d.IM, (1.67 + 1.25) + (33.32 + 30.01));
    EXPECT_EQ(d.IK, 1.67 + 0.5);
    EXPECT_EQ(d.MM, 9);
    EXPECT_EQ(d.MK, 2);
    EXPECT_EQ(d.promotions, (std::vector<QString>{QString(), QString()}));
}

// The worksheet ignores plan data: one page with 20 "Y" texts, two "One Off Date" captions, and a
// title with one leading space and no plan name.
TEST(WorksheetReport, OneBlankPage)
{
    const TReportDocument doc = TReportLayout::Layout(TWorksheetReport::Build(kPrinted));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.texts(0).count(QStringLiteral("Y")), 20);
    EXPECT_EQ(doc.texts(0).count(QStringLiteral("One Off Date")), 2);
    EXPECT_EQ(textOf(doc, QStringLiteral("rtTitle")), QStringLiteral(" Data Entry Worksheet"));
}

// An export replaces the target whole through a rename: a hard link to the
// old file keeps the old bytes, and a failed export leaves nothing behind.
TEST(WritePdf, ReplacesTheTargetOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.pdf"));
    const QString link = dir.filePath(QStringLiteral("earlier.pdf"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier report");
    }
    // A POSIX hard link: both names share the file's data, so the old bytes can only survive if
    // WritePdf puts a new file under the target name instead of writing into the old one.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    const TReportDocument doc = TReportLayout::Layout(TWorksheetReport::Build(kPrinted));
    ASSERT_TRUE(TReportPainter::WritePdf(doc, target, QStringLiteral("Data Entry Worksheet")));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A PDF begins with its "%PDF-1." header.
    EXPECT_TRUE(written.readAll().startsWith("%PDF-1."));
    QFile earlier(link);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier report"));

    // The target's folder does not exist, so WritePdf must return false.
    const QString missing = dir.filePath(QStringLiteral("no such folder/report.pdf"));
    EXPECT_FALSE(TReportPainter::WritePdf(doc, missing, QStringLiteral("Data Entry Worksheet")));
    // Only report.pdf and earlier.pdf remain: the failed export left no file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

// Every layout with 50-character names and eight-digit amounts, in font
// families from narrow to monospace: each text wholly in its cell and on the
// paper, none over another.
const QString kLongPlan = QStringLiteral("A Plan Name Of Fifty Characters For The Wide Test.");
// Three 50-character names: wide W's, mixed text and narrow m's, to test truncation against the
// widest and narrowest glyphs.
const QString kLongNames[3] = {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
                               QStringLiteral("Creditor With A Very Long Name Of Fifty Characters"),
                               QStringLiteral("mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm")};

// A plan of `months` months from June 2026 followed for three check-ins of
// `debts.size()` debts each, the last with the first debt paid off.
TProgressSummary handProgress(const std::vector<QString> &debts, long long totalCents, int months)
{
    // Baseline owes total - total x k / months at month k, in integer cents, reaching 0 at k =
    // months.
    TProgressSummary s;
    s.Followed = true;
    const QDate start(2026, 6, 1);
    for (int k = 0; k <= months; ++k)
        s.Baseline.push_back({start.addMonths(k), totalCents - totalCents * k / months});
    // The latest check-in is March 2027 (start + 9), but the owed amount is the baseline's at
    // month 11, two months ahead, matching MonthsAhead = 2.
    const QDate latest = start.addMonths(9);
    const long long owedLatest = totalCents - totalCents * 11 / months;
    // The forecast runs from the latest owed amount down to 0 over months - 11 steps.
    for (int k = 0; k <= months - 11; ++k)
        s.Forecast.push_back({latest.addMonths(k), owedLatest - owedLatest * k / (months - 11)});
    // Check-ins fall in September 2026, December 2026 and March 2027. The first and third owe the
    // baseline amount two months ahead. The second owes 24000 cents over expected, which prints
    // "+240.00".
    for (int c = 1; c <= 3; ++c) {
        TProgressRow row;
        row.Month = start.addMonths(3 * c);
        row.ExpectedCents = ::ExpectedCents(s.Baseline, row.Month);
        row.OwedCents = c == 2 ? row.ExpectedCents + 24000 : totalCents - totalCents * (3 * c + 2) / months;
        row.DifferenceCents = row.OwedCents - row.ExpectedCents;
        // Each debt gets an equal share of the owed cents (integer division), converted to units.
        // The first debt is 0 at the third check-in, the one in PaidOff.
        for (std::size_t d = 0; d < debts.size(); ++d)
            row.Debts.push_back({debts[d], c == 3 && d == 0 ? 0.0 : double(row.OwedCents / qsizetype(debts.size())) / 100, 0, QString()});
        s.Rows.push_back(row);
    }
    s.BaselineDebtFree = start.addMonths(months - 1);
    // The forecast's debt-free month is latest + months - 12, that is start + months - 3, two
    // months before the baseline's start + months - 1.
    s.ForecastDebtFree = latest.addMonths(months - 12);
    s.MonthsAhead = 2;
    s.PaidOff = {debts.front()};
    return s;
}

TReport longReport(TReportKind kind)
{
    // The shared title uses the 50-character plan name and an eight-digit pledge with a half.
    TReportTitleData title;
    title.PlanName = kLongPlan;
    title.StartDate = QDate(2026, 6, 5);
    title.Strategy = QStringLiteral("Avalanche");
    title.PledgeMoney = 12345678.5;
    switch (kind) {
    case TReportKind::Savings: {
        TSavingsReportValues v;
        v.PlanName = kLongPlan;
        v.StartMonth = QStringLiteral("September 2026");
        v.Strategy = QStringLiteral("Snowball");
        v.PledgeMoney = QStringLiteral("12345678.5");
        TPlanFigures &f = v.Figures;
        f.Debts = 3;
        // 8,148,136,800 cents: an eight-digit balance in units, with eight- and nine-digit
        // interest figures.
        f.TotalBalanceCents = 8148136800;
        f.MinimumPayments.TotalInterest = 77274001;
        f.Plan.TotalInterest = 58849423;
        f.MinimumPayments.Months = 500;
        f.Plan.Months = 82;
        f.MinimumPayments.DebtFreeDate = std::chrono::year_month_day{std::chrono::year{2068}, std::chrono::month{9}, std::chrono::day{5}};
        f.Plan.DebtFreeDate = std::chrono::year_month_day{std::chrono::year{2033}, std::chrono::month{12}, std::chrono::day{5}};
        return TSavingsReport::Build(v, kPrinted);
    }
    case TReportKind::Summary: {
        TPayoffSummaryData d;
        d.title = title;
        // Three rows, each with a long name and eight-digit amounts, and totals near a hundred
        // million.
        for (int i = 0; i < 3; ++i)
            d.rows.push_back({double(i + 1), kLongNames[i], 100, 45678901.23, 12345678.9, 98765432.1});
        d.B = 137036703.69;
        d.IM = 99999999.99;
        d.IK = 88888888.88;
        d.MM = 1199;
        d.MK = 1;
        return TPayoffSummaryReport::Build(d, kPrinted);
    }
    case TReportKind::Payments:
    case TReportKind::Balances:
    case TReportKind::Interest: {
        TCrossTabData d;
        d.title = title;
        // The total balance is far above 1,000,000, so the month cells are laid out at the 8 pt
        // size.
        d.TotalBalance = 99999999;
        for (const char *year : {"2026", "2027"})
            for (const QString &name : kLongNames) {
                TCrossTabRow row{QString::fromLatin1(year), name, {}};
                row.Months.fill(33333333.4);
                d.rows.push_back(row);
            }
        return TCrossTabReport::Build(d, TReportCatalog::Caption(kind), kPrinted);
    }
    // The worksheet falls out of the switch to the return below it.
    case TReportKind::Worksheet:
        break;
    // Progress uses the three long names over 82 months of the same balance as the savings case.
    case TReportKind::Progress:
        return TProgressReport::Build(handProgress({kLongNames[0], kLongNames[1], kLongNames[2]}, 8148136800, 82),
                                      kLongPlan, kPrinted);
    }
    return TWorksheetReport::Build(kPrinted);
}

void setFamily(TReport &r, const QString &family)
{
    // Sets the family on every object in every band, including each group's header, lines and
    // footer. Chart axis and legend fonts are separate fields and are not touched here.
    auto band = [&](TReportBand &b) {
        for (TReportObject &o : b.objects)
            o.fontFamily = family;
    };
    for (TReportBand *b : {&r.reportTitle, &r.pageHeader, &r.columnHeader, &r.footer, &r.summary, &r.pageFooter})
        band(*b);
    for (TReportGroup &g : r.groups) {
        band(g.header);
        band(g.footer);
        for (TReportBand &b : g.lines)
            band(b);
    }
}

// Every text of `doc` wholly in its cell and on the paper, none over another,
// at the printed resolution and the preview pictures'.
void expectTextsFit(const TReportDocument &doc)
{
    // The paper in mm, the same frame the object rects are in.
    const QRectF paper(QPointF(0, 0), doc.paperSizeMm());

    // The printed resolution, and the preview pictures'.
    for (const double dpi : {1200.0, 96.0}) {
        // A 1 x 1 image with its dots per metre set (dpi / 0.0254) serves as the paint device, so
        // fonts and metrics resolve at that resolution.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(dpi / 0.0254));
        device.setDotsPerMeterY(qRound(dpi / 0.0254));
        const double dotsPerMm = dpi / 25.4;
        for (int page = 0; page < doc.pageCount(); ++page) {
            std::vector<std::pair<QRectF, const TReportObject *>> inks;
            for (const TReportObject &o : doc.pages[std::size_t(page)].objects) {
                // Only text objects with non-empty text are measured; the ink list starts afresh
                // on each page.
                if (o.kind != TReportObject::Text || o.text.isEmpty())
                    continue;
                // On paper at the laid-out size; a coarse preview may round it
                // a step smaller.
                const QFont f = ReportFontOn(o, &device);
                EXPECT_EQ(f.family(), o.fontFamily);
                EXPECT_EQ(f.bold(), o.bold);
                // At 1200 dpi the resolved point size must equal the laid-out one; at 96 dpi it
                // may come out a step smaller, so it is not compared there.
                if (dpi == 1200) {
                    EXPECT_EQ(f.pointSizeF(), o.fontSize) << qPrintable(o.text);
                }
                const QFontMetricsF fm(f, &device);
                // The advance and the line height are converted from device dots to mm.
                const QSizeF size(fm.horizontalAdvance(o.text) / dotsPerMm, fm.height() / dotsPerMm);
                // The usable box is the object's rect less the text padding on both sides.
                const QRectF box = o.rect.adjusted(kReportTextPadX, kReportTextPadY, -kReportTextPadX, -kReportTextPadY);
                const QString what = QStringLiteral("%1 \"%2\" at %3 dpi").arg(o.name, o.text).arg(dpi);
                EXPECT_LE(size.width(), box.width() + 1e-6) << qPrintable(what);
                EXPECT_LE(size.height(), box.height() + 1e-6) << qPrintable(what);
                // Right alignment wins over horizontal centre, and left is the default. Bottom
                // wins over vertical centre, and top is the default. This places the measured ink
                // the way the painter aligns it.
                const double x = o.align & Qt::AlignRight     ? box.right() - size.width()
                                 : o.align & Qt::AlignHCenter ? box.center().x() - size.width() / 2
                                                              : box.left();
                const double y = o.align & Qt::AlignBottom     ? box.bottom() - size.height()
                                 : o.align & Qt::AlignVCenter ? box.center().y() - size.height() / 2
                                                              : box.top();
                const QRectF ink(QPointF(x, y), size);
                EXPECT_TRUE(paper.contains(ink)) << qPrintable(what);
                // Overlap of less than 0.05 mm in width or in height is treated as touching rather
                // than covering.
                for (const auto &[other, on] : inks) {
                    const QRectF both = ink.intersected(other);
                    EXPECT_TRUE(both.isEmpty() || both.width() < 0.05 || both.height() < 0.05)
                        << qPrintable(what) << " over " << qPrintable(on->name) << " \"" << qPrintable(on->text) << '"';
                }
                inks.emplace_back(ink, &o);
            }
        }
    }
}

class ReportFit : public ::testing::TestWithParam<std::tuple<TReportKind, const char *>> {};

TEST_P(ReportFit, EveryTextWholeInItsCellAndClearOfTheOthers)
{
    // Each case is one report kind with one font family.
    const auto [kind, familyName] = GetParam();
    const QString family = QString::fromLatin1(familyName);
    // Arial always runs, since the last test shows it resolves to Liberation Sans. Any other
    // family runs only if the font database returns it under the same name.
    if (family != QLatin1String("Arial") && QFontInfo(QFont(family)).family() != family)
        GTEST_SKIP() << familyName << " is not installed";
    TReport report = longReport(kind);
    setFamily(report, family);
    const TReportDocument doc = TReportLayout::Layout(report);
    expectTextsFit(doc);
    // Names are cut short, never left out; amounts stay whole.
    for (const TReportObject *o : doc.findAll(QStringLiteral("mdCreditorName")))
        EXPECT_TRUE(o->text.endsWith(QChar(0x2026)) || std::count(std::begin(kLongNames), std::end(kLongNames), o->text))
            << qPrintable(o->text);
    // The title keeps the "Report: " prefix and the start of the plan name, even when it is cut.
    if (const TReportObject *t = doc.find(QStringLiteral("rtTitle")); t && kind != TReportKind::Worksheet) {
        EXPECT_TRUE(t->text.contains(QStringLiteral("Report: A Plan"))) << qPrintable(t->text);
    }
    // Amount cells must never carry the ellipsis: they are laid out to fit whole.
    for (const char *amount : {"mdBalance", "ftBalance", "rsTotalPaidMP", "R2C3", "mdJan", "gfDec", "mdOwed", "mdDifference"})
        for (const TReportObject *o : doc.findAll(QString::fromLatin1(amount)))
            EXPECT_FALSE(o->text.contains(QChar(0x2026))) << amount;
}

INSTANTIATE_TEST_SUITE_P(
    LongNamesBigAmounts, ReportFit,
    ::testing::Combine(::testing::Values(TReportKind::Savings, TReportKind::Summary, TReportKind::Payments,
                                         TReportKind::Balances, TReportKind::Interest, TReportKind::Worksheet,
                                         TReportKind::Progress),
                       ::testing::Values("Arial", "DejaVu Sans", "Cantarell", "Liberation Mono")),
    [](const auto &info) {
        // gtest parameter names may hold only letters, digits and underscores, so the spaces in
        // family names are removed.
        QString name = TReportCatalog::CliName(std::get<0>(info.param)) + u'_'
                       + QString::fromLatin1(std::get<1>(info.param));
        name.remove(u' ');
        return name.toStdString();
    });

// A comparison made by hand, starting June 2026: `debts` debts, names and
// amounts as long as given; the minimum payments stop at their cap with
// money owed when `capped`.
TPayoffAnalysis handComparison(int debts, bool longTexts, bool capped)
{
    using namespace std::chrono;
    TPayoffAnalysis a;
    a.StartDate = year{2026} / June / 5;
    // The long case uses ten-digit interest cents. The short one uses 1,356,521 cents, which gives
    // the expected 13,565, 2,713 (one fifth) and 3,391 (one quarter).
    const long long interest = longTexts ? 9999999999LL : 1356521;
    auto strategy = [&](const char *name, const char *key, bool plan, int months, bool finished, long long cents) {
        TStrategyResult s;
        s.Name = QString::fromLatin1(name);
        s.Strategy = QString::fromLatin1(key);
        s.IsPlanStrategy = plan;
        s.Months = months;
        // Debt-free is start + months - 1, so 31 months gives December 2028 and 32 gives January
        // 2029.
        s.DebtFreeDate = AddMonths(a.StartDate, months - 1);
        s.InterestCents = cents;
        s.TotalInterest = std::round(cents / 100.0);
        // The first payoff is month 3, start + 2 months, which is August 2026.
        s.FirstPayoffMonth = 3;
        s.FirstPayoffDate = AddMonths(a.StartDate, 2);
        s.FirstPayoffCreditor = longTexts ? kLongNames[0] : QStringLiteral("Kohl's");
        s.Finished = finished;
        // An unfinished strategy keeps a balance: 480,000 cents, shown as "4,800.00" in the note.
        s.BalanceLeftCents = finished ? 0 : (longTexts ? 9876543210LL : 480000);
        return s;
    };
    a.Strategies = {strategy("Minimum payments", "", false, capped ? 500 : 194, !capped, interest),
                    strategy("Avalanche", "Avalanche", false, 31, true, interest / 5),
                    strategy("Snowball", "Snowball", true, 32, true, interest / 4)};
    // Savings are measured against row 0, minimum payments: 13,565 - 2,713 = 10,852 and 13,565 -
    // 3,391 = 10,174.
    for (std::size_t i = 1; i < a.Strategies.size(); ++i) {
        TStrategyResult &s = a.Strategies[i];
        s.InterestSaved = a.Strategies[0].TotalInterest - s.TotalInterest;
        s.MonthsSaved = a.Strategies[0].Months - s.Months;
    }
    for (int i = 0; i < debts; ++i) {
        TDebtPayoff d;
        d.Priority = i + 1;
        d.CreditorName = longTexts ? kLongNames[i % 3] : QStringLiteral("Card %1").arg(i + 1);
        // When capped, the first debt is the one left unpaid, at 500 months. The others take 100 +
        // i months: 101 months gives October 2034. Plan months are 3 + i, so months saved are 101
        // - 4 = 97 and 102 - 5 = 97.
        d.MinFinished = !(capped && i == 0);
        d.MinMonths = d.MinFinished ? 100 + i : 500;
        d.MinPayoffDate = AddMonths(a.StartDate, d.MinMonths - 1);
        // Short-case interest cents grow by debt: 12345 x (i + 1) prints 123.45, 246.90 and
        // 370.35.
        d.MinInterestCents = longTexts ? 9999999999LL : 12345 * (i + 1);
        d.PlanMonths = 3 + i;
        d.PlanPayoffDate = AddMonths(a.StartDate, d.PlanMonths - 1);
        d.PlanInterestCents = longTexts ? 8888888888LL : 2345 * (i + 1);
        a.Debts.push_back(d);
    }
    const long long owed = longTexts ? 9999999999LL : 1174200;
    // Minimum balances have one more point than months. When capped they rise from the owed amount
    // over 500 months instead of falling to 0 over 194.
    for (int k = 0; k <= a.Strategies[0].Months; ++k)
        a.MinBalanceCents.push_back(capped ? owed + owed * k / 500 : owed - owed * k / 194);
    // The plan's series, Snowball at 32 months, falls linearly to 0.
    for (int k = 0; k <= a.Strategies[2].Months; ++k)
        a.PlanBalanceCents.push_back(owed - owed * k / 32);
    return a;
}

// Texts of every object with this name, in findAll's order.
QStringList textsOf(const TReportDocument &doc, const QString &name)
{
    QStringList l;
    for (const TReportObject *o : doc.findAll(name))
        l << o->text;
    return l;
}

TEST(PayoffComparison, StrategiesDebtsNotesAndChart)
{
    const TPayoffAnalysis a = handComparison(3, false, true);
    const TReportDocument doc = ProducePayoffComparison(a, QStringLiteral("Sample 2"), kPrinted);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, QPageLayout::Portrait);
    EXPECT_EQ(textOf(doc, QStringLiteral("rtTitle")), QStringLiteral("  Payoff Comparison: Sample 2"));
    EXPECT_EQ(textOf(doc, QStringLiteral("rtStartMonth")), QStringLiteral("June 2026"));
    EXPECT_EQ(textOf(doc, QStringLiteral("rtStrategy")), QStringLiteral("Snowball"));
    EXPECT_EQ(textOf(doc, QStringLiteral("rtDatePrinted")), QStringLiteral("06/05/2026"));

    EXPECT_EQ(textsOf(doc, QStringLiteral("mdStrategy")),
              (QStringList{"Minimum payments", "Avalanche", "Snowball (your plan)"}));
    // An unfinished strategy shows its month cap with "+" and "Not paid off" as its date.
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdMonths")), (QStringList{"500+", "31", "32"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdDebtFree")), (QStringList{"Not paid off", "Dec 2028", "Jan 2029"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdInterest")), (QStringList{"13,565", "2,713", "3,391"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdSaved")), (QStringList{"", "10,852", "10,174"}));
    // Row 1 is Avalanche: first payoff month with the creditor in brackets.
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdFirst")).value(1), QStringLiteral("Aug 2026 (Kohl's)"));
    // The plan's row stands out; the others do not.
    const auto strategies = doc.findAll(QStringLiteral("mdStrategy"));
    // Only the plan's strategy, Snowball, is bold.
    EXPECT_FALSE(strategies[0]->bold);
    EXPECT_TRUE(strategies[2]->bold);
    // The note gives the balance left with two decimals and the cap's last month: June 2026 + 499
    // months = January 2068.
    EXPECT_EQ(textsOf(doc, QStringLiteral("ftNote")),
              QStringList{QStringLiteral("Minimum payments does not pay off every debt within 500 payments: "
                                         "4,800.00 is still owed in Jan 2068.")});

    EXPECT_EQ(textsOf(doc, QStringLiteral("mdCreditorName")), (QStringList{"Card 1", "Card 2", "Card 3"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdMinPayoff")), (QStringList{"Not paid off", "Oct 2034", "Nov 2034"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdPlanPayoff")), (QStringList{"Aug 2026", "Sep 2026", "Oct 2026"}));
    // The unfinished debt has no months saved.
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdMonthsSaved")), (QStringList{"", "97", "97"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdMinInterest")), (QStringList{"123.45", "246.90", "370.35"}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdPlanInterest")), (QStringList{"23.45", "46.90", "70.35"}));

    const TReportObject *chart = doc.find(QStringLiteral("BalanceChart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->kind, TReportObject::LineChart);
    // The chart carries the start date and both balance series unchanged.
    EXPECT_EQ(chart->lineChart.start, QDate(2026, 6, 5));
    EXPECT_EQ(chart->lineChart.minCents, a.MinBalanceCents);
    EXPECT_EQ(chart->lineChart.planCents, a.PlanBalanceCents);
    EXPECT_EQ(doc.findAll(QStringLiteral("pfNotice")).size(), 1u);
}

TEST(PayoffComparison, WithoutDebtsSaysSoAndDrawsNoChart)
{
    // A default analysis has no strategies and no debts.
    const TReportDocument doc = ProducePayoffComparison(TPayoffAnalysis{}, QStringLiteral("Empty"), kPrinted);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textsOf(doc, QStringLiteral("ftNote")),
              QStringList{QStringLiteral("Enter at least one debt to compare payoff strategies.")});
    EXPECT_EQ(doc.find(QStringLiteral("BalanceChart")), nullptr);
    EXPECT_EQ(doc.find(QStringLiteral("mdCreditorName")), nullptr);
}

// 30 debts fill the first page and push the chart over; 60 go on to a
// second page.
class ComparisonPaging : public ::testing::TestWithParam<int> {};

TEST_P(ComparisonPaging, DebtsGoOnUnderTheirCaptionsWithNoLineCut)
{
    // Runs with 30 and 60 debts; both cases must come out on two or more pages.
    const int debts = GetParam();
    const TReportDocument doc = ProducePayoffComparison(handComparison(debts, false, false), QStringLiteral("Many"), kPrinted);
    ASSERT_GE(doc.pageCount(), 2);
    QStringList expected;
    for (int i = 1; i <= debts; ++i)
        expected << QStringLiteral("Card %1").arg(i);
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdCreditorName")), expected);
    // The same body bottom as in the layout tests: the 10 mm margin and the 6 mm footer.
    const double bottom = doc.paperSizeMm().height() - 10 - 6;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // Apart from page-footer objects, each object lies between the top margin and that bottom,
        // so no line is cut across pages.
        for (const TReportObject &o : doc.pages[std::size_t(p)].objects)
            if (!o.name.startsWith(QLatin1String("pf"))) {
                EXPECT_GE(o.rect.top(), 10 - 1e-9) << qPrintable(o.name) << " on page " << p;
                EXPECT_LE(o.rect.bottom(), bottom + 1e-9) << qPrintable(o.name) << " on page " << p;
            }
        // Every page with debts names its columns above them.
        const QStringList texts = doc.texts(p);
        const bool hasDebts = std::any_of(doc.pages[std::size_t(p)].objects.begin(), doc.pages[std::size_t(p)].objects.end(),
                                          [](const TReportObject &o) { return o.name == QLatin1String("mdCreditorName"); });
        EXPECT_EQ(texts.count(QStringLiteral("Creditor")), hasDebts ? 1 : 0) << p;
    }
    const auto names = doc.findAll(QStringLiteral("mdCreditorName"));
    const int continued = doc.pageOf(names.back());
    // With 30 debts the list stays on the first page. Only a list that goes on to another page
    // gets the "Each Debt (continued)" heading there.
    EXPECT_EQ(continued > doc.pageOf(names.front()), debts > 30);
    EXPECT_EQ(doc.texts(continued).contains(QStringLiteral("Each Debt (continued)")), debts > 30);
    // The chart whole on one page, after the last debt.
    const TReportObject *chart = doc.find(QStringLiteral("BalanceChart"));
    ASSERT_NE(chart, nullptr);
    // The chart is on the last debt's page or later, never before it.
    EXPECT_GE(doc.pageOf(chart), doc.pageOf(names.back()));
    // pfNotice appears once per page.
    EXPECT_EQ(doc.findAll(QStringLiteral("pfNotice")).size(), std::size_t(doc.pageCount()));
}

INSTANTIATE_TEST_SUITE_P(Debts, ComparisonPaging, ::testing::Values(30, 60));

TEST_F(Sample2, PayoffComparisonFromTheEngine)
{
    // The chart's debt-free marks name the same months as the strategy table.
    const TPayoffAnalysis a = TPaymentRec(db()).AnalysePayoff(25);
    // The analysis is taken with the same minimum payment of 25 as the session.
    const TReportDocument doc = ProducePayoffComparison(a, QStringLiteral("Sample 2"), kPrinted);
    EXPECT_EQ(doc.pageCount(), 1);
    const QStringList rows = textsOf(doc, QStringLiteral("mdStrategy"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Avalanche (your plan)"))) << qPrintable(rows.join(u'|'));
    const QStringList debtFree = textsOf(doc, QStringLiteral("mdDebtFree"));
    ASSERT_EQ(debtFree.size(), int(a.Strategies.size()));
    // Jul 2042 and Dec 2028 are the same 194- and 31-month results as in the savings report.
    EXPECT_EQ(debtFree[0], QStringLiteral("Jul 2042"));
    const int plan = a.PlanRow();
    ASSERT_GE(plan, 0);
    EXPECT_EQ(debtFree[plan], QStringLiteral("Dec 2028"));
    // The chart's mark text for each series names the same month as that series' row in the table.
    EXPECT_EQ(LineChartMarkText(ToQDate(a.StartDate), a.MinBalanceCents), QStringLiteral("Debt-free ") + debtFree[0]);
    EXPECT_EQ(LineChartMarkText(ToQDate(a.StartDate), a.PlanBalanceCents), QStringLiteral("Debt-free ") + debtFree[plan]);
    EXPECT_EQ(textsOf(doc, QStringLiteral("mdCreditorName")).size(), 5);
}

// Each promotion is a line under the debts: its terms, the month its rate
// changes and what a deferred one charges.
TEST(PayoffComparison, PromotionsUnderTheDebts)
{
    TdmSQLite dm(QStringLiteral(ORVESSA_TEMPLATE_DB), TdmSQLite::PrivateCopy{});
    Database &db = dm.conSQLite();
    dm.CopyPlanFromHist(SavedPlanId(db, QStringLiteral("Sample 2")));
    // Discover's 0 % ends in May 2027. A deferred Store Card at priority 9 ends on 2026-11-01.
    db.execBatch(QStringLiteral("UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-05-31' WHERE CreditorName = 'Discover';"
                                "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, "
                                "PromoEndDate, PromoDeferred) VALUES (9, 'Loan', 'Store Card', 24, 1200, 140, 0, '2026-11-01', 1);"));
    // SortWorkingDebts is called after the insert, before the analysis.
    SortWorkingDebts(db);
    const TPayoffAnalysis a = TPaymentRec(db).AnalysePayoff(25);
    const TReportDocument doc = ProducePayoffComparison(a, QStringLiteral("Sample 2"), kPrinted);
    // Store Card's lines come first: its terms and rate-change month, then the deferred interest
    // charged under minimum payments. Discover's rate changes the month after its promotion ends.
    EXPECT_EQ(textsOf(doc, QStringLiteral("ftPromotion")),
              (QStringList{QStringLiteral("Store Card: 0.00 % to 11/2026, deferred; rate changes: December 2026 (Min Pmt)"),
                           QStringLiteral("Store Card: 102.00 of deferred interest is charged in December 2026 under minimum "
                                          "payments unless paid off by November 2026"),
                           QStringLiteral("Discover: 0.00 % to 05/2027; rate changes: June 2027")}));
    expectTextsFit(doc);

    // A second, unedited copy: with no promotions there are no ftPromotion lines.
    TdmSQLite plain(QStringLiteral(ORVESSA_TEMPLATE_DB), TdmSQLite::PrivateCopy{});
    plain.CopyPlanFromHist(SavedPlanId(plain.conSQLite(), QStringLiteral("Sample 2")));
    EXPECT_TRUE(textsOf(ProducePayoffComparison(TPaymentRec(plain.conSQLite()).AnalysePayoff(25), QStringLiteral("Sample 2"),
                                                kPrinted),
                        QStringLiteral("ftPromotion"))
                    .isEmpty());
}

class ComparisonFit : public ::testing::TestWithParam<const char *> {};

TEST_P(ComparisonFit, EveryTextWholeInItsCellAndTheChartClearOfThem)
{
    const QString family = QString::fromLatin1(GetParam());
    if (family != QLatin1String("Arial") && QFontInfo(QFont(family)).family() != family)
        GTEST_SKIP() << GetParam() << " is not installed";
    // 30 debts with long names, ten-digit cents and a capped minimum-payment strategy.
    TReport report = TPayoffComparisonReport::Build(handComparison(30, true, true), kLongPlan, kPrinted);
    setFamily(report, family);
    // The chart's axis and legend fonts take the family too, so the chart's own text is tested as
    // well.
    for (TReportObject &o : report.summary.objects)
        for (QFont *f : {&o.lineStyle.axisFont, &o.lineStyle.legendFont})
            f->setFamily(family);
    const TReportDocument doc = TReportLayout::Layout(report);
    expectTextsFit(doc);

    for (const TReportObject *o : doc.findAll(QStringLiteral("mdCreditorName")))
        EXPECT_TRUE(o->text.endsWith(QChar(0x2026)) || std::count(std::begin(kLongNames), std::end(kLongNames), o->text))
            << qPrintable(o->text);
    for (const char *amount : {"mdMonths", "mdInterest", "mdSaved", "mdMinInterest", "mdPlanInterest", "mdMinPayoff"})
        for (const TReportObject *o : doc.findAll(QString::fromLatin1(amount))) {
            EXPECT_FALSE(o->text.contains(QChar(0x2026))) << amount;
            EXPECT_FALSE(o->text.isEmpty() && QLatin1String(amount) == QLatin1String("mdMinInterest"));
        }
    // 9,999,999,999 cents is 99,999,999.99, which rounds to a whole 100,000,000 in the strategy
    // table and stays exact in the debt table.
    EXPECT_EQ(textOf(doc, QStringLiteral("mdInterest")), QStringLiteral("100,000,000"));
    EXPECT_EQ(textOf(doc, QStringLiteral("mdMinInterest")), QStringLiteral("99,999,999.99"));
    // The note carries the 9,876,543,210 cents left as "98,765,432.10".
    EXPECT_TRUE(textOf(doc, QStringLiteral("ftNote")).contains(QStringLiteral("98,765,432.10")));

    const TReportObject *chart = doc.find(QStringLiteral("BalanceChart"));
    ASSERT_NE(chart, nullptr);
    const int page = doc.pageOf(chart);
    const QRectF paper(QPointF(0, 0), doc.paperSizeMm());
    // The chart stays inside the 10 mm margins, with 16 mm at the bottom for the margin and the
    // footer.
    EXPECT_TRUE(paper.adjusted(10, 10, -10, -16).contains(chart->rect));
    // No non-empty text on the chart's page may overlap the chart's rect.
    for (const TReportObject &o : doc.pages[std::size_t(page)].objects)
        if (o.kind == TReportObject::Text && !o.text.isEmpty()) {
            EXPECT_FALSE(o.rect.intersects(chart->rect)) << qPrintable(o.text);
        }
}

INSTANTIATE_TEST_SUITE_P(LongNamesBigAmounts, ComparisonFit,
                         ::testing::Values("Arial", "DejaVu Sans", "Cantarell", "Liberation Mono"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             name.remove(u' ');
                             return name.toStdString();
                         });

// Through the PDF writer and back as text: the tables and the chart's
// labels are real text on the page.
TEST(PayoffComparison, PdfHoldsTheTablesAndTheChartLabels)
{
    // This test needs poppler's pdftotext and skips when it is absent.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("comparison.pdf"));
    // 60 debts with a capped minimum, so the text must include the continued heading and the
    // unpaid label.
    const TReportDocument doc = ProducePayoffComparison(handComparison(60, false, true), QStringLiteral("Sample 2"), kPrinted);
    ASSERT_TRUE(TReportPainter::WritePdf(doc, pdf, TPayoffComparisonReport::Caption()));
    QProcess p;
    // -layout keeps the page layout, and "-" sends the text to standard output.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so their count is the page count.
    EXPECT_EQ(text.count(u'\f'), doc.pageCount());
    for (const char *want : {"Payoff Comparison: Sample 2", "Snowball (your plan)", "Not paid off", "Card 30",
                             "Each Debt (continued)", "Balance Over Time", "Minimum Payments", "Your Plan",
                             "Not paid off by Jan 2068", "Debt-free Jan 2029"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want;
}

// The progress report on paper: the words, the chart with every series and
// the check-ins with each debt, through the PDF writer and back as text.
TEST(ProgressReport, PdfHoldsTheHeadlineTheChartAndTheCheckIns)
{
    // Two debts over 31 months: three check-ins of two debt lines each.
    const TProgressSummary s = handProgress({QStringLiteral("Visa"), QStringLiteral("Kohl's")}, 1174200, 31);
    const TReportDocument doc = TReportLayout::Layout(TProgressReport::Build(s, QStringLiteral("Sample 2"), kPrinted));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textOf(doc, QStringLiteral("rtHeadline")), s.Headline());
    EXPECT_EQ(textOf(doc, QStringLiteral("rtOwed")), s.OwedLine());
    EXPECT_EQ(textOf(doc, QStringLiteral("rtPaidOff")), s.PaidOffLine());
    const TReportObject *chart = doc.find(QStringLiteral("ProgressChart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->kind, TReportObject::ProgressChart);
    EXPECT_EQ(chart->progressChart.plan.size(), s.Baseline.size());
    // Three recorded points, one per check-in. Today is the print date.
    EXPECT_EQ(chart->progressChart.recorded.size(), 3u);
    EXPECT_EQ(chart->progressChart.forecast.size(), s.Forecast.size());
    EXPECT_EQ(chart->progressChart.today, kPrinted);
    // Each check-in's line, then one line per debt under it.
    const auto months = doc.findAll(QStringLiteral("mdMonth"));
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0]->text, QStringLiteral("September 2026"));
    EXPECT_EQ(doc.findAll(QStringLiteral("mdCreditorName")).size(), 6u);
    // Index 1 is the second check-in, 24000 cents over expected. Balance index 4 is the third
    // check-in's first debt, paid off.
    EXPECT_EQ(doc.findAll(QStringLiteral("mdDifference"))[1]->text, QStringLiteral("+240.00"));
    EXPECT_EQ(doc.findAll(QStringLiteral("mdBalance"))[4]->text, QStringLiteral("0.00"));

    // The chart is drawn: the plan's grey and the recorded blue inside its box.
    const QImage page = TReportPainter::RenderPage(doc, 0, QSize(816, 1056));
    const double px = 816 / doc.paperSizeMm().width();
    // The chart's mm rect is scaled to pixels by the same factor in both directions.
    const QRect box(QPointF(chart->rect.topLeft() * px).toPoint(), QPointF(chart->rect.bottomRight() * px).toPoint());
    int grey = 0, blue = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as a colour when its red, green and blue differences add up to less
            // than 30.
            auto near = [&](const QColor &w) {
                return std::abs(c.red() - w.red()) + std::abs(c.green() - w.green()) + std::abs(c.blue() - w.blue()) < 30;
            };
            grey += near(ChartColors::DarkGray);
            blue += near(ChartColors::YourPlan);
        }
    // Over 100 pixels of each colour show both series were painted.
    EXPECT_GT(grey, 100);
    EXPECT_GT(blue, 100);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("progress.pdf"));
    ASSERT_TRUE(TReportPainter::WritePdf(doc, pdf, TProgressReport::Caption()));
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Whitespace is simplified on both sides, because -layout spacing differs from the report's
    // text.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const QString &want : {QStringLiteral("Progress Report: Sample 2"), s.Headline().simplified(),
                                QStringLiteral("Check-ins"), QStringLiteral("Plan Expected"), QStringLiteral("Kohl's"),
                                ProgressLegendText(TProgressChartLayout::Plan),
                                ProgressLegendText(TProgressChartLayout::Forecast)})
        EXPECT_TRUE(text.contains(want)) << qPrintable(want) << "\n" << qPrintable(text);
}

TEST(ProgressReport, APlanNotFollowedSaysSo)
{
    const TReportDocument doc = TReportLayout::Layout(TProgressReport::Build(TProgressSummary{}, QStringLiteral("Sample 2"), kPrinted));
    // A default summary is not followed: the headline says so and no chart is laid out.
    EXPECT_TRUE(textOf(doc, QStringLiteral("rtHeadline")).startsWith(QStringLiteral("This plan is not followed yet")));
    EXPECT_FALSE(doc.find(QStringLiteral("ProgressChart")));
}

TEST_F(Sample2, ProgressReportNeedsTheSessionsSummary)
{
    // Without a progress summary in the values, Produce throws std::invalid_argument.
    EXPECT_THROW(produce(TReportKind::Progress), std::invalid_argument);
    const TProgressSummary s = handProgress({QStringLiteral("Visa")}, 1174200, 31);
    TReportValues v = values(TReportKind::Progress);
    // v.Progress points at the local summary, which has to outlive the Produce call.
    v.Progress = &s;
    const TReportDocument doc = TReportCatalog::Produce(TReportKind::Progress, v, kPrinted);
    EXPECT_EQ(textOf(doc, QStringLiteral("rtTitle")), QStringLiteral("  Progress Report: Sample 2"));
}

TEST(ReportFit, ArialResolvesToLiberationSans)
{
    // This is what lets the fit tests always run with Arial.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

} // namespace

// gtest prints TReportKind parameter values through this overload, as their command-line names.
void PrintTo(TReportKind kind, std::ostream *os)
{
    *os << TReportCatalog::CliName(kind).toStdString();
}

int main(int argc, char **argv)
{
    // The offscreen platform is set before QGuiApplication exists, so fonts and images work
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication provides the font database the font metrics need. It may take Qt's own
    // options out of argv before gtest parses the rest.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
