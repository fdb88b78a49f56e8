#include "resources/Storyboards.h"

#include "grammar/course/GrammarStoryboard.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "main/home/ViewController.h"
#include "platform/Storyboard.h"

namespace resources {

void registerStoryboards()
{
    using platform::Storyboard;

    // The main storyboard: the home screen and the screens it opens by identifier.
    const QString main = QStringLiteral("Main");
    Storyboard::registerScreen<ViewController>(main, QStringLiteral("ViewController"));
    Storyboard::setInitialScreen(main, QStringLiteral("ViewController"));
    grammar::registerGrammarStoryboard();
    grammar::registerExerciseScreens();
}

} // namespace resources
