/*
 * Keeps dated copies of the plan database in one folder and prunes them by a keeping rule. Make
 * removes leftover partial files, copies the source into a new owner-only ".partial" file, and
 * checks it with checkCopy. Only then does it rename the file to its final name and delete what
 * Kept no longer asks for. List rebuilds the set of copies from file names alone, so the folder is
 * the only state. Contents and Restore reuse checkCopy to refuse damaged, foreign or newer files,
 * and Restore always makes a copy of the live file first.
 */
#include "store/TBackups.h"

#include "base/Clock.h"
#include "base/Folders.h"
#include "db/Db.h"
#include "store/SchemaVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <utility>

#include <sqlite3.h>

namespace {

// Appended to the final name while a copy is written, so List's "*.db" filter never sees an
// unfinished file.
constexpr const char *kPartialSuffix = ".partial";
constexpr int kDailyKept = 7;
constexpr int kWeeksKept = 4;
constexpr int kDaysBeforeStepsKept = 30;

// The words written into file names; kindFromName and KindName both read this table, so a kind
// missing here can neither be named nor listed.
const std::pair<TBackupKind, const char *> kKindNames[] = {
    {TBackupKind::Daily, "daily"},         {TBackupKind::Upgrade, "upgrade"},
    {TBackupKind::DeleteSavedPlan, "delete"}, {TBackupKind::StartOver, "start-over"},
    {TBackupKind::Restore, "restore"},
};

// "Orvessa-2026-12-13-214400-daily.db", with "-2", "-3" … when two copies
// are made within a second.
const QRegularExpression &namePattern()
{
    // The kind group is lazy so a trailing number is split off: "…-daily-2.db" gives kind "daily"
    // and number 2, while "…-start-over.db" still gives "start-over", because "over" is not
    // digits.
    static const QRegularExpression re(
        QStringLiteral("^Orvessa-(\\d{4}-\\d{2}-\\d{2}-\\d{6})-([a-z-]+?)(?:-(\\d+))?\\.db$"));
    return re;
}

std::optional<TBackupKind> kindFromName(const QString &name)
{
    for (const auto &[kind, text] : kKindNames)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

// Why a copy opened for reading cannot be used; empty when it can. The whole
// file is read only when `wholeFile`: a list of copies must not wait for that.
QString checkCopy(Database &copy, bool wholeFile)
{
    if (wholeFile) {
        // quick_check(1) reports at most one problem, and "ok" when there is none.
        const QString check = copy.scalar(QStringLiteral("PRAGMA quick_check(1);")).toString();
        if (check != QLatin1String("ok"))
            return QStringLiteral("it failed its check (%1)").arg(check);
    }
    // All three tables must exist; a file with only some of them is refused as not a plan
    // database.
    if (copy.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Plan', 'Debts', 'hist_Plan')"))
            .toInt() != 3)
        return QStringLiteral("it is not an Orvessa database");
    // SchemaVersion reports 0 as 1, so v < 1 only catches a negative recorded version.
    if (const int v = SchemaVersion(copy); v > CurrentSchemaVersion)
        return QStringLiteral("it was made by a newer version of Orvessa (layout %1)").arg(v);
    else if (v < 1)
        return QStringLiteral("it records a layout Orvessa does not know (%1)").arg(v);
    return QString();
}

QString folderCause(const QString &folder, const DbError *e)
{
    // Only full-disk and I/O codes get the disk message. Other database errors, and calls with no
    // error, fall to FolderProblem and then to the general advice.
    if (e && (e->code() == SQLITE_FULL || e->code() == SQLITE_IOERR))
        return QStringLiteral("The disk that holds %1 may be full. Free some space on it.")
            .arg(QDir::toNativeSeparators(folder));
    if (const QString problem = FolderProblem(folder); !problem.isEmpty())
        return problem;
    return QStringLiteral("Check that %1 can be written and the disk has free space.").arg(QDir::toNativeSeparators(folder));
}

} // namespace

TBackups::TBackups(QString folder)
    : m_folder(std::move(folder))
{
}

QDateTime TBackups::Now()
{
    // Takes the date from Clock::Today rather than from the system clock, so a changed test date
    // also changes copy names and DailyDue.
    return QDateTime(Clock::Today(), QTime::currentTime());
}

QString TBackups::FolderFor(const QString &databasePath)
{
    // For example, "/x/Data/Orvessa.db" gives "/x/Backups" and "/y/plans.db" gives "/y/Backups".
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    // The program's own file sits in Data; a file elsewhere keeps its copies beside it.
    const bool dataFolder = folder.dirName() == QLatin1String("Data");
    return QDir::cleanPath(folder.absoluteFilePath(dataFolder ? QStringLiteral("../Backups") : QStringLiteral("Backups")));
}

QString TBackups::KindName(TBackupKind kind)
{
    for (const auto &[k, text] : kKindNames)
        if (k == kind)
            return QString::fromLatin1(text);
    return QString();
}

QString TBackups::KindText(TBackupKind kind)
{
    switch (kind) {
    case TBackupKind::Daily:
        return QStringLiteral("Daily");
    case TBackupKind::Upgrade:
        return QStringLiteral("Before the database was brought up to date");
    case TBackupKind::DeleteSavedPlan:
        return QStringLiteral("Before a saved plan was deleted");
    case TBackupKind::StartOver:
        return QStringLiteral("Before a plan was started over");
    case TBackupKind::Restore:
        return QStringLiteral("Before a backup was restored");
    }
    return QString();
}

std::vector<TBackupInfo> TBackups::List() const
{
    std::vector<TBackupInfo> out;
    const QDir dir(m_folder);
    // Files whose name fails the pattern, the timestamp or the kind table are skipped, so they are
    // never listed and never pruned by Make.
    for (const QString &name : dir.entryList({QStringLiteral("Orvessa-*.db")}, QDir::Files)) {
        const QRegularExpressionMatch m = namePattern().match(name);
        if (!m.hasMatch())
            continue;
        const QDateTime made = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd-HHmmss"));
        const std::optional<TBackupKind> kind = kindFromName(m.captured(2));
        if (!made.isValid() || !kind)
            continue;
        out.push_back({dir.absoluteFilePath(name), made, *kind});
    }
    // Newest first; within one second the later number was made later.
    std::sort(out.begin(), out.end(), [](const TBackupInfo &a, const TBackupInfo &b) {
        if (a.Made != b.Made)
            return a.Made > b.Made;
        // Within one second, a longer path means a higher number: "-daily-10.db" sorts before
        // "-daily-9.db", and both sort before "-daily.db". Equal lengths fall back to text order.
        return a.Path.size() != b.Path.size() ? a.Path.size() > b.Path.size() : a.Path > b.Path;
    });
    return out;
}

bool TBackups::DailyDue(const QDateTime &now) const
{
    const std::vector<TBackupInfo> all = List();
    return std::none_of(all.begin(), all.end(), [&](const TBackupInfo &b) {
        // Compares only the date, so any daily copy from earlier the same day makes the daily copy
        // not due.
        return b.Kind == TBackupKind::Daily && b.Made.date() == now.date();
    });
}

std::vector<TBackupInfo> TBackups::Kept(const std::vector<TBackupInfo> &all, const QDateTime &now)
{
    std::vector<TBackupInfo> daily;
    for (const TBackupInfo &b : all)
        if (b.Kind == TBackupKind::Daily)
            daily.push_back(b);
    std::sort(daily.begin(), daily.end(), [](const TBackupInfo &a, const TBackupInfo &b) { return a.Made > b.Made; });

    // The first copy of each week, weeks from Monday.
    std::map<QDate, TBackupInfo> firstOfWeek;
    for (const TBackupInfo &b : daily) {
        // Qt numbers Monday as 1 and Sunday as 7, so a Sunday copy keys to the Monday six days
        // before it.
        const QDate monday = b.Made.date().addDays(1 - b.Made.date().dayOfWeek());
        auto it = firstOfWeek.find(monday);
        // daily runs newest first, so the comparison is what keeps the earliest copy of each week
        // rather than the last one seen.
        if (it == firstOfWeek.end() || b.Made < it->second.Made)
            firstOfWeek[monday] = b;
    }
    std::vector<QString> keep;
    for (int i = 0; i < int(daily.size()) && i < kDailyKept; ++i)
        keep.push_back(daily[i].Path);
    int weeks = 0;
    // The map is ordered by Monday, so walking it in reverse takes the latest 4 weeks that have
    // any daily copy; weeks with none do not count.
    for (auto it = firstOfWeek.rbegin(); it != firstOfWeek.rend() && weeks < kWeeksKept; ++it, ++weeks)
        keep.push_back(it->second.Path);
    // Copies of every other kind are kept by age alone. With now on the 31st, a copy made on the
    // 1st at the same time or later is kept.
    const QDateTime cutoff = now.addDays(-kDaysBeforeStepsKept);
    std::vector<TBackupInfo> kept;
    for (const TBackupInfo &b : all) {
        const bool ruled = b.Kind == TBackupKind::Daily ? std::find(keep.begin(), keep.end(), b.Path) != keep.end()
                                                        : b.Made >= cutoff;
        if (ruled)
            kept.push_back(b);
    }
    return kept;
}

TBackupResult TBackups::Make(Database &source, TBackupKind kind, const QDateTime &now,
                             const std::function<bool()> &keepGoing) const
{
    TBackupResult result;
    // Clears Path so a failed call never reports a file, and returns a copy of result for each
    // early exit.
    const auto fail = [&](const QString &why) {
        result.Path.clear();
        result.Problem = QStringLiteral("Orvessa could not make a backup of your plans in %1: %2 Your earlier backups "
                                        "were kept.")
                             .arg(QDir::toNativeSeparators(m_folder), why);
        return result;
    };
    if (!MakePrivatePath(m_folder))
        return fail(folderCause(m_folder, nullptr));
    QDir dir(m_folder);
    // A copy cut short by a kill: never a backup, and only this program
    // writes here, one copy at a time.
    for (const QString &name : dir.entryList({QStringLiteral("Orvessa-*.db") + QLatin1String(kPartialSuffix)}, QDir::Files))
        dir.remove(name);

    const QString base = QStringLiteral("Orvessa-%1-%2").arg(stamp(now), KindName(kind));
    QString path = dir.absoluteFilePath(base + QStringLiteral(".db"));
    // Counts from 2 until a name is free, so a second copy in the same second becomes
    // "…-daily-2.db".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1-%2.db").arg(base).arg(n));
    const QString partial = path + QLatin1String(kPartialSuffix);
    try {
        QFile f(partial);
        // NewOnly makes the open fail if the file already exists, and the permissions limit the
        // new file to its owner.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(folderCause(m_folder, nullptr));
        f.close();
        source.copyTo(partial, keepGoing);
        Database copy;
        copy.openReadOnly(partial);
        const QString problem = checkCopy(copy, true);
        copy.close();
        if (!problem.isEmpty()) {
            QFile::remove(partial);
            return fail(QStringLiteral("the new copy %1.").arg(problem));
        }
        // The rename happens only after the check, so a file with the final name has always passed
        // quick_check.
        if (!QFile::rename(partial, path)) {
            QFile::remove(partial);
            return fail(folderCause(m_folder, nullptr));
        }
    } catch (const DbError &e) {
        QFile::remove(partial);
        // The journal is removed too, since a failed copy may leave one beside the partial file.
        QFile::remove(partial + QStringLiteral("-journal"));
        return fail(folderCause(m_folder, &e) + QStringLiteral(" (") + QString::fromUtf8(e.what()) + u')');
    }
    result.Path = path;

    const std::vector<TBackupInfo> all = List();
    const std::vector<TBackupInfo> kept = Kept(all, now);
    // The new copy is kept even if the rule would drop it, and earlier copies are removed only
    // after the new one is in place.
    for (const TBackupInfo &b : all) {
        const bool keep = b.Path == path || std::any_of(kept.begin(), kept.end(), [&](const TBackupInfo &k) {
                              return k.Path == b.Path;
                          });
        if (!keep)
            QFile::remove(b.Path);
    }
    return result;
}

TBackupContents TBackups::Contents(const QString &path, bool wholeFile)
{
    TBackupContents c;
    try {
        Database copy;
        copy.openReadOnly(path);
        c.Problem = checkCopy(copy, wholeFile);
        if (!c.Problem.isEmpty())
            return c;
        // Saved plans are counted only after the layout checks pass, because an unusable file may
        // lack hist_Plan.
        c.SavedPlans = copy.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan")).toInt();
        c.NewestPlan = copy.scalar(QStringLiteral("SELECT PlanName FROM hist_Plan ORDER BY DateLastUpdated DESC, "
                                                  "PlanID DESC LIMIT 1"))
                           .toString();
        c.Readable = true;
    } catch (const DbError &e) {
        c.Problem = QStringLiteral("it cannot be read (%1)").arg(QString::fromUtf8(e.what()));
    }
    return c;
}

TBackupResult TBackups::Restore(Database &live, const QString &path, const QDateTime &now) const
{
    const TBackupContents contents = Contents(path, true);
    // Every page is checked before anything is written, so a refused copy leaves the live file and
    // the backup folder unchanged.
    if (!contents.Readable)
        throw DbError(QStringLiteral("The backup %1 cannot be restored: %2. Nothing was changed.")
                          .arg(QDir::toNativeSeparators(path), contents.Problem)
                          .toStdString());
    // The plans as they are now must stay within reach.
    const TBackupResult before = Make(live, TBackupKind::Restore, now);
    if (!before.ok())
        throw DbError((before.Problem + QStringLiteral(" Nothing was restored: the plans as they are now could not be "
                                                       "kept first."))
                          .toStdString());
    // Read as the file it is: a copy is never open elsewhere.
    Database copy;
    copy.openReadOnly(path);
    live.copyFrom(copy);
    // A copy kept from before an upgrade comes back in its own layout.
    if (SchemaVersion(live) < CurrentSchemaVersion)
        UpgradeSchema(live);
    return before;
}
