#include "resources/Storyboards.h"

#include "app/AccessibleNames.h"

#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammarLang.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "main/home/ViewController.h"
#include "main/reading/ViewController1_5.h"
#include "main/reading/ViewController2.h"
#include "modules/apps/Code_UIViewController_module_advertising_a.h"
#include "modules/legal/Code_UIViewController_module_legacy.h"
#include "modules/language/Code_UIViewController_module_localization_app.h"
#include "platform/Storyboard.h"

namespace resources {

void registerStoryboards()
{
    using platform::Storyboard;

    // Every screen's icon-only controls are named from the interface-text tables.
    accessiblenames::install();

    // The main storyboard: the home screen and the screens it opens by identifier.
    const QString main = QStringLiteral("Main");
    Storyboard::registerScreen<ViewController>(main, QStringLiteral("ViewController"));
    Storyboard::setInitialScreen(main, QStringLiteral("ViewController"));
    Storyboard::registerScreen<ViewController1_5>(main, QStringLiteral("ViewController1_5"));
    Storyboard::registerScreen<ViewController2>(main, QStringLiteral("ViewController2"));
    grammar::registerGrammarStoryboard();
    grammar::registerExerciseScreens();

    // Side modules, each its own storyboard (named by its module settings file).
    Storyboard::registerScreen<Code_UIViewController_module_advertising_a>(
        QStringLiteral("Advertising"), QStringLiteral("Code_UIViewController_module_advertising_a"));
    Storyboard::registerScreen<Code_UIViewController_module_legacy>(QStringLiteral("Legacy"),
                                                                    QStringLiteral("Code_UIViewController_module_legacy"));
    Storyboard::setInitialScreen(QStringLiteral("Legacy"), QStringLiteral("Code_UIViewController_module_legacy"));
    // The course's explanation-language chooser, in the grammar storyboard.
    Storyboard::registerScreen<ViewControllerNewSuperGrammarLang>(QStringLiteral("Grammar"),
                                                                  QStringLiteral("ViewControllerNewSuperGrammarLang"));
    // The interface-language module (settings_module_localization_app names it).
    Storyboard::registerScreen<Code_UIViewController_module_localization_app>(
        QStringLiteral("Localization"), QStringLiteral("Code_UIViewController_module_localization_app"));
}

} // namespace resources
