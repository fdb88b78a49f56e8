/*
 * Holds the plain-text rules for stored task markup. The patterns for marked and filled parts are
 * each built once and shared. The string helpers built on them open gaps, collapse spaces, cut
 * marked stretches and compare typed answers.
 */
#include "grammar/exercises/TaskText.h"

namespace grammar {

const platform::Regex &markedPart()
{
    static const platform::Regex expression(QStringLiteral("@(.*?)@"), platform::Regex::CaseInsensitive);
    return expression;
}

const platform::Regex &filledPart()
{
    static const platform::Regex expression(kFilledMark + QStringLiteral("(.*?)") + kFilledMark,
                                            platform::Regex::CaseInsensitive);
    return expression;
}

QString replaceMarkedParts(const QString &task, const QString &text)
{
    return markedPart().replaceLiteral(task, text);
}

QString singleSpaced(const QString &text)
{
    QString out = text;
    return out.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString withOpenGaps(const QString &task)
{
    return singleSpaced(replaceMarkedParts(task, kOpenGap));
}

QString cutMarkedStretch(const QString &english)
{
    if (!english.contains(kUntranslatedMarker))
        return english;
    // Both lazy parts take the nearest markers; example: "Keep $*$*$*$*cut$*$*$*$* this" gives
    // group 1 "Keep " and group 2 "this", so the result is "Keep this".
    static const platform::Regex stretch(QStringLiteral("(.*?)\\$\\*\\$\\*\\$\\*\\$\\*.*?\\$\\*\\$\\*\\$\\*\\$\\* (.*)"),
                                         platform::Regex::CaseInsensitive);
    return stretch.replaceWithTemplate(english, QStringLiteral("$1$2"));
}

bool TypedAnswerMatch(const QString &stored, const QString &typed)
{
    return stored.toLower() == typed.trimmed().toLower();
}

} // namespace grammar
