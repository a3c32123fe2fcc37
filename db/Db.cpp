/*
 * Wraps the SQLite C API in three cooperating classes. Database owns the connection handle.
 * Statement prepares exactly one statement against it, binds named values and reads columns.
 * Transaction nests scopes as savepoints named from Database::m_txDepth. Statements and batches
 * reach the connection through handle(), which reopens the last file path after close() but throws
 * for memory and read-only databases. SQLite failures become DbError with the connection's message
 * and the primary result code, and Qt values map to SQLite types through the single function
 * bindVariant.
 */
#include "db/Db.h"

#include "db/SortClauses.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>

namespace {

// Prefers the connection's own message and falls back to the generic text for the result code when
// no handle exists.
QString lastMessage(sqlite3 *db, int rc)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// One mapping from Qt values to SQLite types, for statements and batches alike.
int bindVariant(sqlite3_stmt *stmt, int idx, const QVariant &value)
{
    // An invalid or null QVariant binds SQL NULL, never a default such as 0 or an empty string.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, idx);
    // Integer-like types widen to 64 bits, so true binds 1. Types not listed, such as ULongLong or
    // QDate, bind as the UTF-8 of toString().
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return sqlite3_bind_int64(stmt, idx, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, idx, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because text is a local that dies
        // on return.
        return sqlite3_bind_text(stmt, idx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql)
    : m_db(&db)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        db.throwError(rc);
    // prepare_v2 succeeds with a null statement when the SQL is blank or only comments, so that
    // case needs its own check.
    if (!m_stmt)
        throw DbError("Empty SQL statement");
    // A single Statement must hold exactly one statement; batches go through
    // Database::execBatch.
    for (; tail && *tail; ++tail) {
        // Only whitespace and semicolons may follow the first statement. "SELECT 1; " passes,
        // while "SELECT 1; SELECT 2" or a trailing comment throws.
        if (*tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t' && *tail != ';') {
            // Finalized by hand because the destructor never runs when a constructor throws.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError("More than one SQL statement given to a single statement");
        }
    }
}

// The moved-from object keeps m_db but holds a null m_stmt, so its destructor finalizes nothing.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        m_db->throwError(rc);
}

int Statement::paramIndex(const char *name) const
{
    // SQLite parameter indexes start at 1, so 0 means the name, prefix included (e.g. ":pid"), is
    // not in this statement.
    const int idx = sqlite3_bind_parameter_index(m_stmt, name);
    if (idx == 0)
        throw DbError(std::string("Unknown SQL parameter ") + name);
    return idx;
}

Statement &Statement::bind(const char *name, int value)
{
    check(sqlite3_bind_int(m_stmt, paramIndex(name), value));
    return *this;
}

Statement &Statement::bind(const char *name, long long value)
{
    check(sqlite3_bind_int64(m_stmt, paramIndex(name), value));
    return *this;
}

Statement &Statement::bind(const char *name, double value)
{
    check(sqlite3_bind_double(m_stmt, paramIndex(name), value));
    return *this;
}

Statement &Statement::bind(const char *name, const QString &value)
{
    const QByteArray text = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, paramIndex(name), text.constData(), int(text.size()), SQLITE_TRANSIENT));
    return *this;
}

// Skips the name lookup. The index must come from parameterIndex() on this same statement.
void Statement::bindAt(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value));
}

void Statement::bindAt(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
}

void Statement::bindAt(int index, const char *utf8, int size)
{
    check(sqlite3_bind_text(m_stmt, index, utf8, size, SQLITE_TRANSIENT));
}

Statement &Statement::bindNull(const char *name)
{
    check(sqlite3_bind_null(m_stmt, paramIndex(name)));
    return *this;
}

Statement &Statement::bind(const char *name, const QVariant &value)
{
    check(bindVariant(m_stmt, paramIndex(name), value));
    return *this;
}

void Statement::bindPresent(const DbParams &params)
{
    // Unlike bind(), names the statement lacks are skipped, so one DbParams list can serve
    // statements that each use only some names.
    for (const auto &[name, value] : params) {
        const QByteArray n = name.toUtf8();
        if (sqlite3_bind_parameter_index(m_stmt, n.constData()) != 0)
            bind(n.constData(), value);
    }
}

void Statement::clearBindings()
{
    // Sets every parameter back to NULL. reset() alone keeps the previous bindings.
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error code carries the message; reset it so the
    // connection's error text is the one reported.
    sqlite3_reset(m_stmt);
    m_db->throwError(rc);
}

void Statement::exec()
{
    // Any rows are discarded and the statement is left done, so it must be reset() before it is
    // stepped again.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

int Statement::columnIndex(const char *name) const
{
    const int n = sqlite3_column_count(m_stmt);
    // Case-insensitive and linear in the column count. With duplicate names, the first column
    // wins.
    for (int i = 0; i < n; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(m_stmt, i), name) == 0)
            return i;
    throw DbError(std::string("Unknown result column ") + name);
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

bool Statement::isInteger(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER;
}

int Statement::getInt(int i) const
{
    return sqlite3_column_int(m_stmt, i);
}

long long Statement::getInt64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double Statement::getDouble(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

QString Statement::getText(int i) const
{
    // The text pointer is fetched before the byte count, the order SQLite requires for the count
    // to match the converted text. A NULL column gives a null QString.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    const int n = sqlite3_column_bytes(m_stmt, i);
    return p ? QString::fromUtf8(p, n) : QString();
}

QVariant Statement::getValue(int i) const
{
    // Integers come back as long long even when bound as int or bool, and BLOBs fall into the text
    // branch.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(getInt64(i));
    case SQLITE_FLOAT:
        return QVariant(getDouble(i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(getText(i));
    }
}

// ---------------------------------------------------------------- Database

Database::~Database()
{
    close();
}

void Database::configure()
{
    // Extended codes are turned on here and masked back to primary codes in throwError. The
    // timeout retries a locked database for up to 5000 ms before SQLITE_BUSY.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    if (!m_memory) {
        // WAL: a crash of the program never loses a commit, and NORMAL makes a
        // commit cost no flush of its own.
        execBatch(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
    }
}

void Database::open(const QString &path, const std::function<void(Database &)> &checkBeforeWrite)
{
    close();
    m_path = path;
    m_memory = false;
    const QByteArray p = path.toUtf8();
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails instead of becoming an empty database.
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite may hand back a handle even on failure. Its message is read first, then it is closed.
    if (rc != SQLITE_OK) {
        const QString msg = lastMessage(db, rc);
        sqlite3_close(db);
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(path, msg).toStdString(), rc & 0xFF);
    }
    m_db = db;
    try {
        if (checkBeforeWrite) {
            // Reading writes nothing; the journal mode may.
            sqlite3_extended_result_codes(m_db, 1);
            checkBeforeWrite(*this);
        }
        configure();
    } catch (...) {
        close();
        throw;
    }
}

void Database::openReadOnly(const QString &path)
{
    close();
    m_path = path;
    m_memory = true; // never reopened for writing, never switched to WAL
    // Without a write-ahead log the file is the whole database: immutable
    // reads it without creating -shm or -wal files. With one, the log's
    // commits count and SQLite's own read-only access is needed.
    const QFileInfo wal(path + QStringLiteral("-wal"));
    // An empty -wal file holds no commits, so it counts as absent.
    const bool immutable = !wal.exists() || wal.size() == 0;
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setScheme(QStringLiteral("file"));
    if (immutable)
        uri.setQuery(QStringLiteral("immutable=1"));
    // The URI form needs an absolute path with the file scheme. Full encoding escapes characters
    // such as spaces or '?' that would otherwise break the query part.
    const QByteArray p = uri.toString(QUrl::FullyEncoded).toUtf8();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = lastMessage(db, rc);
        sqlite3_close(db);
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(path, msg).toStdString());
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
}

void Database::openMemory()
{
    // Each call starts a new empty database. After close() the content is gone, and handle() will
    // not reopen it.
    close();
    m_path.clear();
    m_memory = true;
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throwError(rc);
    }
    configure();
}

void Database::close()
{
    if (m_db) {
        // close_v2 defers the real close while statements remain unfinalized, so a Statement
        // outliving close() can still finalize. The depth returns to 0 because closing ends every
        // savepoint.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_txDepth = 0;
}

sqlite3 *Database::handle()
{
    // File databases reopen through open(m_path) without a checkBeforeWrite. Read-only and
    // in-memory ones set m_memory, so they throw instead.
    if (!m_db) {
        if (m_memory || m_path.isEmpty())
            throw DbError("The database is not open");
        open(m_path);
    }
    return m_db;
}

void Database::throwError(int rc, const char *what) const
{
    QString msg = lastMessage(m_db, rc);
    if (what)
        msg = QString::fromUtf8(what) + QStringLiteral(": ") + msg;
    // Masking keeps the primary code: SQLITE_BUSY_SNAPSHOT (517) & 0xFF gives SQLITE_BUSY (5).
    throw DbError(msg.toStdString(), rc & 0xFF);
}

void Database::execBatch(const QString &sql, const DbParams &params)
{
    sqlite3 *db = handle();
    const QByteArray text = sql.toUtf8();
    const char *cursor = text.constData();
    const char *end = cursor + text.size();
    // One statement is prepared, bound and run to the end before the next is parsed. Later
    // statements therefore see earlier effects, and a failure leaves the earlier ones applied.
    while (cursor < end) {
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, cursor, int(end - cursor), &raw, &tail);
        if (rc != SQLITE_OK)
            throwError(rc);
        cursor = tail;
        if (!raw)
            continue; // only blanks or comments were left
        // Owned from here on, so a throw from binding or stepping still finalizes it.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
        for (const auto &[name, value] : params) {
            const QByteArray n = name.toUtf8();
            const int idx = sqlite3_bind_parameter_index(raw, n.constData());
            if (idx == 0)
                continue;
            const int brc = bindVariant(raw, idx, value);
            if (brc != SQLITE_OK)
                throwError(brc);
        }
        int src;
        while ((src = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        if (src != SQLITE_DONE) {
            sqlite3_reset(raw);
            throwError(src);
        }
    }
}

QString Database::expandOrderBy(const QString &sql, const QString &clause)
{
    bool ok = false;
    // The clause must match an entry exactly, case and spacing included: "Snowball DESC" is
    // accepted, "snowball desc" throws.
    for (const std::string_view k : DebtSortClauses)
        ok = ok || clause == QLatin1String(k.data(), qsizetype(k.size()));
    if (!ok)
        throw DbError(QStringLiteral("Unknown sort clause: %1").arg(clause).toStdString());
    QString out = sql;
    // Every occurrence is replaced with the bare clause, so the SQL itself must supply the ORDER
    // BY keywords.
    out.replace(QStringLiteral("!ob"), clause);
    return out;
}

void Database::insertArray(const QString &sql, std::size_t rows,
                           const std::function<void(Statement &, std::size_t)> &bindRow)
{
    // With zero rows nothing is prepared or run.
    if (rows == 0)
        return;
    Statement st(*this, sql);
    for (std::size_t i = 0; i < rows; ++i) {
        bindRow(st, i);
        st.exec();
        // reset() keeps bindings, so bindRow must set every parameter each row or the previous
        // row's value is reused.
        st.reset();
    }
}

QVariant Database::scalar(const QString &sql, const DbParams &params)
{
    Statement st(*this, sql);
    st.bindPresent(params);
    // A null QVariant results both when no row comes back and when the first column is NULL. Rows
    // after the first are not read.
    if (!st.step())
        return QVariant();
    return st.getValue(0);
}

long long Database::lastInsertRowId()
{
    // Reflects the connection's most recent insert, so read it before running another statement.
    return sqlite3_last_insert_rowid(handle());
}

int Database::changes()
{
    return sqlite3_changes(handle());
}

namespace {

// Pages copied between asks whether to go on: 4 MB at the usual 4 KB pages,
// a few milliseconds, so closing never waits for a copy.
constexpr int kBackupStepPages = 1024;

void runBackup(sqlite3 *to, sqlite3 *from, Database &owner, const std::function<bool()> &keepGoing = {})
{
    // A failed init reports through the destination connection's error.
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        owner.throwError(sqlite3_errcode(to), "Backup failed");
    int rc = SQLITE_OK;
    do {
        // keepGoing is asked before each step, including the first. Without it, one step of -1
        // copies every page at once.
        if (keepGoing && !keepGoing()) {
            sqlite3_backup_finish(b);
            // SQLITE_INTERRUPT lets callers tell a requested stop from a failure.
            throw DbError("The backup was stopped.", SQLITE_INTERRUPT);
        }
        rc = sqlite3_backup_step(b, keepGoing ? kBackupStepPages : -1);
    } while (rc == SQLITE_OK);
    // Finished before the result check, so the backup object is freed on every path out of the
    // loop.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(std::string("Backup failed: ") + sqlite3_errstr(rc), rc & 0xFF);
}

} // namespace

void Database::copyFrom(const QString &sourcePath)
{
    const QByteArray p = sourcePath.toUtf8();
    sqlite3 *src = nullptr;
    const int rc = sqlite3_open_v2(p.constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    // The guard closes the source handle on every path, including a failed open that still
    // allocated one.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> guard(src, sqlite3_close);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot open the database %1: %2")
                          .arg(sourcePath, lastMessage(src, rc)).toStdString());
    // The backup replaces the whole content of this database with the source's.
    runBackup(handle(), src, *this);
}

void Database::copyFrom(Database &source)
{
    runBackup(handle(), source.handle(), *this);
}

void Database::copyTo(const QString &targetPath, const std::function<bool()> &keepGoing)
{
    const QByteArray p = targetPath.toUtf8();
    sqlite3 *dst = nullptr;
    // Creates the target if missing. An existing file's content is replaced by the backup.
    const int rc = sqlite3_open_v2(p.constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> guard(dst, sqlite3_close);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot create the database %1: %2")
                          .arg(targetPath, lastMessage(dst, rc)).toStdString());
    runBackup(dst, handle(), *this, keepGoing);
    // A copy is one file on its own: opening it never leaves a log beside it.
    if (const int mode = sqlite3_exec(dst, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr); mode != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot finish the copy %1: %2").arg(targetPath, lastMessage(dst, mode)).toStdString(),
                      mode & 0xFF);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db)
    : m_db(db), m_name(QStringLiteral("orv_sp%1").arg(db.m_txDepth))
{
    m_db.execBatch(QStringLiteral("SAVEPOINT %1;").arg(m_name));
    // Raised only after the SAVEPOINT succeeded, so a failed begin leaves the depth unchanged.
    ++m_db.m_txDepth;
}

void Transaction::commit()
{
    // Repeated calls do nothing.
    if (m_done)
        return;
    // An inner RELEASE merges into the enclosing savepoint. Only the outermost one commits the
    // changes.
    m_db.execBatch(QStringLiteral("RELEASE %1;").arg(m_name));
    m_done = true;
    --m_db.m_txDepth;
}

Transaction::~Transaction()
{
    // After close() the depth is already 0, so nothing is rolled back or decremented.
    if (m_done || !m_db.isOpen())
        return;
    try {
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow to
        // remove it.
        m_db.execBatch(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(m_name));
    } catch (...) {
        // A failed rollback must not throw out of a destructor; SQLite has
        // already rolled back if the error was fatal.
    }
    // Decremented even when the rollback threw, so the next scope reuses this name.
    --m_db.m_txDepth;
}
