#pragma once

#include "main/reading/CutWords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class DudoConfig;
class ReadingStatistics;

// The reading content of the bundle: the books and texts databases (titles, chapter
// lists, authors, chapter texts) and the cut-word database. Reads only; table names
// come from settings_module_main_quorlith and must be plain identifiers to be used.
namespace reading {

// Which database and tables a library reads: books (chose1 != 0) or texts.
struct LibraryNames {
    bool books = false;
    QString base;   // the ReadingDatabase resource
    QString table1; // titles
    QString table2; // chapters or parts
    QString table3; // authors (books only)
    QString tabledata; // chapter texts
    QString titleKey;  // the library's title among the interface texts

    static LibraryNames of(const QVariantMap &settingsModuleMain, int chose1);
    // The columns that name a book or text and a chapter or part.
    QString ownerColumn() const { return books ? QStringLiteral("open_book_number_title") : QStringLiteral("open_text_number_title"); }
    QString chapterColumn() const { return books ? QStringLiteral("open_book_number_data") : QStringLiteral("open_text_number_data"); }
};

// The figures of a statistics line: right count, wrong count and percentage.
struct StatFigures {
    qint64 da = 0;
    qint64 net = 0;
    qint64 procent = 0;
    bool operator==(const StatFigures &) const = default;
};

// A listed chapter (of a book) or part (of a text).
struct LibraryChapter {
    int keyword2 = 0; // its id, which also keys its text
    QString title2;   // its title
    // Its statistics line, once the statistics were read.
    std::optional<StatFigures> keystats2;
};

// A book or text of a library, with its listed chapters or parts in list order.
struct LibraryEntry {
    QString image;    // books: the author key; texts: the header image's name
    int keyword = 0;  // the book's or text's key
    QString title;
    QString titledop; // books: the author's name
    QList<LibraryChapter> chapters;
    // Its statistics line, once the statistics were read.
    std::optional<StatFigures> keystats1;
};

// A library: its books or texts in list order.
using Library = QList<LibraryEntry>;

// Reads a library: every book or text with its chapters in list order. Titles are in
// the chosen interface language: the column prefix + language (prefix + "en" when that
// column is missing or empty), decrypted; a text that holds the untranslated marker
// takes the English one instead. A chapter whose title stays untranslated after the
// English fallback is not listed. A book's author
// is the first author row of the book's author key ("" without one).
Library loadLibrary(const LibraryNames &names, const DudoConfig &mc);

// Every cut-word group of the database `base`: of the table `table`, or of every table
// when `table` is empty, in a new random order at every call.
CutWords loadCutWords(const QString &base, const QString &table);

// The HTML of a chapter (its decrypted text_en, the last row with its id winning), or
// nothing when the chapter has no row.
std::optional<QString> chapterHtml(const LibraryNames &names, int chapterId, const DudoConfig &mc);

// Reads the statistics of a library (chose1: 1 books, 0 texts) in one pass into its
// entries and chapters: a book's right and wrong counts are the sums over its stored
// rows, its percentage the sum of its rows' percentages divided by its number of
// listed chapters (0 without any), and a chapter without a row shows 0, 0, 0.
void readLibraryStatistics(const ReadingStatistics &stats, int chose1, Library &library);

} // namespace reading
