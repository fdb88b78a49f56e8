#include "app/AccessibleNames.h"

#include "app/DudoConfig.h"
#include "platform/Accessibility.h"
#include "platform/SectionedList.h"
#include "platform/ViewController.h"

#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>
#include <QVariant>

namespace accessiblenames {

namespace {

const QString kGrammarStoryboard = QStringLiteral("Grammar");
const QString kGrammarBase = QStringLiteral("basesql_module_grammar_localization");
const QString kGrammarTable = QStringLiteral("table_module_grammar_localization");
const QString kMainBase = QStringLiteral("basesql_module_main_quorlith_localization");
const QString kMainTable = QStringLiteral("table_module_main_quorlith_localization");

// Icon buttons by what their image shows, then by outlet name.
const QHash<QString, QString> &byImage()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("image_grammar_close"), QStringLiteral("700209")},
        {QStringLiteral("image_grammar_language"), QStringLiteral("700004")},
        {QStringLiteral("image_grammar_settings"), QStringLiteral("700203")},
        {QStringLiteral("image_module_grammar_exercise_back"), QStringLiteral("700201")},
        {QStringLiteral("image_module_grammar_exercise_help"), QStringLiteral("700202")},
        {QStringLiteral("image_module_grammar_exercise_settings"), QStringLiteral("700203")},
        {QStringLiteral("image_module_grammar_exercise_font_smaller"), QStringLiteral("700207")},
        {QStringLiteral("image_module_grammar_exercise_font_larger"), QStringLiteral("700208")},
    };
    return keys;
}

const QHash<QString, QString> &byOutlet()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("back"), QStringLiteral("700201")},
        {QStringLiteral("backbutton"), QStringLiteral("700201")},
        {QStringLiteral("helpbutton"), QStringLiteral("700202")},
        {QStringLiteral("settingsbutton"), QStringLiteral("700203")},
        {QStringLiteral("searchbar"), QStringLiteral("700205")},
    };
    return keys;
}

// The same for the screens that read the main table (reading, language chooser, apps).
const QHash<QString, QString> &mainByImage()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("image_module_grammar_exercise_back"), QStringLiteral("700202")},
        {QStringLiteral("image_module_advertising_a_close"), QStringLiteral("700203")},
        {QStringLiteral("image_module_localization_app_close"), QStringLiteral("700203")},
        {QStringLiteral("image_module_main_quorlith_system_settings"), QStringLiteral("700204")},
        {QStringLiteral("image_module_main_quorlith_system_font_smaller"), QStringLiteral("700205")},
        {QStringLiteral("image_module_main_quorlith_system_font_larger"), QStringLiteral("700206")},
        {QStringLiteral("image_module_main_quorlith_system_close"), QStringLiteral("700203")},
        {QStringLiteral("image_module_main_quorlith_system_next"), QStringLiteral("700212")},
        {QStringLiteral("image_module_main_quorlith_system_reload"), QStringLiteral("700213")},
    };
    return keys;
}

const QHash<QString, QString> &mainByOutlet()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("texviewmain"), QStringLiteral("700201")},
        {QStringLiteral("settingsclose"), QStringLiteral("700207")},
        {QStringLiteral("settingsb6"), QStringLiteral("700208")},
        {QStringLiteral("settingsb7"), QStringLiteral("700209")},
        {QStringLiteral("settingsb8"), QStringLiteral("700210")},
        {QStringLiteral("settingsb9"), QStringLiteral("700211")},
    };
    return keys;
}

const QString kClearKey = QStringLiteral("700206");

// The lists (platform::SectionedList), by the screen that shows them: the key of the
// name in the table that screen's namer reads. Grammar: the course's topics, the
// explanation language, the words of the word-order board. Main: the app language,
// the further apps, and the reading library as its title, books or texts.
QString listKey(const platform::ViewController *screen)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("ViewControllerNewSuperGrammar"), QStringLiteral("700210")},
        {QStringLiteral("ViewControllerNewSuperGrammarLang"), QStringLiteral("700004")},
        {QStringLiteral("ViewControllerNewSuperGrammarType14"), QStringLiteral("700211")},
        {QStringLiteral("Code_UIViewController_module_localization_app"), QStringLiteral("700009")},
        {QStringLiteral("Code_UIViewController_module_advertising_a"), QStringLiteral("700004")},
    };
    if (!screen)
        return {};
    const QString identifier = screen->storyboardIdentifier();
    if (identifier == QLatin1String("ViewController1_5"))
        return DudoConfig::saved()->readingSelection().chose1 != 0 ? QStringLiteral("700002")
                                                                    : QStringLiteral("700001");
    return keys.value(identifier);
}

const platform::ViewController *screenOf(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *vc = qobject_cast<const platform::ViewController *>(p))
            return vc;
    }
    return nullptr;
}

QString text(bool grammar, const QString &key)
{
    DudoConfig *mc = DudoConfig::saved();
    TextDictionary &loaded = grammar ? mc->texts().localization_grammar : mc->texts().localization_app;
    if (loaded.contains(key))
        return loaded.value(key);
    // The screen has not read its table (yet): read it in the interface language.
    static QHash<QString, TextDictionary> cache;
    const QString id = (grammar ? QStringLiteral("g:") : QStringLiteral("m:")) + mc->languages().chosenlangstring;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, grammar ? mc->localizationwithbase(kGrammarBase, kGrammarTable)
                                      : mc->localizationwithbase(kMainBase, kMainTable));
    return it->value(key);
}

} // namespace

QString nameOf(const QWidget *control)
{
    if (!control)
        return {};
    const platform::ViewController *screen = screenOf(control);
    const bool grammar = screen && screen->storyboardName() == kGrammarStoryboard;
    QString key;
    const QString image = control->property("imageName").toString();
    if (!image.isEmpty())
        key = (grammar ? byImage() : mainByImage()).value(image);
    if (key.isEmpty())
        key = (grammar ? byOutlet() : mainByOutlet()).value(control->objectName());
    if (key.isEmpty() && qobject_cast<const platform::SectionedList *>(control))
        key = listKey(screen);
    // A search field's clear button, which Qt makes without a name.
    if (key.isEmpty() && grammar && qobject_cast<const QAbstractButton *>(control)
        && qobject_cast<const QLineEdit *>(control->parentWidget()))
        key = kClearKey;
    return key.isEmpty() ? QString() : text(grammar, key);
}

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::Accessibility::addNamer(&nameOf);
}

} // namespace accessiblenames
