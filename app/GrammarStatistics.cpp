#include "app/GrammarStatistics.h"

#include "db/Database.h"
#include "platform/Bundle.h"

#include <QHash>
#include <QVariantList>

#include <utility>

const QString GrammarStatistics::kFileName = QStringLiteral("DudoStatGrammarName.db");

namespace {

const QString kExerciseWhere = QStringLiteral(" WHERE [keylang] IS ? AND [type] IS ? AND [base] IS ? "
                                              "AND [tablename] IS ? AND [link] IS ?");

QVariantList paramsOf(const GrammarStatistics::ExerciseKey &key)
{
    return {key.keylang, key.type, key.base, key.tablename, key.link};
}

QString idOf(const QString &type, const QString &base, const QString &table, const QString &link)
{
    // The unit separator cannot occur in a content identifier or a type.
    const QChar sep(0x1f);
    QString id;
    id.reserve(type.size() + base.size() + table.size() + link.size() + 3);
    id += type;
    id += sep;
    id += base;
    id += sep;
    id += table;
    id += sep;
    id += link;
    return id;
}

} // namespace

GrammarStatistics::GrammarStatistics() : path_(platform::Documents::filePath(kFileName)) {}

GrammarStatistics::GrammarStatistics(QString path) : path_(std::move(path)) {}

namespace {

const QString kCreateExercises = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS MegastatGrammarTable (keylang INTEGER, type TEXT, "
    "base TEXT, tablename TEXT, link TEXT, da INTEGER, net INTEGER, procent INTEGER)");
const QString kCreateStatuses = QStringLiteral("CREATE TABLE IF NOT EXISTS MegastatGrammarTableCheck (keylang INTEGER, "
                                               "base TEXT, truelink TEXT, checktable INTEGER)");

} // namespace

db::Connection GrammarStatistics::open() const
{
    // A damaged file is replaced by a fresh one with both tables.
    return db::Connection::openLearnerData(path_, kCreateExercises + QStringLiteral(";\n") + kCreateStatuses
                                                      + QStringLiteral(";"));
}

bool GrammarStatistics::createTables()
{
    // Made only when missing: a first run repeated because its marker could not be written
    // must never empty the learner's statistics.
    db::Connection stats = open();
    bool ok = stats.exec(kCreateExercises);
    ok = stats.exec(kCreateStatuses) && ok;
    return ok;
}

// ---- one exercise's row ----

int GrammarStatistics::exerciseRowCount(const ExerciseKey &key) const
{
    db::Connection stats = open();
    db::Query count = stats.query(QStringLiteral("SELECT COUNT(*) FROM [MegastatGrammarTable]") + kExerciseWhere,
                                  paramsOf(key));
    // COUNT always gives a row: none means the table could not be read.
    return count.next() ? count.int32(0) : -1;
}

bool GrammarStatistics::ensureExerciseRow(const ExerciseKey &key)
{
    const int rows = exerciseRowCount(key);
    if (rows != 0)
        return rows > 0;
    db::Connection stats = open();
    return stats.exec(QStringLiteral("INSERT INTO [MegastatGrammarTable] VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
                      paramsOf(key));
}

bool GrammarStatistics::recordAnswer(const ExerciseKey &key, const Figures &figures)
{
    db::Connection stats = open();
    if (!stats.exec(QStringLiteral("UPDATE [MegastatGrammarTable] SET [da] = ?, [net] = ?, [procent] = ?")
                        + kExerciseWhere,
                    QVariantList{figures.da, figures.net, figures.procent} + paramsOf(key)))
        return false;
    if (stats.changes() > 0)
        return true;
    // The update found no row, so the row is missing (deleted since the load, or
    // never made): it is made with these figures.
    return stats.exec(QStringLiteral("INSERT INTO [MegastatGrammarTable] VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      paramsOf(key) + QVariantList{figures.da, figures.net, figures.procent});
}

std::optional<GrammarStatistics::Figures> GrammarStatistics::exerciseFigures(const ExerciseKey &key) const
{
    db::Connection stats = open();
    db::Query row = stats.query(QStringLiteral("SELECT [da], [net], [procent] FROM [MegastatGrammarTable]")
                                    + kExerciseWhere,
                                paramsOf(key));
    if (!row.next())
        return std::nullopt;
    return Figures{row.int32(0), row.int32(1), row.int32(2)};
}

// ---- a theory page ----

QList<std::optional<GrammarStatistics::Figures>> GrammarStatistics::pageFigures(const QList<ExerciseKey> &keys) const
{
    QList<std::optional<Figures>> result(keys.size());
    if (keys.isEmpty())
        return result;

    // One query per explanation language (a page has one), over the exercise
    // databases the keys name.
    QStringList languages;
    for (const ExerciseKey &key : keys) {
        if (!languages.contains(key.keylang))
            languages << key.keylang;
    }
    db::Connection stats = open();
    for (const QString &keylang : std::as_const(languages)) {
        QString sql = QStringLiteral("SELECT [type], [base], [tablename], [link], [da], [net], [procent] "
                                     "FROM [MegastatGrammarTable] WHERE [keylang] IS ? AND [base] IN (");
        QVariantList params = {keylang};
        QStringList bases;
        for (const ExerciseKey &key : keys) {
            if (key.keylang == keylang && !bases.contains(key.base)) {
                sql += bases.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                bases << key.base;
                params << key.base;
            }
        }
        sql += QStringLiteral(")");

        QHash<QString, Figures> rows; // the first row of each exercise
        db::Query query = stats.query(sql, params);
        while (query.next()) {
            const QString id = idOf(query.text(0), query.text(1), query.text(2), query.text(3));
            if (!rows.contains(id))
                rows.insert(id, Figures{query.int32(4), query.int32(5), query.int32(6)});
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const ExerciseKey &key = keys[i];
            if (key.keylang != keylang)
                continue;
            const auto it = rows.constFind(idOf(key.type, key.base, key.tablename, key.link));
            if (it != rows.constEnd())
                result[i] = it.value();
        }
    }
    return result;
}

// ---- sections ----

QList<GrammarStatistics::SectionTotals> GrammarStatistics::sectionTotals(const QList<Section> &sections) const
{
    QList<SectionTotals> totals;
    db::Connection stats = open();
    for (const Section &section : sections) {
        const QString &b = section.base;
        // The rows whose base begins with the section's base, less those of a section
        // whose base is longer and begins the same way.
        QString sql = QStringLiteral("SELECT SUM([da]), SUM([net]), SUM([procent]) FROM [MegastatGrammarTable] "
                                     "WHERE [keylang] IS ? AND substr([base], 1, ?) = ?");
        QVariantList params = {section.keylang, static_cast<int>(b.size()), b};
        for (const Section &other : sections) {
            if (other.base.size() > b.size() && other.base.startsWith(b)) {
                sql += QStringLiteral(" AND substr([base], 1, ?) IS NOT ?");
                params << static_cast<int>(other.base.size()) << other.base;
            }
        }
        db::Query row = stats.query(sql, params);
        // Sums always give a row; none means the figures could not be read.
        if (!row.next())
            break;
        totals << SectionTotals{row.text(0).toLongLong(), row.text(1).toLongLong(), row.int32(2)};
    }
    return totals;
}

// ---- leaf statuses ----

QList<QList<int>> GrammarStatistics::leafStatuses(const QList<SectionLeaves> &sections, bool *rowsStored)
{
    QList<QList<int>> result;
    bool allStored = true;
    db::Connection stats = open();
    const bool inTransaction = stats.exec(QStringLiteral("BEGIN"));
    const QString lookup = QStringLiteral("SELECT [truelink], [checktable] FROM [MegastatGrammarTableCheck] "
                                          "WHERE [keylang] IS ? AND [base] IS ?");
    const QString insert = QStringLiteral("INSERT INTO [MegastatGrammarTableCheck] VALUES (?, ?, ?, 0)");
    for (const SectionLeaves &section : sections) {
        QHash<QString, int> stored; // the first row of each leaf
        bool readWhole = false;
        {
            db::Query rows = stats.query(lookup, {section.keylang, section.base});
            while (rows.next()) {
                const QString leaf = rows.text(0);
                if (!stored.contains(leaf))
                    stored.insert(leaf, rows.int32(1));
            }
            readWhole = !rows.failed();
        }
        QList<int> statuses;
        statuses.reserve(section.leaves.size());
        for (const QString &leaf : section.leaves) {
            const auto it = stored.constFind(leaf);
            if (it != stored.constEnd()) {
                statuses << it.value();
                continue;
            }
            // A leaf is known to have no row only when the section's rows were read
            // to their end; otherwise it reads 0 for now and gets no second row.
            if (readWhole)
                allStored = stats.exec(insert, {section.keylang, section.base, leaf}) && allStored;
            else
                allStored = false;
            stored.insert(leaf, New);
            statuses << New;
        }
        result << statuses;
    }
    // A COMMIT that fails (another copy still reading, say) leaves the transaction
    // open: it is rolled back, and the new leaves have no row until a status of
    // theirs is stored.
    if (inTransaction && !stats.exec(QStringLiteral("COMMIT"))) {
        stats.exec(QStringLiteral("ROLLBACK"));
        allStored = false;
    }
    if (rowsStored)
        *rowsStored = allStored;
    return result;
}

bool GrammarStatistics::setLeafStatus(const QString &keylang, const QString &base, const QString &leaf, int status)
{
    db::Connection stats = open();
    if (!stats.exec(QStringLiteral("UPDATE [MegastatGrammarTableCheck] SET [checktable] = ? "
                                   "WHERE [keylang] IS ? AND [base] IS ? AND [truelink] IS ?"),
                    {status, keylang, base, leaf}))
        return false;
    if (stats.changes() > 0)
        return true;
    // The leaf has no row (its first one was never stored, or the file was set aside
    // since the list was read): it is made with this status.
    return stats.exec(QStringLiteral("INSERT INTO [MegastatGrammarTableCheck] VALUES (?, ?, ?, ?)"),
                      {keylang, base, leaf, status});
}
