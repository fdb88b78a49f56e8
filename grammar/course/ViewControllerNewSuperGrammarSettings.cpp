#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "app/DisplayKeys.h"
#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <cmath>

// The course page's settings panel (a DisplaySettingsPanel on the course's buttons),
// and what the page takes from it and from the appearance in force: its font, its
// web-font link and its colours.

using Colors = platform::Appearance;

namespace {
const QString &kAccent = grammar::kCourseAccent;
} // namespace

void ViewControllerNewSuperGrammar::wireSettingsPanel()
{
    settings->hide();
    // Only the family in use has a frame; every choice rebuilds the page.
    settingsPanel_ = new DisplaySettingsPanel(
        QStringLiteral("ViewControllerNewSuperGrammar"),
        DisplaySettingsPanel::grammarButtons({settingsb1, settingsb2, settingsb3, settingsb4, settingsb5, settingsb6}),
        {.chosenColor = kAccent, .chosenWidth = 2, .otherColor = {}, .otherWidth = 0}, this);
    const auto rebuild = [this](void (ViewControllerNewSuperGrammar::*apply)()) {
        return [this, apply] {
            (this->*apply)();
            sbordata();
        };
    };
    connect(settingsPanel_, &DisplaySettingsPanel::fontChosen, this, rebuild(&ViewControllerNewSuperGrammar::chosefont));
    connect(settingsPanel_, &DisplaySettingsPanel::themeChosen, this, rebuild(&ViewControllerNewSuperGrammar::chosetheme));
}

void ViewControllerNewSuperGrammar::chooseFontLimits()
{
    settingsPanel_->load(mc, displaykeys::coursePage, width());
}

void ViewControllerNewSuperGrammar::chosefont()
{
    // A page draws the stored size in CSS pixels, scaled by the width's band.
    const platform::DisplaySettings &display = settingsPanel_->display();
    fontsize = QString::number(display.fontSize() * display.band().pageScale);

    const int chosen = display.fontChoice();
    truefontname = display.fontFamily();
    QString query;
    if (chosen == 0)
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    else if (chosen == 1)
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    else
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    truefontlink = QStringLiteral("<style>@import url('") + grammar::webFontBaseAddress() + query
        + QStringLiteral("');</style>");
}

void ViewControllerNewSuperGrammar::chosetheme()
{
    settingsPanel_->showLightDark(localizedText(QStringLiteral("700002")), localizedText(QStringLiteral("700003")));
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
