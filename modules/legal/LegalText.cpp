#include "modules/legal/LegalText.h"

#include "db/Database.h"

namespace {

const QString kDatabase = QStringLiteral("basesql_module_legacy_ios_localization");

} // namespace

LegalText LegalText::load(const QString &deviceLanguage)
{
    const QStringList texts = readTexts(deviceLanguage);
    return {texts.value(0), texts.value(1), texts.value(2)};
}

QStringList LegalText::readTexts(const QString &deviceLanguage)
{
    QStringList texts;
    db::Connection connection = db::Connection::openResource(kDatabase);
    db::Query rows =
        connection.query(QStringLiteral("SELECT * FROM [table_module_legacy_ios_localization] ORDER BY [keyword]"));
    const int chosen = deviceLanguage.isEmpty() ? -1 : rows.columnIndex(deviceLanguage);
    const int en = rows.columnIndex(QStringLiteral("en"));
    while (rows.next()) {
        // Only a missing value falls back: an empty cell is shown empty.
        const QString own = rows.text(chosen);
        texts << (own.isNull() ? rows.text(en) : own);
    }
    connection.close();
    return texts;
}
