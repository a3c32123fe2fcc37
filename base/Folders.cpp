/*
 * Creates owner-only folders, explains in one sentence why a folder cannot be used, and deletes
 * leftover temporary files beside a saved file. FolderProblem walks up to the nearest ancestor
 * that exists and checks it in order: dangling link, not a folder, read-only mount, missing write
 * or search access. RemoveStaleTemporaries matches names made of the target's name plus a dot and
 * six letters or digits. It skips those whose six characters read like a word, and removes only
 * old files owned by the current user.
 */
#include "base/Folders.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Read, write and search for the owner; nothing for group or others.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The nearest part of the path that exists, and what stood in the way.
QString nearestExisting(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // A dangling symbolic link does not count as existing but is kept as the answer, so
    // FolderProblem can report where it points.
    while (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) {
        const QString up = QFileInfo(p).path();
        // At the root the parent path equals the path itself, so the walk stops there.
        if (up == p)
            break;
        p = up;
    }
    return p;
}

} // namespace

bool MakePrivatePath(const QString &path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    // An existing folder is accepted as it is; its permissions are not changed.
    if (QFileInfo(abs).isDir())
        return true;
    const QString parent = QFileInfo(abs).path();
    // Parents are made first, top down; the recursion ends at the root, whose parent path is
    // itself.
    if (parent != abs && !MakePrivatePath(parent))
        return false;
    // mkdir also fails when another process made the folder a moment earlier; the isDir check
    // still counts that as success.
    return QDir().mkdir(abs, kOwnerOnly) || QFileInfo(abs).isDir();
}

QString DanglingLinkTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() || info.exists())
        return {};
    return info.symLinkTarget();
}

QString FolderProblem(const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QString at = nearestExisting(folder);
    const QFileInfo info(at);
    if (const QString target = DanglingLinkTarget(at); !target.isEmpty())
        return QStringLiteral("%1 is a link to %2, which does not exist. Is the drive connected?")
            .arg(QDir::toNativeSeparators(at), QDir::toNativeSeparators(target));
    if (!info.isDir())
        return QStringLiteral("%1 is a file, where a folder is needed. Move it away, then try again.")
            .arg(QDir::toNativeSeparators(at));
    struct statvfs fs {};
    // A failed statvfs call is not reported; the access check below still runs.
    if (::statvfs(QFile::encodeName(at).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return QStringLiteral("%1 is on a disk that is mounted read-only. Make the disk writable, then try again.")
            .arg(shown);
    // Creating entries in a folder needs both write and search rights on it.
    if (::access(QFile::encodeName(at).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("You have no access to %1 (%2). Give yourself read and write access to it, then try again.")
            .arg(QDir::toNativeSeparators(at), QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

void RemoveStaleTemporaries(const QString &target, int olderThanSeconds)
{
    const QFileInfo t(target);
    const QDir dir = t.dir();
    if (!dir.exists())
        return;
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression wordLike(QStringLiteral("^([A-Z]?[a-z]{5,6}|[A-Z]{6}|[0-9]{6})$"));
    // Files modified after this moment may belong to a write still in progress and are kept.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-olderThanSeconds);
    const QString prefix = t.fileName();
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = f.fileName();
        // E.g. for target report.pdf (10 characters), only 17-character names such as
        // report.pdf.a1B2c3 pass this test.
        if (name.size() != prefix.size() + 7 || !name.startsWith(prefix) || !suffix.match(name.mid(prefix.size())).hasMatch())
            continue;
        // A person's own "report.pdf.backup" has the same shape; a random name is
        // rarely a word, and a leftover kept by mistake costs nothing.
        if (wordLike.match(name.mid(prefix.size() + 1)).hasMatch())
            continue;
        // Only the current user's own files are removed; both sides of the age comparison are in
        // UTC.
        if (f.lastModified().toUTC() < cutoff && f.ownerId() == ::getuid())
            QFile::remove(f.absoluteFilePath());
    }
}
