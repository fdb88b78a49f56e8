/*
 * Reads the two language tables from databases opened as resources. Each public function opens its
 * own connection, runs statements with bound values, reads rows and closes the connection, so no
 * state outlives a call. The listing reads run two complementary queries and concatenate their
 * results, converting each row with appendRows into a LanguageRow. The default searches and the
 * membership test read only single values or counts.
 */
#include "app/LanguageTable.h"

#include "db/Database.h"

#include <functional>

namespace {

// kExplanationTable and kInterfaceTable feed only defaultSearches and isInterfaceLanguage, which
// build their statements by concatenation; the listing queries spell their table names out.
const QString kExplanationDatabase = QStringLiteral("basesql_module_grammar_locale");
const QString kInterfaceDatabase = QStringLiteral("basesql_module_localization_app_locale_ios");
const QString kExplanationTable = QStringLiteral("table_module_grammar_locale");
const QString kInterfaceTable = QStringLiteral("table_module_localization_app_locale_ios");

// A LIKE pattern for texts that begin with `prefix`, its wildcards taken literally.
QString startsWithPattern(const QString &prefix)
{
    // Backslashes are doubled first, so the backslashes added before % and _ are not doubled in
    // turn: "a_b" becomes "a\_b%".
    QString escaped = prefix;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

// Appends the rows of a query on a language table whose key_lang `keep` accepts (every
// row when keep is empty).
void appendRows(QList<LanguageRow> &out, db::Query &rows, const std::function<bool(const QString &)> &keep = {})
{
    // A NULL cell becomes a non-null empty text, so a LanguageRow never holds a null QString and
    // NULL and '' compare equal.
    const auto cell = [&rows](const char *column) {
        const QString value = rows.text(QString::fromLatin1(column));
        return value.isNull() ? QStringLiteral("") : value;
    };
    while (rows.next()) {
        LanguageRow row{cell("key_lang"), cell("key_ios"), cell("key_loc"), cell("name"),
                        cell("name_en"),  cell("country"), cell("priority"), cell("key_flag")};
        // The filter runs after the row is read, so rejected rows are still consumed and the kept
        // ones stay in query order.
        if (!keep || keep(row.keyLang))
            out.append(std::move(row));
    }
}

} // namespace

QList<LanguageRow> LanguageTable::explanationLanguages(const QString &truelang, const QStringList &courseLanguages)
{
    QList<LanguageRow> out;
    // The match is exact and case-sensitive on key_lang.
    const auto inCourse = [&courseLanguages](const QString &key) { return courseLanguages.contains(key); };
    // Example: "zhhant" gives "zh-Hant%", which matches "zh-Hant-TW"; "en" gives "en%", which
    // matches any key_ios beginning with "en".
    const QString pattern = startsWithPattern(platformPrefixOf(truelang));
    db::Connection languages = db::Connection::openResource(kExplanationDatabase);
    db::Query first = languages.query(QStringLiteral("SELECT * FROM [table_module_grammar_locale] "
                                                     "WHERE [key_ios] LIKE ? ESCAPE '\\' ORDER BY [sorting]"),
                                      {pattern});
    appendRows(out, first, inCourse);
    // NOT LIKE takes the complement of the first query, so each row appears once; a row whose
    // key_ios is NULL satisfies neither condition and is left out.
    db::Query rest = languages.query(QStringLiteral("SELECT * FROM [table_module_grammar_locale] "
                                                    "WHERE [key_ios] NOT LIKE ? ESCAPE '\\' ORDER BY [sorting]"),
                                     {pattern});
    appendRows(out, rest, inCourse);
    languages.close();
    return out;
}

QList<LanguageRow> LanguageTable::interfaceLanguages(const QString &truelang)
{
    QList<LanguageRow> out;
    db::Connection languages = db::Connection::openResource(kInterfaceDatabase);
    // This is an exact match on the stored code ("zhhant"), not on the platform prefix; as with
    // the explanation query, a NULL key_loc fits neither part.
    db::Query own = languages.query(QStringLiteral("SELECT * FROM [table_module_localization_app_locale_ios] "
                                                   "WHERE [key_loc] = ? ORDER BY [sorting]"),
                                    {truelang});
    appendRows(out, own);
    db::Query rest = languages.query(QStringLiteral("SELECT * FROM [table_module_localization_app_locale_ios] "
                                                    "WHERE [key_loc] != ? ORDER BY [sorting]"),
                                     {truelang});
    appendRows(out, rest);
    languages.close();
    return out;
}

std::array<std::optional<LanguageTable::Found>, 3>
LanguageTable::defaultSearches(Table table, const QString &identifier, const QString &truelang)
{
    const bool explanation = table == Table::Explanation;
    db::Connection languages = db::Connection::openResource(explanation ? kExplanationDatabase : kInterfaceDatabase);
    const QString &tableName = explanation ? kExplanationTable : kInterfaceTable;
    const QString select = QStringLiteral("SELECT * FROM [") + tableName + QStringLiteral("] WHERE ");
    // conditions and values are paired by index; the third search binds no value.
    const QString conditions[] = {
        QStringLiteral("[key_ios] = ?"),
        QStringLiteral("[key_loc] = ? AND ([priority] = 2 OR [priority] = 3)"),
        QStringLiteral("[priority] = 3"),
    };
    const QVariantList values[] = {{identifier}, {truelang}, {}};
    std::array<std::optional<Found>, 3> found;
    // All three searches run even after one succeeds; the caller chooses among the results.
    for (int i = 0; i < 3; ++i) {
        db::Query rows = languages.query(select + conditions[i], values[i]);
        // Only the first row is taken; the statements have no ORDER BY, so it is the first row the
        // database returns.
        if (rows.next())
            found[i] = Found{rows.text(QStringLiteral("key_lang")), rows.text(QStringLiteral("key_loc"))};
    }
    languages.close();
    return found;
}

std::optional<bool> LanguageTable::isInterfaceLanguage(const QString &key, const QString &code)
{
    db::Connection languages = db::Connection::openResource(kInterfaceDatabase);
    db::Query rows = languages.query(QStringLiteral("SELECT count(*) FROM [") + kInterfaceTable
                                         + QStringLiteral("] WHERE [key_lang] = ? AND [key_loc] = ?"),
                                     {key, code});
    // count(*) gives exactly one row whenever the statement runs, so no row means the table could
    // not be read.
    if (!rows.next())
        return std::nullopt;
    return rows.int32(0) > 0;
}

QString LanguageTable::platformPrefixOf(const QString &truelang)
{
    // Any other code is returned unchanged: "en" stays "en".
    if (truelang == QLatin1String("zhhans"))
        return QStringLiteral("zh-Hans");
    if (truelang == QLatin1String("zhhant"))
        return QStringLiteral("zh-Hant");
    return truelang;
}
