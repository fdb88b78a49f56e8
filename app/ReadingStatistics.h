#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The reading statistics in bazatests.db: the only code that knows the table
// bazatestsstat and runs statements on it.
//
//   bazatestsstat  one row per drilled chapter (of a book) or part (of a text):
//                  cat1 (1 books, 0 texts), cat2 (the book's or text's key), cat3 (the
//                  chapter's or part's id), da (right choices), net (wrong choices),
//                  procent (gaps filled, in percent), all (gaps to fill) and data (the
//                  drill text, archived by the drill; the store keeps its bytes).
//
// Every operation opens the file, runs its statements and closes it again; values
// reach SQL only as bound parameters. A file that cannot be opened or read gives the
// empty answer the operation names.
//
// Callers: the home screen creates the table on the first run; the reading drill keeps
// its chapter's row (chapter, addChapter, saveCounts, saveProgress, deleteChapter);
// the reading library reads the totals of a book and the figures of its chapters.
class ReadingStatistics {
public:
    static const QString kFileName; // bazatests.db

    // The store of the learner's data folder.
    ReadingStatistics();
    // A store on the database file at `path` (created when missing).
    explicit ReadingStatistics(QString path);

    QString path() const { return path_; }

    // Which chapter a row belongs to.
    struct ChapterKey {
        int cat1 = 0; // 1 books, 0 texts
        int cat2 = 0; // the book's or text's key
        int cat3 = 0; // the chapter's or part's id
    };
    // A chapter's stored row.
    struct ChapterRow {
        int da = 0;
        int net = 0;
        int procent = 0;
        int all = 0;
        QByteArray data;
        bool operator==(const ChapterRow &) const = default;
    };
    // A chapter's figures as the library shows them.
    struct Figures {
        int da = 0;
        int net = 0;
        int procent = 0;
        bool operator==(const Figures &) const = default;
    };
    // The sums over the chapters of one book or text; procent is the sum of the
    // chapters' percentages (the library divides by its number of chapters).
    struct Totals {
        qint64 da = 0;
        qint64 net = 0;
        int procent = 0;
        bool operator==(const Totals &) const = default;
    };

    // --- the table (home screen, first run) ----------------------------------------

    // Creates bazatestsstat when it is missing. A table that exists keeps its rows: a
    // repeated first run never loses what the learner has drilled. False when the
    // statement failed.
    bool createTable();

    // --- one chapter's row (reading drill) --------------------------------------------

    // The chapter's first row; nullopt without one (or when it cannot be read).
    std::optional<ChapterRow> chapter(const ChapterKey &key) const;
    // Stores the row of a chapter built afresh, only when the chapter is known to
    // have none (a count of its rows that succeeded and gave 0): a chapter never gets
    // a second row. False when nothing was stored.
    bool addChapter(const ChapterKey &key, const ChapterRow &row);
    // After a wrong choice: the counters of `row`; a stored text stays as it is. A
    // chapter without a row (its first one was never stored, or the file was set
    // aside meanwhile) gets `row` whole, its text included. True when stored.
    bool saveCounts(const ChapterKey &key, const ChapterRow &row);
    // After a right choice: the counters and the text; a chapter without a row gets
    // one. True when stored.
    bool saveProgress(const ChapterKey &key, const ChapterRow &row);
    // Forgets the chapter (its reset): every row of it is deleted. True when no row
    // of it is left (also when it had none).
    bool deleteChapter(const ChapterKey &key);
    // The number of rows the chapter has, or -1 when they cannot be counted.
    int chapterRowCount(const ChapterKey &key) const;

    // --- a book or text (reading library) ---------------------------------------------

    // The sums over every row of the book (cat1, cat2); zeros without rows.
    Totals totals(int cat1, int cat2) const;
    // The figures of each drilled chapter of the book, by chapter id (the first row of
    // a chapter counts). A chapter that is not in the map has not been drilled: the
    // library shows it as 0, 0, 0.
    QMap<int, Figures> chapterFigures(int cat1, int cat2) const;

    // Both of the above for every book of a library at once, with one statement: by
    // book key (cat2), the book's totals and its chapters' figures. A book without
    // rows is not in the map.
    struct BookFigures {
        Totals totals;
        QMap<int, Figures> chapters;
        bool operator==(const BookFigures &) const = default;
    };
    QMap<int, BookFigures> libraryFigures(int cat1) const;

private:
    db::Connection open() const;

    QString path_;
};
