/*
 * Reads the further-apps list from a bundled database named in the module settings, in two passes
 * over one connection. The list table gives each app's id, text key, image and link, and the text
 * table, queried once per app by key, gives its texts in the chosen language. The other helpers
 * turn an app count into a number of rows, a stored name part into an image name, and device
 * details into a mail body.
 */
#include "modules/apps/FurtherApps.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

namespace apps {

QList<ListedApp> readFurtherApps(const QVariantMap &settings, const QString &ownBundleId, const QString &language)
{
    QList<ListedApp> apps;
    const QString base = settings.value(QStringLiteral("bazaname")).toString();
    const QString listTable = settings.value(QStringLiteral("bazatable1")).toString();
    const QString textTable = settings.value(QStringLiteral("bazatable2")).toString();
    // Table names stand in the statements' text: only plain identifiers may.
    if (!db::isSafeIdentifier(listTable) || !db::isSafeIdentifier(textTable))
        return apps;
    db::Connection connection = db::Connection::openResource(base);
    if (!connection.isOpen())
        return apps;

    db::Query list =
        connection.query(QStringLiteral("SELECT * FROM [") + listTable + QStringLiteral("] ORDER BY [sorting_apps]"));
    while (list.next()) {
        ListedApp app;
        app.id = list.text(QStringLiteral("id"));
        // Skipping here also keeps the running app out of the text queries that follow.
        if (app.id == ownBundleId)
            continue;
        app.key = list.text(QStringLiteral("open_key_localization"));
        app.image = list.text(QStringLiteral("image"));
        app.link = list.text(QStringLiteral("link"));
        apps.append(app);
    }

    const QString sql = QStringLiteral("SELECT * FROM [") + textTable
        + QStringLiteral("] WHERE [open_key_localization] = ? ORDER BY [sorting_type]");
    for (ListedApp &app : apps) {
        db::Query texts = connection.query(sql, {app.key});
        // Column indexes are found once per query, before any row is read; an empty language asks
        // for no column (-1).
        const int chosen = language.isEmpty() ? -1 : texts.columnIndex(language);
        const int en = texts.columnIndex(QStringLiteral("en"));
        while (texts.next()) {
            const QString text = texts.text(chosen);
            app.texts.append(text.isEmpty() ? texts.text(en) : text);
        }
    }
    connection.close();
    return apps;
}

int rowsForApps(int apps)
{
    // Rounds up: 5 gives 2 + 1 = 3, and 4 gives 2.
    return apps / 2 + apps % 2;
}

QString imageNameFor(const QString &namePart)
{
    if (!DudoConfig::isContentIdentifier(namePart))
        return {};
    // "abc" becomes image_module_advertising_abc.
    return QStringLiteral("image_module_advertising_") + namePart;
}

QString feedbackBody(const QString &model, const QString &systemVersion, const QString &appVersion,
                     const QString &bundleId)
{
    return QStringLiteral("\n\nmodel: %1\nsystem: %2\nversion: %3\nid: %4")
        .arg(model, systemVersion, appVersion, bundleId);
}

} // namespace apps
