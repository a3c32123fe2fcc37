// The CSV files read back as what the tables and the comparison hold, and a
// failed export leaves the folder exactly as it was.
#include "TestDb.h"

#include "store/TPaymentRec.h"
#include "store/ScheduleExport.h"
#include "store/TdmSQLite.h"

#include <QDirIterator>
#include <QJsonObject>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
namespace SE = ScheduleExport;

// Comma, quote, line break and text beyond ASCII in one name.
const QString kAwkward = QStringLiteral("Crédit, \"Ünion\"\nBank №1");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty here instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// RFC 4180 strictly: records end with CR LF; CR or LF elsewhere only inside quotes.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    // The bytes are decoded as UTF-8 before splitting, so the positions in failure messages count
    // characters of the decoded text, not bytes.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString cell;
    // quoted holds between an opening quote and its closing one; wasQuoted remembers that the
    // current field already had a quoted part, so a second opening quote in the same field is
    // reported.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote and both characters are
            // consumed; a lone quote only closes the quoted part, and characters after it still
            // join the cell.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            // A quote may only open a field: the cell must be empty and not yet quoted, so a"b
            // fails this check.
            EXPECT_TRUE(cell.isEmpty() && !wasQuoted) << "quote inside an unquoted field at " << i;
            quoted = wasQuoted = true;
        } else if (c == u',') {
            // A comma ends the cell, and both flags start over for the next field.
            record << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r') {
            // CR must be followed by LF; the pair ends the cell and the record, and the extra
            // increment skips the LF.
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n') << "bare CR at " << i;
            record << cell;
            records << record;
            record.clear();
            cell.clear();
            wasQuoted = false;
            ++i;
        } else {
            // The CR branch consumes every LF that follows a CR, so an LF reaching this branch is
            // bare.
            EXPECT_NE(c, u'\n') << "bare LF at " << i;
            cell += c;
        }
    }
    // Still being inside quotes at the end means a quoted field was never closed.
    EXPECT_FALSE(quoted);
    // Every record, the last included, must end with CR LF, so nothing may be pending; an empty
    // input gives no records and passes.
    EXPECT_TRUE(record.isEmpty() && cell.isEmpty()) << "the last record has no CR LF";
    return records;
}

// Builds one comparison row from positional values, in the same order as the columns of the
// comparison file, so the expected table in the first test lines up with the calls in
// comparison().
TStrategyResult row(const char *name, bool plan, int months, year_month_day debtFree, double interest, double saved,
                    int monthsSaved, int first, year_month_day firstDate, const QString &creditor, bool finished,
                    long long leftCents)
{
    TStrategyResult r;
    r.Name = QString::fromLatin1(name);
    r.IsPlanStrategy = plan;
    r.Months = months;
    r.DebtFreeDate = debtFree;
    r.TotalInterest = interest;
    r.InterestSaved = saved;
    r.MonthsSaved = monthsSaved;
    r.FirstPayoffMonth = first;
    r.FirstPayoffDate = firstDate;
    r.FirstPayoffCreditor = creditor;
    r.Finished = finished;
    r.BalanceLeftCents = leftCents;
    return r;
}

// The minimum row is unfinished with 123456789 cents left, which the file must show as 1234567.89,
// and has no first payoff; the plan row names kAwkward as its creditor; Snowball's half-unit
// figures check that fractions pass through unchanged.
TPayoffAnalysis comparison()
{
    TPayoffAnalysis a;
    a.StartDate = 2026y / June / 5d;
    a.Strategies = {
        row("Minimum payments", false, 500, 2067y / October / 5d, 13565, 0, 0, 0, {}, QString(), false, 123456789),
        row("Avalanche", true, 31, 2028y / December / 5d, 2804, 10761, 469, 7, 2027y / January / 5d, kAwkward, true, 0),
        row("Snowball", false, 32, 2029y / January / 5d, 2890.5, 10674.5, 468, 3, 2026y / September / 5d,
            QStringLiteral("Kohl's"), true, 0),
    };
    return a;
}

// Each test gets its own database copy with plan 2 copied into the working tables and its 'Visa'
// creditor renamed to kAwkward, so every schedule export must quote that name.
class ScheduleExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(db.path);
        dm->CopyPlanFromHist(2);
        Database &d = dm->conSQLite();
        // The rename happens before ComputeResults, so the awkward name reaches the computed
        // schedules and the result tables written from them.
        d.execBatch(QStringLiteral("UPDATE Debts SET CreditorName = :n WHERE CreditorName = 'Visa';"), {{QStringLiteral(":n"), kAwkward}});
        TPaymentRec rec(d);
        result = rec.ComputeResults(25);
        // The result tables written here are what the first test reads back row by row and
        // compares with the files.
        rec.WriteResultTables(result.Schedules);
        // The export goes into a subfolder, so the failure tests can snapshot the temporary folder
        // above it and also see anything created beside the export folder.
        folder = out.filePath(QStringLiteral("export"));
        QDir().mkpath(folder);
    }
    // Every export uses the same schedules and the fixed comparison; only the chosen path varies.
    SE::Result exportTo(const QString &chosen) { return SE::ExportFiles(result.Schedules, comparison(), chosen); }

    TemplateCopy db;
    std::unique_ptr<TdmSQLite> dm;
    TPlanResult result;
    QTemporaryDir out;
    QString folder;
};

TEST_F(ScheduleExportTest, FilesReadBackAsTheTablesAndTheComparison)
{
    const SE::Result r = exportTo(folder + QStringLiteral("/Sample 2.csv"));
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    // Written must list exactly the paths ExportPaths predicts and in its order: minimum, plan,
    // comparison.
    ASSERT_EQ(r.Written, SE::ExportPaths(folder + QStringLiteral("/Sample 2.csv")));
    // entryList sorts by name, which puts the comparison file before the plan file here, unlike
    // the order of Written.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Sample 2 - Minimum Payments.csv", "Sample 2 - Strategy Comparison.csv", "Sample 2 - Your Plan.csv"}));

    // The first two written files are the schedules: index 0 holds the minimum-payments table,
    // index 1 the accelerated one.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes = readAll(r.Written[i]);
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> records = parseCsv(bytes);
        // Table rows come back in rowid order, which the file's records must follow one for one.
        Statement st(dm->conSQLite(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                          .arg(SE::ScheduleTable(i == 0 ? SE::Kind::Minimum : SE::Kind::Accelerated)));
        const SE::Kind kind = i == 0 ? SE::Kind::Minimum : SE::Kind::Accelerated;
        // The exact text has the table's own names and every digit of the stored numbers.
        const QList<QStringList> exact =
            parseCsv(SE::ScheduleText(result.Schedules, kind, SE::Format::Csv, SE::LineEnd::CrLf, SE::Amounts::Exact).toUtf8());
        ASSERT_FALSE(records.isEmpty());
        // The file's header has one cell per table column and reads as ScheduleHeader, while the
        // exact text's header keeps the table's own column names, as the loop below checks.
        ASSERT_EQ(records[0].size(), st.columnCount());
        EXPECT_EQ(records[0], SE::ScheduleHeader(kind));
        ASSERT_EQ(exact.size(), records.size());
        for (int c = 0; c < st.columnCount(); ++c)
            EXPECT_EQ(exact[0][c], st.columnName(c));
        // Columns from this index on hold money; the accelerated table has one more leading column
        // than the minimum one.
        const int firstMoney = i == 0 ? 4 : 5;
        // n counts table rows, awkward counts records with a cell equal to kAwkward, and noisy
        // counts money cells whose exact text is more than two characters longer than the rounded
        // text.
        int n = 0, awkward = 0, noisy = 0;
        while (st.step()) {
            ++n;
            ASSERT_LT(n, records.size());
            const QStringList &rec = records[n];
            ASSERT_EQ(rec.size(), st.columnCount()) << n;
            for (int c = 0; c < st.columnCount(); ++c) {
                const QVariant v = st.getValue(c);
                // Doubles are compared as parsed numbers, since the exact text must give back the
                // stored value but need not be spelled as QVariant::toString spells it.
                if (v.typeId() == QMetaType::Double)
                    EXPECT_EQ(exact[n][c].toDouble(), v.toDouble()) << n << "/" << c << ": " << qPrintable(exact[n][c]);
                else
                    EXPECT_EQ(exact[n][c], v.toString()) << n << "/" << c;
                // Money has its cents, whole amounts included; nothing else changes.
                if (c >= firstMoney) {
                    // Money is printed with exactly two decimals: a stored 40 must read "40.00"
                    // and 812.45 must read "812.45".
                    EXPECT_EQ(rec[c], QString::number(v.toDouble(), 'f', 2)) << n << "/" << c;
                    noisy += exact[n][c].size() > rec[c].size() + 2;
                } else {
                    EXPECT_EQ(rec[c], exact[n][c]) << n << "/" << c;
                }
            }
            // QStringList::contains matches whole cells, so the parsed field must come back with
            // its comma, quotes and line break intact.
            awkward += rec.contains(kAwkward);
        }
        // Without at least one noisy cell the rounding check above would prove nothing about
        // dropped digits.
        EXPECT_GT(noisy, 0) << "the stored numbers carry floating noise the files leave out";
        // One header record plus one record per table row, with nothing after the last row.
        EXPECT_EQ(records.size(), n + 1);
        EXPECT_GT(awkward, 0);
        // The same bytes as orvessa-cli prints, apart from line ends.
        QByteArray lf = bytes;
        // Once CR LF becomes LF the file equals ScheduleText called without an Amounts argument,
        // so that default also yields the rounded figures.
        EXPECT_EQ(QString::fromUtf8(lf.replace("\r\n", "\n")),
                  SE::ScheduleText(result.Schedules, i == 0 ? SE::Kind::Minimum : SE::Kind::Accelerated, SE::Format::Csv,
                                   SE::LineEnd::Lf));
    }

    // The third written path is the comparison file.
    const QList<QStringList> cmp = parseCsv(readAll(r.Written[2]));
    // Figures keep their own digits without padding, flags are 0 or 1, a missing date or creditor
    // is an empty cell, and BalanceLeft is the cents as units with two decimals, 0 as "0.00".
    const QList<QStringList> expected{
        SE::ComparisonHeader(),
        {"Minimum payments", "0", "500", "2067-10-05", "13565", "0", "0", "0", "", "", "0", "1234567.89"},
        {"Avalanche", "1", "31", "2028-12-05", "2804", "10761", "469", "7", "2027-01-05", kAwkward, "1", "0.00"},
        {"Snowball", "0", "32", "2029-01-05", "2890.5", "10674.5", "468", "3", "2026-09-05", "Kohl's", "1", "0.00"},
    };
    EXPECT_EQ(cmp, expected);
    // The header is also pinned as literal text, so a renamed column fails here and not only
    // through ComparisonHeader.
    EXPECT_EQ(SE::ComparisonHeader().join(u','),
              QStringLiteral("Strategy,PlanStrategy,Months,DebtFreeDate,TotalInterest,InterestSaved,MonthsSaved,"
                             "FirstPayoffMonth,FirstPayoffDate,FirstPayoffCreditor,Finished,BalanceLeft"));
}

TEST(ScheduleExportJson, OneObjectPerRowWithTypedFigures)
{
    // The same three rows as JSON objects with typed values: flags are booleans, figures are
    // numbers and a missing first payoff date is null, not an empty string.
    const QJsonArray rows = SE::ComparisonJson(comparison());
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject min = rows[0].toObject(), ava = rows[1].toObject();
    EXPECT_EQ(min.keys().size(), 12);
    EXPECT_EQ(min.value("Strategy").toString(), QStringLiteral("Minimum payments"));
    EXPECT_TRUE(min.value("PlanStrategy").isBool());
    EXPECT_FALSE(min.value("Finished").toBool());
    // 123456789 cents become 1234567.89 as a JSON number.
    EXPECT_EQ(min.value("BalanceLeft").toDouble(), 1234567.89);
    EXPECT_TRUE(min.value("FirstPayoffDate").isNull());
    EXPECT_EQ(min.value("DebtFreeDate").toString(), QStringLiteral("2067-10-05"));
    EXPECT_TRUE(ava.value("PlanStrategy").toBool());
    EXPECT_TRUE(ava.value("Months").isDouble());
    EXPECT_EQ(ava.value("TotalInterest").toDouble(), 2804);
    EXPECT_EQ(ava.value("FirstPayoffDate").toString(), QStringLiteral("2027-01-05"));
    EXPECT_EQ(ava.value("FirstPayoffCreditor").toString(), kAwkward);
    EXPECT_EQ(rows[2].toObject().value("InterestSaved").toDouble(), 10674.5);
}

TEST(ScheduleExportPaths, StemOfTheChosenName)
{
    // The cases show that only a trailing .csv in any letter case is removed; other extensions and
    // dots inside the name stay part of the stem.
    const struct {
        const char *chosen;
        const char *stem;
    } cases[] = {{"/tmp/x/Sample 2.csv", "/tmp/x/Sample 2"},
                 {"/tmp/x/Plan.CSV", "/tmp/x/Plan"},
                 {"/tmp/x/Plan", "/tmp/x/Plan"},
                 {"/tmp/x/my.plan", "/tmp/x/my.plan"},
                 {"/tmp/x/a.b.csv", "/tmp/x/a.b"}};
    for (const auto &c : cases) {
        const QString stem = QString::fromUtf8(c.stem);
        // Each stem gets the three suffixes in the order minimum, plan, comparison.
        EXPECT_EQ(SE::ExportPaths(QString::fromUtf8(c.chosen)),
                  (QStringList{stem + " - Minimum Payments.csv", stem + " - Your Plan.csv", stem + " - Strategy Comparison.csv"}))
            << c.chosen;
    }
}

// Relative path -> bytes of every entry in a folder, hidden ones included.
std::map<QString, QByteArray> contents(const QString &root)
{
    std::map<QString, QByteArray> out;
    // Hidden entries are included, so a dot-named temporary file left behind also makes the
    // snapshots differ.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(root).relativeFilePath(path)] = it.fileInfo().isDir() ? QByteArray("<folder>") : readAll(path);
    }
    return out;
}

struct Failure {
    // Selects the fault in the test body and, through the name generator below, also names the
    // test.
    const char *name;
    const char *message; // with <folder>, <min> and <plan> for the paths
};

// Reuses the fixture, so every failure case exports the same schedules as the first test.
class ExportFailure : public ScheduleExportTest, public ::testing::WithParamInterface<Failure> {};

// Each failure leaves the folder as it was, earlier exports included, and names what failed.
TEST_P(ExportFailure, LeavesTheFolderAsItWas)
{
    const QString chosen = folder + QStringLiteral("/Sample 2.csv");
    const QStringList paths = SE::ExportPaths(chosen);
    // An earlier export of another plan, which must survive byte for byte.
    for (const QString &p : paths) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    const QString name = QString::fromLatin1(GetParam().name);
    SE::Result r;
    if (name == QLatin1String("folder in the way")) {
        // The second file cannot be placed, after the first was written in full.
        QFile::remove(paths[1]);
        // This happens before the snapshot, so the directory belongs to the state the export must
        // leave behind.
        QDir().mkdir(paths[1]);
    }
    // The snapshot is taken after all setup, so only what the export itself does is compared.
    const auto before = contents(out.path());
    if (name == QLatin1String("missing folder")) {
        // The gone subfolder never exists, and the expected message names that folder.
        r = exportTo(folder + QStringLiteral("/gone/Sample 2.csv"));
    } else if (name == QLatin1String("read-only folder")) {
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        // Both the temporary folder and the export folder lose write permission, so no file can be
        // created in either.
        QFile::setPermissions(out.path(), readOnly);
        QFile::setPermissions(folder, readOnly);
        // Root writes anywhere; the export runs as nobody then.
        const bool root = geteuid() == 0;
        // seteuid changes only the effective user id, which is why seteuid(0) can restore root
        // after the export.
        if (root && seteuid(65534) != 0)
            GTEST_SKIP() << "cannot drop root to check a read-only folder";
        r = exportTo(chosen);
        if (root) {
            ASSERT_EQ(seteuid(0), 0);
        }
        // Write permission comes back before the snapshot comparison and before QTemporaryDir
        // deletes the tree.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else if (name == QLatin1String("folder in the way")) {
        r = exportTo(chosen);
    } else {
        // A disk that fills during the first file: a write past the limit fails with
        // EFBIG instead of raising SIGXFSZ. The other two would fit.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // With SIGXFSZ ignored, a write beyond the size limit returns an error to the export
        // instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // A 16 KiB soft limit with the hard limit kept, so the old limit can be set again
        // afterwards.
        const rlimit lim{16 * 1024, old.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
        r = exportTo(chosen);
        // The limit and the handler are restored right after the export, so neither the snapshot
        // nor later tests run under them.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_FALSE(r.Ok());
    // A failed export reports no written files at all, even when some writing happened before the
    // failure.
    EXPECT_TRUE(r.Written.isEmpty());
    // The placeholders become the real paths: <folder> is the export folder, <min> paths[0] and
    // <plan> paths[1].
    const QString expected = QString::fromUtf8(GetParam().message)
                                 .replace(QStringLiteral("<folder>"), folder)
                                 .replace(QStringLiteral("<min>"), paths[0])
                                 .replace(QStringLiteral("<plan>"), paths[1]);
    EXPECT_EQ(r.Error.toStdString(), expected.toStdString());
    // Equal snapshots mean every "old" file kept its bytes and nothing new is left anywhere under
    // the temporary folder.
    EXPECT_EQ(contents(out.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ExportFailure,
    ::testing::Values(Failure{"missing folder", "The folder <folder>/gone does not exist."},
                      Failure{"read-only folder", "The folder <folder> cannot be written."},
                      Failure{"disk full", "<min> could not be written: File too large"},
                      Failure{"folder in the way", "<plan> cannot be written: Filename refers to a directory"}),
    [](const ::testing::TestParamInfo<Failure> &info) {
        // Test names may only hold letters, digits and underscores, so spaces and hyphens become
        // underscores.
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').replace(u'-', u'_').toStdString();
    });

} // namespace
