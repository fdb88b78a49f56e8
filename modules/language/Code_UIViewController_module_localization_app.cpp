/*
 * Sets up the interface-language screen as a LanguageChooser. It passes the chooser the names of
 * its images, colours and close image, no scrolling, two ChosenLanguages members with matching key
 * names, and a message for a failed save. Its own parts are the languages offered, the title text
 * taken from the module settings file, a hidden busy indicator and dismissal without animation.
 */
#include "modules/language/Code_UIViewController_module_localization_app.h"

#include "app/DudoConfig.h"
#include "platform/Bundle.h"

Code_UIViewController_module_localization_app::Code_UIViewController_module_localization_app(QWidget *parent)
    // The images' names are spelled this way in the asset catalogue.
    : LanguageChooser({"image_module_localizatinon_app_localization_", "color_module_localization_app_background_",
                       "color_module_localization_app_background", "color_module_localization_app_text",
                       "image_module_localization_app_close", Scroll::None},
                      {&ChosenLanguages::chosenlangkey, &ChosenLanguages::chosenlangstring,
                       QStringLiteral("chosenlangkey"), QStringLiteral("chosenlangstring"),
                       "Interface language: the chosen language was not saved"},
                      QStringLiteral("label"), parent)
{
}

void Code_UIViewController_module_localization_app::viewDidLoad()
{
    LanguageChooser::viewDidLoad();
    indicator = new QProgressBar(this);
    indicator->setObjectName(QStringLiteral("indicator"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator; it starts hidden.
    indicator->setRange(0, 0);
    indicator->hide();
}

QList<LanguageRow> Code_UIViewController_module_localization_app::readLanguages() const
{
    // The device's own language first.
    return LanguageTable::interfaceLanguages(mc->languages().truelang);
}

void Code_UIViewController_module_localization_app::setlocalization()
{
    const QVariantMap module =
        platform::Bundle::dictionary(QStringLiteral("settings_module_localization_app")).value_or(QVariantMap());
    const TextDictionary texts =
        mc->localization_without_crypt(module.value(QStringLiteral("bazalocalizationname")).toString(),
                                       module.value(QStringLiteral("bazalocalizationtable")).toString());
    // The empty default leaves the title blank when the texts lack key 700001.
    titleLabel()->setText(texts.value(QStringLiteral("700001"), QStringLiteral("")));
}

void Code_UIViewController_module_localization_app::close_()
{
    dismissViewControllerAnimated(false);
}
