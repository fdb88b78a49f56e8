// Kill safety of the learner's data. A child process (this program, started with
// --kill-safety-child) stores exercise answers in the grammar statistics, drill
// progress in the reading statistics and rewrites the settings property list, in a
// loop, printing a line after each write has returned. The parent kills it with
// SIGKILL at random moments, many times over the same data folder, and after every
// kill checks that both databases pass integrity_check, the settings file parses and
// every write the child reported is still there.
//
// The suite runs 1000 kills; QUORLITH_KILLS sets another number. The kill points are
// drawn from a seed that the test prints; QUORLITH_KILL_SEED=<seed> draws the same
// ones again (the child's pace still varies, so a replay aims at the same moments
// rather than the same writes).

#include "app/DudoConfig.h"
#include "app/GrammarStatistics.h"
#include "app/ReadingStatistics.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace {

const char kChildFlag[] = "--kill-safety-child";

// Each run of the child numbers its writes from its own block, so no two runs touch
// the same row and a row can be told apart from every other.
constexpr qint64 kBlock = 1000000;

GrammarStatistics::ExerciseKey exerciseKey(qint64 i)
{
    return {QStringLiteral("1"), QStringLiteral("Type01"), QStringLiteral("base_1"), QStringLiteral("tab_1"),
            QStringLiteral("e%1").arg(i)};
}

ReadingStatistics::ChapterKey chapterKey(qint64 i)
{
    return {1, 7, int(i)};
}

void say(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.constData() + done, size_t(out.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// The child: writes until it is killed.
int runChild(const QString &folder, qint64 first)
{
    GrammarStatistics grammar(folder + QLatin1Char('/') + GrammarStatistics::kFileName);
    ReadingStatistics reading(folder + QLatin1Char('/') + ReadingStatistics::kFileName);
    const QString settings = folder + QLatin1Char('/') + DudoConfig::kSettingsFile;
    if (!grammar.createTables() || !reading.createTable())
        return 2;
    say("ready");
    for (qint64 i = first;; ++i) {
        const QByteArray n = QByteArray::number(i);
        // An answer: the row is made by the first answer and updated by the second.
        if (grammar.recordAnswer(exerciseKey(i), {int(i % kBlock), 0, 100})
            && grammar.recordAnswer(exerciseKey(i), {int(i % kBlock), 1, 50}))
            say("G " + n);
        // A drill: the chapter's row made afresh, then a right choice with its text.
        const ReadingStatistics::ChapterRow row{int(i % kBlock), 0, 10, 20, QByteArray(200, 'x') + n};
        if (reading.addChapter(chapterKey(i), row)) {
            ReadingStatistics::ChapterRow next = row;
            next.net = 1;
            next.data = QByteArray(300, 'y') + n;
            if (reading.saveProgress(chapterKey(i), next))
                say("R " + n);
        }
        QVariantMap dictionary{{QStringLiteral("counter"), i},
                               {QStringLiteral("padding"), QString(2000, QLatin1Char('p'))}};
        if (platform::PropertyList::writeDictionaryAtomically(dictionary, settings))
            say("P " + n);
    }
}

struct Integrity {
    bool ok = false;
    QString message;
};

sqlite3 *openDb(const QString &path)
{
    sqlite3 *db = nullptr;
    // Read-write, as the program opens it: a journal left by the kill is rolled back.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

Integrity integrityOf(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    Integrity result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
        result.message = QString::fromUtf8(sqlite3_errmsg(db));
        return result;
    }
    QStringList lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    result.message = lines.join(QLatin1Char('\n'));
    result.ok = lines == QStringList{QStringLiteral("ok")};
    return result;
}

// value (column 0) -> (column 1, number of rows) for a query of two integer columns.
QHash<qint64, QPair<qint64, int>> rowsOf(sqlite3 *db, const char *sql)
{
    QHash<qint64, QPair<qint64, int>> rows;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.insert(sqlite3_column_int64(st, 0), {sqlite3_column_int64(st, 1), sqlite3_column_int(st, 2)});
    sqlite3_finalize(st);
    return rows;
}

} // namespace

class TestKillSafety : public QObject {
    Q_OBJECT

private slots:
    void writesSurviveKills();
};

void TestKillSafety::writesSurviveKills()
{
    const int kills = qEnvironmentVariableIsSet("QUORLITH_KILLS") ? qEnvironmentVariableIntValue("QUORLITH_KILLS") : 1000;
    // A kill takes the process, not the machine: what the process handed to the system
    // stays, so the folder may be in memory, where syncs cost nothing and the child
    // writes fast enough for kills to land in every step of its writes.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/quorlith-kill-XXXXXX")
                                                  : QDir::tempPath() + QStringLiteral("/quorlith-kill-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    const QString grammarPath = folder + QLatin1Char('/') + GrammarStatistics::kFileName;
    const QString readingPath = folder + QLatin1Char('/') + ReadingStatistics::kFileName;
    const QString settingsPath = folder + QLatin1Char('/') + DudoConfig::kSettingsFile;

    quint32 seed = QRandomGenerator::global()->generate();
    if (const QByteArray given = qgetenv("QUORLITH_KILL_SEED"); !given.isEmpty()) {
        bool ok = false;
        seed = given.toUInt(&ok, 0);
        QVERIFY2(ok, "QUORLITH_KILL_SEED is no unsigned 32-bit number");
    }
    qInfo("kill points drawn from seed %u (QUORLITH_KILL_SEED=%u draws them again)", seed, seed);
    QRandomGenerator random(seed);
    QSet<qint64> answers, drills;
    qint64 lastSettings = -1;
    int killedMidLoop = 0;
    QElapsedTimer clock;
    clock.start();

    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildFlag), folder, QString::number(qint64(kill + 1) * kBlock)});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Most kills land while the child writes (after its first line), some while it
        // starts or creates its tables.
        if (random.bounded(8) != 0) {
            QVERIFY(child.waitForReadyRead(10000));
            QThread::usleep(random.bounded(20000));
        } else {
            QThread::usleep(random.bounded(20000));
        }
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() == 0,
                 qPrintable(QStringLiteral("child failed: %1 %2").arg(child.exitCode()).arg(QString::fromUtf8(child.readAllStandardError()))));

        // Only whole lines count: a line cut short was not reported.
        const QByteArray out = child.readAllStandardOutput();
        const QList<QByteArray> lines = out.left(out.lastIndexOf('\n') + 1).split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("G "))
                answers.insert(line.mid(2).toLongLong());
            else if (line.startsWith("R "))
                drills.insert(line.mid(2).toLongLong());
            else if (line.startsWith("P "))
                lastSettings = line.mid(2).toLongLong();
        }
        if (lines.size() > 2)
            ++killedMidLoop;

        if (!QFile::exists(grammarPath))
            continue; // killed before its first write
        sqlite3 *grammar = openDb(grammarPath);
        QVERIFY2(grammar, "grammar statistics cannot be opened");
        const Integrity g = integrityOf(grammar);
        const auto answerRows = rowsOf(grammar,
            "SELECT CAST(substr(link, 2) AS INTEGER), max(net), count(*) FROM MegastatGrammarTable GROUP BY link");
        sqlite3_close(grammar);
        QVERIFY2(g.ok, qPrintable(QStringLiteral("grammar statistics after kill %1: %2").arg(kill).arg(g.message)));
        for (qint64 i : std::as_const(answers)) {
            const auto row = answerRows.value(i, {-1, 0});
            QVERIFY2(row.second == 1 && row.first == 1,
                     qPrintable(QStringLiteral("answer %1 lost after kill %2").arg(i).arg(kill)));
        }

        if (QFile::exists(readingPath)) {
            sqlite3 *reading = openDb(readingPath);
            QVERIFY2(reading, "reading statistics cannot be opened");
            const Integrity r = integrityOf(reading);
            const auto drillRows = rowsOf(reading,
                "SELECT cat3, max(net), count(*) FROM bazatestsstat WHERE cat1 = 1 AND cat2 = 7 GROUP BY cat3");
            sqlite3_close(reading);
            QVERIFY2(r.ok, qPrintable(QStringLiteral("reading statistics after kill %1: %2").arg(kill).arg(r.message)));
            for (qint64 i : std::as_const(drills)) {
                const auto row = drillRows.value(i, {-1, 0});
                QVERIFY2(row.second == 1 && row.first == 1,
                         qPrintable(QStringLiteral("drill %1 lost after kill %2").arg(i).arg(kill)));
            }
        } else {
            QVERIFY(drills.isEmpty());
        }

        if (lastSettings >= 0) {
            const auto settings = platform::PropertyList::readDictionary(settingsPath);
            QVERIFY2(settings, qPrintable(QStringLiteral("settings unreadable after kill %1").arg(kill)));
            QVERIFY2(settings->value(QStringLiteral("counter")).toLongLong() >= lastSettings,
                     qPrintable(QStringLiteral("settings write %1 lost after kill %2").arg(lastSettings).arg(kill)));
        }
    }

    // The kills must have hit the loop, not only the start, for the test to mean much.
    QVERIFY(killedMidLoop > kills / 2);
    QVERIFY(!answers.isEmpty() && !drills.isEmpty() && lastSettings >= 0);
    qInfo("%d kills survived (%d during the write loop) in %lld ms; %lld answers, %lld drill rows and the "
          "settings file checked after every kill; rows lost: 0; seed %u",
          kills, killedMidLoop, qint64(clock.elapsed()), qint64(answers.size()), qint64(drills.size()), seed);
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    QCoreApplication app(argc, argv);
    TestKillSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kill_safety.moc"
