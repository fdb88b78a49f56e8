#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "app/DudoConfig.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <cmath>

// The course page's settings panel: font size steps within the width's limits, the
// three families, light or dark, and the page colours of the appearance in force.

using Colors = platform::Appearance;

namespace {
const QString &kAccent = grammar::kCourseAccent;
const QString kPageFontSizeKey = QStringLiteral("chosengrammarfont1_1");
const QString kPageFontFamilyKey = QStringLiteral("chosengrammarfont2_1");
} // namespace

void ViewControllerNewSuperGrammar::wireSettingsPanel()
{
    settings->hide();
    settingsb4->setText(QStringLiteral("Noto Sans"));
    settingsb5->setText(QStringLiteral("Roboto"));
    settingsb6->setText(QStringLiteral("Open Sans"));
    settingsb4->setFont(platform::Fonts::font(QStringLiteral("Noto Sans"), 15));
    settingsb5->setFont(platform::Fonts::font(QStringLiteral("Roboto"), 15));
    settingsb6->setFont(platform::Fonts::font(QStringLiteral("Open Sans"), 15));
    connect(settingsb1, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::fontmin);
    connect(settingsb2, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::theme);
    connect(settingsb3, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::fontmax);
    connect(settingsb4, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font1);
    connect(settingsb5, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font2);
    connect(settingsb6, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font3);
}

void ViewControllerNewSuperGrammar::chooseFontLimits()
{
    display_.emplace(mc, platform::DisplaySettings::Keys{kPageFontSizeKey, kPageFontFamilyKey, {}}, width());
    settingschose1shag = display_->band().step;
    settingschose1max = display_->band().max;
    settingschose1min = display_->band().min;
    settingschose1koef = display_->band().pageScale;
}

void ViewControllerNewSuperGrammar::rebuildAfterSettings()
{
    chosefont();
    sbordata();
}

void ViewControllerNewSuperGrammar::fontmin()
{
    display_->stepFontSize(-1);
    rebuildAfterSettings();
}

void ViewControllerNewSuperGrammar::fontmax()
{
    display_->stepFontSize(+1);
    rebuildAfterSettings();
}

void ViewControllerNewSuperGrammar::font1()
{
    display_->setFontChoice(0);
    rebuildAfterSettings();
}

void ViewControllerNewSuperGrammar::font2()
{
    display_->setFontChoice(1);
    rebuildAfterSettings();
}

void ViewControllerNewSuperGrammar::font3()
{
    display_->setFontChoice(2);
    rebuildAfterSettings();
}

void ViewControllerNewSuperGrammar::theme()
{
    Colors::toggleOverride();
    chosetheme();
    sbordata();
}

void ViewControllerNewSuperGrammar::chosefont()
{
    // The size shown is the size the buttons step from: the stored one kept within this
    // width's band, or the band's default.
    fontsize = QString::number(display_->fontSize() * settingschose1koef);

    const int chosen = display_->fontChoice();
    truefontname = display_->fontFamily();
    QString query;
    if (chosen == 0)
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    else if (chosen == 1)
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    else
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    truefontlink = QStringLiteral("<style>@import url('") + grammar::webFontBaseAddress() + query
        + QStringLiteral("');</style>");

    // The panel marks the family in use.
    if (settingsb4) {
        const QList<platform::Button *> families = {settingsb4, settingsb5, settingsb6};
        for (int i = 0; i < families.size(); ++i)
            families[i]->setBorder(i == chosen ? kAccent : QString(), i == chosen ? 2 : 0);
    }
}

void ViewControllerNewSuperGrammar::chosetheme()
{
    const bool dark = Colors::override() == Colors::Style::Dark;
    settingsb2->setText(localizedText(dark ? QStringLiteral("700002") : QStringLiteral("700003")));
    const auto hex = [](const char *name) { return hexStringFromColor(Colors::color(QString::fromLatin1(name))); };
    colorstring01 = hex("color_module_grammar_html_background");
    colorstring02 = hex("color_module_grammar_html_text");
    colorstring03 = hex("color_module_grammar_html_table_border");
    colorbutton01 = hex("color_module_grammar_html_button_background");
    colorbutton02 = hex("color_module_grammar_html_button_border");
    colorbutton03 = hex("color_module_grammar_html_button_title");
    colorbutton04 = hex("color_module_grammar_html_button_stat_true");
    colorbutton05 = hex("color_module_grammar_html_button_stat_false");
    colortrue1 = hex("color_module_grammar_html_text_true_original");
    colortrue2 = hex("color_module_grammar_html_text_true_custom");
    colorfalse1 = hex("color_module_grammar_html_text_false_original");
    colorfalse2 = hex("color_module_grammar_html_text_false_custom");
    colorreserv1 = hex("color_module_grammar_html_text_reserve_original");
    colorreserv2 = hex("color_module_grammar_html_text_reserve_custom");
}

QString ViewControllerNewSuperGrammar::hexStringFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const auto component = [](double value) {
        return static_cast<long>(std::lround(static_cast<float>(value * 255)));
    };
    return QString::asprintf("#%02lX%02lX%02lX%02lX", component(rgb.redF()), component(rgb.greenF()),
                             component(rgb.blueF()), component(rgb.alphaF()));
}
