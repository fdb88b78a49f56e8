#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform {

// Property lists, XML or binary, as trees of QVariant: dictionaries become
// QVariantMap, arrays QVariantList, strings QString, integers qlonglong, reals
// double, booleans bool and data QByteArray.
namespace PropertyList {

// The top-level dictionary of a file or a buffer; no value when it cannot be read,
// is no property list, or its top level is no dictionary.
std::optional<QVariantMap> readDictionary(const QString &path);
std::optional<QVariantMap> parseDictionary(const QByteArray &data);

// XML property list text for a dictionary.
QByteArray toXml(const QVariantMap &dictionary);

// Writes the dictionary as an XML property list: to a temporary file beside the
// target, synced, then renamed over it, and the folder synced after the rename: a
// reader, or a start after a crash or power loss, sees the old or the new file whole.
// Returns false when nothing was written.
bool writeDictionaryAtomically(const QVariantMap &dictionary, const QString &path);

} // namespace PropertyList
} // namespace platform
