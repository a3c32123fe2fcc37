#pragma once
// Dated copies of the plan database in the Backups folder of the data folder,
// made with SQLite's online backup (never a copy of an open file) and kept by
// a rule: the last 7 daily copies, the first copy of each of the last 4 weeks
// with one, and every copy made before a step that cannot be undone for 30
// days. Nothing is removed unless the copy just made has passed its check.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;

enum class TBackupKind {
    Daily,           ///< the first start of a day
    Upgrade,         ///< before the layout of the file was brought up to date
    DeleteSavedPlan, ///< before a saved plan was deleted
    StartOver,       ///< before a followed plan was started over
    Restore,         ///< before another copy replaced the file
};

struct TBackupInfo {
    QString Path;
    QDateTime Made; ///< local time, from the copy's name
    TBackupKind Kind = TBackupKind::Daily;
};

/// What a copy holds, read from it: for choosing one to go back to.
struct TBackupContents {
    bool Readable = false;
    QString Problem;     ///< why it cannot be used, when not Readable
    int SavedPlans = 0;
    QString NewestPlan;  ///< the saved plan changed last; empty without any
};

struct TBackupResult {
    QString Path;    ///< the copy made; empty when none was
    QString Problem; ///< why no copy was made, as a sentence with a way out
    bool ok() const { return Problem.isEmpty(); }
};

class TBackups {
public:
    explicit TBackups(QString folder);

    /// The moment a copy is named after: today as the clock seam gives it, and
    /// the time of day.
    static QDateTime Now();

    /// `<data folder>/Backups` for the database in `<data folder>/Data`; a
    /// Backups folder beside any other database file.
    static QString FolderFor(const QString &databasePath);

    const QString &Folder() const { return m_folder; }

    /// Copies of this program in the folder, newest first. Files of any other
    /// name are not ours and are never listed or removed.
    std::vector<TBackupInfo> List() const;

    /// No daily copy carries the date of `now` yet.
    bool DailyDue(const QDateTime &now) const;

    /// Copies `source` (any connection to the database, reading is enough) to
    /// a new file, checks the copy with PRAGMA quick_check, and only then
    /// removes what the keeping rule no longer asks for. A failure leaves
    /// every earlier copy and says why.
    /// With `keepGoing`, stops between parts of the copy when it answers
    /// false, leaving no copy and every earlier one.
    TBackupResult Make(Database &source, TBackupKind kind, const QDateTime &now,
                       const std::function<bool()> &keepGoing = {}) const;

    /// The copies the keeping rule keeps at `now`, from `all`.
    static std::vector<TBackupInfo> Kept(const std::vector<TBackupInfo> &all, const QDateTime &now);

    /// With `wholeFile` every page is checked too (PRAGMA quick_check), which
    /// on a long history takes seconds; a list of copies does without.
    static TBackupContents Contents(const QString &path, bool wholeFile = false);

    /// Puts the copy at `path` in place of everything `live` holds: first a
    /// copy of `live` as it is (kind Restore), then the whole content in one
    /// write, which a crash leaves either undone or done; a copy of an older
    /// layout is then brought up to date. A copy that fails its
    /// check, is no plan database or is newer than this program is refused and
    /// nothing changes. Throws DbError with the whole message.
    TBackupResult Restore(Database &live, const QString &path, const QDateTime &now) const;

    /// Words for the kind, as the list of copies shows it ("Daily", "Before a saved plan was deleted").
    static QString KindText(TBackupKind kind);
    /// The kind as written in the name and printed by the command line ("daily", "delete").
    static QString KindName(TBackupKind kind);

private:
    QString m_folder;
};
