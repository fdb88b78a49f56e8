// Every screen a learner can reach, as a screen reader and the keyboard find it: each
// registered screen of every storyboard (so screens added later are walked too), the
// home screen's settings panel and the course's page top bar. A visible control
// without an accessible name fails the walk; Tab reaches the controls in reading
// order.

#include "app/AccessibleNames.h"
#include "app/DudoConfig.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseContent.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "main/home/ViewController.h"
#include "platform/Accessibility.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/SectionedList.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using platform::Accessibility;
using platform::Storyboard;

namespace {

// Exercise screens' identifiers begin with this prefix. Its 33 characters minus 4 put the cut just
// before "Type", so "ViewControllerNewSuperGrammarType14".mid(29) gives "Type14", the type
// compared with the catalogue.
const QString kExercisePrefix = QStringLiteral("ViewControllerNewSuperGrammarType");

// Where a control is, for a failure message: its class, outlet name and parents.
QString describe(const QWidget *w)
{
    // Built from the control outwards, each parent prepended, so the message reads screen first
    // and control last, e.g. "ViewController > QWidget#bar > Button#back".
    QStringList path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        path.prepend(QString::fromLatin1(p->metaObject()->className())
                     + (p->objectName().isEmpty() ? QString() : QLatin1Char('#') + p->objectName()));
        // The walk stops once the enclosing screen is added, so the path never runs on into the
        // window and the root screen.
        if (qobject_cast<const platform::ViewController *>(p))
            break;
    }
    // An unnamed widget shows only its class; a named one shows class#objectName.
    return path.join(QLatin1String(" > "));
}

// Fills the course's hand-over with the first exercise of the given type in the built
// catalogue; false when the catalogue has none.
bool handOverExercise(const QString &type)
{
    // The shared configuration; the hand-over written into it below is what the exercise screen
    // reads when it opens.
    DudoConfig *mc = DudoConfig::saved();
    // The grammar localization texts are loaded first, because the title of the exercise is looked
    // up in them when the hand-over is filled.
    mc->texts().localization_grammar = mc->localizationwithbase(QStringLiteral("basesql_module_grammar_localization"),
                                                                QStringLiteral("table_module_grammar_localization"));
    // Loads the course from the built bundle as the configuration now stands.
    const grammar::CourseContent content = grammar::CourseContent::load(*mc);
    for (const grammar::CourseSection &section : content.sections) {
        for (const grammar::CourseExercise &e : section.exercises) {
            // Case-insensitive, so the type cut from an identifier ("Type14") matches the
            // catalogue's spelling of it whatever its case.
            if (e.type.compare(type, Qt::CaseInsensitive) != 0)
                continue;
            // The requested type is stored as given, not the catalogue's spelling; base, table and
            // exercise name the stored task.
            mc->exerciseHandover() = {section.tableskeylang1, type, mc->texts().localization_grammar.value(e.titleKey),
                                      e.base, e.table, e.exercise};
            // Only the first matching exercise, section by section, is handed over.
            return true;
        }
    }
    // Callers skip or fail on false: the screen would otherwise open with nothing handed over.
    return false;
}

} // namespace

// Each test function shows screens on top of a fresh root screen in a fresh window and data folder
// set up in init and torn down in cleanup.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;
    // Owns the window; the screens presented in a test live under it and go when it is reset.
    std::unique_ptr<platform::Window> window_;
    // Created in init and handed to the window there, never deleted here; valid only while window_
    // lives.
    platform::ViewController *root_ = nullptr;

    // Fails the current test with one line per unnamed control, each located by describe.
    void checkNamed(QWidget *screen)
    {
        // Pending events run first so the screen's last layout and visibility changes are in place
        // before the walk.
        QCoreApplication::processEvents();
        // Walks the screen and everything under it, returning the controls that have no accessible
        // name.
        const QList<QWidget *> unnamed = Accessibility::unnamedControls(screen);
        QStringList where;
        for (const QWidget *w : unnamed)
            where << describe(w);
        // An empty list passes; otherwise each path is listed on its own indented line.
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("without a name:\n  ") + where.join(QStringLiteral("\n  "))));
    }

    // Presents a storyboard screen over the root screen; nullptr when the storyboard has no screen
    // under that identifier.
    platform::ViewController *present(const QString &storyboard, const QString &identifier)
    {
        // Null when the storyboard has no screen under that identifier; the caller's QVERIFY turns
        // that into a failure.
        platform::ViewController *screen = Storyboard::instantiate(storyboard, identifier);
        if (!screen)
            return nullptr;
        // Without animation, and with the transition time scale at zero, the screen is in place
        // once the events below have run.
        root_->presentViewController(screen, false);
        QCoreApplication::processEvents();
        return screen;
    }

private slots:
    // Done once: every row of every test reads the same built bundle and registered storyboards.
    void initTestCase()
    {
        // Resources are read from the bundle the build made.
        platform::Bundle::setRoot(testenv::builtBundle());
        // Scale zero makes transitions finish at once, so a presented screen is in place after one
        // round of events.
        platform::Transition::setTimeScale(0);
        grammar::GrammarWebView::setEngineEnabled(false); // pages as plain documents
        // Cleared before registering, so names() lists exactly the storyboards registered here.
        Storyboard::clear();
        // From here on, the storyboard registry lists what the data rows walk.
        resources::registerStoryboards();
    }
    // Runs before each row, so no setting, answer or random state leaks from one row into the
    // next.
    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        // The language is set before the configuration is reset, so the fresh configuration reads
        // it.
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        platform::Appearance::reload();
        // A fixed seed, so screens that shuffle show the same order on every run.
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(5));
        window_ = std::make_unique<platform::Window>();
        // Every row is laid out in the same window size.
        window_->resize(390, 844);
        root_ = new platform::ViewController();
        window_->setRootViewController(root_);
        window_->show();
    }
    // The window goes first and events run, so its screens are torn down before the configuration,
    // random source and data folder they use are reset.
    void cleanup()
    {
        window_.reset();
        QCoreApplication::processEvents();
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        platform::Device::setPreferredLanguageOverride(QString());
        data_.reset();
    }
    // Undoes the bundle root set in initTestCase.
    void cleanupTestCase()
    {
        platform::Bundle::setRoot(QString());
    }

    // Each registered screen, shown as the learner first meets it.
    void everyScreenIsNamed_data()
    {
        // One row per registered identifier, named "storyboard/identifier", so a screen added to
        // any storyboard is walked without changing this test.
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        int rows = 0;
        for (const QString &storyboard : Storyboard::names()) {
            for (const QString &identifier : Storyboard::identifiers(storyboard)) {
                QTest::newRow(qPrintable(storyboard + QLatin1Char('/') + identifier)) << storyboard << identifier;
                ++rows;
            }
        }
        // Guards against an empty registry, which would leave no rows and let the test pass
        // without walking anything.
        QVERIFY(rows >= 8);
    }
    void everyScreenIsNamed()
    {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        // Exercise screens need a hand-over before they open; the type is cut from the identifier
        // as the prefix constant shows.
        if (identifier.startsWith(kExercisePrefix)) {
            const QString type = identifier.mid(kExercisePrefix.size() - 4);
            if (!handOverExercise(type))
                QSKIP("no exercise of this type in the catalogue");
        }
        // Opened as a learner first meets it: nothing tapped, nothing typed.
        platform::ViewController *screen = present(storyboard, identifier);
        QVERIFY(screen);
        checkNamed(screen);
    }

    // The home screen's settings panel, open.
    void homeSettingsPanelIsNamed()
    {
        // The cast is null when the screen is not the home screen's class, so the QVERIFY catches
        // both a missing screen and a wrong one.
        auto *home = qobject_cast<ViewController *>(present(QStringLiteral("Main"), QStringLiteral("ViewController")));
        QVERIFY(home);
        // Opens the settings panel, so its controls are visible and the walk below includes them.
        home->views().b6->click();
        QCoreApplication::processEvents();
        // Checked first: a panel that did not open would be walked with its controls hidden, and
        // the walk would not cover them.
        QVERIFY(home->views().viewsettings->isVisible());
        checkNamed(home);
    }

    // A theory page of the course: the language button turns into the display settings
    // button (its name follows its image) and every control of the top bar is named.
    void coursePageTopBarIsNamed()
    {
        auto *course = qobject_cast<ViewControllerNewSuperGrammar *>(
            present(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
        QVERIFY(course);
        // Before a page is open the button chooses the explanation language.
        QCOMPARE(Accessibility::nameOf(course->views().langandsettings), QStringLiteral("Explanation language"));
        // The first section's header; tapping it opens that section so its rows exist.
        auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(course->views().table->headerView(0));
        QVERIFY(header);
        header->button->click();
        QCoreApplication::processEvents();
        // Taps rows in order until one opens a page; rows of another cell class are passed over.
        for (int r = 0; r < course->views().table->numberOfRows(0) && !course->isPageShown(); ++r) {
            if (auto *cell = qobject_cast<TableViewCellNewSuperGrammar *>(course->views().table->cellAt(0, r))) {
                cell->button2->click();
                QCoreApplication::processEvents();
            }
        }
        // Fails when no row of the first section opens a page, before the names are checked.
        QVERIFY(course->isPageShown());
        // With a page shown the same outlet reads as the display settings button.
        QCOMPARE(Accessibility::nameOf(course->views().langandsettings), QStringLiteral("Display settings"));
        QCOMPARE(Accessibility::nameOf(course->views().back), QStringLiteral("Back"));
        // The open page's controls, top bar included, are walked with the rest of the screen.
        checkNamed(course);
    }

    // Keyboard on the home screen: Tab walks the buttons in reading order (each one
    // below, or on the same line right of, the one before) and reaches the settings
    // button; Space on it opens the settings panel.
    void tabWalksInReadingOrderAndSpacePresses()
    {
        auto *home = qobject_cast<ViewController *>(present(QStringLiteral("Main"), QStringLiteral("ViewController")));
        QVERIFY(home);
        // Keyboard focus and key clicks only reach a window that is active.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // The screen's controls in the order a reader meets them, which Tab is expected to follow.
        const QList<QWidget *> order = Accessibility::readingOrder(home);
        // At least four controls, so the walk checks more than one step.
        QVERIFY(order.size() >= 4);
        // The settings button is among them, so the round below can reach it.
        QVERIFY(order.contains(home->views().b6.data()));
        // TabFocusReason, as if the learner had tabbed to the first control.
        order.first()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Starts with the focused control and adds one control per Tab press until as many are
        // visited as the order holds.
        QList<QWidget *> visited{QApplication::focusWidget()};
        while (visited.size() < order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        // The exact sequence must match: a skipped, repeated or swapped control fails.
        QCOMPARE(visited, order);
        for (int i = 1; i < visited.size(); ++i) {
            // Both positions are the controls' top-left corners mapped into the screen, so
            // controls under different parents compare.
            const QPoint a = visited[i - 1]->mapTo(home, QPoint(0, 0));
            const QPoint b = visited[i]->mapTo(home, QPoint(0, 0));
            // A 4-pixel band counts as one line. With the previous control at (20, 100), one at
            // (300, 102) is on the same line and to the right and passes; one at (10, 103) fails;
            // one at (10, 120) is below and passes.
            QVERIFY2(b.y() > a.y() + 4 || (std::abs(b.y() - a.y()) <= 4 && b.x() > a.x()),
                     qPrintable(describe(visited[i - 1]) + QLatin1String(" before ") + describe(visited[i])));
        }
        // Round again to the settings button and press it with Space.
        for (int i = 0; i < order.size() && QApplication::focusWidget() != home->views().b6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The round above presses Tab at most once per control, so failing here means Tab never
        // reached the settings button.
        QCOMPARE(QApplication::focusWidget(), home->views().b6.data());
        // Closed before Space, so the check after Space shows the key press opened it.
        QVERIFY(!home->views().viewsettings->isVisible());
        // Space goes to the focused settings button, as a keyboard user presses it.
        QTest::keyClick(home->views().b6, Qt::Key_Space);
        QCoreApplication::processEvents();
        QVERIFY(home->views().viewsettings->isVisible());
    }

    // The focus ring of a control reached with Tab, in light and dark: drawn in the
    // focus colour on all four sides of the control, clear of the control itself. With
    // QUORLITH_SCREENSHOT_DIR set, the window is saved there as a11y-focus-<style>.png.
    void focusRingIsVisible_data()
    {
        // One row per appearance style.
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void focusRingIsVisible()
    {
        QFETCH(bool, dark);
        // The override is set before the screen is made, so the screen is built in that style.
        platform::Appearance::setOverride(dark ? platform::Appearance::Style::Dark : platform::Appearance::Style::Light);
        auto *course = qobject_cast<ViewControllerNewSuperGrammar *>(
            present(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
        QVERIFY(course);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        const QList<QWidget *> order = Accessibility::readingOrder(course);
        // Two controls at least, since the ring is looked for on the second.
        QVERIFY(order.size() >= 2);
        order.first()->setFocus(Qt::TabFocusReason);
        // One Tab from the first control, so the ring is drawn for focus reached by keyboard.
        QTest::keyClick(order.first(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // The Tab must land on the second control in reading order.
        QCOMPARE(focused, order.at(1));
        QCoreApplication::processEvents();

        // RGB32 gives every pixel a plain opaque colour to compare against the ring colour.
        const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString dir = qEnvironmentVariable("QUORLITH_SCREENSHOT_DIR");
        // Saved only when the variable names a folder; otherwise nothing is written.
        if (!dir.isEmpty())
            shot.save(dir + (dark ? QStringLiteral("/a11y-focus-dark.png") : QStringLiteral("/a11y-focus-light.png")));
        // Reset before the checks, so a failing check does not leave the override on for the next
        // row.
        platform::Appearance::setOverride(platform::Appearance::Style::Unspecified);

        // The ring colour is asked for in the row's style explicitly, since the override is
        // already reset.
        const QColor ring = platform::Appearance::color(Accessibility::kFocusColorName,
                                                        dark ? platform::Appearance::Style::Dark
                                                             : platform::Appearance::Style::Light);
        // The grab is in device pixels while the control's geometry is in logical ones; points are
        // scaled by this ratio.
        const qreal ratio = shot.devicePixelRatio();
        // The focused control's rectangle in window coordinates, the same coordinates the grab
        // uses.
        const QRect r(focused->mapTo(window_.get(), QPoint(0, 0)), focused->size());
        // True when the point or one of its four neighbours one pixel away is close to the ring
        // colour.
        const auto near = [&](QPoint at) {
            // The ring's stroke lies 1 to 3 pixels outside the control: only pixels
            // outside it are looked at.
            for (int d = 0; d <= 1; ++d) {
                for (const QPoint &p : {at + QPoint(0, -d), at + QPoint(0, d), at + QPoint(-d, 0), at + QPoint(d, 0)}) {
                    const QColor c = shot.pixelColor((p * ratio));
                    // Closeness is the sum of the channel differences: ring (0, 120, 255) against
                    // a pixel (10, 110, 250) gives 10 + 10 + 5 = 25, under 60, a match.
                    if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green())
                            + std::abs(c.blue() - ring.blue()) < 60)
                        return true;
                }
            }
            return false;
        };
        // Each side is probed at its middle, two pixels beyond the edge.
        const QPoint c = r.center();
        QVERIFY2(near(QPoint(c.x(), r.top() - 2)), "no ring above");
        QVERIFY2(near(QPoint(c.x(), r.bottom() + 2)), "no ring below");
        QVERIFY2(near(QPoint(r.left() - 2, c.y())), "no ring left");
        QVERIFY2(near(QPoint(r.right() + 2, c.y())), "no ring right");
    }

    // Every list (the sectioned-list component) is named from the interface texts, in
    // the interface language: the course's topics, the reading library as books or
    // texts, the two language choosers, the further apps and the word-order board.
    void listNames_data()
    {
        // The interface language each row starts in.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        // Written to the reading selection before the screen opens: rows with 1 expect the library
        // as books, rows with 0 as texts.
        QTest::addColumn<int>("chose1");
        QTest::addColumn<QString>("name");
        const QString course = QStringLiteral("ViewControllerNewSuperGrammar");
        const QString chooser = QStringLiteral("ViewControllerNewSuperGrammarLang");
        const QString library = QStringLiteral("ViewController1_5");
        const QString appLanguage = QStringLiteral("Code_UIViewController_module_localization_app");
        const QString apps = QStringLiteral("Code_UIViewController_module_advertising_a");
        // The word-order exercise, whose type "Type14" is cut from the identifier like every
        // exercise's.
        const QString words = kExercisePrefix + QStringLiteral("14");
        QTest::newRow("en course") << "en-US" << "Grammar" << course << 0 << "Topics";
        QTest::newRow("de course") << "de-DE" << "Grammar" << course << 0 << "Themen";
        QTest::newRow("ja course") << "ja-JP" << "Grammar" << course << 0 << "トピック";
        QTest::newRow("en explanation language") << "en-US" << "Grammar" << chooser << 0 << "Explanation language";
        QTest::newRow("de explanation language") << "de-DE" << "Grammar" << chooser << 0 << "Sprache der Erklärungen";
        QTest::newRow("en books") << "en-US" << "Main" << library << 1 << "Books";
        QTest::newRow("de books") << "de-DE" << "Main" << library << 1 << "Bücher";
        QTest::newRow("en texts") << "en-US" << "Main" << library << 0 << "Texts";
        QTest::newRow("ja texts") << "ja-JP" << "Main" << library << 0 << "テキスト";
        QTest::newRow("en app language") << "en-US" << "Localization" << appLanguage << 0 << "App language";
        QTest::newRow("de app language") << "de-DE" << "Localization" << appLanguage << 0 << "App-Sprache";
        QTest::newRow("en more apps") << "en-US" << "Advertising" << apps << 0 << "More apps";
        QTest::newRow("de more apps") << "de-DE" << "Advertising" << apps << 0 << "Weitere Apps";
        QTest::newRow("en word order") << "en-US" << "Grammar" << words << 0 << "Words of the sentence";
        QTest::newRow("de word order") << "de-DE" << "Grammar" << words << 0 << "Wörter des Satzes";
    }
    void listNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(int, chose1);
        QFETCH(QString, name);
        // The language is set before the configuration is reset, so the fresh configuration reads
        // it.
        platform::Device::setPreferredLanguageOverride(language);
        DudoConfig::resetSharedForTesting();
        // Settings emptied and the interface language chosen as at the first start, so the name
        // comes from the row's language.
        DudoConfig::saved()->settings().replace(SettingsDictionary());
        DudoConfig::saved()->firstsborlang();
        DudoConfig::saved()->readingSelection().chose1 = chose1;
        // An exercise row fails rather than skips when the catalogue lacks the type, since its
        // name is expected.
        if (identifier.startsWith(kExercisePrefix))
            QVERIFY(handOverExercise(identifier.mid(kExercisePrefix.size() - 4)));
        platform::ViewController *screen = present(storyboard, identifier);
        QVERIFY(screen);
        // Exactly one list per screen, so the name checked is that list's and no other's.
        const QList<platform::SectionedList *> lists = screen->findChildren<platform::SectionedList *>();
        QCOMPARE(lists.size(), 1);
        // The list must count as a control, or a screen reader would not offer its name at all.
        QVERIFY(Accessibility::isControl(lists.first()));
        QCOMPARE(Accessibility::nameOf(lists.first()), name);
    }

    // The icon buttons' names follow the interface language. Each row names outlets
    // (objectName) of one screen and the name each must read; "searchbar/clear" is the
    // search field's clear button, shown once there is text to clear.
    void iconButtonNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("expected");
        const QString course = QStringLiteral("ViewControllerNewSuperGrammar");
        // The first exercise type; its screen is opened with a hand-over like every exercise.
        const QString exercise = kExercisePrefix + QStringLiteral("01");
        QTest::newRow("en course") << "en-US" << "Grammar" << course
                                   << QStringList{"back=Back", "langandsettings=Explanation language",
                                                  "searchbar=Search topics", "searchbar/clear=Clear text"};
        QTest::newRow("de course") << "de-DE" << "Grammar" << course
                                   << QStringList{"back=Zurück", "langandsettings=Sprache der Erklärungen",
                                                  "searchbar=Themen durchsuchen", "searchbar/clear=Text löschen"};
        QTest::newRow("en exercise") << "en-US" << "Grammar" << exercise
                                     << QStringList{"backbutton=Back", "helpbutton=Help",
                                                    "settingsbutton=Display settings",
                                                    "settingsb1=Smaller text", "settingsb3=Larger text"};
        QTest::newRow("de exercise") << "de-DE" << "Grammar" << exercise
                                     << QStringList{"backbutton=Zurück", "helpbutton=Hilfe",
                                                    "settingsbutton=Anzeigeeinstellungen",
                                                    "settingsb1=Kleinere Schrift", "settingsb3=Größere Schrift"};
        // The settings panel's first button reads the same as the button that opens it.
        QTest::newRow("en home") << "en-US" << "Main" << "ViewController"
                                 << QStringList{"b6=Settings", "settingsb1=Settings"};
        QTest::newRow("de home") << "de-DE" << "Main" << "ViewController"
                                 << QStringList{"b6=Einstellungen", "settingsb1=Einstellungen"};
        QTest::newRow("en reading") << "en-US" << "Main" << "ViewController2"
                                    << QStringList{"texviewmain=Text with gaps",
                                                   "buttonsettings=Reading settings", "settingsb1=Smaller text",
                                                   "settingsb6=Colour theme 1", "settingsclose=Close settings",
                                                   "buttonclose=Close", "buttonreload=Start again"};
        QTest::newRow("de reading") << "de-DE" << "Main" << "ViewController2"
                                    << QStringList{"texviewmain=Lückentext",
                                                   "buttonsettings=Leseeinstellungen", "settingsb1=Kleinere Schrift",
                                                   "settingsb6=Farbschema 1", "settingsclose=Einstellungen schließen",
                                                   "buttonnext=Zur aktuellen Lücke", "buttonreload=Neu beginnen"};
        // On the library the close outlet reads as "Back" (German), not as the drill's close.
        QTest::newRow("de library") << "de-DE" << "Main" << "ViewController1_5" << QStringList{"buttonclose=Zurück"};
    }

    // A name comes from the table of the screen's own kind, for a control that kind of
    // screen has. An outlet or image met only on the other kind's screens borrows no
    // key of the same number from this table: the drill's text view on a course screen
    // is not "Back", the course's language image on a main screen is not "More apps".
    void namesStayWithTheirScreens_data()
    {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("outlet");
        QTest::addColumn<QString>("image");
        // An empty image leaves the property unset, so only the outlet name can lead to a name.
        QTest::newRow("drill text view on the course") << "Grammar" << "ViewControllerNewSuperGrammar" << "texviewmain" << "";
        QTest::newRow("course language image on the drill") << "Main" << "ViewController2" << "" << "image_grammar_language";
        QTest::newRow("course language image at home") << "Main" << "ViewController" << "" << "image_grammar_language";
    }
    void namesStayWithTheirScreens()
    {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(QString, outlet);
        QFETCH(QString, image);
        platform::ViewController *screen = present(storyboard, identifier);
        QVERIFY(screen);
        // Parented to the screen, so the lookup finds it on that screen and it goes when the
        // screen goes.
        auto *control = new QWidget(screen);
        control->setObjectName(outlet);
        if (!image.isEmpty())
            control->setProperty("imageName", image);
        // The name table is asked directly, and an empty name is expected.
        QCOMPARE(accessiblenames::nameOf(control), QString());
    }
    void iconButtonNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(QStringList, expected);
        platform::Device::setPreferredLanguageOverride(language);
        DudoConfig::resetSharedForTesting();
        // The interface language, chosen as at the first start of the application.
        DudoConfig::saved()->settings().replace(SettingsDictionary());
        DudoConfig::saved()->firstsborlang();
        if (identifier.startsWith(kExercisePrefix))
            QVERIFY(handOverExercise(identifier.mid(kExercisePrefix.size() - 4)));
        platform::ViewController *screen = present(storyboard, identifier);
        QVERIFY(screen);
        // Only the home screen has its settings panel opened before the checks.
        auto *home = qobject_cast<ViewController *>(screen);
        // Checks the settings button exists before clicking; a screen without it is checked as it
        // opens.
        if (home && home->views().b6) {
            home->views().b6->click();
            QCoreApplication::processEvents();
        }
        for (const QString &pair : expected) {
            // "searchbar/clear=Clear text" splits into the outlet "searchbar/clear" and the name
            // "Clear text"; everything after the first '=' is the name.
            const QString outlet = pair.section(QLatin1Char('='), 0, 0);
            const QString name = pair.section(QLatin1Char('='), 1);
            // Looked up by the part before any '/', here "searchbar".
            QWidget *control = screen->findChild<QWidget *>(outlet.section(QLatin1Char('/'), 0, 0));
            QVERIFY2(control, qPrintable(outlet));
            if (outlet.endsWith(QLatin1String("/clear"))) {
                auto *field = qobject_cast<QLineEdit *>(control);
                QVERIFY(field);
                // Text is typed so the field shows its clear button.
                field->setText(QStringLiteral("xyz"));
                QCoreApplication::processEvents();
                control = nullptr;
                // Of the field's buttons the last visible one is taken; a hidden one never counts.
                for (QAbstractButton *b : field->findChildren<QAbstractButton *>()) {
                    if (b->isVisible())
                        control = b;
                }
                QVERIFY2(control, "no visible clear button");
            }
            // Compared exactly, so a name in the wrong language or empty fails for that outlet.
            QCOMPARE(Accessibility::nameOf(control), name);
        }
    }
};

// Creates the application object the widgets need and runs every test function with its data rows.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
