#include "db/Database.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

class DatabaseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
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
        QVERIFY(q.text("nosuchcolumn").isNull());
        QCOMPARE(q.int32("nosuchcolumn"), 0);
        QVERIFY(q.text(17).isNull());
    }

    void boundParametersKeepQuotesAsData()
    {
        db::Connection c(file("c.db"), db::Mode::ReadWriteCreate);
        QVERIFY(c.exec("CREATE TABLE t (name TEXT, n INTEGER, blob BLOB)"));
        const QString hostile = QStringLiteral("O'Brien'); DROP TABLE t; -- [x] \"y\"");
        QVERIFY(c.exec("INSERT INTO t VALUES (?, ?, ?)", {hostile, 42, QByteArray("\0\1", 2)}));
        QVERIFY(c.exec("INSERT INTO t VALUES (?, ?, ?)", {QVariant(), QVariant(), QVariant()}));
        db::Query q = c.query("SELECT * FROM t WHERE name = ?", {hostile});
        QVERIFY(q.next());
        QCOMPARE(q.text("name"), hostile);
        QCOMPARE(q.int32("n"), 42);
        QCOMPARE(q.bytes("blob"), QByteArray("\0\1", 2));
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
        QVERIFY(!c.execScript("CREATE TABLE x (a); INSERT INTO nowhere VALUES (1);"));
        // The statements before the failing one ran.
        QVERIFY(c.query("SELECT * FROM x").isValid());
    }

    void readOnlyNeverCreatesOrWrites()
    {
        const QString missing = file("missing.db");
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
        QVERIFY(!db::Connection::openResource("../content").isOpen());
        QVERIFY(!db::Connection::openResource("nothing").isOpen());
        QVERIFY(!QFileInfo::exists(bundle.path() + "/nothing.db"));
        QVERIFY(db::Connection::openDocument("stats.db").isOpen());
        QVERIFY(QFileInfo::exists(data.path() + "/stats.db"));
        QVERIFY(!db::Connection::openDocument("../escape.db").isOpen());
    }

    // A locked database is retried for about two seconds, then the statement fails.
    void busyStatementGivesUpAfterTwoSeconds()
    {
        const QString path = file("busy.db");
        db::Connection holder(path, db::Mode::ReadWriteCreate);
        QVERIFY(holder.exec("CREATE TABLE t (a)"));
        QVERIFY(holder.exec("BEGIN EXCLUSIVE"));

        db::Connection waiter(path, db::Mode::ReadWriteCreate);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!waiter.exec("INSERT INTO t VALUES (1)"));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed >= 1950 && elapsed < 3000, qPrintable(QString::number(elapsed)));
        QVERIFY(holder.exec("COMMIT"));
    }

    void busyStatementSucceedsOnceTheLockIsReleased()
    {
        const QString path = file("busy2.db");
        {
            db::Connection setup(path, db::Mode::ReadWriteCreate);
            QVERIFY(setup.exec("CREATE TABLE t (a)"));
        }
        std::atomic<bool> locked = false;
        std::thread other([&] {
            db::Connection holder(path, db::Mode::ReadWriteCreate);
            holder.exec("BEGIN EXCLUSIVE");
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            holder.exec("COMMIT");
        });
        while (!locked)
            std::this_thread::yield();
        db::Connection waiter(path, db::Mode::ReadWriteCreate);
        QElapsedTimer timer;
        timer.start();
        const bool ok = waiter.exec("INSERT INTO t VALUES (1)");
        const qint64 elapsed = timer.elapsed();
        other.join();
        QVERIFY(ok);
        QVERIFY2(elapsed >= 300 && elapsed < 1500, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "test_db.moc"
