#include "grammar/course/ExerciseLink.h"

#include "app/DudoConfig.h"

#include <QRegularExpression>

namespace grammar {

QString ExerciseLink::toString() const
{
    QString text;
    // The extra 6 characters are the "://" separator (3) plus the three single slashes.
    text.reserve(type.size() + base.size() + table.size() + link.size() + keylang.size() + 6);
    text += type;
    text += QLatin1String("://");
    text += base;
    text += QLatin1Char('/');
    text += table;
    text += QLatin1Char('/');
    text += link;
    text += QLatin1Char('/');
    text += keylang;
    return text;
}

QString ExerciseLink::capitalised(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1).toLower();
}

std::optional<ExerciseLink> ExerciseLink::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(.*?)://(.*?)/(.*?)/(.*?)/(.*)\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    ExerciseLink parsed{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)};
    for (const QString *part : {&parsed.type, &parsed.base, &parsed.table, &parsed.link, &parsed.keylang}) {
        if (!DudoConfig::isContentIdentifier(*part))
            return std::nullopt;
    }
    return parsed;
}

} // namespace grammar
