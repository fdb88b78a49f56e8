/*
 * Resolves where the application's read-only resources live and builds checked paths into them,
 * and manages the writable data folder. root() prefers a path given to setRoot() and otherwise
 * uses a default that is worked out once. pathForResource() screens names before joining them to
 * that root, and dictionary() reads a property list found that way. Documents::path() creates the
 * data folder each time it is asked for it, and moveAside() renames a damaged file to a
 * timestamped name that is not yet taken.
 */
#include "platform/Bundle.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// A function-local static, so the override exists before any caller uses it; an empty string means
// no override.
QString &rootOverride()
{
    static QString path;
    return path;
}

// Refuses empty names and any holding a slash, backslash, "..", or NUL, so joining the name to
// root() cannot climb out of the bundle; "a..b" is refused too.
bool isPlainName(const QString &s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\'))
        && !s.contains(QLatin1String("..")) && !s.contains(QChar(0));
}

} // namespace

QString Bundle::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    // Worked out on the first call made without an override and cached for the life of the
    // process.
    static const QString found = [] {
        const QString bin = QCoreApplication::applicationDirPath();
        const QString beside = bin + QStringLiteral("/bundle");
        if (QFileInfo(beside).isDir())
            return beside;
        return QDir::cleanPath(bin + QLatin1Char('/') + QStringLiteral(QUORLITH_INSTALLED_BUNDLE));
    }();
    return found;
}

void Bundle::setRoot(const QString &path)
{
    rootOverride() = path;
}

QString Bundle::pathForResource(const QString &name, const QString &type)
{
    if (!isPlainName(name) || (!type.isEmpty() && !isPlainName(type)))
        return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = root() + QLatin1Char('/') + file;
    // A directory of that name also yields an empty string; name "Levels" with type "plist"
    // resolves only if root()/Levels.plist is a regular file.
    return QFileInfo(path).isFile() ? path : QString();
}

std::optional<QVariantMap> Bundle::dictionary(const QString &name)
{
    const QString path = pathForResource(name, QStringLiteral("plist"));
    if (path.isEmpty())
        return std::nullopt;
    return PropertyList::readDictionary(path);
}

QString Documents::path()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Runs on every call; its result is not checked, and the path is returned either way.
    QDir().mkpath(dir);
    return dir;
}

QString Documents::filePath(const QString &fileName)
{
    return path() + QLatin1Char('/') + fileName;
}

bool Documents::fileExists(const QString &fileName)
{
    return QFileInfo::exists(filePath(fileName));
}

QString Documents::moveAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    // When the stem is taken the loop tries "-2", "-3" and so on, and it also skips any name whose
    // "-journal" companion already exists.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-journal")); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    // A failed rename gives a null QString, and the file stays where it was.
    return QFile::rename(path, target) ? target : QString();
}

} // namespace platform
