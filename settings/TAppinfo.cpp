/*
 * Finds the per-user data folder and builds every data path from it. On a first run it copies the
 * bundled startup files there. It also reads and writes the window, column and preference settings
 * in the ini file. Each Get call recomputes the folder from AppDataFolderPath and tries to create
 * it. ExtractResources refuses to run without a data folder and creates the subfolders before it
 * copies any file. Settings pass through a TConfigTarget: loading pushes values into it, and
 * saving reads them out of it.
 */
#include "settings/TAppinfo.h"

#include "base/Clock.h"
#include "base/Folders.h"
#include "base/IniFile.h"
#include "engine/MinPayment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Refuses an embedded NUL in either part. An empty first part returns the second unchanged;
// otherwise cleanPath removes doubled slashes and dot parts, so "/a/" joined with "b" is "/a/b".
QString join(const QString &a, const QString &b)
{
    if (b.contains(QChar(0)) || a.contains(QChar(0)))
        throw EAppError("Illegal characters in path.");
    if (a.isEmpty())
        return b;
    return QDir::cleanPath(a + u'/' + b);
}

// Throws with the folder's native path, and on a new line FolderProblem's explanation when it
// gives one.
void makeFolder(const QString &path)
{
    if (!MakePrivatePath(path)) {
        const QString why = FolderProblem(path);
        throw EAppError(QStringLiteral("Cannot create the folder %1.%2")
                            .arg(QDir::toNativeSeparators(path), why.isEmpty() ? QString() : u'\n' + why)
                            .toStdString());
    }
}

QString resourceRoot()
{
    // Tests point this elsewhere to simulate a program built without a resource.
    const QByteArray env = qgetenv("ORVESSA_RESOURCE_ROOT");
    // Resource names are appended directly to this root, so an override must end with a separator.
    return env.isEmpty() ? QStringLiteral(":/startup/") : QString::fromLocal8Bit(env);
}

// Under the default rounding mode std::nearbyint rounds ties to even: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

// Keys in the order of TConfigTarget::Column; the loops cast an index to a column and depend on
// this order.
const char *const kColumnKeys[] = {"Type", "Creditor", "Balance", "Payment"};

} // namespace

QString TAppinfo::AppDataFolderPath()
{
    QString folder;
    const QByteArray env = qgetenv("ORVESSA_DATA_DIR");
    // The environment override is used as given, without the maker and product subfolders.
    if (!env.isEmpty()) {
        folder = QString::fromLocal8Bit(env);
    } else {
        // Without HOME the toolkit falls back to the root folder; the data
        // would then be looked for where it never was.
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        // An absolute XDG_DATA_HOME still gives a folder without HOME; the empty return is the
        // case NoDataFolderMessage explains.
        if (qEnvironmentVariableIsEmpty("HOME") && (xdg.isEmpty() || QDir::isRelativePath(xdg)))
            return QString();
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        folder = join(join(base, QString::fromLatin1(MakerFolder)), QString::fromLatin1(ProductFolder));
    }
    return folder;
}

QString TAppinfo::NoDataFolderMessage()
{
    return QStringLiteral("Orvessa cannot find your data folder: HOME is not set. Start Orvessa from your desktop, "
                          "or set HOME (or ORVESSA_DATA_DIR) and start again.");
}

QString TAppinfo::GetAppDataFolder()
{
    const QString folder = AppDataFolderPath();
    MakePrivatePath(folder); // failure shows up when something is written there
    return folder;
}

QString TAppinfo::GetFolder(const QString &folderName)
{
    return join(GetAppDataFolder(), folderName);
}

QString TAppinfo::GetFilePath(const QString &fileName)
{
    return join(GetAppDataFolder(), fileName);
}

QString TAppinfo::GetFilePath(const QString &folderName, const QString &fileName)
{
    return join(GetFolder(folderName), fileName);
}

QString TAppinfo::GetIniFilePath()
{
    return GetFilePath(QString::fromLatin1(IniFileName));
}

QString TAppinfo::GetDatabasePath()
{
    return GetFilePath(QString::fromLatin1(DataFolder), QString::fromLatin1(DatabaseFile));
}

QString TAppinfo::GetImagePath()
{
    return GetFolder(QString::fromLatin1(ImagesFolder));
}

QString TAppinfo::GetStylePath(TkxThemeStyle style)
{
    return GetFilePath(QString::fromLatin1(StylesFolder),
                       style == tsDark ? QStringLiteral("dark.style") : QStringLiteral("light.style"));
}

QString TAppinfo::NoticeText()
{
    return QStringLiteral("Copyright \u00A9 %1 Talmaro. All rights reserved.").arg(Clock::Today().year());
}

void TAppinfo::ExtractResources()
{
    // Checked first: with an empty data folder, join would return bare names and every file would
    // land relative to the working directory.
    if (AppDataFolderPath().isEmpty())
        throw EAppError(NoDataFolderMessage().toStdString());
    makeFolder(GetAppDataFolder());
    for (const char *sub : {DataFolder, ImagesFolder, StylesFolder})
        makeFolder(GetFolder(QString::fromLatin1(sub)));
    ExtractResourceFile(QStringLiteral("STARTUP_DB"), GetDatabasePath(), false);
    // Every call here passes false for overwrite, so existing files are kept and only missing ones
    // are copied.
    for (int i = 1; i <= 6; ++i)
        ExtractResourceFile(QStringLiteral("STARTUP_IMAGE%1").arg(i),
                            GetFilePath(QString::fromLatin1(ImagesFolder), QStringLiteral("Image%1.png").arg(i)), false);
    ExtractResourceFile(QStringLiteral("STARTUP_CONFIG"), GetIniFilePath(), false);
    ExtractResourceFile(QStringLiteral("STARTUP_STYLE_LIGHT"), GetStylePath(tsLight), false);
    ExtractResourceFile(QStringLiteral("STARTUP_STYLE_DARK"), GetStylePath(tsDark), false);
}

void TAppinfo::ExtractResourceFile(const QString &resourceName, const QString &targetPath, bool overwrite)
{
    // A link to a drive that is not mounted is the person's file out of
    // reach, not a missing one: writing a new file through it would hide the
    // real one once the drive is back.
    if (const QString target = DanglingLinkTarget(targetPath); !target.isEmpty())
        throw EAppError(QStringLiteral("%1 is a link to %2, which does not exist. Is the drive connected?\n"
                                       "Nothing was created. Connect the drive (or remove the link), then start again.")
                            .arg(QDir::toNativeSeparators(targetPath), QDir::toNativeSeparators(target))
                            .toStdString());
    // An existing target is kept untouched, even one the person has edited.
    if (!overwrite && QFileInfo::exists(targetPath))
        return;
    // The whole resource is read into memory before the target is opened.
    QFile res(resourceRoot() + resourceName);
    if (!res.exists())
        throw EAppError(QStringLiteral("Resource not found: %1").arg(resourceName).toStdString());
    if (!res.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("Cannot read resource %1: %2").arg(resourceName, res.errorString()).toStdString());
    // Written under a temporary name and renamed when complete: a half-written
    // file would otherwise count as present on every later start.
    const QByteArray bytes = res.readAll();
    QSaveFile out(targetPath);
    // Always throws, so no code after a call to fail runs. It discards the temporary file first
    // and reports errno's text when errno is set.
    auto fail = [&](int err) {
        // The device's own text is "Unknown error" after a failed flush.
        QString reason = out.errorString();
        if (err != 0)
            reason = QString::fromLocal8Bit(std::strerror(err));
        out.cancelWriting();
        throw EAppError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(targetPath), reason).toStdString());
    };
    // errno is cleared before each call so that a value left by earlier code is not reported as
    // this failure.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno);
    // write can accept fewer bytes than asked, so the loop resumes from done; a zero or negative
    // count fails, with EIO when errno gives no reason.
    for (qsizetype done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            fail(errno ? errno : EIO);
        done += n;
    }
    // Limits the file to its owner's read and write.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    errno = 0;
    if (!out.commit())
        fail(errno);
}

TPreferences TAppinfo::LoadConfigSettings(TConfigTarget &target, TkxThemeStyle themeInUse)
{
    TPreferences result;
    // When the ini file is absent these defaults come back and the target is left unchanged.
    result.Theme = themeInUse;
    result.MinPmtAllowed = DefaultMinPmtAllowed;
    const IniFile ini(GetIniFilePath());
    if (!ini.exists())
        return result;
    const QString form = QStringLiteral("Form");
    // The position fallbacks are those of a settings record nothing assigns.
    target.SetFormLeft(ini.readInteger(form, QStringLiteral("Left"), 0));
    target.SetFormTop(ini.readInteger(form, QStringLiteral("Top"), 0));
    target.SetFormHeight(ini.readInteger(form, QStringLiteral("Height"), 0));
    target.SetFormWidth(ini.readInteger(form, QStringLiteral("Width"), 0));
    target.SetMaximized(ini.readInteger(form, QStringLiteral("IntMax"), 0) != 0);

    const QString prefs = QStringLiteral("Preferences");
    // Only the low byte is kept, so a stored 257 reads as 1 (dark), while 2 falls back to the
    // theme in use.
    const int theme = ini.readInteger(prefs, QStringLiteral("ThemeStyle"), 0) & 0xFF;
    if (theme == tsLight || theme == tsDark)
        result.Theme = TkxThemeStyle(theme);
    const int minPmt = ini.readInteger(prefs, QStringLiteral("MinPmtAllowed"), DefaultMinPmtAllowed);
    // An amount that IsMinPmtAllowedAmount rejects becomes the default.
    result.MinPmtAllowed = IsMinPmtAllowedAmount(minPmt) ? minPmt : DefaultMinPmtAllowed;

    for (int c = 0; c < 4; ++c) {
        const auto col = TConfigTarget::Column(c);
        // The column's current width, rounded, is the fallback, so a missing key leaves that
        // column as it is.
        const int current = roundHalfEven(target.ColumnWidth(col));
        target.SetColumnWidth(col, ini.readInteger(QStringLiteral("Columns"), QString::fromLatin1(kColumnKeys[c]), current));
    }
    return result;
}

void TAppinfo::SaveConfigSettings(const TConfigTarget &target, const TPreferences &preferences)
{
    IniFile ini(GetIniFilePath());
    const QString form = QStringLiteral("Form");
    // DesktopWidth is always written as 0.
    ini.writeInteger(form, QStringLiteral("DesktopWidth"), 0);
    // Position and size are saved only in the normal state, so the geometry of a maximised or
    // minimised window never replaces the last normal one.
    if (target.IsNormalState()) {
        ini.writeInteger(form, QStringLiteral("Top"), target.FormTop());
        ini.writeInteger(form, QStringLiteral("Left"), target.FormLeft());
        ini.writeInteger(form, QStringLiteral("Height"), target.FormHeight());
        ini.writeInteger(form, QStringLiteral("Width"), target.FormWidth());
    }
    ini.writeInteger(form, QStringLiteral("IntMax"), target.IsMaximized() ? 1 : 0);
    const QString prefs = QStringLiteral("Preferences");
    // The same check as on loading, so an invalid amount is stored as the default.
    ini.writeInteger(prefs, QStringLiteral("MinPmtAllowed"),
                     IsMinPmtAllowedAmount(preferences.MinPmtAllowed) ? preferences.MinPmtAllowed : DefaultMinPmtAllowed);
    // Any theme other than dark is written as 0.
    ini.writeInteger(prefs, QStringLiteral("ThemeStyle"), preferences.Theme == tsDark ? 1 : 0);
    // Widths are rounded the same way as on loading, so a width of 80.5 is stored as 80.
    for (int c = 0; c < 4; ++c)
        ini.writeInteger(QStringLiteral("Columns"), QString::fromLatin1(kColumnKeys[c]),
                         roundHalfEven(target.ColumnWidth(TConfigTarget::Column(c))));
    ini.saveChanges();
}

