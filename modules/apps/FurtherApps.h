#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace apps {

// One app of the further-apps list.
struct ListedApp {
    QString key;       // its text key
    QString image;     // the name part of its image
    QString link;      // its outside link
    QString id;        // its bundle identifier
    QStringList texts; // in order of sorting_type: the title, then the description
};

// Reads the further-apps list named by the module's settings (`bazaname`,
// `bazatable1`, `bazatable2`) in display order, leaving out the entry whose `id` is
// ownBundleId. Each text is the cell of the column `language`, or the row's `en` cell
// where that one is NULL, empty or missing. A missing database or table gives an
// empty list.
QList<ListedApp> readFurtherApps(const QVariantMap &settings, const QString &ownBundleId, const QString &language);

// Rows of the two-per-row list for a number of apps.
int rowsForApps(int apps);

// The name of an app's image, or "" when the stored name part could lead anywhere
// but to an image of the catalogue (only lower-case letters, digits and '_' pass).
QString imageNameFor(const QString &namePart);

// The feedback mail's body: each value under its own label.
QString feedbackBody(const QString &model, const QString &systemVersion, const QString &appVersion,
                     const QString &bundleId);

} // namespace apps
