#include "grammar/exercises/TaskMarkup.h"

namespace grammar {

const platform::Regex &markedPart()
{
    static const platform::Regex expression(QStringLiteral("@(.*?)@"), platform::Regex::CaseInsensitive);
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
    static const platform::Regex stretch(QStringLiteral("(.*?)\\$\\*\\$\\*\\$\\*\\$\\*.*?\\$\\*\\$\\*\\$\\*\\$\\* (.*)"),
                                         platform::Regex::CaseInsensitive);
    return stretch.replaceWithTemplate(english, QStringLiteral("$1$2"));
}

void emphasize(platform::StyledText &text, const QFont &boldFont)
{
    for (auto match = markedPart().firstMatch(text.text()); match.isValid();
         match = markedPart().firstMatch(text.text())) {
        text.addAttribute(platform::StyledText::FontKey, boldFont, {match.start, match.length});
        text.remove({match.end() - 1, 1});
        text.remove({match.start, 1});
    }
}

} // namespace grammar
