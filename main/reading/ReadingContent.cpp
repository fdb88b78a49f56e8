#include "main/reading/ReadingContent.h"

#include "app/DudoConfig.h"
#include "app/ReadingStatistics.h"
#include "db/Database.h"

namespace reading {

namespace {

const QString kUntranslated = QStringLiteral("$*$*$*$*");

bool usable(const QString &table)
{
    if (DudoConfig::isSafeIdentifier(table))
        return true;
    if (!table.isEmpty())
        qWarning("Reading: table name \"%s\" is not a plain identifier", qPrintable(table));
    return false;
}

QString translated(const db::Query &row, const QString &prefix, const DudoConfig &mc)
{
    const QString english = prefix + QStringLiteral("en");
    QString cell = row.text(prefix + mc.chosenlangstring);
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
    if (!usable(names.table1) || !usable(names.table2) || (names.books && !usable(names.table3)))
        return library;
    db::Connection content = db::Connection::openResource(names.base);
    if (!content.isOpen())
        return library;

    db::Query titles = content.query(QStringLiteral("SELECT * FROM [") + names.table1 + QStringLiteral("] ORDER BY [open_sorting]"));
    while (titles.next()) {
        if (names.books) {
            library.images << titles.text(QStringLiteral("open_book_number_autor"));
            library.keywords << titles.text(QStringLiteral("open_book_number_title"));
        } else {
            library.images << QStringLiteral("image_module_main_quorlith_text_") + titles.text(QStringLiteral("open_keyword"));
            library.keywords << titles.text(QStringLiteral("open_text_number_title"));
        }
        library.titles << translated(titles, QStringLiteral("title_"), mc);
    }

    for (qsizetype i = 0; i < library.keywords.size(); ++i) {
        QStringList ids;
        QStringList chapterTitles;
        db::Query chapters = content.query(QStringLiteral("SELECT * FROM [") + names.table2 + QStringLiteral("] WHERE [")
                                               + names.ownerColumn() + QStringLiteral("] IS ? ORDER BY [open_sorting]"),
                                           {library.keywords[i]});
        while (chapters.next()) {
            const QString title = translated(chapters, QStringLiteral("subtitle_"), mc);
            if (title.contains(kUntranslated))
                continue; // no title in any language: not listed
            ids << chapters.text(names.chapterColumn());
            chapterTitles << title;
        }
        library.keywords2 << ids;
        library.titles2 << chapterTitles;

        if (names.books) {
            // The author of this book, by its own author key, so that a book without an
            // author row (or with two) leaves the other books' names in place.
            db::Query authors = content.query(QStringLiteral("SELECT * FROM [") + names.table3
                                                  + QStringLiteral("] WHERE [open_book_number_autor] IS ? ORDER BY [open_sorting]"),
                                              {library.images[i]});
            library.titlesdop << (authors.next() ? translated(authors, QStringLiteral("title_"), mc) : QStringLiteral(""));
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
        db::Query names = content.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (names.next())
            tables << names.text(QStringLiteral("name"));
    } else {
        tables << table;
    }
    for (const QString &t : tables) {
        if (!usable(t))
            continue;
        db::Query rows = content.query(QStringLiteral("SELECT * FROM [") + t + QStringLiteral("] ORDER BY RANDOM()"));
        while (rows.next()) {
            QStringList answers;
            for (const char *column : {"answer_01", "answer_02", "answer_03", "answer_04", "answer_05"}) {
                const QString word = rows.text(QLatin1String(column));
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
    std::optional<QString> html;
    while (rows.next())
        html = mc.Decrypt(rows.text(QStringLiteral("text_en")));
    content.close();
    return html;
}

LibraryStatistics libraryStatistics(const ReadingStatistics &stats, int chose1, const QStringList &keywords,
                                    const QList<QStringList> &keywords2)
{
    LibraryStatistics out;
    const QMap<int, ReadingStatistics::BookFigures> books = stats.libraryFigures(chose1);
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        const ReadingStatistics::BookFigures book = books.value(keywords[i].toInt());
        const QStringList chapters = keywords2.value(i);
        out.da << QString::number(book.totals.da);
        out.net << QString::number(book.totals.net);
        const qsizetype listed = chapters.size();
        out.procent << QString::number(listed == 0 ? 0 : qint64(book.totals.procent) / listed);
        QStringList da, net, procent;
        for (const QString &id : chapters) {
            const ReadingStatistics::Figures f = book.chapters.value(id.toInt());
            da << QString::number(f.da);
            net << QString::number(f.net);
            procent << QString::number(f.procent);
        }
        out.chapterDa << da;
        out.chapterNet << net;
        out.chapterProcent << procent;
    }
    return out;
}

} // namespace reading
