/*
 * Draws one random quote from a bundled database that the settings name. The table name is spliced
 * into the statement, so it must pass the identifier check first. A missing database, table or row
 * gives nothing.
 */
#include "app/HomeContent.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

namespace home {

std::optional<Quote> randomQuote(const QVariantMap &settingsModuleMain)
{
    const QString base = settingsModuleMain.value(QStringLiteral("bazaquotesname")).toString();
    const QString table = settingsModuleMain.value(QStringLiteral("bazaquotestable")).toString();
    if (!db::isSafeIdentifier(table))
        return std::nullopt;
    db::Connection quotes = db::Connection::openResource(base);
    if (!quotes.isOpen())
        return std::nullopt;
    db::Query row =
        quotes.query(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY RANDOM() LIMIT 1"));
    if (!row.next())
        return std::nullopt;
    // The cells are read by column name, so the table's other columns and their order do not
    // matter.
    return Quote{row.text(QStringLiteral("text")), row.text(QStringLiteral("author"))};
}

} // namespace home
