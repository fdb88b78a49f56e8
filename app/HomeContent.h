#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The home screen's content: the quotes database of the bundle. Reads only.
namespace home {

// One quote as stored: its text and its author (a NULL cell reads as a null QString).
struct Quote {
    QString text;
    QString author;
    bool operator==(const Quote &) const = default;
};

// A quote drawn at random from the quotes database: the resource named by
// `bazaquotesname` of settings_module_main_quorlith, table `bazaquotestable` (columns
// `text` and `author`). Nothing when the database or the table is missing, the table
// has no rows, or the table's name is not a plain identifier (it stands in the
// statement's text).
std::optional<Quote> randomQuote(const QVariantMap &settingsModuleMain);

} // namespace home
