#pragma once

// The course on the built bundle, presented in a phone-sized window: where the walks
// from a theory page to an exercise and back start. Everything it points at the
// bundle, the random source, the storyboards and the shared configuration is undone
// when it goes.

#include "app/DudoConfig.h"
#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <memory>

struct CourseWalk {
    testenv::DataFolder data;
    std::unique_ptr<platform::Window> window;
    ViewControllerNewSuperGrammar *course = nullptr;
    bool manualClock = false;

    // Explanations in `language`; tasks in the order the seed gives; with `manualClock`
    // the main queue runs only as the test advances it.
    CourseWalk(int seed, const QString &language, bool manualClock = false) : manualClock(manualClock)
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(seed));
        if (manualClock)
            platform::MainQueue::setManualClock(true);
        platform::PropertyList::writeDictionaryAtomically({{QStringLiteral("chosenlangkey"), QStringLiteral("1")},
                                                           {QStringLiteral("chosenlangstring"), language}},
                                                          platform::Documents::filePath(DudoConfig::kSettingsFile));
        grammar::registerGrammarStoryboard();
        grammar::registerExerciseScreens();

        window = std::make_unique<platform::Window>();
        window->resize(390, 844);
        auto *root = new platform::ViewController();
        window->setRootViewController(root);
        window->show();
        course = qobject_cast<ViewControllerNewSuperGrammar *>(
            platform::Storyboard::instantiate(grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammar")));
        if (course)
            root->presentViewController(course, false);
    }

    ~CourseWalk()
    {
        window->close();
        if (manualClock)
            platform::MainQueue::setManualClock(false);
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        platform::Storyboard::clear();
        platform::Bundle::setRoot(QString());
    }

    // Shows the page of the section that links `keyStat` holding only that exercise's
    // placeholder (of type `type`, two digits); false when no section links it.
    bool showPageWith(const QString &keyStat, const QString &type)
    {
        int section = -1;
        const QList<grammar::CourseSection> &sections = course->model().sections();
        for (int s = 0; s < sections.size(); ++s) {
            for (const grammar::CourseExercise &e : sections[s].exercises) {
                if (e.keyStat == keyStat)
                    section = s;
            }
        }
        if (section < 0)
            return false;
        course->showPage(section,
                         QStringLiteral("<p>Practice:</p>@@@@@@@@@@@@@@@@@@_%1_type%2_@@@@@@@@@@@@@@@@@@").arg(keyStat, type));
        return true;
    }
};
