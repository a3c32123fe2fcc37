// Faults a desktop meets, injected into the real program on real files: bad
// files where the program expects its own, and a disk that fills up during the
// first start. Each must end in a message, never a crash or a half-written file.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "db/Db.h"
#include "store/SchemaVersion.h"
#include "ui/editing/TfPlan.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfSaveAs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Outcome {
    int code; // -1 when the program crashed
    QString err;
};

QProcessEnvironment startEnv(const QString &data, const QString &runtime)
{
    auto e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("ORVESSA_DATA_DIR"), data);
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("ORVESSA_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    e.insert(QStringLiteral("ORVESSA_EXIT_AFTER_START"), QStringLiteral("1"));
    return e;
}

// One start of the program; fileSizeLimit > 0 makes every file larger than
// that many bytes fail to grow, as a full disk would.
// asNobody: a root test's child runs as nobody, for whom permissions count.
Outcome start(const QString &data, const QString &runtime, rlim_t fileSizeLimit = 0, bool asNobody = false)
{
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    p.setProcessEnvironment(startEnv(data, runtime));
    if (fileSizeLimit > 0) {
        p.setChildProcessModifier([fileSizeLimit] {
            // A write past the limit then fails with EFBIG instead of killing.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        });
    } else if (asNobody) {
        p.setChildProcessModifier([] {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(98);
        });
    }
    QString program = QStringLiteral(ORVESSA_EXE);
    if (asNobody) {
        // The build may sit where nobody cannot enter (/root): run a copy
        // from beside the data folder, which the test opens to nobody.
        program = QFileInfo(data).dir().filePath(QStringLiteral("orvessa"));
        if (!QFileInfo::exists(program)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(ORVESSA_EXE), program));
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
    }
    p.start(program, {});
    EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(p.errorString());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(n, '\0');
    for (char &c : out)
        c = char(gen.bounded(256));
    return out;
}

// Relative path -> content hash, folders marked as such.
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        out[rel] = it.fileInfo().isDir() ? QByteArray("<folder>")
                                         : QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
    }
    return out;
}

QString integrity(const QString &dbPath)
{
    try {
        Database db;
        db.open(dbPath);
        return db.scalar(QStringLiteral("PRAGMA integrity_check;")).toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// ------------------------------------------------------------ bad files

struct BadFile {
    const char *name;
    const char *path; // relative to the data folder; what the row plants there
    std::function<void(const QString &)> plant;
    int code;
    std::vector<const char *> message;
};

void PrintTo(const BadFile &c, std::ostream *os)
{
    *os << c.name;
}

const QString kTemplate = QStringLiteral(ORVESSA_TEMPLATE_DB);

const char *const kDamaged[] = {"damaged or is not an Orvessa database", "It was not changed.",
                                "Move it away and start Orvessa again to get a new database, or restore it from a backup."};

std::vector<const char *> damaged(const char *detail)
{
    return {kDamaged[0], kDamaged[1], kDamaged[2], "Orvessa.db", detail};
}

std::vector<BadFile> badFiles()
{
    return {
        {"EmptyDatabase", "Data/Orvessa.db", [](const QString &p) { writeFile(p, {}); }, 217, damaged("The file is empty.")},
        {"TruncatedDatabase", "Data/Orvessa.db", [](const QString &p) { writeFile(p, readAll(kTemplate).left(40960)); },
         217, damaged("")},
        {"RandomBytes", "Data/Orvessa.db", [](const QString &p) { writeFile(p, randomBytes(8192, 15)); }, 217,
         damaged("file is not a database")},
        {"RandomBytesAfterAGoodHeader", "Data/Orvessa.db",
         [](const QString &p) { writeFile(p, readAll(kTemplate).left(100) + randomBytes(16284, 7)); }, 217, damaged("")},
        {"ForeignDatabase", "Data/Orvessa.db",
         [](const QString &p) {
             QDir().mkpath(QFileInfo(p).path());
             Database mem;
             mem.openMemory();
             mem.execBatch(QStringLiteral("CREATE TABLE Recipes(Name TEXT); INSERT INTO Recipes VALUES ('Soup');"));
             mem.copyTo(p);
         },
         217, damaged("The tables of a plan are missing.")},
        {"NewerDatabase", "Data/Orvessa.db",
         [](const QString &p) {
             QDir().mkpath(QFileInfo(p).path());
             ASSERT_TRUE(QFile::copy(kTemplate, p));
             QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             Database db;
             db.open(p);
             db.execBatch(QStringLiteral("PRAGMA user_version = 99;"));
         },
         217,
         {"Orvessa.db", "was made by a newer version of Orvessa", "It was not changed.",
          "Install the newer version of Orvessa to open it"}},
        {"DatabaseIsAFolder", "Data/Orvessa.db", [](const QString &p) { QDir().mkpath(p); }, 217,
         {"Orvessa.db", "start again"}},
        {"ConfigIsAFolder", "config.ini", [](const QString &p) { QDir().mkpath(p); }, 217, {"config.ini"}},
        // Unreadable text is no setting at all: the shipped values apply.
        {"BinaryConfig", "config.ini", [](const QString &p) { writeFile(p, randomBytes(4096, 3)); }, 0, {}},
    };
}

class BadFileAtStart : public ::testing::TestWithParam<BadFile> {
protected:
    QTemporaryDir tmp;
};

TEST_P(BadFileAtStart, EndsWithAMessageAndLeavesTheFileAsItWas)
{
    const BadFile &c = GetParam();
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString runtime = tmp.filePath(QStringLiteral("run"));
    const QString planted = data + u'/' + QLatin1String(c.path);
    c.plant(planted);
    const auto before = snapshot(QFileInfo(planted).path());

    const Outcome r = start(data, runtime);
    ASSERT_EQ(r.code, c.code) << qPrintable(r.err);
    for (const char *part : c.message)
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(part))) << part << "\n" << qPrintable(r.err);
    if (c.code != 0) {
        auto after = snapshot(QFileInfo(planted).path());
        // Files the start was still extracting beside the planted one may come.
        for (auto it = after.begin(); it != after.end();)
            it = before.count(it->first) ? std::next(it) : after.erase(it);
        EXPECT_EQ(after, before);
        // Moving the file away is all it takes.
        QFileInfo(planted).isDir() ? QDir(planted).removeRecursively() : QFile::remove(planted);
    }
    const Outcome next = start(data, runtime);
    EXPECT_EQ(next.code, 0) << qPrintable(next.err);
    EXPECT_EQ(integrity(data + QStringLiteral("/Data/Orvessa.db")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Faults, BadFileAtStart, ::testing::ValuesIn(badFiles()),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ full disk

class FullDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        reference = new QTemporaryDir;
        ASSERT_EQ(start(reference->filePath(QStringLiteral("data")), reference->filePath(QStringLiteral("run"))).code, 0);
    }
    static void TearDownTestSuite()
    {
        delete reference;
        reference = nullptr;
    }
    static QString refData() { return reference->filePath(QStringLiteral("data")); }
    static inline QTemporaryDir *reference = nullptr;
    QTemporaryDir tmp;
};

// Every shipped file present is whole, the database is sound, no temporary
// file is left over.
void expectNothingHalfWritten(const QString &data, const QString &refData)
{
    const auto ref = snapshot(refData);
    for (const auto &[rel, hash] : snapshot(data)) {
        SCOPED_TRACE(qPrintable(rel));
        // A start that finds the database a failed one left makes the day's
        // backup of it, which must be whole.
        if (rel == QLatin1String("Backups"))
            continue;
        if (rel.startsWith(QLatin1String("Backups/"))) {
            EXPECT_TRUE(rel.endsWith(QLatin1String("-daily.db"))) << "left over";
            EXPECT_EQ(integrity(data + u'/' + rel), QStringLiteral("ok"));
            continue;
        }
        ASSERT_TRUE(ref.count(rel)) << "left over";
        if (rel.startsWith(QLatin1String("Data/")) || rel == QLatin1String("config.ini"))
            continue; // written to while running
        EXPECT_EQ(hash, ref.at(rel)) << "truncated";
    }
    const QString db = data + QStringLiteral("/Data/Orvessa.db");
    if (QFileInfo::exists(db)) {
        EXPECT_EQ(integrity(db), QStringLiteral("ok"));
    }
}

TEST_F(FullDisk, FirstStartFailsWholeAndTheNextStartWithRoomWorks)
{
    const qint64 dbSize = QFileInfo(refData() + QStringLiteral("/Data/Orvessa.db")).size();
    qint64 largestImage = 0;
    for (const QFileInfo &f : QDir(refData() + QStringLiteral("/Images")).entryInfoList(QDir::Files))
        largestImage = qMax(largestImage, f.size());
    // Inside the database, just short of it, and (if the pictures are larger)
    // where the database fits but a picture does not.
    std::vector<qint64> limits{1, 4096, dbSize / 2, dbSize - 1};
    if (largestImage > dbSize)
        limits.push_back((dbSize + largestImage) / 2);
    // The soak walks every 4 KiB up to the largest file.
    if (qEnvironmentVariableIsSet("ORVESSA_SOAK")) {
        limits.clear();
        for (qint64 l = 1; l < qMax(dbSize, largestImage); l += 4096)
            limits.push_back(l);
    }
    for (const qint64 limit : limits) {
        SCOPED_TRACE(limit);
        const QString data = tmp.filePath(QStringLiteral("data%1").arg(limit));
        const QString runtime = tmp.filePath(QStringLiteral("run"));
        const Outcome full = start(data, runtime, rlim_t(limit));
        ASSERT_EQ(full.code, 217) << qPrintable(full.err);
        EXPECT_TRUE(full.err.contains(QStringLiteral("Cannot write ")) && full.err.contains(QStringLiteral("File too large")))
            << qPrintable(full.err);
        expectNothingHalfWritten(data, refData());

        const Outcome next = start(data, runtime);
        ASSERT_EQ(next.code, 0) << qPrintable(next.err);
        expectNothingHalfWritten(data, refData());
        const auto files = snapshot(data);
        EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const auto &f) { return !f.first.startsWith(QLatin1String("Backups")); }),
                  qsizetype(snapshot(refData()).size()));
    }
}

// ------------------------------------------------------------ upgrade

// The previous release's database in a data folder that has started before:
// the upgrade at the next start meets a full disk or a folder it may not
// write. The file stays byte for byte, no copy is left, the message says why,
// and the start after the cause is gone upgrades it.
struct UpgradeFault {
    const char *name;
    double fileSizeLimit; // of the old database's size; 0 for none
    bool readOnlyFolder;
    std::vector<const char *> message;
};

void PrintTo(const UpgradeFault &c, std::ostream *os)
{
    *os << c.name;
}

const QString kRelease1 = QStringLiteral(ORVESSA_RELEASE_V1_DB);

void setOwner(const QString &root, uid_t uid)
{
    ASSERT_EQ(::chown(QFile::encodeName(root).constData(), uid, uid), 0);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), uid, uid), 0);
}

class UpgradeAtStart : public ::testing::TestWithParam<UpgradeFault> {
protected:
    QTemporaryDir tmp;
};

TEST_P(UpgradeAtStart, FailsWholeAndTheNextStartUpgrades)
{
    const UpgradeFault &c = GetParam();
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString runtime = tmp.filePath(QStringLiteral("run"));
    ASSERT_EQ(start(data, runtime).code, 0);
    const QString folder = data + QStringLiteral("/Data");
    const QString db = folder + QStringLiteral("/Orvessa.db");
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(QFile::copy(kRelease1, db));
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto before = snapshot(folder);

    Outcome r{};
    if (c.readOnlyFolder) {
        const bool root = geteuid() == 0;
        if (root) {
            QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) | QFileDevice::ExeOther);
            setOwner(data, 65534);
            setOwner(runtime, 65534);
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        r = start(data, runtime, 0, root);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (root) {
            setOwner(data, 0);
            setOwner(runtime, 0);
        }
    } else {
        r = start(data, runtime, rlim_t(double(QFileInfo(db).size()) * c.fileSizeLimit));
    }
    ASSERT_EQ(r.code, 217) << qPrintable(r.err);
    for (const char *part : c.message)
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(part))) << part << "\n" << qPrintable(r.err);
    for (const char *part : {"could not bring the database", "Orvessa.db", "It was not changed"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(part))) << part << "\n" << qPrintable(r.err);
    EXPECT_EQ(snapshot(folder), before);

    const Outcome next = start(data, runtime);
    ASSERT_EQ(next.code, 0) << qPrintable(next.err);
    EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral(".before-v%1").arg(CurrentSchemaVersion)));
    EXPECT_EQ(integrity(db), QStringLiteral("ok"));
    Database check;
    check.openReadOnly(db);
    EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA user_version")).toInt(), CurrentSchemaVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UpgradeAtStart,
    ::testing::Values(UpgradeFault{"FullDiskEarlyInTheCopy", 0.1, false, {"Free some space"}},
                      UpgradeFault{"FullDiskHalfWayThroughTheCopy", 0.5, false, {"Free some space"}},
                      UpgradeFault{"FullDiskAtTheCopysLastByte", 0.9999, false, {"Free some space"}},
                      UpgradeFault{"ReadOnlyFolder", 0, true, {"or its folder cannot be written"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ kill -9

// Saved plans whose debts or one-offs do not match their name, or a problem
// with the file itself.
QStringList tornPlans(const QString &dbPath)
{
    QStringList out;
    Database db;
    db.open(dbPath);
    if (const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check;")).toString(); check != QLatin1String("ok"))
        return {check};
    Statement st(db, QStringLiteral("SELECT P.PlanName, COALESCE(D.n, 0), COALESCE(O.n, 0) FROM hist_Plan P "
                                    "LEFT JOIN (SELECT PlanID, COUNT(*) AS n FROM hist_Debts GROUP BY PlanID) D "
                                    "ON D.PlanID = P.PlanID "
                                    "LEFT JOIN (SELECT PlanID, COUNT(*) AS n FROM hist_OneOffPayments GROUP BY PlanID) O "
                                    "ON O.PlanID = P.PlanID WHERE P.PlanName LIKE 'L%'"));
    while (st.step()) {
        const QString name = st.getText(0);
        const QString expected = QStringLiteral(" d%1 o%2").arg(st.getInt(1)).arg(st.getInt(2));
        if (!name.endsWith(expected))
            out << name + QStringLiteral(" holds") + expected;
    }
    return out;
}

// Followed plans whose latest check-in is not what the saved plan holds, or
// a frozen schedule without check-ins: a check-in that landed in part.
QStringList tornCheckIns(const QString &dbPath)
{
    QStringList out;
    Database db;
    db.open(dbPath);
    Statement plans(db, QStringLiteral("SELECT PlanID, StartDate FROM hist_Plan WHERE PlanName LIKE 'F%'"));
    while (plans.step()) {
        const int id = plans.getInt(0);
        const QString name = QStringLiteral("plan %1").arg(id);
        const QStringList latest = queryRows(db, QStringLiteral(
            "SELECT CreditorName, Balance FROM hist_CheckIns WHERE PlanID = %1 AND Month = "
            "(SELECT MAX(Month) FROM hist_CheckIns WHERE PlanID = %1) ORDER BY CreditorName").arg(id));
        const int baseline = db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Baseline WHERE PlanID = %1").arg(id)).toInt();
        if (latest.isEmpty()) {
            if (baseline != 0)
                out << name + QStringLiteral(" has a frozen schedule and no check-in");
            continue;
        }
        if (baseline == 0)
            out << name + QStringLiteral(" has check-ins and no frozen schedule");
        if (queryRows(db, QStringLiteral("SELECT CreditorName, Balance FROM hist_Debts WHERE PlanID = %1 ORDER BY CreditorName")
                              .arg(id))
            != latest)
            out << name + QStringLiteral(" holds other balances than its latest check-in");
        if (queryRows(db, QStringLiteral("SELECT MAX(Month) FROM hist_CheckIns WHERE PlanID = %1").arg(id)).value(0).left(7)
            != plans.getText(1).left(7))
            out << name + QStringLiteral(" does not start with its latest check-in");
    }
    return out;
}

// A private copy of the template database in `dir`.
QString templateCopyIn(const QTemporaryDir &dir)
{
    const QString db = dir.filePath(QStringLiteral("Orvessa.db"));
    EXPECT_TRUE(QFile::copy(kTemplate, db));
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db;
}

// Starts the fault driver on `db` and kills it at a random moment between
// `fromMs` and `toMs` after it is ready.
void killDriverAtRandom(const QString &db, int trial, QRandomGenerator &gen, int fromMs, int toMs,
                        const QStringList &extra = {})
{
    QProcess driver;
    driver.start(QStringLiteral(ORVESSA_FAULT_DRIVER), QStringList{db, QString::number(trial)} + extra);
    ASSERT_TRUE(driver.waitForReadyRead(20000)) << qPrintable(driver.readAllStandardError());
    QThread::msleep(gen.bounded(fromMs, toMs));
    ASSERT_EQ(driver.state(), QProcess::Running) << qPrintable(driver.readAllStandardError());
    ::kill(pid_t(driver.processId()), SIGKILL);
    driver.waitForFinished(5000);
}

TEST(KillNine, SavingAndEditingPlansSurviveAKillAtAnyMoment)
{
    QTemporaryDir tmp;
    const QString db = templateCopyIn(tmp);
    const int trials = qEnvironmentVariableIsSet("ORVESSA_SOAK") ? 200 : 12;
    QRandomGenerator gen(20261212);
    int plansSeen = 0, checkInsSeen = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_NO_FATAL_FAILURE(killDriverAtRandom(db, trial, gen, 10, 300));

        EXPECT_EQ(tornPlans(db), QStringList());
        EXPECT_EQ(tornCheckIns(db), QStringList());
        Database check;
        check.open(db);
        plansSeen = check.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanName LIKE 'L%'")).toInt();
        checkInsSeen += check.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_CheckIns")).toInt() > 0;
    }
    EXPECT_GT(plansSeen, 0); // the kills did land among saves
    EXPECT_GT(checkInsSeen, 0); // and among check-ins
    // The program itself starts on the file the kills left.
    QDir().mkpath(tmp.filePath(QStringLiteral("data/Data")));
    ASSERT_TRUE(QFile::rename(db, tmp.filePath(QStringLiteral("data/Data/Orvessa.db"))));
    QFile::rename(db + QStringLiteral("-wal"), tmp.filePath(QStringLiteral("data/Data/Orvessa.db-wal")));
    QFile::remove(db + QStringLiteral("-shm"));
    const Outcome r = start(tmp.filePath(QStringLiteral("data")), tmp.filePath(QStringLiteral("run")));
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
}

// A kill while the database is backed up, put back from a backup, or takes a
// plan file or a spreadsheet's debts: the file is whole and holds the state
// before the step or after it, and every backup listed opens whole.
TEST(KillNine, BackupsRestoresAndImportsSurviveAKillAtAnyMoment)
{
    QTemporaryDir tmp;
    const QString db = templateCopyIn(tmp);
    const int trials = qEnvironmentVariableIsSet("ORVESSA_SOAK") ? 200 : 10;
    QRandomGenerator gen(20261214);
    int imported = 0, restoresLeft = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_NO_FATAL_FAILURE(killDriverAtRandom(db, trial, gen, 50, 900, {QStringLiteral("keep")}));

        EXPECT_EQ(tornPlans(db), QStringList());
        Database check;
        check.open(db);
        Statement csv(check, QStringLiteral("SELECT substr(CreditorName, instr(CreditorName, '/') + 1), COUNT(*) "
                                            "FROM Debts WHERE CreditorName LIKE 'Csv %' GROUP BY 1"));
        while (csv.step())
            EXPECT_EQ(csv.getText(0).toInt(), csv.getInt(1)) << "an import landed in part";
        imported += check.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanName LIKE 'L% imp %'")).toInt() > 0;
        const std::vector<TBackupInfo> copies = TBackups(TBackups::FolderFor(db)).List();
        for (const TBackupInfo &b : copies) {
            restoresLeft += b.Kind == TBackupKind::Restore;
            EXPECT_TRUE(TBackups::Contents(b.Path, true).Readable) << qPrintable(b.Path);
        }
    }
    EXPECT_GT(imported, 0);
    EXPECT_GT(restoresLeft, 0); // the kills landed among restores too
    // The next backup clears what a kill cut short.
    Database live;
    live.open(db);
    ASSERT_TRUE(TBackups(TBackups::FolderFor(db)).Make(live, TBackupKind::Daily, QDateTime::currentDateTime()).ok());
    EXPECT_TRUE(QDir(TBackups::FolderFor(db)).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty());
}

// A kill while an older file is brought up to date: the file is the old one
// or the new one, a copy under its final name opens whole, and the next start
// leaves no copy cut short behind.
TEST(KillNine, AnUpgradeCutShortLeavesAWholeFileAndNoBrokenCopy)
{
    QTemporaryDir tmp;
    const QString original = tmp.filePath(QStringLiteral("original.db"));
    ASSERT_TRUE(QFile::copy(kRelease1, original));
    QFile::setPermissions(original, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // History enough for the copy and the steps to take a while.
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(original).constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000) "
                                  "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                  "SELECT 1, 100 + i, 'Loan', 'Filler ' || i, 5, 1000, 50 FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    const auto count = [](const QString &path, const char *sql) {
        Database d;
        d.openReadOnly(path);
        return d.scalar(QString::fromLatin1(sql)).toLongLong();
    };
    const long long plans = count(original, "SELECT COUNT(*) FROM hist_Plan");
    const long long debts = count(original, "SELECT COUNT(*) FROM hist_Debts");
    // How long a whole upgrade takes here, so the kills land inside one.
    qint64 whole = 0;
    {
        const QString dir = tmp.filePath(QStringLiteral("timed"));
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy(original, dir + QStringLiteral("/Orvessa.db")));
        QProcess driver;
        QElapsedTimer clock;
        clock.start();
        driver.start(QStringLiteral(ORVESSA_FAULT_DRIVER), {dir + QStringLiteral("/Orvessa.db"), QStringLiteral("0")});
        ASSERT_TRUE(driver.waitForReadyRead(60000)) << qPrintable(driver.readAllStandardError());
        whole = clock.elapsed();
        driver.kill();
        driver.waitForFinished(5000);
    }
    QRandomGenerator gen(20261213);
    int cutShort = 0;
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(trial);
        const QString dir = tmp.filePath(QStringLiteral("t%1").arg(trial));
        QDir().mkpath(dir);
        const QString db = dir + QStringLiteral("/Orvessa.db");
        ASSERT_TRUE(QFile::copy(original, db));
        QProcess driver;
        driver.start(QStringLiteral(ORVESSA_FAULT_DRIVER), {db, QString::number(trial)});
        ASSERT_TRUE(driver.waitForStarted(5000));
        QThread::msleep(gen.bounded(whole / 4, whole));
        cutShort += !driver.canReadLine() && driver.state() == QProcess::Running;
        ::kill(pid_t(driver.processId()), SIGKILL);
        driver.waitForFinished(5000);

        for (const QString &name : QDir(dir).entryList(QDir::Files)) {
            if (!name.startsWith(QLatin1String("Orvessa.db.before-v")) || name.endsWith(QLatin1String(".partial"))
                || name.endsWith(QLatin1String("-journal")))
                continue;
            EXPECT_EQ(count(dir + u'/' + name, "SELECT COUNT(*) FROM hist_Debts"), debts) << qPrintable(name);
        }
        {
            TdmSQLite started(db);
            Database &d = started.conSQLite();
            EXPECT_EQ(d.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanName NOT LIKE 'L%' "
                                              "AND PlanName NOT LIKE 'F%'")).toLongLong(),
                      plans);
        }
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            EXPECT_FALSE(name.endsWith(QLatin1String(".partial"))
                         || (name.contains(QLatin1String(".before-v")) && name.endsWith(QLatin1String("-journal"))))
                << qPrintable(name);
    }
    EXPECT_GT(cutShort, 0); // some kills landed before the upgraded file was ready
}

// A disk that fills while plans are saved and edited: the write that does
// not fit fails, and every plan saved before it is whole.
TEST(FullDiskSave, SavingOntoAFullDiskLeavesEverySavedPlanWhole)
{
    int plansSaved = 0;
    for (const rlim_t limit : {rlim_t(16 * 1024), rlim_t(64 * 1024), rlim_t(256 * 1024)}) {
        SCOPED_TRACE(int(limit));
        QTemporaryDir tmp;
        const QString db = tmp.filePath(QStringLiteral("Orvessa.db"));
        ASSERT_TRUE(QFile::copy(kTemplate, db));
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess driver;
        driver.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{limit, limit};
            setrlimit(RLIMIT_FSIZE, &lim);
        });
        driver.start(QStringLiteral(ORVESSA_FAULT_DRIVER), {db, QString::number(int(limit))});
        // It saves until a write does not fit, then stops on that error.
        ASSERT_TRUE(driver.waitForFinished(30000));
        EXPECT_NE(driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1, 0);
        EXPECT_EQ(tornPlans(db), QStringList());
        EXPECT_EQ(tornCheckIns(db), QStringList());
        {
            Database check;
            check.open(db);
            plansSaved = qMax(plansSaved, check.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanName LIKE 'L%'")).toInt());
        }
        const Outcome r = [&] {
            QDir().mkpath(tmp.filePath(QStringLiteral("data/Data")));
            QFile::rename(db, tmp.filePath(QStringLiteral("data/Data/Orvessa.db")));
            QFile::rename(db + QStringLiteral("-wal"), tmp.filePath(QStringLiteral("data/Data/Orvessa.db-wal")));
            QFile::remove(db + QStringLiteral("-shm"));
            return start(tmp.filePath(QStringLiteral("data")), tmp.filePath(QStringLiteral("run")));
        }();
        EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    }
    EXPECT_GT(plansSaved, 0); // the disk filled among saves, not before them
}

// ------------------------------------------------------------ failed changes in the window

// A change the database refuses part-way (a full disk, another program
// holding the write lock) must leave the window exactly as it was and say
// why; the next save, once the cause is gone, must store the plan that is
// open under its own name.
enum class Cause { DiskFull, Locked };

struct FailedChange {
    const char *name;
    Cause cause;
    bool modified; // the plan has unsaved changes when the change starts
    std::function<void(MainWindowFixture &)> act;
};

void PrintTo(const FailedChange &c, std::ostream *os)
{
    *os << c.name;
}

QAction *menuItem(MainWindowFixture &f, const char *name)
{
    return f.w->findChild<QAction *>(QLatin1String(name));
}

void chooseInChooser(MainWindowFixture &f, const QString &planName, bool remove)
{
    f.inNextDialog<TfChooser>([planName, remove](TfChooser *c) {
        for (int r = 0; r < c->RowCount(); ++r)
            if (c->CellText(r, TfChooser::colName) == planName) {
                c->sgChooser->selectRow(r);
                if (remove)
                    c->sgChooserCellClick(r, TfChooser::colDelete);
            }
        remove ? c->reject() : c->Button2Click();
    });
}

std::vector<FailedChange> failedChanges()
{
    const auto saveAs = [](MainWindowFixture &f) {
        f.inNextDialog<TfSaveAs>([](TfSaveAs *d) {
            d->Edit2->setText(QStringLiteral("Sample 2 copy"));
            d->btnOkClick();
        });
        menuItem(f, "mbPaymentPlanSaveAs")->trigger();
    };
    // Save As onto another saved plan's name, agreeing to replace it.
    const auto replace = [](MainWindowFixture &f) {
        f.fx->answers.push_back(mrYes);
        f.inNextDialog<TfSaveAs>([](TfSaveAs *d) {
            d->Edit2->setText(QStringLiteral("sample 1"));
            d->btnOkClick();
        });
        menuItem(f, "mbPaymentPlanSaveAs")->trigger();
    };
    const auto save = [](MainWindowFixture &f) { menuItem(f, "mbSavePaymentPlan")->trigger(); };
    const auto open = [](MainWindowFixture &f) {
        chooseInChooser(f, QStringLiteral("Sample 1"), false);
        menuItem(f, "mbOpenExistingPlan")->trigger();
    };
    const auto newPlan = [](MainWindowFixture &f) {
        f.fx->answers.push_back(mrYes); // save the changes first
        menuItem(f, "mbNewPaymentPlan")->trigger();
    };
    const auto remove = [](MainWindowFixture &f) {
        chooseInChooser(f, QStringLiteral("Sample 1"), true);
        menuItem(f, "mbOpenExistingPlan")->trigger();
    };
    std::vector<FailedChange> out;
    for (const Cause c : {Cause::DiskFull, Cause::Locked}) {
        const bool full = c == Cause::DiskFull;
        out.push_back({full ? "SaveAsOnAFullDisk" : "SaveAsWhileLocked", c, false, saveAs});
        out.push_back({full ? "ReplaceOnAFullDisk" : "ReplaceWhileLocked", c, false, replace});
        out.push_back({full ? "SaveOnAFullDisk" : "SaveWhileLocked", c, true, save});
        out.push_back({full ? "OpenOnAFullDisk" : "OpenWhileLocked", c, false, open});
        out.push_back({full ? "NewAfterAFailedSaveOnAFullDisk" : "NewAfterAFailedSaveWhileLocked", c, true, newPlan});
        out.push_back({full ? "DeleteOnAFullDisk" : "DeleteWhileLocked", c, false, remove});
    }
    return out;
}

// What the person sees, and which saved plan the window is tied to.
QStringList windowState(MainWindowFixture &f)
{
    QStringList out{QStringLiteral("plan id %1").arg(f.w->Session().PlanId()),
                    QStringLiteral("modified %1").arg(f.w->Session().IsModified()),
                    QStringLiteral("title ") + f.w->windowTitle()};
    for (const QLineEdit *e : f.w->findChildren<QLineEdit *>())
        if (!e->objectName().isEmpty())
            out << e->objectName() + QStringLiteral(": ") + e->text();
    for (const QLabel *l : f.w->findChildren<QLabel *>())
        if (!l->objectName().isEmpty() && l->objectName().startsWith(QLatin1String("lbl")))
            out << l->objectName() + QStringLiteral(": ") + l->text();
    out << queryRows(f.fx->db(), QStringLiteral("SELECT * FROM Plan"));
    out << queryRows(f.fx->db(), QStringLiteral("SELECT * FROM Debts ORDER BY RowID"));
    return out;
}

class FailedChangeInTheWindow : public ::testing::TestWithParam<FailedChange>, public MainWindowFixture {
protected:
    static void SetUpTestSuite() { std::signal(SIGXFSZ, SIG_IGN); }
    void SetUp() override
    {
        startRun();
        newWindow();
        w->show();
    }
    void TearDown() override { closeWindow(); }
};

TEST_P(FailedChangeInTheWindow, LeavesTheWindowAsItWasAndTheNextSaveKeepsThePlan)
{
    const FailedChange &c = GetParam();
    ASSERT_TRUE(w->OpenSavedPlan(2));
    if (c.modified) {
        w->fPlan->SetPledgeMoney(QStringLiteral("150"));
        ASSERT_TRUE(w->Session().IsModified());
    }
    Database &db = fx->db();
    const QStringList before = windowState(*this);
    const QStringList savedBefore = queryRows(db, QStringLiteral("SELECT PlanID, PlanName FROM hist_Plan ORDER BY PlanID"));
    fx->boxes.clear();

    Database other; // another program on the same file
    rlimit oldLimit{};
    if (c.cause == Cause::Locked) {
        other.open(fx->path);
        other.execBatch(QStringLiteral("BEGIN IMMEDIATE;"));
        sqlite3_busy_timeout(db.handle(), 20);
    } else {
        // Nothing the change writes fits on the disk any more.
        db.execBatch(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        const rlimit lim{1, oldLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    c.act(*this);
    if (c.cause == Cause::Locked) {
        other.execBatch(QStringLiteral("ROLLBACK;"));
        other.close();
        sqlite3_busy_timeout(db.handle(), 5000);
    } else {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
    }

    EXPECT_EQ(windowState(*this), before);
    EXPECT_EQ(queryRows(db, QStringLiteral("SELECT PlanID, PlanName FROM hist_Plan ORDER BY PlanID")), savedBefore);
    ASSERT_FALSE(fx->boxes.empty());
    const QString said = fx->boxes.back().text;
    EXPECT_TRUE(said.contains(QStringLiteral("Nothing was changed"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(c.cause == Cause::Locked ? QStringLiteral("Another program") : QStringLiteral("disk")))
        << qPrintable(said);

    // With the cause gone, Save stores the open plan under its own name.
    menuItem(*this, "mbSavePaymentPlan")->trigger();
    EXPECT_EQ(w->Session().PlanId(), 2);
    EXPECT_EQ(queryRows(db, QStringLiteral("SELECT PlanID, PlanName FROM hist_Plan WHERE PlanName LIKE 'Sample 2%'")),
              QStringList{QStringLiteral("2|Sample 2")});
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedChangeInTheWindow, ::testing::ValuesIn(failedChanges()),
                         [](const auto &info) { return std::string(info.param.name); });

// Closing on a full disk: the settings file keeps what it held and the
// person hears why the new settings are lost.
TEST(FullDiskClose, ConfigIniStaysWholeAndTheCloseSaysWhy)
{
    std::signal(SIGXFSZ, SIG_IGN);
    MainWindowFixture f;
    f.startRun();
    f.newWindow();
    f.w->show();
    const QString ini = TAppinfo::GetIniFilePath();
    const QByteArray before = readAll(ini);
    ASSERT_FALSE(before.isEmpty());
    f.w->resize(f.w->width() + 40, f.w->height() + 30); // something new to save
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const rlimit lim{1, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lim);
    f.w->close();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(readAll(ini), before);
    EXPECT_EQ(QDir(QFileInfo(ini).path()).entryList({QStringLiteral("config.ini*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.ini")}); // no temporary left
    ASSERT_EQ(f.fx->boxes.size(), size_t(1));
    EXPECT_TRUE(f.fx->boxes[0].text.contains(QStringLiteral("could not save its settings"))) << qPrintable(f.fx->boxes[0].text);
    EXPECT_TRUE(f.fx->boxes[0].text.contains(QStringLiteral("File too large"))) << qPrintable(f.fx->boxes[0].text);
    f.closeWindow();
}

// ------------------------------------------------------------ one window per folder

// However the data folder's path is spelled, a second start finds the first
// and ends: two windows on one database would save each other's debts.
struct Spelling {
    const char *name;
    // The environment of the first and of the second start, given the real
    // folder's parent (the home) and a symlink to it.
    std::function<void(QProcessEnvironment &, const QString &home, const QString &link)> first, second;
};

void PrintTo(const Spelling &c, std::ostream *os)
{
    *os << c.name;
}

const QString kDataSuffix = QStringLiteral("/.local/share/Talmaro/Orvessa");

std::vector<Spelling> spellings()
{
    const auto dataIn = [](const QString &root, const QString &tail) {
        return [root, tail](QProcessEnvironment &e, const QString &home, const QString &link) {
            e.insert(QStringLiteral("ORVESSA_DATA_DIR"), (root == QLatin1String("link") ? link : home) + kDataSuffix + tail);
        };
    };
    const auto homeAt = [](bool viaLink) {
        return [viaLink](QProcessEnvironment &e, const QString &home, const QString &link) {
            e.remove(QStringLiteral("ORVESSA_DATA_DIR"));
            e.remove(QStringLiteral("XDG_DATA_HOME"));
            e.insert(QStringLiteral("HOME"), viaLink ? link : home);
        };
    };
    return {
        {"TrailingSlash", dataIn(QStringLiteral("home"), {}), dataIn(QStringLiteral("home"), QStringLiteral("/"))},
        {"FolderThroughASymlink", dataIn(QStringLiteral("home"), {}), dataIn(QStringLiteral("link"), {})},
        {"HomeThroughASymlink", homeAt(false), homeAt(true)},
    };
}

class SecondStart : public ::testing::TestWithParam<Spelling> {};

TEST_P(SecondStart, OnTheSameFolderSpelledOtherwiseOnlyHandsOver)
{
    const Spelling &c = GetParam();
    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    const QString link = tmp.filePath(QStringLiteral("link"));
    const QString runtime = tmp.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QFile::link(home, link));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    auto env = [&](bool first) {
        auto e = startEnv(QString(), runtime);
        e.remove(QStringLiteral("ORVESSA_EXIT_AFTER_START"));
        (first ? c.first : c.second)(e, home, link);
        return e;
    };
    QProcess first;
    first.setProcessEnvironment(env(true));
    first.start(QStringLiteral(ORVESSA_EXE), {});
    ASSERT_TRUE(first.waitForStarted());
    const QString db = home + kDataSuffix + QStringLiteral("/Data/Orvessa.db");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && !QFileInfo::exists(db))
        QThread::msleep(50);
    // The lock is taken before the database is made, so it is held by now.
    ASSERT_EQ(first.state(), QProcess::Running) << qPrintable(first.readAllStandardError());

    QProcess second;
    second.setProcessEnvironment(env(false));
    second.start(QStringLiteral(ORVESSA_EXE), {});
    const bool ended = second.waitForFinished(8000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    first.kill();
    first.waitForFinished(5000);
    EXPECT_TRUE(ended) << "a second window started on the same database";
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.readAllStandardError());
}

INSTANTIATE_TEST_SUITE_P(Faults, SecondStart, ::testing::ValuesIn(spellings()),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ out of reach

// A database linked onto a drive that is not mounted: the start says so and
// creates nothing, neither at the link's target nor beside it.
TEST(OutOfReach, ADanglingDatabaseLinkIsRefusedAndNothingIsCreated)
{
    QTemporaryDir tmp;
    const QString data = tmp.filePath(QStringLiteral("data"));
    ASSERT_EQ(start(data, tmp.filePath(QStringLiteral("run"))).code, 0);
    const QString db = data + QStringLiteral("/Data/Orvessa.db");
    const QString target = tmp.filePath(QStringLiteral("usb/Orvessa.db"));
    ASSERT_TRUE(QFile::remove(db));
    QFile::remove(db + QStringLiteral("-wal"));
    QFile::remove(db + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::link(target, db));
    const auto before = snapshot(data);

    const Outcome r = start(data, tmp.filePath(QStringLiteral("run")));
    EXPECT_EQ(r.code, 217) << qPrintable(r.err);
    for (const QString &part : {db, target, QStringLiteral("Is the drive connected?")})
        EXPECT_TRUE(r.err.contains(part)) << qPrintable(part) << "\n" << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("usb"))));
    EXPECT_EQ(snapshot(data), before);
}

} // namespace


int main(int argc, char **argv)
{
    // The test list is also read at build time, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
