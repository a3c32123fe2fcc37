// Runs the real program as a person would start it, on a private data folder.
#include "ui/app/SingleInstance.h"
#include "db/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each test gets its own temporary folder holding a data folder and a runtime folder, and runs the
// program at ORVESSA_EXE against them, so no test sees another's instance or files.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the path is made here; the data folder is left for the program to create.
        data = tmp.filePath(QStringLiteral("data"));
        runtime = tmp.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // Owner-only access, as the XDG base directory rules require of XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment env(bool exitAfterStart) const
    {
        // Starts from this process's environment and overrides what must stay private to the test;
        // the offscreen platform needs no display.
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ORVESSA_DATA_DIR"), data);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Messages go to stderr, which run can return so tests can check message texts.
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
        // A custom environment replaces the built one whole, so callers start it from env and then
        // add to it.
        p.setProcessEnvironment(custom ? *custom : env(exitAfterStart));
        p.start(QStringLiteral(ORVESSA_EXE), args);
        EXPECT_TRUE(p.waitForFinished(20000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        // A crash or a kill becomes -1, so it cannot pass as a normal exit code.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList files() const
    {
        QStringList out;
        // Lists files and folders at every depth as full paths, sorted so two listings of the same
        // tree compare equal.
        QDirIterator it(data, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    // The running program answers on its socket once its window exists.
    bool waitUntilListening()
    {
        // Set in this process before the probe is built, matching the child's environment, so the
        // probe's serverName is the one the child listens on.
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        TSingleInstance probe(QStringLiteral("Talmaro.Orvessa"), data);
        QElapsedTimer t;
        t.start();
        // Tries a 100 ms connection about every 50 ms for up to 20 s; the first success means the
        // first instance is up.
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
    // A start on a data folder that does not yet exist must create it and end with 0.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files().size(), 13); // three folders, ten files
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Data/Orvessa.db")));
}

// A second start while the first runs must end by itself with 0 within 10 s, leaving every file as
// it was. After the first is killed, a start must still succeed.
TEST_F(StartupTest, SecondStartHandsOverAndAKilledFirstDoesNotBlock)
{
    QProcess first;
    first.setProcessEnvironment(env(false));
    first.start(QStringLiteral(ORVESSA_EXE), {});
    ASSERT_TRUE(waitUntilListening());
    const QStringList before = files();

    QElapsedTimer t;
    t.start();
    // Without the exit-after-start request, ending is the second start's own doing.
    EXPECT_EQ(run(false), 0);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(files(), before);

    ::kill(pid_t(first.processId()), SIGKILL);
    // SIGKILL gave the first no chance to remove what it held, so the start below shows that
    // leftovers do not block.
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
    // The first applies the plan on its own time, so the file is reopened and read every 100 ms
    // for up to 10 s.
    while (t.elapsed() < 10000 && name != QLatin1String("Sample 2")) {
        QThread::msleep(100);
        Database db;
        db.open(data + QStringLiteral("/Data/Orvessa.db"));
        name = db.scalar(QStringLiteral("SELECT PlanName FROM Plan")).toString();
    }
    EXPECT_EQ(name, QStringLiteral("Sample 2"));
    // The first is asked to end, and killed only if it has not ended within 5 s.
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
    ASSERT_TRUE(starting.CheckSingleInstance());
    // The folder holds nothing but the first's lock, and the second start adds nothing.
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{TSingleInstance::LockFileName()});
    // Not asked to exit after starting, the second must still end, because the lock is held even
    // though nobody answers on the socket.
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{TSingleInstance::LockFileName()});
}

TEST_F(StartupTest, StartUpErrorEndsWith217AndTheNextStartWorks)
{
    auto e = env(true);
    // Points the resource root at a resource path that does not exist, so the start fails.
    e.insert(QStringLiteral("ORVESSA_RESOURCE_ROOT"), QStringLiteral(":/missing/"));
    QString err;
    EXPECT_EQ(run(true, &err, &e), 217);
    EXPECT_TRUE(err.contains(QStringLiteral("Resource not found: STARTUP_DB"))) << qPrintable(err);
    // A normal start right after the failure shows it left nothing behind that blocks.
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
    // The same data folder serves all three cases in turn, each started after the previous one
    // ended.
    for (const Case &c : {Case{QStringLiteral("Sample 2"), QStringLiteral("Sample 2"), false},
                          Case{QStringLiteral("1"), QString(), false},
                          Case{QStringLiteral("No Such Plan"), QString(), true}}) {
        QString err;
        ASSERT_EQ(run(true, &err, nullptr, {QStringLiteral("--open"), c.plan}), 0) << qPrintable(err);
        Database db;
        db.open(data + QStringLiteral("/Data/Orvessa.db"));
        const QString name = db.scalar(QStringLiteral("SELECT PlanName FROM Plan")).toString();
        const int planId = db.scalar(QStringLiteral("SELECT PlanID FROM Plan")).toInt();
        // Loading by id checks only that plan 1 became the working plan.
        if (c.plan == QLatin1String("1")) {
            EXPECT_EQ(planId, 1);
        } else if (c.message) {
            // An unknown plan leaves PlanID 0 and an empty Debts table.
            EXPECT_EQ(planId, 0);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Debts")).toInt(), 0);
        } else {
            EXPECT_EQ(name, c.workingName);
            // The working copy must carry the id of the saved plan named Sample 2.
            EXPECT_EQ(planId, c.message ? 0 : db.scalar(QStringLiteral("SELECT PlanID FROM hist_Plan WHERE PlanName = 'Sample 2'")).toInt());
        }
        // The refusal message appears for the unknown plan and for no other case.
        EXPECT_EQ(err.contains(QStringLiteral("No saved plan has the id or name \"No Such Plan\".")), c.message) << qPrintable(err);
    }
}

// The window of a start lies wholly on the screen, whatever config.ini
// says; closing writes where it was.
TEST_F(StartupTest, WindowStartsWhollyOnTheScreen)
{
    struct Case {
        const char *name;
        int screenWidth, screenHeight;
        const char *form; // the [Form] values written before the start; empty: the shipped ones
    };
    const Case cases[] = {
        {"shipped settings on 1366x768", 1366, 768, ""},
        {"shipped settings on 1280x720", 1280, 720, ""},
        {"giant size", 1366, 768, "Top=188\r\nLeft=418\r\nHeight=40000\r\nWidth=40000\r\n"},
        {"largest size", 1366, 768, "Top=188\r\nLeft=418\r\nHeight=2147483647\r\nWidth=2147483647\r\n"},
        {"off every screen", 1920, 1080, "Top=-3000\r\nLeft=9000\r\nHeight=601\r\nWidth=1070\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a data folder, so an empty form leaves the program its shipped
        // settings.
        QDir(data).removeRecursively();
        if (*c.form) {
            QDir().mkpath(data);
            QFile ini(data + QStringLiteral("/config.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // Writes the INI with CRLF line ends: the section header first, then the case's keys.
            ini.write(QByteArray("[Form]\r\n") + c.form);
        }
        const QString screens = tmp.filePath(QStringLiteral("screens.json"));
        QFile json(screens);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The offscreen platform's configfile option reads this JSON and gives one screen of the
        // case's size at the origin.
        json.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2}]}")
                       .arg(c.screenWidth).arg(c.screenHeight).toUtf8());
        json.close();
        auto e = env(true);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
        QString err;
        ASSERT_EQ(run(true, &err, &e), 0) << qPrintable(err);

        QSettings saved(data + QStringLiteral("/config.ini"), QSettings::IniFormat);
        const QRect window(saved.value(QStringLiteral("Form/Left")).toInt(), saved.value(QStringLiteral("Form/Top")).toInt(),
                           saved.value(QStringLiteral("Form/Width")).toInt(), saved.value(QStringLiteral("Form/Height")).toInt());
        // QRect::contains with a rectangle is true only when all of it lies inside, so a saved
        // Left of 9000 on a 1920-wide screen fails.
        EXPECT_TRUE(QRect(0, 0, c.screenWidth, c.screenHeight).contains(window))
            << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
        // The window must also keep at least 926 × 520, even on the smallest screen here, 1280 ×
        // 720.
        EXPECT_GE(window.width(), 926);
        EXPECT_GE(window.height(), 520);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A core application gives QProcess and QLocalSocket their event handling; no widget is
    // created in this process.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
