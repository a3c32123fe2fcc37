// The command-line front door, run as a script would run it.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "db/Db.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include <vector>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing PDF compares
// as empty instead of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The outcome of one run of the command-line program: its exit code and both output streams,
// decoded as UTF-8.
struct Result {
    int code;
    QString out, err;
};

// Each test gets its own copy of the template database inside a fresh temporary directory, so a
// test that edits its copy cannot affect another.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.filePath(QStringLiteral("Orvessa.db"));
        // The copy is given owner read and write whatever the template's mode, so tests can edit
        // it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVESSA_TEMPLATE_DB), db));
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Runs the built program and waits up to a minute. Unless withDb is false, --db and this
    // test's copy go after the other arguments. A non-empty dataDir is passed as ORVESSA_DATA_DIR
    // on top of the inherited environment, while an empty one leaves the environment alone.
    Result cli(QStringList args, bool withDb = true, const QString &dataDir = {})
    {
        if (withDb)
            args << QStringLiteral("--db") << db;
        QProcess p;
        if (!dataDir.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ORVESSA_DATA_DIR"), dataDir);
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(ORVESSA_CLI), args);
        // A timeout is recorded as a failure, but the result of what was read so far is still
        // returned to the caller.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // SHA-256 of the whole file. Taken before and after a command, it shows the command left the
    // database byte for byte as it was.
    QByteArray hash()
    {
        QFile f(db);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QTemporaryDir dir;
    QString db;
};

TEST_F(CliTest, SummaryAsJson)
{
    const QByteArray before = hash();
    const Result r = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("Sample 2"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // QJsonObject returns its keys sorted, so this compares the exact set of fields, with none
    // missing and none extra.
    EXPECT_EQ(o.keys(), (QStringList{"DebtCount", "DebtFreeDateKorvo", "DebtFreeDateMinPmt", "InterestKorvo",
                                     "InterestMinPmt", "InterestSaved", "MonthsKorvo", "MonthsMinPmt", "MonthsSaved",
                                     "TotalDebt", "YearsMonths", "YrMo"}));
    EXPECT_EQ(o.value("MonthsMinPmt").toInt(), 194);
    EXPECT_EQ(o.value("MonthsKorvo").toInt(), 31);
    // The interest figures compare equal to whole numbers. The promotion test below expects 121
    // where the real total is 120.89.
    EXPECT_EQ(o.value("InterestMinPmt").toDouble(), 13565);
    EXPECT_EQ(o.value("InterestKorvo").toDouble(), 2804);
    EXPECT_EQ(o.value("DebtFreeDateMinPmt").toString(), QStringLiteral("2042-07-05"));
    EXPECT_EQ(o.value("DebtFreeDateKorvo").toString(), QStringLiteral("2028-12-05"));
    // 194 months at minimum payments minus 31 accelerated months leaves 163 months, which is 13
    // years and 7 months.
    EXPECT_EQ(o.value("YrMo").toString(), QStringLiteral("13 Yr 7 Mo"));
    EXPECT_EQ(hash(), before); // the file is never changed
}

// A plan whose every balance is 0 owes nothing: no debt-free month to name,
// no months counted or saved.
TEST_F(CliTest, APlanOwingNothingHasNoDebtFreeMonth)
{
    {
        // The edit is made in its own scope, which ends before the command runs against the file.
        Database d;
        d.open(db);
        d.execBatch(QStringLiteral("UPDATE hist_Debts SET Balance = 0 WHERE PlanID = 2;"));
    }
    const Result r = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // With nothing owed there is no debt-free date, so both dates are JSON null rather than some
    // placeholder date.
    EXPECT_TRUE(o.value("DebtFreeDateKorvo").isNull()) << qPrintable(r.out);
    EXPECT_TRUE(o.value("DebtFreeDateMinPmt").isNull()) << qPrintable(r.out);
    EXPECT_EQ(o.value("MonthsMinPmt").toInt(), 0);
    EXPECT_EQ(o.value("MonthsKorvo").toInt(), 0);
    EXPECT_EQ(o.value("MonthsSaved").toInt(), 0);
    // No field may show a zero year, which a null date formatted as text could produce.
    EXPECT_FALSE(r.out.contains(QStringLiteral("0000")));
}

// A plan is found by name as the window finds it: in any letter case, an
// exact match first; a name that finds nothing is echoed short.
TEST_F(CliTest, PlanNamesAreFoundInAnyLetterCase)
{
    // Each case is a plan name as typed, the exit code expected and a piece of standard error. An
    // empty piece is contained in any text, so for those cases it checks nothing.
    const struct {
        const char *plan;
        int code;
        const char *err; // part of standard error; empty for none
    } cases[] = {
        {"Sample 2", 0, ""},
        {"sample 2", 0, ""},
        {"  SAMPLE 2 ", 0, ""},
        {"Sample 9", 2, "No saved plan has the id or name \"Sample 9\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plan);
        const Result r = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QString::fromUtf8(c.plan)});
        EXPECT_EQ(r.code, c.code) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << qPrintable(r.err);
    }
    // A 5000-character name is cut in the message to 57 characters, then an ellipsis and the
    // closing quote, which keeps standard error under 300 characters.
    const Result longName = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QString(5000, u'x')});
    EXPECT_EQ(longName.code, 2);
    EXPECT_TRUE(longName.err.contains(QString(57, u'x') + QStringLiteral("...\""))) << qPrintable(longName.err.left(200));
    EXPECT_LT(longName.err.size(), 300);
}

// Money prints with two decimals under the header words both schedules
// share; --exact keeps the stored numbers and the table's column names.
TEST_F(CliTest, ScheduleAmountsHaveCentsUnlessExact)
{
    const QStringList minimum{QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("2"),
                              QStringLiteral("--kind"), QStringLiteral("minimum"), QStringLiteral("--csv")};
    const Result r = cli(minimum);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QStringList lines = r.out.trimmed().split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("CreditorName,Debt,PaymentNumber,PaymentDate,StartBalance,PaymentAmount,Interest,Principal,NewBalance"));
    // This is the second payment on the first debt. 92.97 splits into 59.16 interest and 33.81
    // principal, and 3380.76 minus 33.81 leaves 3346.95.
    EXPECT_EQ(lines[2], QStringLiteral("Kohl's,1,2,2026-07-05,3380.76,92.97,59.16,33.81,3346.95"));

    // Without --csv the output is tab-separated. The accelerated schedule has RecordNum and
    // Priority columns that the minimum schedule lacks.
    const Result kx = cli({QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("2"),
                           QStringLiteral("--kind"), QStringLiteral("accelerated")});
    ASSERT_EQ(kx.code, 0) << qPrintable(kx.err);
    const QStringList kxLines = kx.out.trimmed().split(u'\n');
    EXPECT_EQ(kxLines[0], QStringLiteral("RecordNum\tPaymentNumber\tPaymentDate\tPriority\tCreditorName\tStartBalance\t"
                                         "PaymentAmount\tInterest\tPrincipal\tNewBalance"));
    // Every amount, whole ones included, has exactly two decimals.
    const QRegularExpression cents(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    for (const QString &line : kxLines.mid(1)) {
        const QStringList cells = line.split(u'\t');
        ASSERT_EQ(cells.size(), 10) << qPrintable(line);
        // Columns 5 to 9 are StartBalance through NewBalance. The first five hold numbers of
        // records and payments, a date, a priority and a name.
        for (int c = 5; c < 10; ++c)
            EXPECT_TRUE(cents.match(cells[c]).hasMatch()) << qPrintable(line);
    }

    // --exact is accepted only by schedule. Any other command rejects it with exit 2, the code
    // these tests expect for bad arguments.
    const Result other = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--exact")});
    EXPECT_EQ(other.code, 2);
    EXPECT_TRUE(other.err.contains(QStringLiteral("--exact applies to schedule only."))) << qPrintable(other.err);
}

TEST_F(CliTest, ScheduleAsCsvKeepsEveryDigit)
{
    const Result r = cli({QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("2"),
                          QStringLiteral("--kind"), QStringLiteral("minimum"), QStringLiteral("--csv"), QStringLiteral("--exact")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QStringList lines = r.out.trimmed().split(u'\n');
    // --exact also switches the header to the table's own column names.
    EXPECT_EQ(lines[0], QStringLiteral("CreditorName,Debt,PmtNumber,PmtDate,Balance,Payment,Interest,Principal,NewBalance"));
    // The same row as in the rounded run, now with the stored doubles unrounded:
    // 59.160000000000004 where the rounded run shows 59.16.
    EXPECT_EQ(lines[2], QStringLiteral("Kohl's,1,2,2026-07-05,3380.76,92.97,59.160000000000004,33.809999999999995,3346.9500000000003"));

    const Result kx = cli({QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("Sample 2"),
                           QStringLiteral("--kind"), QStringLiteral("accelerated"), QStringLiteral("--csv"), QStringLiteral("--exact")});
    // 106 lines are the header plus 105 payment records. Here the plan is found by name instead of
    // by id.
    EXPECT_EQ(kx.out.trimmed().split(u'\n').size(), 106);
}

// One comparison case: a plan name, the value passed as --min-payment-allowed, the strategies
// expected in row order, and the one row that should be marked as the plan's own strategy.
struct CompareCase {
    const char *plan;
    const char *minPmt;
    std::vector<const char *> rows;
    const char *planRow;
};

// gtest calls this to name a failing parameter in its output, instead of printing the struct's raw
// bytes.
void PrintTo(const CompareCase &c, std::ostream *os)
{
    *os << c.plan << " at " << c.minPmt;
}

// Adds CompareCase parameters to CliTest, keeping its per-test database copy and its cli helper.
class CompareTest : public CliTest, public ::testing::WithParamInterface<CompareCase> {};

// The comparison's own rows agree with the summary the program shows: the
// plan's row with the accelerated figures, the first row with minimum payments.
TEST_P(CompareTest, RowsAgreeWithTheSummary)
{
    const CompareCase &c = GetParam();
    const QStringList plan{QStringLiteral("--plan"), QString::fromUtf8(c.plan), QStringLiteral("--min-payment-allowed"),
                           QString::fromLatin1(c.minPmt)};
    // The same plan arguments go to all three runs, so the JSON, the text table and the summary
    // are computed from the same input.
    const Result json = cli(QStringList{QStringLiteral("compare"), QStringLiteral("--json")} + plan);
    const Result text = cli(QStringList{QStringLiteral("compare")} + plan);
    const Result summary = cli(QStringList{QStringLiteral("summary"), QStringLiteral("--json")} + plan);
    ASSERT_EQ(json.code, 0) << qPrintable(json.err);
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    ASSERT_EQ(summary.code, 0) << qPrintable(summary.err);
    // The JSON array is printed on a single line that ends in one newline.
    EXPECT_TRUE(json.out.endsWith(u'\n') && json.out.count(u'\n') == 1);
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    const QJsonObject s = QJsonDocument::fromJson(summary.out.toUtf8()).object();
    // SkipEmptyParts drops the empty piece after the last newline, so lines holds the header plus
    // one line per JSON row.
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), int(c.rows.size()));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Strategy\tPlanStrategy\tMonths\tDebtFreeDate\tTotalInterest\tInterestSaved\t"
                                       "MonthsSaved\tFirstPayoffMonth\tFirstPayoffDate\tFirstPayoffCreditor\tFinished\tBalanceLeft"));
    int planRows = 0;
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject o = rows[i].toObject();
        EXPECT_EQ(o.value("Strategy").toString(), QString::fromUtf8(c.rows[i]));
        for (const char *number : {"Months", "TotalInterest", "InterestSaved", "MonthsSaved", "FirstPayoffMonth", "BalanceLeft"})
            EXPECT_TRUE(o.value(QLatin1String(number)).isDouble()) << number;
        EXPECT_TRUE(o.value("PlanStrategy").isBool());
        EXPECT_TRUE(o.value("Finished").isBool());
        EXPECT_TRUE(o.value("FirstPayoffCreditor").isString());
        // A round trip through QDate shows DebtFreeDate is a valid ISO date, because an invalid
        // date would come back as an empty string.
        EXPECT_EQ(QDate::fromString(o.value("DebtFreeDate").toString(), Qt::ISODate).toString(Qt::ISODate),
                  o.value("DebtFreeDate").toString());
        // The text table holds the same figures.
        const QStringList cells = lines[i + 1].split(u'\t');
        ASSERT_EQ(cells.size(), 12);
        EXPECT_EQ(cells[0], o.value("Strategy").toString());
        // The text table writes the boolean as 1 or 0.
        EXPECT_EQ(cells[1], o.value("PlanStrategy").toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(cells[2].toInt(), o.value("Months").toInt());
        EXPECT_EQ(cells[3], o.value("DebtFreeDate").toString());
        EXPECT_EQ(cells[4].toDouble(), o.value("TotalInterest").toDouble());
        EXPECT_EQ(cells[5].toDouble(), o.value("InterestSaved").toDouble());
        EXPECT_EQ(cells[8], o.value("FirstPayoffDate").toString());
        EXPECT_EQ(cells[9], o.value("FirstPayoffCreditor").toString());
        EXPECT_EQ(cells[11].toDouble(), o.value("BalanceLeft").toDouble());
        // The row marked as the plan's own must carry the summary's Korvo figures, and it must be
        // the strategy the case names.
        if (o.value("PlanStrategy").toBool()) {
            ++planRows;
            EXPECT_EQ(o.value("Strategy").toString(), QString::fromUtf8(c.planRow));
            EXPECT_EQ(o.value("TotalInterest").toDouble(), s.value("InterestKorvo").toDouble());
            EXPECT_EQ(o.value("InterestSaved").toDouble(), s.value("InterestSaved").toDouble());
            EXPECT_EQ(o.value("Months").toInt(), s.value("MonthsKorvo").toInt());
            EXPECT_EQ(o.value("MonthsSaved").toInt(), s.value("MonthsSaved").toInt());
            EXPECT_EQ(o.value("DebtFreeDate").toString(), s.value("DebtFreeDateKorvo").toString());
        }
    }
    // In every case listed, row 0 is Minimum payments. It must match the summary's MinPmt fields
    // and save nothing against itself.
    const QJsonObject min = rows[0].toObject();
    EXPECT_EQ(min.value("TotalInterest").toDouble(), s.value("InterestMinPmt").toDouble());
    EXPECT_EQ(min.value("Months").toInt(), s.value("MonthsMinPmt").toInt());
    EXPECT_EQ(min.value("DebtFreeDate").toString(), s.value("DebtFreeDateMinPmt").toString());
    EXPECT_EQ(min.value("InterestSaved").toDouble(), 0);
    // Exactly one row is marked as the plan's strategy.
    EXPECT_EQ(planRows, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SamplePlans, CompareTest,
    ::testing::Values(CompareCase{"Sample 1", "25", {"Minimum payments", "Avalanche", "Snowball"}, "Avalanche"},
                      CompareCase{"Sample 2", "25", {"Minimum payments", "Avalanche", "Snowball"}, "Avalanche"},
                      CompareCase{"Sample 2", "15", {"Minimum payments", "Avalanche", "Snowball"}, "Avalanche"},
                      CompareCase{"Sample 3", "35", {"Minimum payments", "Avalanche", "Snowball", "Custom"}, "Custom"}),
    [](const ::testing::TestParamInfo<CompareCase> &info) {
        // Builds instance names such as Sample2_25 from the plan, with its spaces removed, and the
        // minimum-payment value.
        return QString::fromUtf8(info.param.plan).remove(u' ').toStdString() + "_" + info.param.minPmt;
    });

TEST_F(CliTest, DateFinderAndPlans)
{
    const Result r = cli({QStringLiteral("date-finder"), QStringLiteral("--plan"), QStringLiteral("Sample 2"),
                          QStringLiteral("--months"), QStringLiteral("4")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // Two lines: the amount found and the month count reached.
    EXPECT_EQ(r.out, QStringLiteral("2560\n4\n"));

    const Result plans = cli({QStringLiteral("plans")});
    ASSERT_EQ(plans.code, 0);
    // A header and three saved plans.
    EXPECT_EQ(plans.out.trimmed().split(u'\n').size(), 4);
    EXPECT_TRUE(plans.out.contains(QStringLiteral("2\tSample 2\t2026-06-05\t11742.00\t354.00\tAvalanche\t4\t1\t2\t100.00\t2026-06-04")));
}

// Rows another tool wrote for a followed plan: the frozen months, one
// check-in; the forecast is the saved plan's own schedule.
TEST_F(CliTest, ProgressOfAFollowedPlan)
{
    {
        Database d;
        d.open(db);
        // The baseline rows give the followed plan's frozen monthly balances. The check-ins give
        // two creditors' balances for the plan's second month, and the doubled quote escapes one
        // in SQL.
        d.execBatch(QStringLiteral(
            "INSERT INTO hist_Baseline (PlanID, Month, Balance) VALUES (2, '2026-06-01', 11742), "
            "(2, '2026-07-01', 5000), (2, '2026-08-01', 0);"
            "INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, PriorStartDate) VALUES "
            "(2, '2026-07-01', 'Visa', 6000, 2341, '2026-06-05'), (2, '2026-07-01', 'Kohl''s', 742.5, 3415, '2026-06-05');"));
    }
    const Result summary = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--json")});
    // The expectations below follow the summary's accelerated debt-free date, so they track the
    // saved schedule instead of a fixed date.
    const QDate debtFree = QDate::fromString(QJsonDocument::fromJson(summary.out.toUtf8()).object().value("DebtFreeDateKorvo").toString(),
                                             Qt::ISODate);
    ASSERT_TRUE(debtFree.isValid()) << qPrintable(summary.out);

    const Result r = cli({QStringLiteral("progress"), QStringLiteral("--plan"), QStringLiteral("Sample 2"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.keys(), (QStringList{"BaselineDebtFree", "CheckIns", "ForecastDebtFree", "MonthsAhead", "PaidOff"}));
    EXPECT_EQ(o.value("PaidOff").toArray(), QJsonArray());
    EXPECT_EQ(o.value("BaselineDebtFree").toString(), QStringLiteral("2026-07-01"));
    // The forecast is reported as the first day of the summary date's month.
    EXPECT_EQ(o.value("ForecastDebtFree").toString(), QDate(debtFree.year(), debtFree.month(), 1).toString(Qt::ISODate));
    // MonthsAhead counts the months from the check-in month to the forecast month, with the sign
    // flipped. A forecast 29 months after the check-in gives -29.
    EXPECT_EQ(o.value("MonthsAhead").toInt(), -((debtFree.year() - 2026) * 12 + debtFree.month() - 7));
    const QJsonArray checkIns = o.value("CheckIns").toArray();
    ASSERT_EQ(checkIns.size(), 1);
    // Owed is the two check-ins added up, 6000 + 742.5 = 6742.5. The baseline expected 5000 for
    // that month, so the difference is 1742.5.
    EXPECT_EQ(checkIns[0].toObject(), (QJsonObject{{"Month", "2026-07-01"}, {"Owed", 6742.5}, {"PlanExpected", 5000},
                                                    {"Difference", 1742.5}, {"OwedNotInPlan", 0}}));

    const Result text = cli({QStringLiteral("progress"), QStringLiteral("--plan"), QStringLiteral("2")});
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    // The text form ends with an empty PaidOff line and a tab-separated check-in table with two
    // decimals on every amount.
    EXPECT_TRUE(text.out.endsWith(QStringLiteral("PaidOff: \nMonth\tOwed\tPlanExpected\tDifference\tOwedNotInPlan\n"
                                                 "2026-07-01\t6742.50\t5000.00\t1742.50\t0.00\n")))
        << qPrintable(text.out);

    const QString pdf = dir.filePath(QStringLiteral("progress.pdf"));
    const Result report = cli({QStringLiteral("report"), QStringLiteral("progress"), QStringLiteral("--plan"),
                               QStringLiteral("2"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(report.code, 0) << qPrintable(report.err);
    // A written PDF starts with the %PDF- signature.
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
    const Result noReport = cli({QStringLiteral("report"), QStringLiteral("progress"), QStringLiteral("--plan"),
                                 QStringLiteral("1"), QStringLiteral("--pdf"), dir.filePath(QStringLiteral("none.pdf"))});
    // Plan 1 has never been followed, so the report fails with exit 1 and no file is written at
    // the given path.
    EXPECT_EQ(noReport.code, 1);
    EXPECT_TRUE(noReport.err.contains(QStringLiteral("not followed yet"))) << qPrintable(noReport.err);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.pdf"))));

    const Result notFollowed = cli({QStringLiteral("progress"), QStringLiteral("--plan"), QStringLiteral("Sample 1")});
    EXPECT_EQ(notFollowed.code, 1);
    EXPECT_TRUE(notFollowed.err.contains(QStringLiteral("\"Sample 1\" is not followed yet"))) << qPrintable(notFollowed.err);
    // Standard output stays empty, so a script reading it gets no partial result.
    EXPECT_TRUE(notFollowed.out.isEmpty());
}

// A Deferred plan holds the amount back in month 1 as it holds its pledge;
// a month no amount reaches is said, with nothing printed on standard output.
TEST_F(CliTest, DateFinderOnADeferredPlan)
{
    // The sqlite3 shell, which must be on the PATH, edits this test's copy. Plans 2 and 3 become
    // Deferred, and plan 3 is cut to one debt of 10000 at APR 24 paying 50, with no one-off
    // payments.
    QProcess sql;
    sql.start(QStringLiteral("sqlite3"),
              {db, QStringLiteral("UPDATE hist_Plan SET PlanType = 'Deferred' WHERE PlanID IN (2, 3);"
                                  "DELETE FROM hist_Debts WHERE PlanID = 3 AND rowid NOT IN "
                                  "(SELECT MIN(rowid) FROM hist_Debts WHERE PlanID = 3);"
                                  "UPDATE hist_Debts SET APR = 24, Balance = 10000, Payment = 50 WHERE PlanID = 3;"
                                  "DELETE FROM hist_OneOffPayments WHERE PlanID = 3;")});
    ASSERT_TRUE(sql.waitForFinished(20000));
    ASSERT_EQ(sql.exitCode(), 0) << sql.readAllStandardError().constData();

    const Result r = cli({QStringLiteral("date-finder"), QStringLiteral("--plan"), QStringLiteral("2"),
                          QStringLiteral("--months"), QStringLiteral("5")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The amount found for five months on the deferred plan is 2512.
    EXPECT_EQ(r.out, QStringLiteral("2512\n5\n"));
    const Result first = cli({QStringLiteral("date-finder"), QStringLiteral("--plan"), QStringLiteral("2"),
                              QStringLiteral("--months"), QStringLiteral("1")});
    ASSERT_EQ(first.code, 0) << qPrintable(first.err);
    // Asked for one month, the reported month count is 2, because a Deferred plan holds the amount
    // back in month 1 and cannot finish before the second month.
    EXPECT_TRUE(first.out.endsWith(QStringLiteral("\n2\n"))) << qPrintable(first.out);

    const Result none = cli({QStringLiteral("date-finder"), QStringLiteral("--plan"), QStringLiteral("3"),
                             QStringLiteral("--months"), QStringLiteral("2")});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.out.isEmpty());
    // Plan 3 owes 10000 and pays 50. No amount up to 10151 clears it in 2 months, so the run fails
    // with exit 1 and writes only to standard error.
    EXPECT_TRUE(none.err.contains(QStringLiteral("No pledge money up to 10151 pays off this plan within 2 months"))) << qPrintable(none.err);
}

// Names with separators, quotes and line breaks stay one field of one
// record; a plan without debts gets a sentence, not a parse error.
TEST_F(CliTest, AwkwardNamesAndAPlanWithoutDebts)
{
    // Creditor names are given a comma, double quotes, CR LF, a tab and a backslash, built with
    // char() inside a single SQL argument. A plan named Empty is added with no debts at all.
    QProcess sql;
    sql.start(QStringLiteral("sqlite3"),
              {db, QStringLiteral("UPDATE hist_Debts SET CreditorName = 'Bank, \"Big\"' || char(13) || char(10) || 'Two' || char(9) || 'x\\y' "
                                  "WHERE PlanID = 2 AND CreditorName = 'Visa';"
                                  "UPDATE hist_Debts SET CreditorName = 'Mom, \"Dad\"' || char(10) || 'Zoë' || char(9) "
                                  "WHERE PlanID = 2 AND CreditorName = 'Mom & Dad';"
                                  "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType) "
                                  "VALUES ('Empty', '2026-06-05', 'Avalanche', 0, 'Immediate');")});
    ASSERT_TRUE(sql.waitForFinished(20000));
    ASSERT_EQ(sql.exitCode(), 0) << sql.readAllStandardError().constData();

    const QStringList base{QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--kind"),
                           QStringLiteral("minimum")};
    const Result csv = cli(base + QStringList{QStringLiteral("--csv")});
    ASSERT_EQ(csv.code, 0) << qPrintable(csv.err);
    // CSV keeps the name as one quoted field: inner quotes are doubled, while the CR LF and the
    // tab stay raw inside the quotes.
    EXPECT_TRUE(csv.out.contains(QStringLiteral("\n\"Bank, \"\"Big\"\"\r\nTwo\tx\\y\",")));
    const Result tsv = cli(base);
    ASSERT_EQ(tsv.code, 0) << qPrintable(tsv.err);
    // The tab-separated form has no quoting, so it escapes instead. Carriage return, line feed and
    // tab become backslash-r, backslash-n and backslash-t, and a backslash becomes two.
    EXPECT_TRUE(tsv.out.contains(QStringLiteral("\nBank, \"Big\"\\r\\nTwo\\tx\\\\y\t")));
    // Every record is one line with one field per column.
    for (const QString &line : tsv.out.trimmed().split(u'\n'))
        EXPECT_EQ(line.count(u'\t'), 8) << qPrintable(line);

    // The first debt paid off carries the awkward name into the comparison.
    const Result cmp = cli({QStringLiteral("compare"), QStringLiteral("--plan"), QStringLiteral("2")});
    ASSERT_EQ(cmp.code, 0) << qPrintable(cmp.err);
    // In the comparison's text table the creditor name is escaped the same way. Eleven tabs a line
    // means twelve cells, whatever the name holds.
    EXPECT_TRUE(cmp.out.contains(QStringLiteral("\tMom, \"Dad\"\\nZoë\\t\t"))) << qPrintable(cmp.out);
    for (const QString &line : cmp.out.trimmed().split(u'\n'))
        EXPECT_EQ(line.count(u'\t'), 11) << qPrintable(line);
    const Result cmpJson = cli({QStringLiteral("compare"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--json")});
    // The JSON gives the raw name, with its line feed and tab restored. Row 1 is Avalanche, the
    // first strategy after minimum payments.
    EXPECT_EQ(QJsonDocument::fromJson(cmpJson.out.toUtf8()).array()[1].toObject().value("FirstPayoffCreditor").toString(),
              QStringLiteral("Mom, \"Dad\"\nZoë\t"));

    // Each of these commands refuses the empty plan with exit 1 and the same sentence. date-finder
    // and report get their other arguments, so only the missing debts can fail them.
    for (const char *command : {"summary", "compare", "date-finder", "report"}) {
        QStringList args{QString::fromLatin1(command), QStringLiteral("--plan"), QStringLiteral("Empty")};
        if (QLatin1String(command) == QLatin1String("date-finder"))
            args << QStringLiteral("--months") << QStringLiteral("3");
        if (QLatin1String(command) == QLatin1String("report"))
            args << QStringLiteral("savings") << QStringLiteral("--pdf") << dir.filePath(QStringLiteral("x.pdf"));
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(r.err.contains(QStringLiteral("The plan \"Empty\" has no debts"))) << command << ": " << qPrintable(r.err);
    }
}

// A saved plan with a deferred promotion: every command reads it from the
// saved debts, and the figures are the worked case's (charged in July 2027).
TEST_F(CliTest, PromotionsOfASavedPlan)
{
    QProcess sql;
    // A one-debt plan: 1200 at APR 24 paying 140, with a promotional rate of 0 whose interest is
    // deferred until the promotion ends. The plan pledges nothing beyond the minimum.
    sql.start(QStringLiteral("sqlite3"),
              {db, QStringLiteral("INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType) "
                                  "VALUES ('Promo', '2027-01-01', 'Avalanche', 0, 'Immediate');"
                                  "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, "
                                  "PromoAPR, PromoEndDate, PromoDeferred) SELECT PlanID, 1, 'Loan', 'Store Card', 24, 1200, "
                                  "140, 0, '2027-06-01', 1 FROM hist_Plan WHERE PlanName = 'Promo';")});
    ASSERT_TRUE(sql.waitForFinished(20000));
    ASSERT_EQ(sql.exitCode(), 0) << sql.readAllStandardError().constData();
    // The hash is taken after the setup edits, so the check at the end covers only the commands
    // run below.
    const QByteArray before = hash();
    // Puts --plan Promo right after the command name, ahead of that command's own options.
    const auto run = [this](QStringList args) {
        args.insert(1, QStringLiteral("--plan"));
        args.insert(2, QStringLiteral("Promo"));
        return cli(args);
    };

    const Result text = run({QStringLiteral("debts")});
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    // The text form prints the stored values as they are, with PromoDeferred written as true.
    EXPECT_EQ(text.out, QStringLiteral("Priority\tDebtType\tCreditorName\tAPR\tBalance\tPayment\tPromoAPR\tPromoEndDate\tPromoDeferred\n"
                                       "1\tLoan\tStore Card\t24\t1200\t140\t0\t2027-06-01\ttrue\n"));
    const Result json = run({QStringLiteral("debts"), QStringLiteral("--json")});
    ASSERT_EQ(json.code, 0) << qPrintable(json.err);
    const QJsonArray debts = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(debts.size(), 1);
    const QJsonObject promo = debts[0].toObject();
    // Plan 2 has no promotion. Its first debt shows PromoAPR and PromoEndDate as null and
    // PromoDeferred as false, so a missing promotion stays distinct from a zero rate.
    const Result sample = cli({QStringLiteral("debts"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(sample.code, 0) << qPrintable(sample.err);
    const QJsonArray sampleDebts = QJsonDocument::fromJson(sample.out.toUtf8()).array();
    ASSERT_EQ(sampleDebts.size(), 5);
    const QJsonObject plain = sampleDebts[0].toObject();
    EXPECT_EQ(promo.value("PromoAPR"), QJsonValue(0));
    EXPECT_EQ(promo.value("PromoEndDate"), QJsonValue(QStringLiteral("2027-06-01")));
    EXPECT_EQ(promo.value("PromoDeferred"), QJsonValue(true));
    EXPECT_EQ(promo.value("Balance"), QJsonValue(1200));
    EXPECT_TRUE(plain.value("PromoAPR").isNull());
    EXPECT_TRUE(plain.value("PromoEndDate").isNull());
    EXPECT_EQ(plain.value("PromoDeferred"), QJsonValue(false));

    // July's interest holds the 102.00 held back, in both schedules.
    const std::pair<const char *, const char *> julys[] = {
        {"minimum", "\nStore Card,1,7,2027-07-01,360.00,140.00,109.20,30.80,329.20\n"},
        {"accelerated", "\n7,7,2027-07-01,1,Store Card,360.00,140.00,109.20,30.80,329.20\n"}};
    for (const auto &[kind, july] : julys) {
        const Result r = run({QStringLiteral("schedule"), QStringLiteral("--kind"), QString::fromLatin1(kind), QStringLiteral("--csv")});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(july))) << kind << qPrintable(r.out);
    }
    const Result summary = run({QStringLiteral("summary"), QStringLiteral("--json")});
    ASSERT_EQ(summary.code, 0) << qPrintable(summary.err);
    const QJsonObject figures = QJsonDocument::fromJson(summary.out.toUtf8()).object();
    // With no pledge beyond the minimum, both schedules run the same 10 months.
    EXPECT_EQ(figures.value("MonthsMinPmt").toInt(), 10);
    EXPECT_EQ(figures.value("MonthsKorvo").toInt(), 10);
    EXPECT_EQ(figures.value("InterestMinPmt").toDouble(), 121); // 120.89
    const Result compare = run({QStringLiteral("compare"), QStringLiteral("--json")});
    ASSERT_EQ(compare.code, 0) << qPrintable(compare.err);
    EXPECT_EQ(QJsonDocument::fromJson(compare.out.toUtf8()).array()[0].toObject().value("Months").toInt(), 10);
    // 200 a month pays the loan off in its last promotion month; one less misses it.
    const Result found = run({QStringLiteral("date-finder"), QStringLiteral("--months"), QStringLiteral("6")});
    ASSERT_EQ(found.code, 0) << qPrintable(found.err);
    // The pledge found is 60, which with the 140 payment makes the 200 a month.
    EXPECT_EQ(found.out, QStringLiteral("60\n6\n"));

    const Result unknown = cli({QStringLiteral("debts"), QStringLiteral("--plan"), QStringLiteral("Nope")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("No saved plan"))) << qPrintable(unknown.err);
    // No command here wrote to the file, the failed lookup included.
    EXPECT_EQ(hash(), before);
}

TEST_F(CliTest, ClearErrors)
{
    // Each failure kind gets its own path: text that is not a database, a named pipe, and a link
    // whose target folder does not exist.
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database, just some text that is long enough to not look empty");
    junk.close();
    const QString fifo = dir.filePath(QStringLiteral("pipe.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = dir.filePath(QStringLiteral("gone.db"));
    const QString missingTarget = dir.filePath(QStringLiteral("unplugged/Orvessa.db"));
    ASSERT_TRUE(QFile::link(missingTarget, dangling));
    // The messages that contain paths are built first. The Case table keeps only pointers into
    // these arrays, so the arrays must outlive it.
    const QByteArray folderText = QStringLiteral("No database file at %1: it is a folder").arg(dir.path()).toUtf8();
    const QByteArray linkText = QStringLiteral("it is a link to %1, which does not exist").arg(missingTarget).toUtf8();
    struct Case {
        const char *name;
        QStringList args;
        bool withDb;
        int code;
        const char *message;
    };
    // Argument and path problems exit with 2. A file that exists but cannot be read as a database
    // exits with 1.
    const Case cases[] = {
        {"unknown plan", {"summary", "--plan", "Nope"}, true, 2, "No saved plan"},
        {"no plan", {"summary"}, true, 2, "needs --plan"},
        {"bad months", {"date-finder", "--plan", "2", "--months", "x"}, true, 2, "whole number"},
        {"zero months", {"date-finder", "--plan", "2", "--months", "0"}, true, 2, "1 or more"},
        {"bad minimum", {"summary", "--plan", "2", "--min-payment-allowed", "17"}, true, 2, "15, 20, 25, 30 or 35"},
        {"bad kind", {"schedule", "--plan", "2", "--kind", "other"}, true, 2, "minimum or accelerated"},
        {"unknown command", {"frobnicate"}, true, 2, "Unknown command"},
        {"missing file", {"plans", "--db", "/nonexistent/x.db"}, false, 2, "No database file"},
        {"a folder", {"plans", "--db", dir.path()}, false, 2, folderText.constData()},
        {"a named pipe", {"plans", "--db", fifo}, false, 2, "it is a named pipe, not a file."},
        {"a device", {"plans", "--db", "/dev/null"}, false, 2, "it is a device, not a file."},
        {"a link to nothing", {"plans", "--db", dangling}, false, 2, linkText.constData()},
        {"not a database", {"plans", "--db", junk.fileName()}, false, 1, "not a database"},
    };
    for (const auto &c : cases) {
        const Result r = cli(c.args, c.withDb);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << qPrintable(r.err);
    }
}

// The program leaves its database in WAL mode; reading it must create no
// -wal or -shm file, which a read-only folder could not hold anyway.
TEST_F(CliTest, ReadsAWalDatabaseWithoutLeavingFilesBesideIt)
{
    {
        // The program's own Database class opens and closes the copy once, so the file is in the
        // state the application leaves it in.
        Database d;
        d.open(db);
    }
    ASSERT_FALSE(QFileInfo::exists(db + QStringLiteral("-wal")));
    const QByteArray before = hash();
    const Result r = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("Sample 2")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The folder still holds only the database, so reading created no file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvessa.db")});
    EXPECT_EQ(hash(), before);
}

// Works on an upgraded copy of an older file; the file, its folder and any
// copy beside it stay as they were. A newer file is refused.
TEST_F(CliTest, OlderFilesAreReadNewerOnesRefusedNeitherChanged)
{
    // The summary from the current template is the text that the older file must reproduce
    // exactly.
    const QString summary = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("Sample 2")}).out;
    ASSERT_FALSE(summary.isEmpty());
    QFile::remove(db);
    // An older-format file replaces the copy, with the same owner-only permissions.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVESSA_RELEASE_V1_DB), db));
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray before = hash();
    const Result old = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("Sample 2")});
    ASSERT_EQ(old.code, 0) << qPrintable(old.err);
    EXPECT_EQ(old.out, summary);
    // The upgrade happens in memory or elsewhere: the folder gains no file and the hash shows the
    // file itself unchanged.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvessa.db")});
    EXPECT_EQ(hash(), before);

    {
        Database d;
        d.open(db);
        // This raises the schema number that the program checks, so the file looks newer than the
        // program and must be refused without being touched.
        d.execBatch(QStringLiteral("PRAGMA user_version = 99;"));
    }
    before = hash();
    const Result newer = cli({QStringLiteral("plans")});
    EXPECT_EQ(newer.code, 1);
    for (const char *part : {"was made by a newer version of Orvessa", "It was not changed."})
        EXPECT_TRUE(newer.err.contains(QString::fromUtf8(part))) << qPrintable(newer.err);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvessa.db")});
    EXPECT_EQ(hash(), before);
}

// Damaged files get the program's own wording, naming the file and the way out.
TEST_F(CliTest, DamagedDatabaseMessageSaysWhatToDo)
{
    // An empty file and 5000 bytes of text must both get the damaged-file wording.
    for (const QByteArray &bytes : {QByteArray(), QByteArray(5000, 'x')}) {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const Result r = cli({QStringLiteral("plans")});
        EXPECT_EQ(r.code, 1);
        for (const char *part : {"damaged or is not an Orvessa database", "It was not changed.",
                                 "Move it away and start Orvessa again to get a new database, or restore it from a backup."})
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(part))) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(db)) << qPrintable(r.err);
        // The file still holds exactly the bytes written above, so the program did not write to
        // it.
        EXPECT_EQ(readAll(db), bytes);
    }
}

// The file is read where it is and only as far as a command needs: damage in
// the history is said, with the same wording, when a command meets it.
TEST_F(CliTest, DamageInTheHistoryIsSaidWhenACommandMeetsIt)
{
    int page = 0, pageSize = 0;
    {
        Database d;
        d.openReadOnly(db);
        // Finds the first page of one history index, and the page size, through a read-only open.
        page = d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'hist_OneOffPayments_PlanId'")).toInt();
        pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page p starts at (p - 1) * pageSize. For example, page 5
        // with 4096-byte pages starts at 16384.
        ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(pageSize, '\x5a')), pageSize);
    }
    const QByteArray before = hash();
    // debts still succeeds after the damage. summary, which meets the damaged index, fails with
    // the same wording as a wholly damaged file.
    EXPECT_EQ(cli({QStringLiteral("debts"), QStringLiteral("--plan"), QStringLiteral("2")}).code, 0);
    const Result r = cli({QStringLiteral("summary"), QStringLiteral("--plan"), QStringLiteral("2")});
    EXPECT_EQ(r.code, 1);
    for (const char *part : {"damaged or is not an Orvessa database", "It was not changed.",
                             "Move it away and start Orvessa again to get a new database, or restore it from a backup."})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(part))) << qPrintable(r.err);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(hash(), before);
}

TEST_F(CliTest, WithoutDbReadsTheUsersFileOrBeforeTheFirstStartTheShippedOne)
{
    // Never started: no data folder, and the CLI creates none.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    // A data folder that does not exist yet means never started. The shipped sample database is
    // read, a note goes to standard error, and the folder is not created.
    Result r = cli({QStringLiteral("plans")}, false, fresh);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\tSample 2\t"))) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains(QStringLiteral("reading the sample database"))) << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Once the user's file exists, it is the one read, whatever it holds.
    const QString used = dir.filePath(QStringLiteral("used"));
    ASSERT_TRUE(QDir().mkpath(used + QStringLiteral("/Data")));
    // The user's Data folder holds junk. Reading it fails with exit 1 rather than falling back to
    // the sample plans.
    QFile junk(used + QStringLiteral("/Data/Orvessa.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a plan database, and long enough not to look like an empty file");
    junk.close();
    r = cli({QStringLiteral("plans")}, false, used);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a database"))) << qPrintable(r.err);
}

// Only a data folder that does not exist yet means "never started"; any
// other reason the user's file cannot be read is said, with exit 1, and the
// sample plans never stand in for the user's own.
TEST_F(CliTest, AnUnreachableDataFolderIsSaidNeverCoveredWithTheSamples)
{
    // The temporary folder is private to its owner; "nobody" must reach into it.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ExeOther | QFileDevice::ExeGroup);
    const QString aFile = dir.filePath(QStringLiteral("a file"));
    {
        QFile f(aFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString started = dir.filePath(QStringLiteral("started"));
    ASSERT_TRUE(QDir().mkpath(started + QStringLiteral("/Data")));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked + QStringLiteral("/Data")));
    ASSERT_TRUE(QFile::copy(db, locked + QStringLiteral("/Data/Orvessa.db")));
    // Every permission is removed from locked, so reaching the database below it needs a process
    // that ignores permissions.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const QString dangling = dir.filePath(QStringLiteral("on the usb drive"));
    // The link points at a usb folder inside the temporary directory that is never created.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("usb/Orvessa")), dangling));

    struct Case {
        const char *name;
        std::function<void(QProcessEnvironment &)> env;
        bool asNobody;
        const char *said;
    };
    // Returns an environment edit that points ORVESSA_DATA_DIR at the given folder.
    const auto dataDir = [](const QString &folder) {
        return [folder](QProcessEnvironment &e) { e.insert(QStringLiteral("ORVESSA_DATA_DIR"), folder); };
    };
    // Each case breaks the way to the user's file differently. Every one must exit with 1, say its
    // reason and print no sample plan.
    const Case cases[] = {
        {"home unset", [](QProcessEnvironment &e) { e.remove(QStringLiteral("HOME")); e.remove(QStringLiteral("XDG_DATA_HOME")); },
         false, "HOME is not set"},
        {"XDG_DATA_HOME is a file", [&](QProcessEnvironment &e) { e.insert(QStringLiteral("XDG_DATA_HOME"), aFile); },
         false, "is a file, where a folder is needed"},
        {"folder on a drive that is not mounted", dataDir(dangling), false, "Is the drive connected?"},
        {"started, its database gone", dataDir(started), false, "No such file or directory"},
        {"a folder it may not read", dataDir(locked), true, "Permission denied"},
    };
    // The build may sit in a folder "nobody" cannot enter (/root): that
    // case runs a copy of the program from the temporary folder.
    const QString cliCopy = dir.filePath(QStringLiteral("orvessa-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVESSA_CLI), cliCopy));
    QFile::setPermissions(cliCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This is removed first, so only the case's own edit decides the data folder.
        env.remove(QStringLiteral("ORVESSA_DATA_DIR"));
        c.env(env);
        QProcess p;
        p.setProcessEnvironment(env);
        // Root reads anything; the folder's owner would not get past it.
        if (c.asNobody && geteuid() == 0)
            p.setChildProcessModifier([] {
                // When the tests run as root, the child switches group and then user to 65534
                // before the program starts. The group must change first, since after setuid the
                // call would no longer be allowed. A failed switch exits with 99, which fails the
                // exit-code check.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(99);
            });
        // Only the case run as another user starts the copy.
        p.start(c.asNobody ? cliCopy : QStringLiteral(ORVESSA_CLI), {QStringLiteral("plans")});
        ASSERT_TRUE(p.waitForFinished(60000)) << qPrintable(p.errorString());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << qPrintable(err);
        EXPECT_FALSE(out.contains(QStringLiteral("Sample 2"))) << qPrintable(out);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << qPrintable(err);
    }
    // Owner permissions come back, so QTemporaryDir can delete the folder when the test ends.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The link's target still does not exist, so nothing followed the dangling link and created
    // it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("usb"))));
}

} // namespace

// Gives the tests a Qt application object before gtest runs them. Tests defined further down are
// still registered, because TEST_F registers them during static initialisation.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST_F(CliTest, ExportPlanPrintsThePlanFileAndChangesNothing)
{
    const QByteArray before = hash();
    // The lower-case name still finds the plan, as it does in the lookup test.
    const Result r = cli({QStringLiteral("export-plan"), QStringLiteral("--plan"), QStringLiteral("sample 2")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("Format")).toString(), QStringLiteral("Orvessa plan"));
    EXPECT_EQ(o.value(QStringLiteral("Version")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("Plan")).toObject().value(QStringLiteral("PlanName")).toString(), QStringLiteral("Sample 2"));
    EXPECT_EQ(o.value(QStringLiteral("Debts")).toArray().size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("OneOffs")).toArray().size(), 2);
    EXPECT_EQ(hash(), before);
    // Without --plan the command is a usage error, with exit 2.
    EXPECT_EQ(cli({QStringLiteral("export-plan")}).code, 2) << "needs --plan";
}

TEST_F(CliTest, BackupsAreListedNewestFirstWithWhatTheyHold)
{
    const QString data = dir.filePath(QStringLiteral("Data"));
    const QString backups = dir.filePath(QStringLiteral("Backups"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(backups));
    // db now names the moved file, so cli() passes it with --db, and Backups sits beside its Data
    // folder.
    ASSERT_TRUE(QFile::rename(db, data + QStringLiteral("/Orvessa.db")));
    db = data + QStringLiteral("/Orvessa.db");
    // A backup's name carries the time it was made and its kind, which the listing reads back:
    // 090500 becomes 09:05:00 and the daily suffix becomes Kind.
    ASSERT_TRUE(QFile::copy(db, backups + QStringLiteral("/Orvessa-2026-12-01-090500-daily.db")));
    ASSERT_TRUE(QFile::copy(db, backups + QStringLiteral("/Orvessa-2026-12-02-143000-delete.db")));
    {
        // This backup is 4096 bytes of text. It is still listed, with empty plan fields and a
        // Problem.
        QFile broken(backups + QStringLiteral("/Orvessa-2026-12-03-080000-daily.db"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(QFile::copy(db, backups + QStringLiteral("/my own copy.db"))); // not one of ours
    const Result r = cli({QStringLiteral("backups")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // A header plus three backups. The file whose name lacks the pattern is left out.
    ASSERT_EQ(lines.size(), 4) << qPrintable(r.out);
    EXPECT_EQ(lines[0], QStringLiteral("Made\tKind\tSavedPlans\tNewestPlan\tProblem\tPath"));
    // Backups are listed newest first by the time in their names, so the unreadable one comes
    // first.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-12-03T08:00:00\tdaily\t\t\tit cannot be read"))) << qPrintable(lines[1]);
    EXPECT_EQ(lines[2], QStringLiteral("2026-12-02T14:30:00\tdelete\t3\tSample 3\t\t") + backups
                            + QStringLiteral("/Orvessa-2026-12-02-143000-delete.db"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("2026-12-01T09:05:00\tdaily\t3\tSample 3\t\t")));
    const Result json = cli({QStringLiteral("backups"), QStringLiteral("--json")});
    ASSERT_EQ(json.code, 0) << qPrintable(json.err);
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 3);
    // In JSON the unreadable backup's SavedPlans is null, not 0.
    EXPECT_TRUE(rows[0].toObject().value(QStringLiteral("SavedPlans")).isNull());
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("SavedPlans")).toInt(), 3);
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("Kind")).toString(), QStringLiteral("daily"));
}
