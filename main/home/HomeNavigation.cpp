/*
 * Opens the home screen's destinations. Each one resolves a screen from a storyboard and presents
 * it full screen over home without animation; when the screen cannot be made, it logs and returns.
 */
#include "main/home/HomeNavigation.h"

#include "app/DudoConfig.h"
#include "platform/Bundle.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"

#include <optional>

namespace home {

namespace {

void presentFromStoryboard(platform::ViewController *home, const QString &storyboard, const QString &identifier)
{
    platform::ViewController *screen = platform::Storyboard::instantiate(storyboard, identifier);
    if (!screen) {
        // A module that is not part of this build: the tap does nothing.
        qInfo("Home: storyboard \"%s\" has no screen \"%s\"", qPrintable(storyboard), qPrintable(identifier));
        return;
    }
    screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    home->presentViewController(screen, false);
}

} // namespace

void openLibrary(platform::ViewController *home, DudoConfig *mc, int chose1)
{
    // The choice is stored before the library is made, so the library can read it; with a null mc
    // nothing is stored.
    if (mc)
        mc->readingSelection().chose1 = chose1;
    // The identifier is looked up in home's own storyboard, not taken from module settings.
    platform::ViewController *library = home->instantiateFromOwnStoryboard(QStringLiteral("ViewController1_5"));
    if (!library) {
        qInfo("Home: the reading library is not part of this build");
        return;
    }
    library->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    home->presentViewController(library, false);
}

void openGrammar(platform::ViewController *home, const DudoConfig &mc)
{
    // Both names come from the grammar module settings; a missing key yields an empty string,
    // which is passed on as it is.
    presentFromStoryboard(home, mc.settings_module_grammar().value(QStringLiteral("storyboard_main")).toString(),
                          mc.settings_module_grammar().value(QStringLiteral("storyboard_class")).toString());
}

void openModule(platform::ViewController *home, const QString &moduleSettingsFile)
{
    // The file is read from the bundle on every call, not cached.
    const std::optional<QVariantMap> module = platform::Bundle::dictionary(moduleSettingsFile);
    if (!module) {
        qInfo("Home: no module settings file %s", qPrintable(moduleSettingsFile));
        return;
    }
    presentFromStoryboard(home, module->value(QStringLiteral("storyboard_main")).toString(),
                          module->value(QStringLiteral("storyboard_class")).toString());
}

} // namespace home
