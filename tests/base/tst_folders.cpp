/*
 * Checks the folder helpers and the clock inside temporary directories. Making a nested path must
 * leave every level it creates closed to group reads and to all access by others. A path blocked
 * by a file, or lying under a link to nothing, must be explained in words the user can act on.
 * Removing a target's stale save temporaries must spare fresh ones, copies a person named and
 * other files' leftovers. The clock's date can be pinned by a test and then released.
 */
#include "base/Clock.h"
#include "base/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes one byte and then sets the modification time, so a test can make a file look as old as it
// needs. A failed ASSERT here only returns from this helper: the calling test records the failure
// and goes on.
void touch(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush(); // a later flush would stamp the file again
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(Folders, MadePathIsOwnerOnlyAtEveryNewLevel)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("a/b/c"));
    // Three levels are created in one call, and the loop below checks each of them, not only the
    // deepest.
    ASSERT_TRUE(MakePrivatePath(deep));
    for (const QString &p : {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b")), deep})
        EXPECT_EQ(QFileInfo(p).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ExeOther),
                  QFileDevice::Permissions()) << qPrintable(p);
    // A second call on a path that now exists must still report success.
    EXPECT_TRUE(MakePrivatePath(deep));
}

TEST(Folders, ProblemsAreNamedWithAWayOut)
{
    QTemporaryDir dir;
    // A folder that does not exist yet but can be created is no problem, which is reported as an
    // empty string.
    EXPECT_EQ(FolderProblem(dir.filePath(QStringLiteral("new/sub"))), QString());

    const QString file = dir.filePath(QStringLiteral("file"));
    touch(file, QDateTime::currentDateTime());
    EXPECT_FALSE(MakePrivatePath(file + QStringLiteral("/sub")));
    EXPECT_TRUE(FolderProblem(file + QStringLiteral("/sub")).contains(QStringLiteral("is a file, where a folder is needed")));

    const QString link = dir.filePath(QStringLiteral("drive"));
    // The link's target cannot exist. DanglingLinkTarget therefore returns it, while an ordinary
    // file gives an empty string.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/mount"), link));
    EXPECT_EQ(DanglingLinkTarget(link), QStringLiteral("/nonexistent/mount"));
    EXPECT_EQ(DanglingLinkTarget(file), QString());
    EXPECT_TRUE(FolderProblem(link + QStringLiteral("/Data")).contains(QStringLiteral("Is the drive connected?")));
}

// Only a killed save's old leftovers of this one file go.
TEST(Folders, StaleTemporariesOfTheTargetAloneAreRemoved)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("config.ini"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // Both names have the shape of a temporary of config.ini. Only the one dated an hour back is
    // old enough to be removed, and the fresh one must stay.
    touch(dir.filePath(QStringLiteral("config.ini.Ab12Cd")), old);
    touch(dir.filePath(QStringLiteral("config.ini.Zz99Yy")), QDateTime::currentDateTime());
    // Names a person gives a copy keep it, however old.
    for (const char *own : {"config.ini.backup", "config.ini.Backup", "config.ini.SIGNED", "config.ini.202612"})
        touch(dir.filePath(QString::fromLatin1(own)), old);
    // This one is old and has the temporary shape, but it belongs to another file, so it stays.
    touch(dir.filePath(QStringLiteral("other.ini.Ab12Cd")), old);
    RemoveStaleTemporaries(target);
    // Sorting makes the check independent of directory order. The expected list is every file made
    // above except config.ini.Ab12Cd.
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left.join(u' '), QStringLiteral("config.ini.202612 config.ini.Backup config.ini.SIGNED config.ini.Zz99Yy config.ini.backup "
                                                  "other.ini.Ab12Cd"));
}

TEST(Clock, TodayCanBeFixedAndReleased)
{
    // While Override is set, Today returns its date. Setting it back to nullptr makes Today follow
    // the real date again, so later tests do not see the fixed date.
    Clock::Override = [] { return QDate(2027, 2, 28); };
    EXPECT_EQ(Clock::Today(), QDate(2027, 2, 28));
    Clock::Override = nullptr;
    EXPECT_EQ(Clock::Today(), QDate::currentDate());
}

} // namespace
