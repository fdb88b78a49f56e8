#pragma once

#include "grammar/exercises/TaskText.h"
#include "platform/Regex.h"
#include "platform/StyledText.h"

#include <QFont>

// The markup of stored task texts (TaskText.h) and what the exercise screens make of
// it in styled text.
namespace grammar {

// The emphasis loop: while `marked` finds a part, the first one's whole range gets
// the attributes, then its last and its first character (the marks) are deleted.
// Attributes of other characters stay on them and move with the deletions; a mark
// without a partner on its line stays.
void emphasize(platform::StyledText &text, const platform::Regex &marked, const platform::StyledText::Attributes &attributes);
// The same for "@x@" with x in boldFont.
void emphasize(platform::StyledText &text, const QFont &boldFont);

} // namespace grammar
