#include "modules/language/Code_UIViewController_module_localization_app.h"

#include "app/DudoConfig.h"
#include "platform/Bundle.h"

Code_UIViewController_module_localization_app::Code_UIViewController_module_localization_app(QWidget *parent)
    // The images' names are spelled this way in the asset catalogue.
    : LanguageChooser({"image_module_localizatinon_app_localization_", "color_module_localization_app_background_",
                       "color_module_localization_app_background", "color_module_localization_app_text",
                       "image_module_localization_app_close", Scroll::None}, QStringLiteral("label"), parent)
{
    label = titleLabel();
}

void Code_UIViewController_module_localization_app::viewDidLoad()
{
    LanguageChooser::viewDidLoad();
    indicator = new QProgressBar(this);
    indicator->setObjectName(QStringLiteral("indicator"));
    indicator->setRange(0, 0);
    indicator->hide();
}

QList<LanguageRow> Code_UIViewController_module_localization_app::readLanguages() const
{
    // The device's own language first.
    return LanguageTable::interfaceLanguages(mc->truelang);
}

QString Code_UIViewController_module_localization_app::chosenKey() const
{
    return mc ? mc->chosenlangkey : QString();
}

void Code_UIViewController_module_localization_app::choose(const QString &key, const QString &loc)
{
    mc->chosenlangkey = key;
    mc->chosenlangstring = loc;
    mc->setSetting(QStringLiteral("chosenlangkey"), mc->chosenlangkey);
    mc->setSetting(QStringLiteral("chosenlangstring"), mc->chosenlangstring);
    // The choice holds for this session even when the file cannot be written.
    if (!mc->saveSettings())
        qWarning("Interface language: the chosen language was not saved");
    // The title follows at once.
    setlocalization();
}

void Code_UIViewController_module_localization_app::setlocalization()
{
    const QVariantMap module =
        platform::Bundle::dictionary(QStringLiteral("settings_module_localization_app")).value_or(QVariantMap());
    const TextDictionary texts =
        mc->localization_without_crypt(module.value(QStringLiteral("bazalocalizationname")).toString(),
                                       module.value(QStringLiteral("bazalocalizationtable")).toString());
    label->setText(texts.value(QStringLiteral("700001"), QStringLiteral("")));
}

void Code_UIViewController_module_localization_app::close_()
{
    dismissViewControllerAnimated(false);
}
