/*
 * Turns marked parts of styled text into styled ranges: each part found gets the attributes and
 * loses its two marks.
 */
#include "grammar/exercises/TaskMarkup.h"

namespace grammar {

void emphasize(platform::StyledText &text, const platform::Regex &marked,
               const platform::StyledText::Attributes &attributes)
{
    // The search restarts on the shortened text each time, because removing marks shifts every
    // later position.
    for (auto match = marked.firstMatch(text.text()); match.isValid(); match = marked.firstMatch(text.text())) {
        text.addAttributes(attributes, {match.start, match.length});
        // The end mark goes first, so the start position is still right when the start mark is
        // removed.
        text.remove({match.end() - 1, 1});
        text.remove({match.start, 1});
    }
}

void emphasize(platform::StyledText &text, const QFont &boldFont)
{
    emphasize(text, markedPart(), {{platform::StyledText::FontKey, boldFont}});
}

} // namespace grammar
