#pragma once

#include "platform/Regex.h"

#include <QString>

// The markup of stored task texts as plain text, and how a typed answer is judged.
// No styled text here (TaskMarkup.h adds the emphasis), so the core builds it on Qt
// Core alone.
namespace grammar {

// In a stored text: a missing translation, a dropped answer option, or (twice) the
// bounds of a stretch of an English text that is cut out when shown.
inline const QString kUntranslatedMarker = QStringLiteral("$*$*$*$*");
// What an open gap looks like on screen.
inline const QString kOpenGap = QStringLiteral("___");

// "@x@": a gap or an emphasised part, shortest first, never across a line break.
const platform::Regex &markedPart();
// "▲x▲": a part the learner has filled in, in a screen's working copy of a task.
inline const QString kFilledMark = QStringLiteral("\u25B2");
const platform::Regex &filledPart();

// Every marked part replaced by text, character for character.
QString replaceMarkedParts(const QString &task, const QString &text);
// Two spaces in a row become one, in one pass from the left (three become two).
QString singleSpaced(const QString &text);
// The task as shown with its gaps open: every marked part "___", then singleSpaced.
QString withOpenGaps(const QString &task);

// An English text with the stretch from a marker through the next marker and the
// space after it cut out, once per line; other texts come back unchanged.
QString cutMarkedStretch(const QString &english);

// How a typed answer is judged: the stored answer in lower case equals the typed text
// in lower case with white space and line breaks trimmed from both of its ends; the
// stored side is not trimmed.
bool TypedAnswerMatch(const QString &stored, const QString &typed);

} // namespace grammar
