#include "SourceFile.h"

#include <QFile>
#include <QSet>

namespace contentc {

ContentError::ContentError(QString file, int line, QString message)
    : std::runtime_error(message.toStdString()), file_(std::move(file)), line_(line),
      message_(std::move(message))
{
}

QString ContentError::text() const
{
    return QStringLiteral("%1:%2: %3").arg(file_).arg(line_).arg(message_);
}

bool isIdentifier(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

SourceFile::SourceFile(const QString &path, const QString &shownPath) : shownPath_(shownPath)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ContentError(shownPath_, 1, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    try {
        root_ = YAML::Load(bytes.toStdString());
    } catch (const YAML::Exception &e) {
        throw ContentError(shownPath_, e.mark.line >= 0 ? e.mark.line + 1 : 1,
                           QStringLiteral("YAML: %1").arg(QString::fromStdString(e.msg)));
    }
}

int SourceFile::lineOf(const YAML::Node &node)
{
    if (!node.IsDefined())
        return 1;
    const int line = node.Mark().line;
    return line >= 0 ? line + 1 : 1;
}

void SourceFile::fail(const YAML::Node &at, const QString &message) const
{
    throw ContentError(shownPath_, lineOf(at), message);
}

void SourceFile::failAtLine(int line, const QString &message) const
{
    throw ContentError(shownPath_, line, message);
}

void SourceFile::requireMapping(const YAML::Node &node, const QString &what) const
{
    if (!node.IsMap())
        fail(node, QStringLiteral("%1 must be a mapping").arg(what));
    QSet<QString> seen;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar())
            fail(it->first, QStringLiteral("a key of %1 must be a plain text").arg(what));
        const QString key = QString::fromStdString(it->first.Scalar());
        if (seen.contains(key))
            fail(it->first, QStringLiteral("duplicate key '%1' in %2").arg(key, what));
        seen.insert(key);
    }
}

void SourceFile::requireKeys(const YAML::Node &node, const QString &what,
                             std::initializer_list<const char *> allowed) const
{
    requireMapping(node, what);
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string &key = it->first.Scalar();
        bool known = false;
        for (const char *a : allowed)
            known = known || key == a;
        if (!known) {
            QStringList names;
            for (const char *a : allowed)
                names << QString::fromLatin1(a);
            fail(it->first, QStringLiteral("unknown key '%1' in %2 (expected one of: %3)")
                                .arg(QString::fromStdString(key), what, names.join(QStringLiteral(", "))));
        }
    }
}

void SourceFile::requireSequence(const YAML::Node &node, const QString &what) const
{
    if (!node.IsSequence())
        fail(node, QStringLiteral("%1 must be a list").arg(what));
}

QString SourceFile::text(const YAML::Node &node, const QString &what) const
{
    if (!node.IsDefined() || node.IsNull())
        fail(node, QStringLiteral("%1 is missing").arg(what));
    if (!node.IsScalar())
        fail(node, QStringLiteral("%1 must be a plain text").arg(what));
    return QString::fromStdString(node.Scalar());
}

QString SourceFile::textAt(const YAML::Node &map, const char *key, const QString &what) const
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->first.Scalar() != key)
            continue;
        if (it->second.IsNull())
            fail(it->first, QStringLiteral("%1 is missing").arg(what));
        return text(it->second, what);
    }
    fail(map, QStringLiteral("%1 is missing").arg(what));
}

bool SourceFile::flag(const YAML::Node &node, const QString &what, bool fallback) const
{
    if (!node.IsDefined())
        return fallback;
    if (node.IsScalar()) {
        if (node.Scalar() == "true")
            return true;
        if (node.Scalar() == "false")
            return false;
    }
    fail(node, QStringLiteral("%1 must be true or false").arg(what));
}

} // namespace contentc
