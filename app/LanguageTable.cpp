#include "app/LanguageTable.h"

#include "db/Database.h"

#include <functional>

namespace {

const QString kExplanationDatabase = QStringLiteral("basesql_module_grammar_locale");
const QString kInterfaceDatabase = QStringLiteral("basesql_module_localization_app_locale_ios");

// A LIKE pattern for texts that begin with `prefix`, its wildcards taken literally.
QString startsWithPattern(const QString &prefix)
{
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
    const auto cell = [&rows](const char *column) {
        const QString value = rows.text(QString::fromLatin1(column));
        return value.isNull() ? QStringLiteral("") : value;
    };
    while (rows.next()) {
        LanguageRow row{cell("key_lang"), cell("key_ios"), cell("key_loc"), cell("name"),
                        cell("name_en"),  cell("country"), cell("priority"), cell("key_flag")};
        if (!keep || keep(row.keyLang))
            out.append(std::move(row));
    }
}

} // namespace

QList<LanguageRow> LanguageTable::explanationLanguages(const QString &truelang, const QStringList &courseLanguages)
{
    QList<LanguageRow> out;
    const auto inCourse = [&courseLanguages](const QString &key) { return courseLanguages.contains(key); };
    const QString pattern = startsWithPattern(platformPrefixOf(truelang));
    db::Connection languages = db::Connection::openResource(kExplanationDatabase);
    db::Query first = languages.query(QStringLiteral("SELECT * FROM [table_module_grammar_locale] "
                                                     "WHERE [key_ios] LIKE ? ESCAPE '\\' ORDER BY [sorting]"),
                                      {pattern});
    appendRows(out, first, inCourse);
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

QString LanguageTable::platformPrefixOf(const QString &truelang)
{
    if (truelang == QLatin1String("zhhans"))
        return QStringLiteral("zh-Hans");
    if (truelang == QLatin1String("zhhant"))
        return QStringLiteral("zh-Hant");
    return truelang;
}
