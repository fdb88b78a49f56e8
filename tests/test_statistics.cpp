// The two statistics stores against database files in a temporary folder, without a
// window: the grammar store's exercise rows, page figures, section totals and leaf
// statuses; the reading store's chapter rows and a book's figures.

#include "app/GrammarStatistics.h"
#include "app/ReadingStatistics.h"
#include "db/Database.h"

#include <QTemporaryDir>
#include <QtTest>

using Key = GrammarStatistics::ExerciseKey;
using Figures = GrammarStatistics::Figures;
using Chapter = ReadingStatistics::ChapterKey;
using ChapterRow = ReadingStatistics::ChapterRow;

Q_DECLARE_METATYPE(GrammarStatistics::ExerciseKey)
Q_DECLARE_METATYPE(ReadingStatistics::ChapterKey)

namespace {

QStringList columnsOf(const QString &path, const QString &table)
{
    db::Connection c(path, db::Mode::ReadOnly);
    db::Query q = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    QStringList names;
    while (q.next())
        names << q.text(0);
    return names;
}

int count(const QString &path, const QString &sql)
{
    db::Connection c(path, db::Mode::ReadOnly);
    db::Query q = c.query(sql);
    return q.next() ? q.int32(0) : -1;
}

bool run(const QString &path, const QString &sql)
{
    db::Connection c(path, db::Mode::ReadWriteCreate);
    return c.execScript(sql);
}

const Key kKey{"1", "Type01", "sec_ex", "table_type01", "ex_one"};

// The bytes of a damaged statistics file. "garbage" is no database at all; "damaged
// page" is a real database whose second page (a table's root) was overwritten.
QByteArray damagedFile(const QString &kind, const QString &scratch)
{
    if (kind == "garbage")
        return QByteArray("these bytes are no database\n").repeated(200);
    if (kind == "empty header")
        return QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0');
    {
        db::Connection c(scratch, db::Mode::ReadWriteCreate);
        c.execScript("CREATE TABLE filler (x BLOB);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                     "INSERT INTO filler SELECT randomblob(900) FROM n;");
    }
    QFile f(scratch);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.size() > 8192)
        bytes.replace(4096, 64, QByteArray(64, '\xff'));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Puts garbage in the file where a store's database was; the caller then reads
// through the store, which meets the damage, so the next open sets the file aside.
void damage(const QString &path)
{
    writeFile(path, QByteArray("no database here ").repeated(300));
}

// While it lives, a statement that finds the file busy fails at once.
struct NoBusyWait {
    NoBusyWait() { db::busyTiming().limitMs = 0; }
    ~NoBusyWait() { db::restoreBusyTiming(); }
    NoBusyWait(const NoBusyWait &) = delete;
    NoBusyWait &operator=(const NoBusyWait &) = delete;
};

QString quickCheck(const QString &path)
{
    db::Connection c(path, db::Mode::ReadOnly);
    db::Query q = c.query("PRAGMA quick_check");
    return q.next() ? q.text(0) : QString("unreadable");
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString grammarPath_;
    QString readingPath_;

    GrammarStatistics grammar() const { return GrammarStatistics(grammarPath_); }
    ReadingStatistics reading() const { return ReadingStatistics(readingPath_); }
    int grammarRows() const { return count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTable"); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        grammarPath_ = dir_->filePath(GrammarStatistics::kFileName);
        readingPath_ = dir_->filePath(ReadingStatistics::kFileName);
        QVERIFY(grammar().createTables());
        QVERIFY(reading().createTable());
    }

    // ---- grammar: the tables ---------------------------------------------------------

    // The first run makes both tables with their columns; running it again (its marker
    // could not be written) keeps every stored row.
    void grammarTablesSurviveARepeatedFirstRun()
    {
        QCOMPARE(columnsOf(grammarPath_, "MegastatGrammarTable"),
                 (QStringList{"keylang", "type", "base", "tablename", "link", "da", "net", "procent"}));
        QCOMPARE(columnsOf(grammarPath_, "MegastatGrammarTableCheck"),
                 (QStringList{"keylang", "base", "truelink", "checktable"}));
        QVERIFY(grammar().recordAnswer(kKey, {1, 2, 3}));
        QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a"}}}), (QList<QList<int>>{{0}}));

        QVERIFY(grammar().createTables());
        QCOMPARE(grammarRows(), 1);
        QCOMPARE(count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTableCheck"), 1);
    }

    // ---- grammar: one exercise's row ---------------------------------------------------

    // The load makes the row with zeros once; answers overwrite its figures; a later
    // load keeps what is stored (the screen counts from zero, its first answer
    // overwrites); a row deleted meanwhile is made again by the next answer.
    void exerciseRowLife()
    {
        QCOMPARE(grammar().exerciseFigures(kKey), std::nullopt);
        QVERIFY(grammar().ensureExerciseRow(kKey));
        QCOMPARE(grammar().exerciseFigures(kKey), Figures{});

        QVERIFY(grammar().recordAnswer(kKey, {3, 1, 40}));
        QVERIFY(grammar().recordAnswer(kKey, {4, 1, 50}));
        QVERIFY(grammar().ensureExerciseRow(kKey));
        QCOMPARE(grammar().exerciseFigures(kKey), (Figures{4, 1, 50}));
        QCOMPARE(grammar().exerciseRowCount(kKey), 1);

        QVERIFY(run(grammarPath_, "DELETE FROM MegastatGrammarTable"));
        QVERIFY(grammar().recordAnswer(kKey, {5, 1, 60}));
        QCOMPARE(grammar().exerciseFigures(kKey), (Figures{5, 1, 60}));
        QCOMPARE(grammarRows(), 1);
    }

    // A key differs from another in any one of its five fields: each has its own row,
    // and an answer to one leaves the others alone.
    void exerciseKeysAreExact_data()
    {
        QTest::addColumn<Key>("other");
        QTest::newRow("keylang") << Key{"2", "Type01", "sec_ex", "table_type01", "ex_one"};
        QTest::newRow("type") << Key{"1", "type01", "sec_ex", "table_type01", "ex_one"};
        QTest::newRow("base") << Key{"1", "Type01", "sec_ex2", "table_type01", "ex_one"};
        QTest::newRow("table") << Key{"1", "Type01", "sec_ex", "table_type02", "ex_one"};
        QTest::newRow("link") << Key{"1", "Type01", "sec_ex", "table_type01", "ex_on"};
        QTest::newRow("quote") << Key{"1", "Type01", "sec_ex", "table_type01", "ex_one' OR '1'='1"};
    }
    void exerciseKeysAreExact()
    {
        QFETCH(Key, other);
        QVERIFY(grammar().recordAnswer(kKey, {7, 2, 70}));
        QVERIFY(grammar().ensureExerciseRow(other));
        QVERIFY(grammar().recordAnswer(other, {1, 1, 10}));
        QCOMPARE(grammar().exerciseFigures(kKey), (Figures{7, 2, 70}));
        QCOMPARE(grammar().exerciseFigures(other), (Figures{1, 1, 10}));
        QCOMPARE(grammarRows(), 2);
    }

    // An exercise is never given a second row, so the course never counts it twice:
    // here a second copy of the application writes the same row right after this
    // copy's update (a trigger stands in for it), so a read-back would not find the
    // figures just written.
    void answerNeverAddsASecondRow()
    {
        QVERIFY(grammar().ensureExerciseRow(kKey));
        QVERIFY(run(grammarPath_, "CREATE TRIGGER other_copy AFTER UPDATE ON MegastatGrammarTable "
                                  "BEGIN UPDATE MegastatGrammarTable SET da = da + 100 WHERE rowid = NEW.rowid; END"));
        QVERIFY(grammar().recordAnswer(kKey, {1, 0, 10}));
        QVERIFY(grammar().recordAnswer(kKey, {2, 0, 20}));
        QCOMPARE(grammarRows(), 1);
    }

    // A table that cannot be read is not taken for a missing row: nothing is inserted
    // and the failure is reported.
    void unreadableTableAddsNoRow()
    {
        QVERIFY(run(grammarPath_, "DROP TABLE MegastatGrammarTable; DROP TABLE MegastatGrammarTableCheck"));
        QCOMPARE(grammar().exerciseRowCount(kKey), -1);
        QVERIFY(!grammar().ensureExerciseRow(kKey));
        QVERIFY(!grammar().recordAnswer(kKey, {1, 0, 10}));
        QVERIFY(!GrammarStatistics(dir_->filePath("missing/folder.db")).recordAnswer(kKey, {1, 0, 10}));
        QVERIFY(!grammar().setLeafStatus("1", "sec", "a", GrammarStatistics::Done));
        bool rowsStored = true;
        QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a"}}}, &rowsStored), (QList<QList<int>>{{0}}));
        QVERIFY(!rowsStored);
    }

    // ---- grammar: a page's figures -------------------------------------------------------

    // One read gives each key its first row, nullopt without one; rows of another
    // language or another exercise database are not taken.
    void pageFiguresByKey()
    {
        QVERIFY(run(grammarPath_,
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'sec_ex', 't1', 'e1', 3, 1, 75);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'sec_ex', 't1', 'e1', 9, 9, 99);"
                    "INSERT INTO MegastatGrammarTable VALUES (2, 'Type01', 'sec_ex', 't1', 'e2', 8, 8, 88);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type05', 'sec2_ex', 't5', 'e3', 0, 4, 20);"));
        const QList<Key> keys{{"1", "Type01", "sec_ex", "t1", "e1"},
                              {"1", "Type01", "sec_ex", "t1", "e2"},
                              {"1", "Type05", "sec2_ex", "t5", "e3"},
                              {"2", "Type01", "sec_ex", "t1", "e2"},
                              {"1", "Type05", "sec2_ex", "t5", "missing"}};
        const QList<std::optional<Figures>> expected{Figures{3, 1, 75}, std::nullopt, Figures{0, 4, 20},
                                                     Figures{8, 8, 88}, std::nullopt};
        QCOMPARE(grammar().pageFigures(keys), expected);
        QVERIFY(grammar().pageFigures({}).isEmpty());
    }

    // ---- grammar: section totals ---------------------------------------------------------

    // A row counts for the section of the longest base it begins with, compared as
    // text ("_" and "%" are no wildcards, case matters), in the section's language.
    void sectionTotalsByLongestBase()
    {
        QVERIFY(run(grammarPath_,
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'g1_ex', 't', 'a', 2, 1, 50);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'g1_ex', 't', 'b', 3, 0, 100);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'g10_ex', 't', 'a', 6, 0, 90);"
                    "INSERT INTO MegastatGrammarTable VALUES (2, 'Type01', 'g1_ex', 't', 'a', 9, 9, 99);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'gX1_ex', 't', 'a', 5, 5, 5);"
                    "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'G1_ex', 't', 'a', 5, 5, 5);"));
        using Totals = GrammarStatistics::SectionTotals;
        const QList<GrammarStatistics::Section> sections{{"1", "g1"}, {"1", "g10"}, {"2", "g1"}, {"1", "g_"}};
        QCOMPARE(grammar().sectionTotals(sections),
                 (QList<Totals>{{5, 1, 150}, {6, 0, 90}, {9, 9, 99}, {0, 0, 0}}));
    }

    // Totals that cannot be read end the list: the course then shows no figures
    // rather than zeros.
    void unreadableTotalsEndTheList()
    {
        QVERIFY(run(grammarPath_, "DROP TABLE MegastatGrammarTable"));
        QVERIFY(grammar().sectionTotals({{"1", "g1"}, {"1", "g2"}}).isEmpty());
    }

    // ---- grammar: leaf statuses ----------------------------------------------------------

    // Stored statuses come back in the order asked; a leaf met for the first time gets
    // a row with 0, once; a status set is read back; sections and languages are apart.
    void leafStatusLife()
    {
        QVERIFY(run(grammarPath_, "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'sec', 'b', 2);"
                                  "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'sec', 'b', 1);"
                                  "INSERT INTO MegastatGrammarTableCheck VALUES (2, 'sec', 'a', 1);"));
        const QList<GrammarStatistics::SectionLeaves> sections{{"1", "sec", {"a", "b", "c"}}, {"2", "sec", {"a"}}};
        bool rowsStored = false;
        QCOMPARE(grammar().leafStatuses(sections, &rowsStored), (QList<QList<int>>{{0, 2, 0}, {1}}));
        QVERIFY(rowsStored);
        QCOMPARE(count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTableCheck"), 5);

        QVERIFY(grammar().setLeafStatus("1", "sec", "c", GrammarStatistics::Done));
        QVERIFY(grammar().setLeafStatus("1", "sec", "a", GrammarStatistics::Opened));
        QCOMPARE(grammar().leafStatuses(sections), (QList<QList<int>>{{1, 2, 2}, {1}}));
        QCOMPARE(count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTableCheck"), 5);
    }

    // The new leaves' rows are made in one transaction. When its COMMIT fails (here
    // another copy keeps reading the file, and the busy wait is cut to nothing) the
    // statuses still read, the caller learns that the rows are not stored, and none
    // is: the first status stored for such a leaf makes its row.
    void leafRowsThatCannotBeCommittedAreReported()
    {
        QVERIFY(run(grammarPath_, "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'sec', 'b', 2);"));
        db::Connection reader(grammarPath_, db::Mode::ReadWriteCreate);
        QVERIFY(reader.exec("BEGIN"));
        QCOMPARE(reader.query("SELECT COUNT(*) FROM MegastatGrammarTableCheck").next(), true);
        const NoBusyWait noWait;

        bool rowsStored = true;
        QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a", "b"}}}, &rowsStored), (QList<QList<int>>{{0, 2}}));
        QVERIFY(!rowsStored);
        QVERIFY(reader.exec("COMMIT"));
        QCOMPARE(count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTableCheck WHERE truelink = 'a'"), 0);

        QVERIFY(grammar().setLeafStatus("1", "sec", "a", GrammarStatistics::Done));
        QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a", "b"}}}, &rowsStored), (QList<QList<int>>{{2, 2}}));
        QVERIFY(rowsStored);
        QCOMPARE(count(grammarPath_, "SELECT COUNT(*) FROM MegastatGrammarTableCheck"), 2);
    }

    // ---- every write stores its row ---------------------------------------------------------

    // A status or a drill's progress is written to a row that was read before and is
    // gone now: deleted, or in a file that was set aside as damaged after the read
    // (a read meets the damage; the write's open moves the file aside and makes a
    // fresh one). The write makes the row, says so, and the row reads back.
    void writeStoresItsMissingRow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("setAside");
        for (const char *write : {"setLeafStatus", "saveCounts", "saveProgress"}) {
            QTest::addRow("%s, row deleted", write) << QString(write) << false;
            QTest::addRow("%s, file set aside", write) << QString(write) << true;
        }
    }
    void writeStoresItsMissingRow()
    {
        QFETCH(QString, write);
        QFETCH(bool, setAside);
        const bool leaf = write == "setLeafStatus";
        const QString path = leaf ? grammarPath_ : readingPath_;
        const Chapter key{1, 4, 9};

        // The read the screen made: the leaf's row is made, the chapter's row stored.
        if (leaf)
            QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a"}}}), (QList<QList<int>>{{0}}));
        else
            QVERIFY(reading().addChapter(key, {0, 0, 0, 8, "built"}));

        if (setAside) {
            damage(path);
            QCOMPARE(leaf ? grammar().exerciseRowCount(kKey) : reading().chapterRowCount(key), -1);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was damaged; it is kept as"));
        } else {
            QVERIFY(run(path, leaf ? "DELETE FROM MegastatGrammarTableCheck" : "DELETE FROM bazatestsstat"));
        }

        if (leaf) {
            QVERIFY(grammar().setLeafStatus("1", "sec", "a", GrammarStatistics::Done));
            QCOMPARE(grammar().leafStatuses({{"1", "sec", {"a"}}}), (QList<QList<int>>{{2}}));
            QCOMPARE(count(path, "SELECT COUNT(*) FROM MegastatGrammarTableCheck"), 1);
        } else {
            const ChapterRow row = write == "saveCounts" ? ChapterRow{0, 1, 0, 8, "one wrong"}
                                                         : ChapterRow{1, 0, 13, 8, "one filled"};
            QVERIFY(write == "saveCounts" ? reading().saveCounts(key, row) : reading().saveProgress(key, row));
            QCOMPARE(reading().chapter(key), std::optional<ChapterRow>(row));
            QCOMPARE(reading().chapterRowCount(key), 1);
        }
        QCOMPARE(QDir(dir_->path()).entryList({"*.corrupt-*"}).size(), setAside ? 1 : 0);
    }

    // ---- reading: the table --------------------------------------------------------------

    // The first run makes the table; a repeated first run keeps the learner's rows.
    void readingTableKeepsItsRows()
    {
        QCOMPARE(columnsOf(readingPath_, "bazatestsstat"),
                 (QStringList{"cat1", "cat2", "cat3", "da", "net", "procent", "all", "data"}));
        QVERIFY(reading().addChapter({1, 2, 3}, {4, 5, 44, 9, "text"}));
        QVERIFY(reading().createTable());
        QCOMPARE(reading().chapter({1, 2, 3}), (ChapterRow{4, 5, 44, 9, "text"}));
    }

    // ---- reading: one chapter's row ------------------------------------------------------

    // Built: the row with all gaps open; a wrong choice stores the counters only, a
    // right one the text too; a reset deletes the row, and the next build adds it again.
    void chapterRowLife()
    {
        const Chapter key{1, 7, 2};
        QCOMPARE(reading().chapter(key), std::nullopt);
        QVERIFY(reading().addChapter(key, {0, 0, 0, 12, QByteArray("built\0archive", 13)}));
        QCOMPARE(reading().chapter(key), (ChapterRow{0, 0, 0, 12, QByteArray("built\0archive", 13)}));

        QVERIFY(reading().saveCounts(key, {0, 1, 0, 12, "the text is not written over"}));
        QCOMPARE(reading().chapter(key), (ChapterRow{0, 1, 0, 12, QByteArray("built\0archive", 13)}));
        QVERIFY(reading().saveProgress(key, {1, 1, 8, 12, "one filled"}));
        QCOMPARE(reading().chapter(key), (ChapterRow{1, 1, 8, 12, "one filled"}));

        QVERIFY(reading().deleteChapter(key));
        QCOMPARE(reading().chapter(key), std::nullopt);
        QVERIFY(reading().addChapter(key, {0, 0, 0, 12, "again"}));
        QCOMPARE(reading().chapterRowCount(key), 1);
    }

    // A chapter that has a row is never given a second one, whatever the caller
    // believes; a table that cannot be read is not taken for a missing row, and no
    // write to it reports success.
    void chapterNeverGetsASecondRow()
    {
        const Chapter key{0, 3, 1};
        QVERIFY(reading().addChapter(key, {0, 0, 0, 5, "first"}));
        QVERIFY(reading().saveProgress(key, {2, 0, 40, 5, "two filled"}));
        QVERIFY(!reading().addChapter(key, {0, 0, 0, 5, "built again"}));
        QCOMPARE(reading().chapterRowCount(key), 1);
        QCOMPARE(reading().chapter(key), (ChapterRow{2, 0, 40, 5, "two filled"}));

        QVERIFY(run(readingPath_, "DROP TABLE bazatestsstat"));
        QCOMPARE(reading().chapterRowCount(key), -1);
        QVERIFY(!reading().addChapter(key, {0, 0, 0, 5, "first"}));
        QVERIFY(!reading().saveCounts(key, {0, 1, 0, 5, "first"}));
        QVERIFY(!reading().saveProgress(key, {1, 0, 20, 5, "one filled"}));
        QVERIFY(!reading().deleteChapter(key));
    }

    // Chapters are apart by each of the three keys: writes to one leave the others.
    void chapterKeysAreApart_data()
    {
        QTest::addColumn<Chapter>("other");
        QTest::newRow("cat1") << Chapter{0, 7, 2};
        QTest::newRow("cat2") << Chapter{1, 8, 2};
        QTest::newRow("cat3") << Chapter{1, 7, 3};
    }
    void chapterKeysAreApart()
    {
        QFETCH(Chapter, other);
        const Chapter key{1, 7, 2};
        QVERIFY(reading().addChapter(key, {0, 0, 0, 4, "mine"}));
        QVERIFY(reading().addChapter(other, {0, 0, 0, 6, "other"}));
        QVERIFY(reading().saveProgress(other, {1, 2, 16, 6, "other changed"}));
        QVERIFY(reading().deleteChapter(other));
        QCOMPARE(reading().chapter(key), (ChapterRow{0, 0, 0, 4, "mine"}));
    }

    // ---- reading: a book's figures -------------------------------------------------------

    // The totals sum every row of the book; each chapter shows its first row; other
    // books and the other library are left out; a book without rows gives zeros.
    void bookFigures()
    {
        QVERIFY(run(readingPath_, "INSERT INTO bazatestsstat VALUES (1, 5, 1, 3, 1, 50, 6, NULL);"
                                  "INSERT INTO bazatestsstat VALUES (1, 5, 2, 4, 0, 100, 4, NULL);"
                                  "INSERT INTO bazatestsstat VALUES (1, 5, 2, 1, 1, 25, 4, NULL);"
                                  "INSERT INTO bazatestsstat VALUES (0, 5, 1, 9, 9, 90, 9, NULL);"
                                  "INSERT INTO bazatestsstat VALUES (1, 6, 1, 7, 7, 70, 9, NULL);"));
        using Totals = ReadingStatistics::Totals;
        using RF = ReadingStatistics::Figures;
        QCOMPARE(reading().totals(1, 5), (Totals{8, 2, 175}));
        QCOMPARE(reading().chapterFigures(1, 5), (QMap<int, RF>{{1, {3, 1, 50}}, {2, {4, 0, 100}}}));
        QCOMPARE(reading().totals(1, 99), Totals{});
        QVERIFY(reading().chapterFigures(1, 99).isEmpty());
        // The whole library at once gives the same figures, book by book.
        using Book = ReadingStatistics::BookFigures;
        QCOMPARE(reading().libraryFigures(1),
                 (QMap<int, Book>{{5, {reading().totals(1, 5), reading().chapterFigures(1, 5)}},
                                  {6, {reading().totals(1, 6), reading().chapterFigures(1, 6)}}}));
        QCOMPARE(reading().libraryFigures(0).keys(), QList<int>{5});
    }

    // ---- damaged files ------------------------------------------------------------------

    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("kind");
        for (const char *store : {"grammar", "reading"})
            for (const char *kind : {"garbage", "empty header", "damaged page"})
                QTest::addRow("%s, %s", store, kind) << QString(store) << QString(kind);
    }

    // A file SQLite reports as corrupt is kept beside under a dated name with its bytes,
    // and a fresh file with the tables takes its place: the next answer is stored and
    // reads back.
    void damagedFileIsMovedAside()
    {
        QFETCH(QString, store);
        QFETCH(QString, kind);
        const QString name = "damaged-" + store + ".db";
        const QString path = dir_->filePath(name);
        const QByteArray bytes = damagedFile(kind, dir_->filePath("scratch.db"));
        QVERIFY(!bytes.isEmpty());
        writeFile(path, bytes);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was damaged; it is kept as .*corrupt-"));
        if (store == "grammar") {
            GrammarStatistics stats(path);
            QVERIFY(stats.recordAnswer(kKey, {2, 1, 50}));
            QCOMPARE(stats.exerciseFigures(kKey), (Figures{2, 1, 50}));
            QCOMPARE(stats.leafStatuses({{"1", "sec", {"a"}}}), (QList<QList<int>>{{0}}));
        } else {
            ReadingStatistics stats(path);
            const Chapter key{1, 5, 2};
            const ChapterRow row{1, 2, 30, 10, "text"};
            QVERIFY(stats.addChapter(key, row));
            QCOMPARE(stats.chapter(key), std::optional<ChapterRow>(row));
        }
        QCOMPARE(quickCheck(path), QString("ok"));

        const QStringList aside = QDir(dir_->path()).entryList({name + ".corrupt-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir_->filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
    }

    // A file that turns bad while the program runs: the statement that meets it fails,
    // the next open moves it aside, and a second damage gets a name of its own.
    void damageFoundLaterIsMendedAtTheNextOpen()
    {
        QVERIFY(grammar().recordAnswer(kKey, {1, 0, 10}));
        for (int round = 1; round <= 2; ++round) {
            writeFile(grammarPath_, QByteArray("no database here ").repeated(300));
            QVERIFY(!grammar().recordAnswer(kKey, {1, 1, 50}));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was damaged; it is kept as"));
            QVERIFY(grammar().recordAnswer(kKey, {round, 0, 100}));
            QCOMPARE(grammar().exerciseFigures(kKey), (Figures{round, 0, 100}));
            QCOMPARE(QDir(dir_->path()).entryList({GrammarStatistics::kFileName + ".corrupt-*"}).size(), round);
        }
    }

    void soundFileWithoutTablesGetsThem_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray other;
        {
            QTemporaryDir dir;
            const QString scratch = dir.filePath("other.db");
            db::Connection c(scratch, db::Mode::ReadWriteCreate);
            QVERIFY(c.execScript("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept');"));
            c.close();
            QFile f(scratch);
            QVERIFY(f.open(QIODevice::ReadOnly));
            other = f.readAll();
        }
        for (const char *store : {"grammar", "reading"}) {
            QTest::addRow("%s, empty file", store) << QString(store) << QByteArray();
            QTest::addRow("%s, other tables", store) << QString(store) << other;
        }
    }

    // A sound file that lacks the store's tables (removed from a folder that had been
    // set up, so no first run makes them again) gets them at its first open: the next
    // answer is stored, nothing is moved aside and what the file held stays.
    void soundFileWithoutTablesGetsThem()
    {
        QFETCH(QString, store);
        QFETCH(QByteArray, bytes);
        const QString path = dir_->filePath("bare-" + store + ".db");
        writeFile(path, bytes);
        if (store == "grammar") {
            GrammarStatistics stats(path);
            QVERIFY(stats.recordAnswer(kKey, {1, 0, 10}));
            QCOMPARE(stats.exerciseFigures(kKey), (Figures{1, 0, 10}));
        } else {
            ReadingStatistics stats(path);
            const Chapter key{1, 5, 2};
            QVERIFY(stats.addChapter(key, {1, 0, 10, 10, "text"}));
            QCOMPARE(stats.chapter(key)->da, 1);
        }
        QCOMPARE(QDir(dir_->path()).entryList({"*.corrupt-*"}), QStringList());
        if (!bytes.isEmpty()) {
            db::Connection c(path, db::Mode::ReadOnly);
            db::Query q = c.query("SELECT text FROM notes");
            QVERIFY(q.next());
            QCOMPARE(q.text(0), QString("kept"));
        }
    }

    // A sound file and a missing folder are left alone: no move, no log line.
    void soundOrUnreachableFilesStay()
    {
        QVERIFY(reading().addChapter({1, 1, 1}, {}));
        QVERIFY(!GrammarStatistics(dir_->filePath("missing/folder.db")).recordAnswer(kKey, {1, 0, 10}));
        QCOMPARE(QDir(dir_->path()).entryList({"*.corrupt-*"}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
