/*
 * Implements the course's statistics over the grammar statistics document through db::Connection.
 * Each method opens its own connection, so the methods share no state and need no order of calls.
 * leafStatuses reads each section's rows of MegastatGrammarTableCheck and adds a "0" row for every
 * key not yet stored, and writeLeafStatus updates one such row. sectionSums and exerciseFigures
 * read MegastatGrammarTable: the first sums rows by base prefix, the second matches stored rows to
 * links by language, type, base, table and link. inDocuments hands out this implementation.
 */
#include "grammar/course/CourseStatistics.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

namespace grammar {

namespace {

class DocumentStatistics final : public CourseStatistics {
public:
    QList<QStringList> leafStatuses(const QList<SectionLeaves> &sections) override
    {
        QList<QStringList> result;
        db::Connection stats = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        // One transaction groups every section's lookups and inserts; when BEGIN fails, each
        // insert stands alone and no COMMIT is sent.
        const bool inTransaction = stats.exec(QStringLiteral("BEGIN"));
        // SQLite's IS compares like = but also matches NULL to NULL, so a null keylang or base
        // still finds its rows.
        const QString lookup = QStringLiteral("SELECT [truelink], [checktable] FROM [MegastatGrammarTableCheck] "
                                              "WHERE [keylang] IS ? AND [base] IS ?");
        // The parameters are given as keylang, base, leaf key and status, in that order.
        const QString insert = QStringLiteral("INSERT INTO [MegastatGrammarTableCheck] VALUES (?, ?, ?, ?)");
        for (const SectionLeaves &section : sections) {
            // The section's stored statuses by leaf key (the first row of a key counts).
            QHash<QString, QString> stored;
            {
                // The query lives only in this block, so it is gone before the section's inserts
                // run on the same connection.
                db::Query rows = stats.query(lookup, {section.keylang, section.base});
                while (rows.next()) {
                    const QString leaf = rows.text(0);
                    if (!stored.contains(leaf))
                        stored.insert(leaf, rows.text(1));
                }
            }
            QStringList statuses;
            for (const QString &key : section.keys) {
                const auto it = stored.constFind(key);
                if (it != stored.constEnd()) {
                    statuses << it.value();
                    continue;
                }
                // The key also goes into `stored`, so a key listed twice in one section is
                // inserted only once.
                stats.exec(insert, {section.keylang, section.base, key, QStringLiteral("0")});
                stored.insert(key, QStringLiteral("0"));
                statuses << QStringLiteral("0");
            }
            // One list per section in section order, even for a section without keys.
            result << statuses;
        }
        if (inTransaction)
            stats.exec(QStringLiteral("COMMIT"));
        return result;
    }

    // No row is created here; a leaf without a row, which leafStatuses would have made, stays
    // without one.
    void writeLeafStatus(const QString &keylang, const QString &base, const QString &leaf, int status) override
    {
        db::Connection stats = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        stats.exec(QStringLiteral("UPDATE [MegastatGrammarTableCheck] SET [checktable] = ? "
                                  "WHERE [keylang] IS ? AND [base] IS ? AND [truelink] IS ?"),
                   {status, keylang, base, leaf});
    }

    QList<SectionSums> sectionSums(const QList<QPair<QString, QString>> &sections, const QStringList &bases) override
    {
        QList<SectionSums> result;
        db::Connection stats = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        for (const auto &[kl, b] : sections) {
            // The rows whose base begins with the section's base, compared as text, less
            // those that belong to a section whose base is longer and begins the same way
            // (sec1 and sec10).
            QString sql = QStringLiteral("SELECT SUM([da]), SUM([net]), SUM([procent]) FROM [MegastatGrammarTable] "
                                         "WHERE [keylang] IS ? AND substr([base], 1, ?) = ?");
            // Example: base "sec1" among bases {"sec1", "sec10"} gets the extra condition that the
            // first 5 characters are not "sec10", so rows of sec10 fall out while rows of sec1
            // stay.
            QVariantList params = {kl, static_cast<int>(b.size()), b};
            for (const QString &other : bases) {
                if (other.size() > b.size() && other.startsWith(b)) {
                    sql += QStringLiteral(" AND substr([base], 1, ?) IS NOT ?");
                    params << static_cast<int>(other.size()) << other;
                }
            }
            db::Query row = stats.query(sql, params);
            // The sums always give a row; none means the figures could not be read.
            if (!row.next())
                break;
            SectionSums sums;
            // SUM over no rows yields NULL; da and net then keep their default "0".
            if (!row.text(0).isNull())
                sums.da = row.text(0);
            if (!row.text(1).isNull())
                sums.net = row.text(1);
            sums.procent = row.int32(2);
            result << sums;
        }
        return result;
    }

    QHash<QString, ExerciseFigures> exerciseFigures(const QList<ExerciseLink> &links) override
    {
        QHash<QString, ExerciseFigures> result;
        // With no links no connection is opened.
        if (links.isEmpty())
            return result;
        // One query per explanation language, over the exercise databases named.
        QHash<QString, QStringList> basesByLanguage;
        for (const ExerciseLink &link : links) {
            // operator[] creates the language's list on first use; each base is added once, so it
            // appears once in the IN list.
            QStringList &bases = basesByLanguage[link.keylang];
            if (!bases.contains(link.base))
                bases << link.base;
        }
        QHash<QString, ExerciseFigures> rows; // keylang | Type | base | table | link -> the first row stored
        db::Connection stats = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        for (auto it = basesByLanguage.cbegin(); it != basesByLanguage.cend(); ++it) {
            QString sql = QStringLiteral("SELECT [type], [base], [tablename], [link], [da], [net], [procent] "
                                         "FROM [MegastatGrammarTable] WHERE [keylang] IS ? AND [base] IN (");
            QVariantList params = {it.key()};
            for (const QString &b : it.value()) {
                // Only keylang is in params before the first base, so that placeholder goes
                // without a comma; two bases give "IN (?, ?)".
                sql += params.size() == 1 ? QStringLiteral("?") : QStringLiteral(", ?");
                params << b;
            }
            sql += QStringLiteral(")");
            db::Query query = stats.query(sql, params);
            while (query.next()) {
                // The row's language and four identifying columns joined with '|'; when a key
                // repeats, its first row is kept.
                const QString id = it.key() + QLatin1Char('|') + query.text(0) + QLatin1Char('|') + query.text(1)
                    + QLatin1Char('|') + query.text(2) + QLatin1Char('|') + query.text(3);
                if (!rows.contains(id))
                    rows.insert(id, ExerciseFigures{query.text(4), query.text(5), query.text(6)});
            }
        }
        // The row is looked up by the type in capitalised form (type05: Type05).
        for (const ExerciseLink &link : links) {
            // Built like the row keys above, so a link finds its row only when all five parts
            // match; the result is keyed by link text, as CoursePage::build expects.
            const auto row = rows.constFind(link.keylang + QLatin1Char('|') + link.screenType() + QLatin1Char('|')
                                            + link.base + QLatin1Char('|') + link.table + QLatin1Char('|') + link.link);
            if (row != rows.constEnd())
                result.insert(link.toString(), *row);
        }
        return result;
    }
};

} // namespace

std::unique_ptr<CourseStatistics> CourseStatistics::inDocuments()
{
    return std::make_unique<DocumentStatistics>();
}

} // namespace grammar
