/*
 * Reads the library, chapter texts and cut-word groups from the bundled databases, and folds
 * statistics into a library already loaded. LibraryNames::of picks the database and tables from
 * the settings. loadLibrary reads the titles first, then each entry's chapters and, for books, its
 * author, with every title passing through translated for the chosen language and its English
 * fallbacks. Every table name passes usable before it is spliced into a query, and each reading
 * function opens its own connection and closes it before returning. readLibraryStatistics only
 * works on a loaded library and touches no database.
 */
#include "main/reading/ReadingContent.h"

#include "app/DudoConfig.h"
#include "app/ReadingStatistics.h"
#include "db/Database.h"

namespace reading {

namespace {

// A decrypted text that holds this marker counts as untranslated: translated then takes the
// English column, and loadLibrary drops a chapter whose title still holds it after that.
const QString kUntranslated = QStringLiteral("$*$*$*$*");

// Table names go into queries inside brackets, not as bound values, so a name is used only when
// db::isSafeIdentifier accepts it. An empty name is refused without a warning, since a missing
// setting reads as an empty string.
bool usable(const QString &table)
{
    if (db::isSafeIdentifier(table))
        return true;
    if (!table.isEmpty())
        qWarning("Reading: table name \"%s\" is not a plain identifier", qPrintable(table));
    return false;
}

// Example with prefix "title_": the cell of "title_" plus the chosen language string is read; if
// it is empty, title_en is read instead. If the decrypted text contains the marker, title_en is
// decrypted in its place. A null result becomes an empty string, so callers always get a non-null
// QString.
QString translated(const db::Query &row, const QString &prefix, const DudoConfig &mc)
{
    const QString english = prefix + QStringLiteral("en");
    QString cell = row.text(prefix + mc.languages().chosenlangstring);
    if (cell.isEmpty())
        cell = row.text(english);
    QString text = mc.Decrypt(cell);
    if (text.contains(kUntranslated))
        text = mc.Decrypt(row.text(english));
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

LibraryNames LibraryNames::of(const QVariantMap &settings, int chose1)
{
    LibraryNames n;
    // chose1 is nonzero for books and zero for texts. Texts never set table3, since only books
    // read an authors table. titleKey is the key that viewDidLoad looks up in localization_app for
    // the screen title.
    n.books = chose1 != 0;
    const auto value = [&settings](const char *key) { return settings.value(QLatin1String(key)).toString(); };
    if (n.books) {
        n.base = value("bazabooks");
        n.table1 = value("bazabookstabletitles");
        n.table2 = value("bazabookstablesubtitles");
        n.table3 = value("bazabookstableautors");
        n.tabledata = value("bazabookstabledata");
        n.titleKey = QStringLiteral("700002");
    } else {
        n.base = value("bazatexts");
        n.table1 = value("bazatextstabletitles");
        n.table2 = value("bazatextstablesubtitles");
        n.tabledata = value("bazatextstabledata");
        n.titleKey = QStringLiteral("700001");
    }
    return n;
}

Library loadLibrary(const LibraryNames &names, const DudoConfig &mc)
{
    Library library;
    // table3 is checked only for books because texts never query it. Any refused name, or a
    // database that fails to open, gives an empty library.
    if (!usable(names.table1) || !usable(names.table2) || (names.books && !usable(names.table3)))
        return library;
    db::Connection content = db::Connection::openResource(names.base);
    if (!content.isOpen())
        return library;

    // Titles are read first so that each entry has its key before its chapters are queried;
    // open_sorting sets the list order.
    db::Query titles = content.query(QStringLiteral("SELECT * FROM [") + names.table1 + QStringLiteral("] ORDER BY [open_sorting]"));
    while (titles.next()) {
        LibraryEntry entry;
        if (names.books) {
            // For books, image holds the author key that the authors query below matches on; for
            // texts, it is turned into an image name that the header shows.
            entry.image = titles.text(QStringLiteral("open_book_number_autor"));
            entry.keyword = titles.text(QStringLiteral("open_book_number_title")).toInt();
        } else {
            entry.image = QStringLiteral("image_module_main_quorlith_text_") + titles.text(QStringLiteral("open_keyword"));
            entry.keyword = titles.text(QStringLiteral("open_text_number_title")).toInt();
        }
        entry.title = translated(titles, QStringLiteral("title_"), mc);
        library << entry;
    }

    for (LibraryEntry &entry : library) {
        // This runs one query per entry, matching ownerColumn against the entry's key. The chapter
        // id read from chapterColumn is the same id that chapterHtml later matches.
        db::Query chapters = content.query(QStringLiteral("SELECT * FROM [") + names.table2 + QStringLiteral("] WHERE [")
                                               + names.ownerColumn() + QStringLiteral("] IS ? ORDER BY [open_sorting]"),
                                           {entry.keyword});
        while (chapters.next()) {
            const QString title = translated(chapters, QStringLiteral("subtitle_"), mc);
            if (title.contains(kUntranslated))
                continue; // no title in any language: not listed
            entry.chapters << LibraryChapter{chapters.text(names.chapterColumn()).toInt(), title, std::nullopt};
        }

        if (names.books) {
            // The author of this book, by its own author key, so that a book without an
            // author row (or with two) leaves the other books' names in place.
            db::Query authors = content.query(QStringLiteral("SELECT * FROM [") + names.table3
                                                  + QStringLiteral("] WHERE [open_book_number_autor] IS ? ORDER BY [open_sorting]"),
                                              {entry.image});
            // Only the first author row by open_sorting is used; with no row the name is empty.
            entry.titledop = authors.next() ? translated(authors, QStringLiteral("title_"), mc) : QStringLiteral("");
        }
    }
    content.close();
    return library;
}

CutWords loadCutWords(const QString &base, const QString &table)
{
    CutWords cut;
    db::Connection content = db::Connection::openResource(base);
    if (!content.isOpen())
        return cut;
    QStringList tables;
    if (table.isEmpty()) {
        // An empty table name means every table in the database, listed from sqlite_master; each
        // one still has to pass usable.
        db::Query names = content.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (names.next())
            tables << names.text(QStringLiteral("name"));
    } else {
        tables << table;
    }
    for (const QString &t : tables) {
        if (!usable(t))
            continue;
        // ORDER BY RANDOM() shuffles the rows at every call, so the group order differs from one
        // load to the next.
        db::Query rows = content.query(QStringLiteral("SELECT * FROM [") + t + QStringLiteral("] ORDER BY RANDOM()"));
        while (rows.next()) {
            QStringList answers;
            for (const char *column : {"answer_01", "answer_02", "answer_03", "answer_04", "answer_05"}) {
                const QString word = rows.text(QLatin1String(column));
                // Null cells become empty strings, so each list handed to addGroup has five
                // entries in column order.
                answers << (word.isNull() ? QStringLiteral("") : word);
            }
            cut.addGroup(answers); // a row without its first two words is left out
        }
    }
    content.close();
    return cut;
}

std::optional<QString> chapterHtml(const LibraryNames &names, int chapterId, const DudoConfig &mc)
{
    if (!usable(names.tabledata))
        return std::nullopt;
    db::Connection content = db::Connection::openResource(names.base);
    if (!content.isOpen())
        return std::nullopt;
    db::Query rows = content.query(QStringLiteral("SELECT * FROM [") + names.tabledata + QStringLiteral("] WHERE [")
                                       + names.chapterColumn() + QStringLiteral("] = ?"),
                                   {chapterId});
    // The result stays empty when no row matches, which tells a missing chapter apart from one
    // with an empty text. When several rows match, each one overwrites the one before.
    std::optional<QString> html;
    while (rows.next())
        html = mc.Decrypt(rows.text(QStringLiteral("text_en")));
    content.close();
    return html;
}

void readLibraryStatistics(const ReadingStatistics &stats, int chose1, Library &library)
{
    const QMap<int, ReadingStatistics::BookFigures> books = stats.libraryFigures(chose1);
    for (LibraryEntry &entry : library) {
        // QMap::value gives zero figures to a book without stored rows, so every entry still gets
        // a statistics line.
        const ReadingStatistics::BookFigures book = books.value(entry.keyword);
        const qsizetype listed = entry.chapters.size();
        // The percentage is truncated by integer division: rows whose percentages sum to 250, over
        // 3 listed chapters, give 83. A book with no listed chapters shows 0 instead of dividing
        // by zero.
        entry.keystats1 = StatFigures{book.totals.da, book.totals.net,
                                      listed == 0 ? 0 : qint64(book.totals.procent) / listed};
        for (LibraryChapter &chapter : entry.chapters) {
            const ReadingStatistics::Figures f = book.chapters.value(chapter.keyword2);
            chapter.keystats2 = StatFigures{f.da, f.net, f.procent};
        }
    }
}

} // namespace reading
