#pragma once

#include "main/reading/CutWords.h"
#include "platform/Random.h"
#include "platform/StyledText.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace reading {

// The look of a drill text: the reading font, its bold face and the theme's text colour.
struct DrillStyle {
    QFont font;
    QFont boldfont;
    QString colortext;
};

// The drill's styled chapter text with its gap marks:
//   open gap     "___"     myCustomTag = the word as written, myCustomTag2 = the word as
//                          listed, bold, yellow
//   current gap  "[___]"   the same
//   filled gap   the word  myCustomTagTrue = the word, bold, green
// A gap's range is the attribute run that carries myCustomTag.
namespace DrillText {

inline const QString TagKey = QStringLiteral("myCustomTag");
inline const QString Tag2Key = QStringLiteral("myCustomTag2");
inline const QString TagTrueKey = QStringLiteral("myCustomTagTrue");
inline const QString Yellow = QStringLiteral("color_module_main_quorlith_system_stat_yellow");
inline const QString Green = QStringLiteral("color_module_main_quorlith_system_stat_green");
inline const QString Red = QStringLiteral("color_module_main_quorlith_system_stat_red");

inline const QString OpenGap = QStringLiteral("___");
inline const QString CurrentGap = QStringLiteral("[___]");

// The gap pattern of a cut word: the word where it starts the text or follows a
// space, and is followed by a space, ",", ".", "!", "?" or ";". The word is matched as
// written (escaped), whatever characters it holds; case is ignored.
QString gapPattern(const QString &word);

// Makes a chapter's gaps: the text gets the style's font and colour, then every
// occurrence of each word, in the order of `words`, becomes an open gap (words earlier
// in the list win), and of two open gaps separated by one space the second is revealed
// as its word in green. Returns the number of gaps left to fill (`all`).
int build(platform::StyledText &text, const QStringList &words, const DrillStyle &style);

// Gives the whole text the style's font and colour, open and current gaps the bold font
// in yellow, filled gaps the bold font in green. Content and marks stay.
void restyle(platform::StyledText &text, const DrillStyle &style);

struct Gap {
    platform::TextRange range;
    QString trueword;  // as written in the text
    QString trueword2; // as listed: the right choice
};
// The first open or current gap in text order. A gap stored without its listed word
// takes "I" for "I" and the written word in lower case otherwise.
std::optional<Gap> firstGap(const platform::StyledText &text);

// The choices of a gap: its group's words, at most three, the right one always among
// them, in random order. No choices when no group holds the word.
std::optional<QStringList> choices(const QString &trueword2, const CutWords &cutWords,
                                   platform::RandomSource &random = platform::Random::source());

// Turns a gap into the current gap "[___]"; returns its new range.
platform::TextRange markCurrent(platform::StyledText &text, const Gap &gap, const DrillStyle &style);
// Writes `word` into a gap's range as a filled gap (green, bold, myCustomTagTrue).
void fill(platform::StyledText &text, platform::TextRange range, const QString &word, const DrillStyle &style);

// The share of gaps filled, in whole percent, truncated; 0 without gaps.
int percent(int da, int all);

} // namespace DrillText

// The statistics line: procent + "%" + separator + da + " / " + net, the right count
// in green and the wrong count in red. The drill separates with five spaces, the
// library with a line break.
platform::StyledText statLine(const QString &procent, const QString &da, const QString &net,
                              const QString &separator);

} // namespace reading
