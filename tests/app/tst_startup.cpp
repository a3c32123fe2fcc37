// Runs the real program as a person would start it, on a private data folder.
#include "app/SingleInstance.h"
#include "db/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Gives each test its own temporary folder. The data path does not exist yet, and the runtime
// folder holds the single-instance socket.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = tmp.filePath(QStringLiteral("data"));
        runtime = tmp.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // The runtime folder gets owner-only permissions, as XDG_RUNTIME_DIR is expected to have.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Builds the child's environment. It points the child at the private data and runtime folders,
    // runs it offscreen without a display and sends its messages to stderr. exitAfterStart asks
    // the child to quit once startup finishes.
    QProcessEnvironment env(bool exitAfterStart) const
    {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ORVESSA_DATA_DIR"), data);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("ORVESSA_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        if (exitAfterStart)
            e.insert(QStringLiteral("ORVESSA_EXIT_AFTER_START"), QStringLiteral("1"));
        return e;
    }

    // Runs to the end; returns the exit code, stderr in *err.
    int run(bool exitAfterStart = true, QString *err = nullptr, const QProcessEnvironment *custom = nullptr,
            const QStringList &args = {})
    {
        QProcess p;
        p.setProcessEnvironment(custom ? *custom : env(exitAfterStart));
        // The program's path comes from a compile-time definition.
        p.start(QStringLiteral(ORVESSA_EXE), args);
        // Each run gets 20 seconds. A timeout is recorded as a failure, but the exit status is
        // still read.
        EXPECT_TRUE(p.waitForFinished(20000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        // A crash or kill gives -1, which keeps it apart from every real exit code.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList files() const
    {
        QStringList out;
        // Lists files and folders under data recursively. The list is sorted, so two listings of
        // the same contents compare equal.
        QDirIterator it(data, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    // The running program answers on its socket once its window exists.
    bool waitUntilListening()
    {
        // The probe must see the same runtime folder as the child, so that it derives the same
        // server name.
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        TSingleInstance probe(QStringLiteral("Talmaro.Orvessa"), data);
        QElapsedTimer t;
        t.start();
        // Tries to connect about every 150 ms for up to 20 seconds.
        while (t.elapsed() < 20000) {
            QLocalSocket s;
            s.connectToServer(probe.serverName());
            if (s.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir tmp;
    QString data, runtime;
};

TEST_F(StartupTest, FirstStartCreatesTheDataFolderAndExitsCleanly)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files().size(), 13); // three folders, ten files
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Data/Orvessa.db")));
}

TEST_F(StartupTest, SecondStartHandsOverAndAKilledFirstDoesNotBlock)
{
    QProcess first;
    first.setProcessEnvironment(env(false));
    first.start(QStringLiteral(ORVESSA_EXE), {});
    ASSERT_TRUE(waitUntilListening());
    const QStringList before = files();

    QElapsedTimer t;
    t.start();
    // While the first instance is listening, a second start must exit with 0 within 10 seconds and
    // leave the data folder as it was.
    EXPECT_EQ(run(false), 0);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(files(), before);

    ::kill(pid_t(first.processId()), SIGKILL);
    first.waitForFinished(5000);
    EXPECT_EQ(run(), 0);
}

TEST_F(StartupTest, SecondStartWithOpenHandsThePlanToTheFirst)
{
    QProcess first;
    first.setProcessEnvironment(env(false));
    first.start(QStringLiteral(ORVESSA_EXE), {});
    ASSERT_TRUE(waitUntilListening());

    EXPECT_EQ(run(false, nullptr, nullptr, {QStringLiteral("--open"), QStringLiteral("Sample 2")}), 0);
    QString name;
    QElapsedTimer t;
    t.start();
    // The first instance loads the plan some time after the handover. The loop polls the working
    // Plan table for up to 10 seconds and reopens the database each time to see the latest write.
    while (t.elapsed() < 10000 && name != QLatin1String("Sample 2")) {
        QThread::msleep(100);
        Database db;
        db.open(data + QStringLiteral("/Data/Orvessa.db"));
        name = db.scalar(QStringLiteral("SELECT PlanName FROM Plan")).toString();
    }
    EXPECT_EQ(name, QStringLiteral("Sample 2"));
    // Asks the first instance to end, and kills it if it is still running after 5 seconds.
    first.terminate();
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

TEST_F(StartupTest, StartWhileTheFirstIsStillStartingOnlyEnds)
{
    // Holding the lock without listening is what a first instance looks like
    // before its window exists.
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    TSingleInstance starting(QStringLiteral("Talmaro.Orvessa"), data);
    // The test itself holds the lock. The started program finds it taken, ends with 0 and never
    // creates the data folder.
    ASSERT_TRUE(starting.CheckSingleInstance());
    EXPECT_EQ(run(false), 0);
    EXPECT_FALSE(QFileInfo::exists(data));
}

TEST_F(StartupTest, StartUpErrorEndsWith217AndTheNextStartWorks)
{
    auto e = env(true);
    // Points resources at a path that does not exist, so startup fails with exit code 217 and an
    // error naming STARTUP_DB. The following start with the normal environment must succeed.
    e.insert(QStringLiteral("ORVESSA_RESOURCE_ROOT"), QStringLiteral(":/missing/"));
    QString err;
    EXPECT_EQ(run(true, &err, &e), 217);
    EXPECT_TRUE(err.contains(QStringLiteral("Resource not found: STARTUP_DB"))) << qPrintable(err);
    EXPECT_EQ(run(), 0);
}

// The working tables stay in the file, so what --open did is visible after exit.
TEST_F(StartupTest, OpenLoadsASavedPlanByNameOrIdAndRefusesAnUnknownOne)
{
    struct Case {
        QString plan;
        QString workingName;
        bool message;
    };
    // Three cases: a saved name, the id "1", and an unknown name. The unknown name must print a
    // message and leave the working plan empty, with PlanID 0 and no debts.
    for (const Case &c : {Case{QStringLiteral("Sample 2"), QStringLiteral("Sample 2"), false},
                          Case{QStringLiteral("1"), QString(), false},
                          Case{QStringLiteral("No Such Plan"), QString(), true}}) {
        QString err;
        ASSERT_EQ(run(true, &err, nullptr, {QStringLiteral("--open"), c.plan}), 0) << qPrintable(err);
        Database db;
        db.open(data + QStringLiteral("/Data/Orvessa.db"));
        const QString name = db.scalar(QStringLiteral("SELECT PlanName FROM Plan")).toString();
        const int planId = db.scalar(QStringLiteral("SELECT PlanID FROM Plan")).toInt();
        if (c.plan == QLatin1String("1")) {
            EXPECT_EQ(planId, 1);
        } else if (c.message) {
            EXPECT_EQ(planId, 0);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Debts")).toInt(), 0);
        } else {
            EXPECT_EQ(name, c.workingName);
            // For a name, the working PlanID must equal the id of the saved plan with that name in
            // hist_Plan.
            EXPECT_EQ(planId, c.message ? 0 : db.scalar(QStringLiteral("SELECT PlanID FROM hist_Plan WHERE PlanName = 'Sample 2'")).toInt());
        }
        EXPECT_EQ(err.contains(QStringLiteral("No saved plan has the id or name \"No Such Plan\".")), c.message) << qPrintable(err);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Creates the Qt application object before the tests start, because QProcess and the other Qt
    // classes used by the tests expect one to exist.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
