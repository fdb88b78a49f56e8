// The type 01 screen drawn from the built bundle, as the learner sees it: a task, the
// help panel, the settings panel and the review, in light and in dark. Checks what the
// eye would: the screen's background is the named colour of the style in force, the
// views of each state are on the screen without overlapping, and the task text, the
// answers and the review are legible (not clipped to nothing).
//
// With QUORLITH_SCREENSHOT_DIR set, each state is also saved there as
// exercise-<state>-<light|dark>.png.

#include "app/DudoConfig.h"
#include "grammar/exercises/TaskMarkup.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using platform::Appearance;
using platform::ControlButton;
using Type01 = ViewControllerNewSuperGrammarType01;

namespace {

// Maps the view's top-left corner into the screen's coordinates and pairs it with the view's size.
// Views with different parents can then be compared for overlap and order in one coordinate
// system.
QRect frameIn(QWidget *view, QWidget *screen)
{
    return QRect(view->mapTo(screen, QPoint(0, 0)), view->size());
}

} // namespace

// One data-driven test walks the exercise through its states, once per style. init builds a fresh
// data folder, bundle root, window and random source for each row, and cleanup undoes them, so the
// light and dark rows share no state.
class ExerciseScreensTest : public QObject {
    Q_OBJECT

private:
    // The test's data folder for the current row. It is reset last in cleanup, after everything
    // that may still write into it.
    std::unique_ptr<testenv::DataFolder> data_;
    std::unique_ptr<platform::Window> window_;
    // Set in init. Each exercise screen is presented over it.
    platform::ViewController *root_ = nullptr;

    // Writes a settings file with size "22" and family choice "0", then sets English as the chosen
    // language and loads the grammar localization. It hands over the tenses exercise with its
    // title, which falls back to English text when key 710102 is absent. Finally it instantiates
    // and presents the screen; the result is null when the storyboard yields another type, and
    // states() checks for that.
    Type01 *open()
    {
        platform::PropertyList::writeDictionaryAtomically(
            {{QStringLiteral("chosengrammarfont1_2"), QStringLiteral("22")},
             {QStringLiteral("chosengrammarfont2_2"), QStringLiteral("0")}},
            platform::Documents::filePath(DudoConfig::kSettingsFile));
        DudoConfig *mc = DudoConfig::saved();
        mc->languages().chosenlangstring = QStringLiteral("en");
        mc->texts().localization_grammar = mc->localizationwithbase(
            QStringLiteral("basesql_module_grammar_localization"), QStringLiteral("table_module_grammar_localization"));
        const QString title = mc->texts().localization_grammar.value(QStringLiteral("710102"),
                                                                     QStringLiteral("Do, does, don't or doesn't?"));
        // The handover carries the type, title, base database, table and link after the leading
        // "1". The statistics query in the skeleton test selects on the same values.
        mc->exerciseHandover() = {QStringLiteral("1"), QStringLiteral("Type01"), title,
                                  QStringLiteral("basesql_module_grammar_tenses_exercises"),
                                  QStringLiteral("table_module_grammar_tenses_type01"),
                                  QStringLiteral("present_simple_do_does")};
        // qobject_cast gives null rather than a wrongly typed pointer if the identifier makes some
        // other screen.
        auto *screen = qobject_cast<Type01 *>(platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammarType01")));
        root_->presentViewController(screen, false);
        return screen;
    }

    // Chooses the answer to give for the current task, then clicks the visible button with that
    // title. For a wrong answer it takes the first option that differs from the right one; for
    // example, options {"do", "does", "don't"} with "does" right give "do". If every option equals
    // the right answer, the right one is given.
    void answer(Type01 *s, bool right)
    {
        const QStringList options = s->tasks().buttons[s->progress().index];
        const QString correct = s->tasks().answer0[s->progress().index];
        QString given = correct;
        for (const QString &o : options) {
            if (!right && o != correct) {
                given = o;
                break;
            }
        }
        // Only visible buttons are considered, so a hidden button still titled from an earlier
        // task cannot be clicked.
        for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
            if (!b->isHidden() && b->text() == given) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                return;
            }
        }
        QFAIL("no button for the answer");
    }

    // Saves the window if asked to, and checks what every state shares.
    void shoot(Type01 *s, const QString &name)
    {
        // Lets pending layout and paint events run, so the grab shows the state just reached.
        QCoreApplication::processEvents();
        const QImage image = window_->grab().toImage();
        QVERIFY(!image.isNull());
        const QColor background = Appearance::color(QStringLiteral("color_module_grammar_exercise_screen_background"));
        // Samples the pixel 3 px in from the bottom-right corner. It must be bare screen
        // background, exactly the named colour of the style now in force.
        QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3).rgb(), background.rgb());
        QVERIFY(s->views().labeltop->height() > 0);
        // The title label must end left of where the help button starts, so the two never overlap.
        QVERIFY(frameIn(s->views().labeltop, s).right() < frameIn(s->views().helpbutton, s).left());
        const QString dir = qEnvironmentVariable("QUORLITH_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // The style in the file name keeps the light and dark rows from overwriting each
            // other's images.
            const QString style = Appearance::effectiveStyle() == Appearance::Style::Dark ? QStringLiteral("dark")
                                                                                         : QStringLiteral("light");
            QDir().mkpath(dir);
            QVERIFY(image.save(dir + QStringLiteral("/exercise-%1-%2.png").arg(name, style)));
        }
    }

    // For each visible button, checks that it lies inside the screen and does not intersect an
    // earlier one. Its height must be at least what its own title needs and at most the tallest
    // title's need plus 1 px, since a row of buttons takes its tallest title's height. At least
    // three buttons must be visible, and the main label must sit above them, tall enough for its
    // text.
    void checkAnswerButtons(Type01 *s)
    {
        QCoreApplication::processEvents(); // pending layout requests
        int tallest = 0;
        // Hidden buttons count as 0 so that a stale title cannot raise the bound.
        for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4})
            tallest = std::max(tallest, b->isHidden() ? 0 : b->heightForWidth(b->width()));
        QList<QRect> frames;
        for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
            if (b->isHidden())
                continue;
            const QRect f = frameIn(b, s);
            QVERIFY(s->rect().contains(f));
            // As high as its title needs (a row takes its tallest title), no more.
            QVERIFY(b->height() >= b->heightForWidth(b->width()));
            QVERIFY(b->height() <= tallest + 1);
            for (const QRect &other : frames)
                QVERIFY(!f.intersects(other));
            frames << f;
        }
        QVERIFY(frames.size() >= 3);
        // The first frame is the first visible button in b1 to b4 order.
        QVERIFY(frameIn(s->views().mainlabel, s).bottom() < frames.first().top());
        QVERIFY(s->views().mainlabel->height() >= s->views().mainlabel->heightForWidth(s->views().mainlabel->width()));
    }

private slots:
    // Runs before each data row. The appearance is reloaded after the bundle root is set, so
    // colours come from the built bundle. The seeded source (3) makes task and option order the
    // same on every run.
    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        platform::Bundle::setRoot(testenv::builtBundle());
        Appearance::reload();
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(3));
        window_ = std::make_unique<platform::Window>();
        window_->resize(390, 844);
        root_ = new platform::ViewController();
        window_->setRootViewController(root_);
        window_->show();
        grammar::registerExerciseScreens();
    }
    // Tears down in reverse. The window goes first, taking the screen with it, before the
    // configuration is reset. The style override returns to Unspecified so the next row starts
    // from it.
    void cleanup()
    {
        window_.reset();
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        Appearance::setOverride(Appearance::Style::Unspecified);
        platform::Bundle::setRoot(QString());
        data_.reset();
    }

    void states_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Opens the exercise under the row's style and brings it to four states: a four-option task,
    // the help panel, the settings panel and the review. Each state is checked, then shot.
    void states()
    {
        QFETCH(bool, dark);
        Appearance::setOverride(dark ? Appearance::Style::Dark : Appearance::Style::Light);
        Type01 *s = open();
        QVERIFY(s);
        // With seed 3, this table and link give twelve tasks.
        QCOMPARE(s->taskCount(), 12);

        // A four-option task after a few answers.
        answer(s, true);
        answer(s, false);
        answer(s, true);
        // Keeps answering right until the current task has four options.
        while (s->tasks().buttons[s->progress().index].size() != 4)
            answer(s, true);
        checkAnswerButtons(s);
        QVERIFY(s->views().labelstat->height() > 0);
        shoot(s, QStringLiteral("task"));

        // The help panel over a three-option task.
        while (s->tasks().buttons[s->progress().index].size() != 3)
            answer(s, true);
        // Opens the help panel over the current task, which has three options.
        s->help();
        QVERIFY(!s->views().viewhelp->isHidden());
        QVERIFY(s->views().labelhelp->text().startsWith(QStringLiteral("Questions and negatives")));
        // No untranslated marker may reach the shown help text.
        QVERIFY(!s->views().labelhelp->text().contains(grammar::kUntranslatedMarker));
        checkAnswerButtons(s);
        QVERIFY(frameIn(s->views().viewhelp, s).bottom() < frameIn(s->views().labelstat, s).top());
        // The panel takes the help text's height: nothing to scroll.
        auto *helpScroll = s->views().viewhelp->findChild<QScrollArea *>();
        QVERIFY(helpScroll);
        // A maximum of 0 means the help text fits the panel without scrolling.
        QCOMPARE(helpScroll->verticalScrollBar()->maximum(), 0);
        shoot(s, QStringLiteral("help"));

        // The settings panel.
        s->toggleSettings();
        QVERIFY(s->views().viewhelp->isHidden());
        QVERIFY(!s->views().settings->isHidden());
        // The title names the style the button would switch to, not the one in force.
        QCOMPARE(s->views().settingsb2->text(), dark ? QStringLiteral("Light mode") : QStringLiteral("Dark mode"));
        for (ControlButton *b : {s->views().settingsb1, s->views().settingsb2, s->views().settingsb3, s->views().settingsb4, s->views().settingsb5,
                                 s->views().settingsb6})
            QVERIFY(b->width() > 60 && b->height() >= 36);
        checkAnswerButtons(s);
        shoot(s, QStringLiteral("settings"));
        // Closes settings again before answering the remaining tasks.
        s->toggleSettings();

        // The review, after some wrong answers.
        bool right = false;
        while (s->progress().index < s->taskCount()) {
            answer(s, right);
            right = !right;
        }
        QVERIFY(s->isShowingReview());
        QVERIFY(s->views().finaltextview->height() > 400);
        // The review lists tasks in order, and the first task was answered right above, so it
        // begins with "+ ".
        QVERIFY(s->views().finaltextview->text().startsWith(QStringLiteral("+ ")));
        shoot(s, QStringLiteral("review"));
    }
};

QTEST_MAIN(ExerciseScreensTest)
#include "test_exercise_screens.moc"
