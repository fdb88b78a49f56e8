#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform {

// The application's read-only resources. The bundle folder is "bundle" next to the
// program when it runs from the build tree, or the installed bundle folder (by
// path from the program's bin/ folder is given by the build) when installed.
namespace Bundle {

QString root();
// Points the bundle elsewhere (tests use a fixture folder); an empty path restores
// the default.
void setRoot(const QString &path);

// The full path of resource name.type, or an empty string when the bundle has no
// such file. Names with a path separator or ".." never leave the bundle.
QString pathForResource(const QString &name, const QString &type);

// The dictionary of the property list resource name.plist, if any.
std::optional<QVariantMap> dictionary(const QString &name);

} // namespace Bundle

// The application's data folder (the learner's documents), created when missing.
namespace Documents {

QString path();
QString filePath(const QString &fileName);
bool fileExists(const QString &fileName);
// Moves a damaged file out of the way without deleting it: to "<path>.corrupt-<UTC
// date and time>" (with "-2", "-3"... when that name is taken). The new path, or a
// null QString when the file could not be moved.
QString moveAside(const QString &path);

} // namespace Documents

} // namespace platform
