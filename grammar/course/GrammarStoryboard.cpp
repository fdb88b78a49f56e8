/*
 * Registers the course screen with the "Grammar" storyboard under the identifier
 * ViewControllerNewSuperGrammar, so the storyboard can build it by that name.
 */
#include "grammar/course/GrammarStoryboard.h"

#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "platform/Storyboard.h"

namespace grammar {

void registerGrammarStoryboard()
{
    platform::Storyboard::registerScreen<ViewControllerNewSuperGrammar>(QStringLiteral("Grammar"),
                                                                        QStringLiteral("ViewControllerNewSuperGrammar"));
}

} // namespace grammar
