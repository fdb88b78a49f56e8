#include "app/ReadingStatistics.h"

#include "db/Database.h"
#include "platform/Bundle.h"

#include <QVariantList>

#include <utility>

const QString ReadingStatistics::kFileName = QStringLiteral("bazatests.db");

namespace {

const QString kChapterWhere = QStringLiteral(" WHERE [cat1] = ? AND [cat2] = ? AND [cat3] = ?");

QVariantList paramsOf(const ReadingStatistics::ChapterKey &key)
{
    return {key.cat1, key.cat2, key.cat3};
}

const QString kInsertChapter = QStringLiteral("INSERT INTO [bazatestsstat] ([cat1], [cat2], [cat3], [da], [net], "
                                              "[procent], [all], [data]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList rowParams(const ReadingStatistics::ChapterKey &key, const ReadingStatistics::ChapterRow &row)
{
    return paramsOf(key) + QVariantList{row.da, row.net, row.procent, row.all, row.data};
}

} // namespace

ReadingStatistics::ReadingStatistics() : path_(platform::Documents::filePath(kFileName)) {}

ReadingStatistics::ReadingStatistics(QString path) : path_(std::move(path)) {}

namespace {

const QString kCreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS bazatestsstat ([cat1] INTEGER, [cat2] INTEGER, "
                                            "[cat3] INTEGER, [da] INTEGER, [net] INTEGER, [procent] INTEGER, "
                                            "[all] INTEGER, [data] BLOB);");

} // namespace

db::Connection ReadingStatistics::open() const
{
    // A damaged file is replaced by a fresh one with the table.
    return db::Connection::openLearnerData(path_, kCreateTable);
}

bool ReadingStatistics::createTable()
{
    db::Connection stats = open();
    return stats.exec(kCreateTable);
}

// ---- one chapter's row ----

std::optional<ReadingStatistics::ChapterRow> ReadingStatistics::chapter(const ChapterKey &key) const
{
    db::Connection stats = open();
    db::Query row = stats.query(QStringLiteral("SELECT [da], [net], [procent], [all], [data] FROM [bazatestsstat]")
                                    + kChapterWhere,
                                paramsOf(key));
    if (!row.next())
        return std::nullopt;
    return ChapterRow{row.int32(0), row.int32(1), row.int32(2), row.int32(3), row.bytes(QStringLiteral("data"))};
}

int ReadingStatistics::chapterRowCount(const ChapterKey &key) const
{
    db::Connection stats = open();
    db::Query count = stats.query(QStringLiteral("SELECT COUNT(*) FROM [bazatestsstat]") + kChapterWhere,
                                  paramsOf(key));
    // COUNT always gives a row: none means the table could not be read.
    return count.next() ? count.int32(0) : -1;
}

bool ReadingStatistics::addChapter(const ChapterKey &key, const ChapterRow &row)
{
    if (chapterRowCount(key) != 0)
        return false;
    db::Connection stats = open();
    return stats.exec(kInsertChapter, rowParams(key, row));
}

bool ReadingStatistics::saveCounts(const ChapterKey &key, const ChapterRow &row)
{
    db::Connection stats = open();
    if (!stats.exec(QStringLiteral("UPDATE [bazatestsstat] SET [da] = ?, [net] = ?, [procent] = ?, [all] = ?")
                        + kChapterWhere,
                    QVariantList{row.da, row.net, row.procent, row.all} + paramsOf(key)))
        return false;
    if (stats.changes() > 0)
        return true;
    // The chapter has no row (its first one was never stored, or the file was set
    // aside since the drill read it): it is made whole, with the drill's text.
    return stats.exec(kInsertChapter, rowParams(key, row));
}

bool ReadingStatistics::saveProgress(const ChapterKey &key, const ChapterRow &row)
{
    db::Connection stats = open();
    if (!stats.exec(
            QStringLiteral("UPDATE [bazatestsstat] SET [da] = ?, [net] = ?, [procent] = ?, [all] = ?, [data] = ?")
                + kChapterWhere,
            QVariantList{row.da, row.net, row.procent, row.all, row.data} + paramsOf(key)))
        return false;
    if (stats.changes() > 0)
        return true;
    // No row to update: it is made with these values.
    return stats.exec(kInsertChapter, rowParams(key, row));
}

bool ReadingStatistics::deleteChapter(const ChapterKey &key)
{
    db::Connection stats = open();
    return stats.exec(QStringLiteral("DELETE FROM [bazatestsstat]") + kChapterWhere, paramsOf(key));
}

// ---- a book or text ----

ReadingStatistics::Totals ReadingStatistics::totals(int cat1, int cat2) const
{
    db::Connection stats = open();
    db::Query row = stats.query(QStringLiteral("SELECT SUM([da]), SUM([net]), SUM([procent]) FROM [bazatestsstat] "
                                               "WHERE [cat1] = ? AND [cat2] = ?"),
                                {cat1, cat2});
    if (!row.next())
        return {};
    return Totals{row.text(0).toLongLong(), row.text(1).toLongLong(), row.int32(2)};
}

QMap<int, ReadingStatistics::Figures> ReadingStatistics::chapterFigures(int cat1, int cat2) const
{
    QMap<int, Figures> figures;
    db::Connection stats = open();
    db::Query rows = stats.query(QStringLiteral("SELECT [cat3], [da], [net], [procent] FROM [bazatestsstat] "
                                                "WHERE [cat1] = ? AND [cat2] = ? ORDER BY rowid"),
                                 {cat1, cat2});
    while (rows.next()) {
        const int chapter = rows.int32(0);
        if (!figures.contains(chapter))
            figures.insert(chapter, Figures{rows.int32(1), rows.int32(2), rows.int32(3)});
    }
    return figures;
}

QMap<int, ReadingStatistics::BookFigures> ReadingStatistics::libraryFigures(int cat1) const
{
    QMap<int, BookFigures> books;
    db::Connection stats = open();
    db::Query rows = stats.query(QStringLiteral("SELECT [cat2], [cat3], [da], [net], [procent] FROM [bazatestsstat] "
                                                "WHERE [cat1] = ? ORDER BY rowid"),
                                 {cat1});
    while (rows.next()) {
        BookFigures &book = books[rows.int32(0)];
        const int chapter = rows.int32(1);
        const Figures figures{rows.int32(2), rows.int32(3), rows.int32(4)};
        book.totals.da += figures.da;
        book.totals.net += figures.net;
        book.totals.procent += figures.procent;
        if (!book.chapters.contains(chapter))
            book.chapters.insert(chapter, figures);
    }
    return books;
}
