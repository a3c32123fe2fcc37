/*
 * Exercises a wrapper over SQLite: its Database, Statement and Transaction classes and the DbError
 * they throw. The fixture opens a fresh in-memory database holding table t before each test, so
 * rows never carry over from one test to the next. The tests cover batches with shared named
 * parameters, the ORDER BY macro check, nested transactions, one statement rebound per row, and
 * on-disk files. File tests build their data in memory and write it out with copyTo, because open
 * refuses a missing file.
 */
#include "db/Db.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.openMemory();
        db.execBatch(QStringLiteral("CREATE TABLE t (a INT, b TEXT);"));
    }
    // Row count of t, read through scalar so that tests can check what a batch or transaction left
    // behind.
    int count() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
    Database db;
};

TEST_F(DbTest, BatchRunsInOrderAndSharesNamedParameters)
{
    // The parameters are bound to every statement in the batch, and the statements run in order.
    // The insert stores a = 5, the update makes it 5 + 5 = 10, and the last insert adds MAX(a) + 1
    // = 11. The quoted text checks that values are bound, not spliced into the SQL.
    db.execBatch(QStringLiteral("INSERT INTO t VALUES (:a, :b); UPDATE t SET a = a + :a; "
                                "INSERT INTO t (a) SELECT MAX(a) + 1 FROM t;"),
                 {{QStringLiteral(":a"), 5}, {QStringLiteral(":b"), QStringLiteral("it's \"quoted\"")}});
    Statement st(db, QStringLiteral("SELECT a, b FROM t ORDER BY rowid"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 10);
    EXPECT_EQ(st.getText(1), QStringLiteral("it's \"quoted\""));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 11);
    EXPECT_FALSE(st.step());
}

TEST_F(DbTest, BatchStopsAtTheFirstError)
{
    // The first insert has already run when the second statement fails on a missing table, and it
    // stays in t. The third insert never runs, so the count is 1, not 2.
    EXPECT_THROW(db.execBatch(QStringLiteral("INSERT INTO t VALUES (1, 'x'); INSERT INTO nowhere VALUES (1); "
                                             "INSERT INTO t VALUES (2, 'y');")),
                 DbError);
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, OrderByMacroAcceptsOnlyKnownClauses)
{
    const QString sql = QStringLiteral("SELECT * FROM Debts ORDER BY !ob;");
    // The !ob macro is replaced only by a clause the wrapper knows. An injected statement, an
    // empty string, a lowercase spelling and a function call all throw instead of reaching the
    // SQL.
    EXPECT_EQ(Database::expandOrderBy(sql, QStringLiteral("Snowball DESC")),
              QStringLiteral("SELECT * FROM Debts ORDER BY Snowball DESC;"));
    for (const char *bad : {"Priority; DROP TABLE Debts", "", "avalanche desc", "RANDOM()"})
        EXPECT_THROW(Database::expandOrderBy(sql, QString::fromUtf8(bad)), DbError) << bad;
}

TEST_F(DbTest, TransactionRollsBackUnlessCommittedAndNests)
{
    {
        Transaction outer(db);
        db.execBatch(QStringLiteral("INSERT INTO t VALUES (1, 'kept');"));
        {
            // The inner transaction ends without commit, so only its insert is undone. The outer
            // commit then keeps row 1.
            Transaction inner(db);
            db.execBatch(QStringLiteral("INSERT INTO t VALUES (2, 'dropped');"));
        } // inner rolled back
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    try {
        // The throw leaves tx uncommitted, so its destructor rolls back the DELETE, and the row
        // survives the exception.
        Transaction tx(db);
        db.execBatch(QStringLiteral("DELETE FROM t;"));
        throw DbError("failure in the middle");
    } catch (const DbError &) {
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, ArrayInsertRebindsOneStatement)
{
    // One prepared insert is rebound for each i from 0 to 999, so the sum of a is 999 * 1000 / 2 =
    // 499500.
    db.insertArray(QStringLiteral("INSERT INTO t VALUES (:a, :b)"), 1000, [](Statement &st, std::size_t i) {
        st.bind(":a", int(i));
        st.bind(":b", QStringLiteral("r%1").arg(i));
    });
    EXPECT_EQ(count(), 1000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(a) FROM t")).toLongLong(), 999 * 1000 / 2);
}

TEST_F(DbTest, UnknownParameterNameIsAnError)
{
    Statement st(db, QStringLiteral("SELECT :x"));
    EXPECT_THROW(st.bind(":y", 1), DbError);
}

TEST(DatabaseFile, MissingFileIsNotCreatedAndClosedConnectionReopens)
{
    QTemporaryDir dir;
    Database db;
    // A failed open must not leave an empty file behind at that path.
    EXPECT_THROW(db.open(dir.filePath(QStringLiteral("none.db"))), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.db"))));

    const QString path = dir.filePath(QStringLiteral("a.db"));
    {
        Database maker;
        maker.openMemory();
        maker.execBatch(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (7);"));
        maker.copyTo(path);
    }
    db.open(path);
    // A file opened for writing is switched to WAL journaling.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    db.close();
    EXPECT_FALSE(db.isOpen());
    // After close, scalar reopens the connection on its own, as isOpen then shows.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM t")).toInt(), 7);
    EXPECT_TRUE(db.isOpen());
}

} // namespace

namespace {

// Builds the database from sql in memory and copies it to name inside dir, returning the full
// path.
QString makeFile(const QTemporaryDir &dir, const QString &name, const QString &sql)
{
    const QString path = dir.filePath(name);
    Database maker;
    maker.openMemory();
    maker.execBatch(sql);
    maker.copyTo(path);
    return path;
}

TEST(DatabaseFile, ReadOnlyConnectionWritesNothingAndLeavesNoFilesBeside)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, QStringLiteral("r.db"), QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1);"));
    // Snapshot of the file's bytes. The read-only connection, including its failed insert, must
    // leave them unchanged and must create no WAL or shared-memory files.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Database db;
    db.openReadOnly(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM t")).toInt(), 1);
    EXPECT_THROW(db.execBatch(QStringLiteral("INSERT INTO t VALUES (2);")), DbError);
    db.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
}

// A copy made while the file is open in WAL mode holds what was committed,
// including commits still only in the log, and nothing uncommitted.
TEST(DatabaseFile, OnlineCopyOfAnOpenFileHoldsEveryCommitAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, QStringLiteral("w.db"), QStringLiteral("CREATE TABLE t (a);"));
    Database db;
    db.open(path);
    db.execBatch(QStringLiteral("INSERT INTO t VALUES (1);"));
    // A non-empty log shows that row 1 is committed but not yet moved into the main file. The copy
    // must still pick it up.
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    Database other;
    other.open(path);
    {
        Transaction tx(other);
        other.execBatch(QStringLiteral("INSERT INTO t VALUES (2);"));
        // other's transaction holds row 2 uncommitted while the copy is made, so the copy must
        // hold only "1" and still pass quick_check.
        db.copyTo(dir.filePath(QStringLiteral("copy.db")));
    }
    Database copy;
    copy.openReadOnly(dir.filePath(QStringLiteral("copy.db")));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT group_concat(a) FROM t")).toString(), QStringLiteral("1"));
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

} // namespace
