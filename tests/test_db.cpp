/*
 * Runs the database wrapper against real SQLite files in a temporary folder. It covers columns
 * read by name in any case or by position, NULL and unknown columns, bound parameters, failed
 * statements, read-only opening, resource and document paths kept to their folders, and the retry
 * rule on a locked database. The retry tests swap the busy handler's clock and pause for
 * FakeBusyClock, so waiting costs no real time. That clock changes shared timing, so it must be
 * built before the statements it times run.
 */
#include "db/Database.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Stands in for the busy handler's clock and pause while it lives: a pause moves the
// clock on by its length instead of sleeping.
struct FakeBusyClock {
    // Fake time in ms; only a pause moves it, by the pause's length.
    qint64 now = 1000;
    // Each pause length in call order; the tests read the count and the last one.
    QList<int> pauses;
    // Optional hook run after each pause, once the clock has moved, so a test can change the
    // database mid-wait.
    std::function<void()> onPause;

    // The installed lambdas capture this, so the object must stay where it was built and outlive
    // every statement run under it.
    explicit FakeBusyClock(qint64 limit)
    {
        db::BusyTiming &timing = db::busyTiming();
        timing.limitMs = limit;
        timing.nowMs = [this] { return now; };
        timing.pause = [this](int ms) {
            pauses << ms;
            now += ms;
            if (onPause)
                onPause();
        };
    }
    // Puts the real timing back; without this, later tests would call lambdas of a destroyed
    // object.
    ~FakeBusyClock() { db::restoreBusyTiming(); }
};

class DatabaseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Each test uses its own file name in the shared temporary folder, so no test sees another's
    // tables.
    QString file(const QString &name) const { return dir_.filePath(name); }

private slots:
    void columnsByNameInAnyCaseAndByPosition()
    {
        db::Connection c(file("a.db"), db::Mode::ReadWriteCreate);
        QVERIFY(c.execScript("CREATE TABLE t (Word TEXT, count INTEGER, data BLOB);"
                             "INSERT INTO t VALUES ('apple', 3, x'00ff');"));
        db::Query q = c.query("SELECT * FROM t");
        QVERIFY(q.next());
        for (const char *name : {"word", "WORD", "Word"})
            QCOMPARE(q.text(QString::fromLatin1(name)), QStringLiteral("apple"));
        QCOMPARE(q.int32("COUNT"), 3);
        QCOMPARE(q.bytes("Data"), QByteArray::fromHex("00ff"));
        QCOMPARE(q.text(0), QStringLiteral("apple"));
        QCOMPARE(q.int32(1), 3);
        // The same integer column also reads as text, converted to "3".
        QCOMPARE(q.text(1), QStringLiteral("3"));
        QVERIFY(!q.next());
    }

    void nullsAndMissingColumnsReadAsNothing()
    {
        db::Connection c(file("b.db"), db::Mode::ReadWriteCreate);
        QVERIFY(c.execScript("CREATE TABLE t (a TEXT, b INTEGER, c BLOB, d TEXT);"
                             "INSERT INTO t VALUES (NULL, NULL, NULL, '');"));
        db::Query q = c.query("SELECT * FROM t");
        QVERIFY(q.next());
        QVERIFY(q.text("a").isNull());
        QCOMPARE(q.int32("b"), 0);
        QVERIFY(q.bytes("c").isEmpty());
        QVERIFY(q.isNull("a"));
        // An empty text is text, not NULL.
        QVERIFY(!q.text("d").isNull());
        QVERIFY(q.text("d").isEmpty());
        // An unknown column name reads as null text and 0 rather than failing.
        QVERIFY(q.text("nosuchcolumn").isNull());
        QCOMPARE(q.int32("nosuchcolumn"), 0);
        QVERIFY(q.text(17).isNull());
    }

    void boundParametersKeepQuotesAsData()
    {
        db::Connection c(file("c.db"), db::Mode::ReadWriteCreate);
        QVERIFY(c.exec("CREATE TABLE t (name TEXT, n INTEGER, blob BLOB)"));
        const QString hostile = QStringLiteral("O'Brien'); DROP TABLE t; -- [x] \"y\"");
        // The values bind to the placeholders in order; the byte array keeps its NUL because its
        // size of 2 is given.
        QVERIFY(c.exec("INSERT INTO t VALUES (?, ?, ?)", {hostile, 42, QByteArray("\0\1", 2)}));
        QVERIFY(c.exec("INSERT INTO t VALUES (?, ?, ?)", {QVariant(), QVariant(), QVariant()}));
        db::Query q = c.query("SELECT * FROM t WHERE name = ?", {hostile});
        QVERIFY(q.next());
        QCOMPARE(q.text("name"), hostile);
        QCOMPARE(q.int32("n"), 42);
        QCOMPARE(q.bytes("blob"), QByteArray("\0\1", 2));
        // The all-QVariant() insert stored NULLs, so exactly one row has no name.
        db::Query count = c.query("SELECT COUNT(*) FROM t WHERE name IS NULL");
        QVERIFY(count.next());
        QCOMPARE(count.int32(0), 1);
    }

    void failedStatementsYieldNoRows()
    {
        db::Connection c(file("d.db"), db::Mode::ReadWriteCreate);
        db::Query q = c.query("SELECT * FROM [no_such_table]");
        QVERIFY(!q.isValid());
        QVERIFY(!q.next());
        QVERIFY(!c.exec("THIS IS NOT SQL"));
        // The script stops at the failing INSERT but keeps the CREATE before it.
        QVERIFY(!c.execScript("CREATE TABLE x (a); INSERT INTO nowhere VALUES (1);"));
        // The statements before the failing one ran.
        QVERIFY(c.query("SELECT * FROM x").isValid());
    }

    void readOnlyNeverCreatesOrWrites()
    {
        const QString missing = file("missing.db");
        // Opening a missing file read-only fails and must not create the file.
        db::Connection none(missing, db::Mode::ReadOnly);
        QVERIFY(!none.isOpen());
        QVERIFY(!QFileInfo::exists(missing));

        {
            db::Connection w(file("ro.db"), db::Mode::ReadWriteCreate);
            QVERIFY(w.exec("CREATE TABLE t (a)"));
        }
        db::Connection ro(file("ro.db"), db::Mode::ReadOnly);
        QVERIFY(ro.isOpen());
        QVERIFY(!ro.exec("INSERT INTO t VALUES (1)"));
    }

    void resourceAndDocumentPathsStayInTheirFolders()
    {
        testenv::FixtureBundle bundle;
        testenv::DataFolder data;
        bundle.addDatabase("content", "CREATE TABLE t (a);");
        QVERIFY(db::Connection::openResource("content").isOpen());
        // A path that climbs out of the bundle folder is refused.
        QVERIFY(!db::Connection::openResource("../content").isOpen());
        QVERIFY(!db::Connection::openResource("nothing").isOpen());
        QVERIFY(!QFileInfo::exists(bundle.path() + "/nothing.db"));
        QVERIFY(db::Connection::openDocument("stats.db").isOpen());
        QVERIFY(QFileInfo::exists(data.path() + "/stats.db"));
        QVERIFY(!db::Connection::openDocument("../escape.db").isOpen());
    }

    // The retry rule on a locked database, run on a clock that moves only when the
    // handler pauses: it pauses 50 to 99 ms before each try and gives up once the
    // limit has passed since the first busy answer.
    void busyStatementGivesUpAtTheLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("two seconds") << qint64(2000);
        QTest::newRow("no waiting") << qint64(0);
    }

    void busyStatementGivesUpAtTheLimit()
    {
        QFETCH(qint64, limit);
        // Built before the connections, so it is destroyed after them and the real timing is
        // restored last.
        FakeBusyClock clock(limit);
        const QString path = file("busy.db");
        db::Connection holder(path, db::Mode::ReadWriteCreate);
        QVERIFY(holder.exec("CREATE TABLE IF NOT EXISTS t (a)"));
        db::Connection waiter(path, db::Mode::ReadWriteCreate);

        // Twice, so the second statement is seen to measure its window from its own
        // first busy answer, not from the first one's.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
            clock.pauses.clear();
            // Taken per round, so each round's wait is measured from its own start.
            const qint64 start = clock.now;
            QElapsedTimer real;
            real.start();
            // The holder's exclusive lock keeps the insert busy until the handler gives up.
            QVERIFY(!waiter.exec("INSERT INTO t VALUES (1)"));
            QVERIFY(real.elapsed() < 1000); // nothing really slept
            const qint64 waited = clock.now - start;
            for (int ms : clock.pauses)
                QVERIFY2(ms >= 50 && ms <= 99, qPrintable(QString::number(ms)));
            if (limit == 0) {
                // With no limit the handler gives up at the first busy answer without pausing.
                QVERIFY(clock.pauses.isEmpty());
            } else {
                // Gives up at the first look at the clock past the limit.
                QVERIFY2(waited >= limit && waited - clock.pauses.last() < limit,
                         qPrintable(QString::number(waited)));
            }
            // Releases the lock so the second round starts from a free database.
            QVERIFY(holder.exec("COMMIT"));
        }
    }

    // The lock goes while the waiter pauses: the next try succeeds and the row is
    // written once.
    void busyStatementSucceedsOnceTheLockIsReleased()
    {
        FakeBusyClock clock(2000);
        const QString path = file("busy2.db");
        db::Connection holder(path, db::Mode::ReadWriteCreate);
        QVERIFY(holder.exec("CREATE TABLE t (a)"));
        QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
        db::Connection waiter(path, db::Mode::ReadWriteCreate);
        // The commit happens inside the third pause, so the try after it finds no lock.
        clock.onPause = [&] {
            if (clock.pauses.size() == 3)
                QVERIFY(holder.exec("COMMIT"));
        };
        QVERIFY(waiter.exec("INSERT INTO t VALUES (1)"));
        // Exactly three pauses: the try that succeeds is not followed by another pause.
        QCOMPARE(clock.pauses.size(), 3);
        db::Query count = waiter.query("SELECT COUNT(*) FROM t");
        QVERIFY(count.next());
        QCOMPARE(count.int32(0), 1);
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "test_db.moc"
