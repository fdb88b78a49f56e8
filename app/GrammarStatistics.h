#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The grammar statistics in DudoStatGrammarName.db: the only code that knows its two
// tables and runs statements on them.
//
//   MegastatGrammarTable       one row per exercise and explanation language: the
//                              ExerciseKey (keylang, type, base, tablename, link) and
//                              its figures da (right), net (wrong) and procent.
//   MegastatGrammarTableCheck  one status per leaf topic and explanation language:
//                              keylang, base (the section's), truelink (the leaf's
//                              key), checktable (0 new, 1 opened, 2 done).
//
// Every operation opens the file, runs its statements and closes it again, so a store
// is cheap to make where it is needed and holds nothing between calls. Values reach
// SQL only as bound parameters. A file that cannot be opened or read gives the empty
// answer the operation names (no row, no figures, false).
//
// Callers: DudoConfig creates the tables on the first run; the exercise screens keep
// their row (ensureExerciseRow at load, recordAnswer after every answer); the grammar
// course reads leaf statuses, section totals and a page's figures and writes statuses.
class GrammarStatistics {
public:
    static const QString kFileName; // DudoStatGrammarName.db

    // The store of the learner's data folder.
    GrammarStatistics();
    // A store on the database file at `path` (created when missing).
    explicit GrammarStatistics(QString path);

    QString path() const { return path_; }

    // The identity of one exercise's row.
    struct ExerciseKey {
        QString keylang;
        QString type; // as the row stores it, for example "Type01"
        QString base;
        QString tablename;
        QString link;
        bool operator==(const ExerciseKey &) const = default;
    };
    // An exercise's figures: right and wrong answers and its percentage.
    struct Figures {
        int da = 0;
        int net = 0;
        int procent = 0;
        bool operator==(const Figures &) const = default;
    };

    // --- the tables -------------------------------------------------------------

    // Creates both tables where they are missing (the first run of an installation);
    // rows already stored stay. False when a statement failed.
    bool createTables();

    // --- one exercise's row (exercise screens) ------------------------------------

    // Makes the exercise's row with zero figures when it is known to be missing: a
    // count of its rows that succeeded and gave 0. A row that exists keeps its values.
    // True when the row exists afterwards.
    bool ensureExerciseRow(const ExerciseKey &key);
    // Stores the figures after an answer. The row is updated; only when the update
    // succeeded and changed no row is the row made. So an exercise never gets a second
    // row, whatever else fails. True when the figures are stored.
    bool recordAnswer(const ExerciseKey &key, const Figures &figures);
    // The figures of the exercise's first row; nullopt without a row.
    std::optional<Figures> exerciseFigures(const ExerciseKey &key) const;
    // The number of rows the exercise has, or -1 when they cannot be counted.
    int exerciseRowCount(const ExerciseKey &key) const;

    // --- a theory page (course) ---------------------------------------------------

    // The figures of many exercises in one read, in the order of `keys`: each key's
    // first row, nullopt for a key without a row. Keys are compared exactly.
    QList<std::optional<Figures>> pageFigures(const QList<ExerciseKey> &keys) const;

    // --- sections (course) --------------------------------------------------------

    // A course section: the explanation language it uses and its base, which begins
    // the base of every exercise database of the section.
    struct Section {
        QString keylang;
        QString base;
    };
    // The sums of one section's rows; procent is the sum of the rows' percentages
    // (the caller divides by its number of exercises).
    struct SectionTotals {
        qint64 da = 0;
        qint64 net = 0;
        int procent = 0;
        bool operator==(const SectionTotals &) const = default;
    };
    // The totals of each section in the order given: the rows of the section's
    // keylang whose base begins with the section's base, compared as text, each row
    // counted for the one section of the longest base it begins with (so "sec1"
    // does not count the rows of "sec10"). The list stops before the first section
    // whose sums cannot be read, so a shorter list means "no figures from here on".
    QList<SectionTotals> sectionTotals(const QList<Section> &sections) const;

    // --- leaf statuses (course) -----------------------------------------------------

    enum Status { New = 0, Opened = 1, Done = 2 };
    // The leaves of one section whose statuses are wanted.
    struct SectionLeaves {
        QString keylang;
        QString base;
        QStringList leaves;
    };
    // The stored status of every leaf, section by section in the order given (the
    // first row of a leaf counts). A leaf without a row gets one with status 0 and
    // reads 0 (when the rows could not be read, it reads 0 and gets no row). All
    // in one transaction. `rowsStored`, when given, tells whether every leaf has its
    // row afterwards: false when a section's rows could not be read or a new row,
    // or the transaction holding the new rows, could not be stored.
    QList<QList<int>> leafStatuses(const QList<SectionLeaves> &sections, bool *rowsStored = nullptr);
    // Stores a leaf's status: its row is updated, or made when the update succeeded
    // and changed no row. True when the status is stored.
    bool setLeafStatus(const QString &keylang, const QString &base, const QString &leaf, int status);

private:
    db::Connection open() const;

    QString path_;
};
