#pragma once

#include "platform/Regex.h"
#include "platform/StyledText.h"

#include <QFont>
#include <QString>

// The markup of stored task texts and what the exercise screens make of it.
namespace grammar {

// In a stored text: a missing translation, a dropped answer option, or (twice) the
// bounds of a stretch of an English text that is cut out when shown.
inline const QString kUntranslatedMarker = QStringLiteral("$*$*$*$*");
// What an open gap looks like on screen.
inline const QString kOpenGap = QStringLiteral("___");

// "@x@": a gap or an emphasised part, shortest first, never across a line break.
const platform::Regex &markedPart();

// Every marked part replaced by text, character for character.
QString replaceMarkedParts(const QString &task, const QString &text);
// Two spaces in a row become one, in one pass from the left (three become two).
QString singleSpaced(const QString &text);
// The task as shown with its gaps open: every marked part "___", then singleSpaced.
QString withOpenGaps(const QString &task);

// An English text with the stretch from a marker through the next marker and the
// space after it cut out, once per line; other texts come back unchanged.
QString cutMarkedStretch(const QString &english);

// The emphasis loop: each "@x@" of the styled text becomes x in boldFont, without
// its marks. Attributes of other characters stay on them; a lone "@" stays.
void emphasize(platform::StyledText &text, const QFont &boldFont);

} // namespace grammar
