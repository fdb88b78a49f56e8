#include "modules/language/Code_UIViewController_module_localization_app.h"

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "platform/Bundle.h"

namespace {

const QString kLanguages = QStringLiteral("basesql_module_localization_app_locale_ios");

LanguageChooser::Look moduleLook()
{
    LanguageChooser::Look look;
    // The images' names are spelled this way in the asset catalogue.
    look.imagePrefix = QStringLiteral("image_module_localizatinon_app_localization_");
    look.colorPrefix = QStringLiteral("color_module_localization_app_background_");
    look.background = QStringLiteral("color_module_localization_app_background");
    look.text = QStringLiteral("color_module_localization_app_text");
    look.closeImage = QStringLiteral("image_module_localization_app_close");
    look.headerScroll = platform::SectionedList::ScrollPosition::None;
    return look;
}

} // namespace

Code_UITableViewCell_module_localization_app_header::Code_UITableViewCell_module_localization_app_header(
    QWidget *parent)
    : LanguageHeaderCell(parent)
{
}

Code_UITableViewCell_module_localization_app_cell::Code_UITableViewCell_module_localization_app_cell(QWidget *parent)
    : LanguageRowCell(parent)
{
}

Code_UIViewController_module_localization_app::Code_UIViewController_module_localization_app(QWidget *parent)
    : LanguageChooser(moduleLook(), QStringLiteral("label"), parent)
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

void Code_UIViewController_module_localization_app::readLanguages()
{
    // The device's own language first, then the others, each part in display order.
    db::Connection languages = db::Connection::openResource(kLanguages);
    db::Query own = languages.query(QStringLiteral("SELECT * FROM [table_module_localization_app_locale_ios] "
                                                   "WHERE [key_loc] = ? ORDER BY [sorting]"),
                                    {mc->truelang});
    appendRows(own);
    db::Query rest = languages.query(QStringLiteral("SELECT * FROM [table_module_localization_app_locale_ios] "
                                                    "WHERE [key_loc] != ? ORDER BY [sorting]"),
                                     {mc->truelang});
    appendRows(rest);
    languages.close();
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
