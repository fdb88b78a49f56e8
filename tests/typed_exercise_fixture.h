/*
 * Builds a throwaway app world for one exercise-screen test and takes it down again. The
 * constructor writes a fixture bundle with the main settings, the colour asset and a database
 * holding one exercise table whose rows all carry kLink. It then makes shuffles keep stored order,
 * puts the main queue on the manual clock, shows a window with a root view controller and writes
 * the grammar font setting. open fills the shared configuration with a handover pointing at that
 * database and presents the screen; statisticsRow reads back what the screen stored. The
 * destructor resets the global switches the constructor and the tests touch.
 */
#pragma once

// A stage for the exercise screens of the typed and word-order types: a data folder,
// a fixture bundle with one exercise table of any columns, a shown window with a root
// screen, stored order kept (identity shuffles), and the manual main-queue clock.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/GrammarExerciseScreen.h"
#include "platform/AnswerField.h"
#include "platform/Bundle.h"
#include "platform/Appearance.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>

namespace typedfixture {

using testenv::FixtureBundle;

// The same three values fill the exercise handover in open and key the statistics query. kLink is
// the open_grammar_link of every inserted row, so a lookup by that link finds them all.
inline const QString kBase = QStringLiteral("basesql_module_grammar_test_typed");
inline const QString kTable = QStringLiteral("table_module_grammar_test_typed");
inline const QString kLink = QStringLiteral("typed_link");

// A stored cell: an encrypted text, or NULL.
using Cell = std::optional<QString>;

// The window is declared after the data folder and bundle, and the destructor drops it explicitly,
// so screens go away while their files still exist.
struct Stage {
    testenv::DataFolder data;
    FixtureBundle bundle;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;

    // columns: the task columns after open_grammar_link; rows: their cells; help: the
    // exercise's English help text (no help row when null).
    Stage(const QStringList &columns, const QList<QList<Cell>> &rows, int height = 844, const QString &help = QString())
    {
        // The colours are copied from the built bundle before Appearance::reload, so the reload
        // reads them from the fixture bundle.
        bundle.addMainSettings();
        QDir().mkpath(bundle.path() + QStringLiteral("/assets"));
        QFile::copy(testenv::builtBundle() + QStringLiteral("/assets/colors.json"),
                    bundle.path() + QStringLiteral("/assets/colors.json"));
        platform::Appearance::reload();
        // Example: columns {"answer", "text"} give CREATE TABLE [table_module_grammar_test_typed]
        // (open_grammar_link TEXT, answer TEXT, text TEXT); each row must then hold two cells.
        QString sql = QStringLiteral("CREATE TABLE [%1] (open_grammar_link TEXT, %2 TEXT);")
                          .arg(kTable, columns.join(QStringLiteral(" TEXT, ")));
        for (const QList<Cell> &row : rows) {
            // Each row starts with kLink for open_grammar_link, followed by its cells in column
            // order.
            QStringList cells{FixtureBundle::sql(kLink)};
            for (const Cell &c : row)
                cells << (c ? FixtureBundle::sql(FixtureBundle::encrypt(*c)) : QStringLiteral("NULL"));
            sql += QStringLiteral("INSERT INTO [%1] VALUES (%2);").arg(kTable, cells.join(QStringLiteral(", ")));
        }
        // The localization table always exists; a help row is only added for a non-null help, so
        // QString() and an empty but non-null text differ.
        sql += QStringLiteral("CREATE TABLE [%1_localization] (open_grammar_link TEXT, en TEXT);").arg(kTable);
        if (!help.isNull())
            sql += QStringLiteral("INSERT INTO [%1_localization] VALUES (%2, %3);")
                       .arg(kTable, FixtureBundle::sql(kLink), FixtureBundle::sql(FixtureBundle::encrypt(help)));
        bundle.addDatabase(kBase, sql);
        // The identity source keeps shuffled lists in stored row order, which lets tests know
        // which row comes first.
        platform::Random::setSource(std::make_shared<platform::IdentityRandom>());
        platform::MainQueue::setManualClock(true);
        window = std::make_unique<platform::Window>();
        // The width is fixed at 390; tests pass a smaller height to check layout on shorter
        // screens.
        window->resize(390, height);
        root = new platform::ViewController();
        window->setRootViewController(root);
        window->show();
        grammar::registerExerciseScreens();
        // Written after the window exists and before any screen opens, so the screen finds the
        // font size "22" in the settings file.
        platform::PropertyList::writeDictionaryAtomically({{QStringLiteral("chosengrammarfont1_2"), QStringLiteral("22")}},
                                                          platform::Documents::filePath(DudoConfig::kSettingsFile));
    }
    ~Stage()
    {
        // The window goes first, so no screen is left alive while the global state it reads is
        // reset below.
        window.reset();
        platform::MainQueue::setManualClock(false);
        // Tests may raise the keyboard height; a zero height keeps it from leaking into the next
        // test.
        platform::Keyboard::setHeight(0);
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        platform::Appearance::setOverride(platform::Appearance::Style::Unspecified);
        platform::Storyboard::clear();
    }

    template <class Screen>
    Screen *open(const QString &type)
    {
        DudoConfig *mc = DudoConfig::saved();
        mc->texts().localization_grammar = {{QStringLiteral("700002"), QStringLiteral("Light mode")},
                                            {QStringLiteral("700003"), QStringLiteral("Dark mode")},
                                            {QStringLiteral("700014"), QStringLiteral("Your answer")}};
        mc->languages().chosenlangstring = QStringLiteral("en");
        mc->exerciseHandover() = {QStringLiteral("1"), type, QStringLiteral("Practice"), kBase, kTable, kLink};
        // The storyboard identifier is ViewControllerNewSuperGrammar followed by type. When
        // nothing is found or it is another class, qobject_cast yields null, nothing is presented
        // and null is returned.
        auto *screen = qobject_cast<Screen *>(platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammar") + type));
        if (screen)
            root->presentViewController(screen, false);
        return screen;
    }

    // -1 in a field means no statistics row was found.
    struct Stored {
        int da = -1, net = -1, procent = -1;
    };
    // The query runs on the statistics document for the four fixture keys; the loop keeps the last
    // matching row, and with no match all three fields stay -1.
    Stored statisticsRow(const QString &type) const
    {
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        db::Query q = c.query(QStringLiteral("SELECT da, net, procent FROM MegastatGrammarTable WHERE type = ? AND "
                                             "base = ? AND tablename = ? AND link = ?"),
                              {type, kBase, kTable, kLink});
        Stored row;
        while (q.next())
            row = {q.int32(0), q.int32(1), q.int32(2)};
        return row;
    }
};

// Types the text into the answer field and presses Return, the key that submits the answer.
inline void typeAndReturn(platform::AnswerField *field, const QString &text)
{
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace typedfixture
