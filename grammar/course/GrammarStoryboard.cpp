#include "grammar/course/GrammarStoryboard.h"

#include "grammar/course/CourseWebView.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "platform/Application.h"
#include "platform/Storyboard.h"

namespace grammar {

void registerGrammarStoryboard()
{
    platform::Storyboard::registerScreen<ViewControllerNewSuperGrammar>(QStringLiteral("Grammar"),
                                                                        QStringLiteral("ViewControllerNewSuperGrammar"));
}

void registerWebSchemes()
{
    platform::addBeforeApplicationHook([] { registerCourseUrlSchemes(); });
}

} // namespace grammar
