#pragma once
// Owner of the one database connection and of the operations that move a plan
// between the working tables and the history of saved plans.

#include "db/Db.h"

#include <QDate>
#include <QString>

#include <stop_token>

class TdmSQLite {
public:
    // Opens the database and starts a new, empty working plan. A file that is
    // not a plan database, whose working tables are damaged, or that is newer
    // than this program, is refused before anything writes to it (the rest of
    // the file: WholeFileDamage); an older one is upgraded after a copy of
    // it is kept beside it.
    explicit TdmSQLite(const QString &databasePath);
    // Works on a private in-memory copy of the file, which stays untouched;
    // only the copy is upgraded.
    struct PrivateCopy {};
    TdmSQLite(const QString &databasePath, PrivateCopy);
    // Reads a file of the current layout where it is, read-only: nothing is
    // copied, built or written, and there is no working plan. A file of an
    // earlier layout is read as PrivateCopy reads it.
    struct ReadInPlace {};
    TdmSQLite(const QString &databasePath, ReadInPlace);
    ~TdmSQLite();

    Database &conSQLite() { return m_db; }
    // The file itself is read, not a copy; it cannot be written.
    bool InPlace() const { return m_inPlace; }

    // The life cycle of store/WorkingPlan.h on this connection.
    void InitializeNewPlan();
    // Replaces the working plan by a copy of a saved plan. An id that names no
    // saved plan is refused and changes nothing.
    void CopyPlanFromHist(int PlanID);
    // Saves the working plan into the history; PlanID 0 asks for a new saved
    // plan and receives its id. All or nothing.
    void SavePlan(int &PlanID);
    // Closes the connection; the next statement opens it again.
    void Disconnect();

    static QString SQLDateText(const QDate &date);

    // The whole file read once, as the start does not: DamagedDatabaseMessage
    // when it is damaged, else empty. A stop ends the check at once and it
    // reports nothing.
    static QString WholeFileDamage(const QString &path, std::stop_token stop);

    // What a person can do about a file that is not a usable plan database,
    // with SQLite's own text last for support.
    static QString DamagedDatabaseMessage(const QString &path, const QString &detail);
    // The file's content is at fault (not the place it is in).
    static bool IsDamage(const DbError &e);
    // A lock of any kind held by another program.
    static QString InUseMessage(const QString &path);
    static QString UnusableDatabaseMessage(const QString &path, const QString &detail, bool write);
    // Why a save, open, new or delete (`action`, "save the plan") failed and
    // what to do, for a change that was rolled back whole.
    static QString FailedChangeMessage(const QString &action, const std::exception &e, const QString &path);
    // Why an older file could not be upgraded at start; it was left as it was.
    static QString FailedUpgradeMessage(const QString &path, const DbError &e);
    static QString NewerDatabaseMessage(const QString &path, int version);
    // A layout number below 0, which no version of Orvessa writes.
    static QString UnknownLayoutMessage(const QString &path, int version);
    // A start that failed after the upgrade committed: the file is up to date
    // and its earlier form is in `copy`.
    static QString UpgradedButNotStartedMessage(const QString &path, const QString &copy, const QString &detail);

private:
    void openForReading(const QString &databasePath, bool inPlace);

    Database m_db;
    bool m_inPlace = false;
};
