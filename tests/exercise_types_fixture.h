#pragma once

// A fixture bundle with one exercise table of any choice or sentence type, and a
// shown window over which the type's screen is opened from the grammar storyboard.
// Shuffles keep the stored order.

#include "app/DudoConfig.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/ControlButton.h"
#include "platform/ViewController.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <memory>

namespace typesfixture {

using testenv::FixtureBundle;

inline const QString kBase = QStringLiteral("basesql_module_grammar_test_exercises");
inline const QString kTable = QStringLiteral("table_module_grammar_test_types");
inline const QString kLink = QStringLiteral("test_link");
inline const QString kMarker = grammar::kUntranslatedMarker;

// A stored cell: encrypted text, NULL, or stored as given (not decryptable).
struct Cell {
    QString text;
    enum Kind { Encrypted, Null, Raw } kind = Encrypted;
    Cell(const char *t) : text(QString::fromUtf8(t)) {}
    Cell(const QString &t) : text(t) {}
    static Cell null()
    {
        Cell c("");
        c.kind = Null;
        return c;
    }
    static Cell raw(const QString &t)
    {
        Cell c(t);
        c.kind = Raw;
        return c;
    }
    QString sql() const
    {
        if (kind == Null)
            return QStringLiteral("NULL");
        return FixtureBundle::sql(kind == Raw ? text : FixtureBundle::encrypt(text));
    }
};

// A task row: column name -> cell; columns it leaves out are NULL.
using Row = QMap<QString, Cell>;

inline const QStringList kColumns{QStringLiteral("en"),        QStringLiteral("ru"),        QStringLiteral("word_00"),
                                  QStringLiteral("answer_00"), QStringLiteral("answer_01"), QStringLiteral("answer_02"),
                                  QStringLiteral("answer_03"), QStringLiteral("answer_04"), QStringLiteral("answer_05"),
                                  QStringLiteral("answer_06"), QStringLiteral("open_sorting")};

struct Stage {
    testenv::DataFolder data;
    FixtureBundle bundle;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;

    Stage()
    {
        bundle.addMainSettings();
        QDir().mkpath(bundle.path() + QStringLiteral("/assets"));
        QFile::copy(testenv::builtBundle() + QStringLiteral("/assets/colors.json"),
                    bundle.path() + QStringLiteral("/assets/colors.json"));
        platform::Appearance::reload();
        platform::Random::setSource(std::make_shared<platform::IdentityRandom>());
        window = std::make_unique<platform::Window>();
        window->resize(390, 844);
        root = new platform::ViewController();
        window->setRootViewController(root);
        window->show();
        grammar::registerExerciseScreens();
        platform::PropertyList::writeDictionaryAtomically(
            {{QStringLiteral("chosengrammarfont1_2"), QStringLiteral("22")},
             {QStringLiteral("chosengrammarfont2_2"), QStringLiteral("0")}},
            platform::Documents::filePath(DudoConfig::kSettingsFile));
    }
    ~Stage()
    {
        window.reset();
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        platform::Storyboard::clear();
    }

    void addExercise(const QList<Row> &rows)
    {
        QString sql = QStringLiteral("CREATE TABLE [%1] (open_grammar_link TEXT, %2);")
                          .arg(kTable, kColumns.join(QStringLiteral(" TEXT, ")) + QStringLiteral(" TEXT"));
        for (const Row &row : rows) {
            QStringList cells{FixtureBundle::sql(kLink)};
            for (const QString &column : kColumns)
                cells << row.value(column, Cell::null()).sql();
            sql += QStringLiteral("INSERT INTO [%1] VALUES (%2);").arg(kTable, cells.join(QStringLiteral(", ")));
        }
        sql += QStringLiteral("CREATE TABLE [%1_localization] (open_grammar_link TEXT, en TEXT);").arg(kTable);
        bundle.addDatabase(kBase, sql);
    }

    // The screen of the type ("04", ...), opened with the interface language given.
    template <class Screen>
    Screen *open(const QString &type, const QString &language = QStringLiteral("en"))
    {
        DudoConfig *mc = DudoConfig::saved();
        mc->texts().localization_grammar = {{QStringLiteral("700002"), QStringLiteral("Light mode")},
                                            {QStringLiteral("700003"), QStringLiteral("Dark mode")}};
        mc->languages().chosenlangstring = language;
        mc->exerciseHandover() = {QStringLiteral("1"), QStringLiteral("Type") + type, QStringLiteral("Test"),
                                  kBase, kTable, kLink};
        auto *screen = qobject_cast<Screen *>(platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammarType") + type));
        if (screen)
            root->presentViewController(screen, false);
        return screen;
    }
};

inline void tap(platform::ControlButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

// The shown answer button whose title is text (null when none).
inline platform::ControlButton *buttonTitled(const QList<platform::ControlButton *> &buttons, const QString &text)
{
    for (platform::ControlButton *b : buttons) {
        if (b && !b->isHidden() && b->alpha() > 0.01 && b->text() == text)
            return b;
    }
    return nullptr;
}

// The characters of text that show bold, as one string per bold stretch.
inline QStringList boldParts(const platform::StyledText &text)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.length(); ++i) {
        if (text.isBold(i)) {
            current += text.text().at(i);
        } else if (!current.isEmpty()) {
            parts << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        parts << current;
    return parts;
}

// The characters of text in the named colour, one string per stretch.
inline QStringList colouredParts(const platform::StyledText &text, const QString &color)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.length(); ++i) {
        if (text.colorName(i) == color) {
            current += text.text().at(i);
        } else if (!current.isEmpty()) {
            parts << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        parts << current;
    return parts;
}

} // namespace typesfixture
