/*
 * Turns the display-settings panel's stored choices and the appearance in force into the course
 * page's style. wire() makes the panel and connects its font and theme signals; each one refreshes
 * style_ through chosefont() or chosetheme() and then calls the pageChanged callback, so the
 * screen rebuilds the page from the new style. chooseFontLimits(), chosefont() and chosetheme()
 * all use panel_, which is null until wire() runs, so wire() must come first. hexStringFromColor
 * writes each colour as CSS hex with alpha last.
 */
#include "grammar/course/ViewControllerNewSuperGrammarSettings.h"

#include "app/DisplayKeys.h"
#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"

#include <cmath>

using Colors = platform::Appearance;

namespace grammar {

namespace {
const QString &kAccent = kCourseAccent;
} // namespace

CoursePageSettings::CoursePageSettings(DudoConfig *mc, QList<platform::Button *> settingsb, Text text)
    : mc_(mc), settingsb_(std::move(settingsb)), text_(std::move(text))
{
}

void CoursePageSettings::wire(QObject *context, std::function<void()> pageChanged)
{
    // Only the family in use has a frame; every choice rebuilds the page.
    panel_ = new DisplaySettingsPanel(
        QStringLiteral("ViewControllerNewSuperGrammar"),
        DisplaySettingsPanel::grammarButtons(settingsb_),
        {.chosenColor = kAccent, .chosenWidth = 2, .otherColor = {}, .otherWidth = 0}, context);
    // The lambda captures this, so the connection relies on this object living as long as the
    // context that owns the panel.
    QObject::connect(panel_, &DisplaySettingsPanel::fontChosen, context, [this, pageChanged] {
        chosefont();
        // An empty std::function is allowed; the style is still updated, but nothing rebuilds the
        // page.
        if (pageChanged)
            pageChanged();
    });
    QObject::connect(panel_, &DisplaySettingsPanel::themeChosen, context, [this, pageChanged] {
        chosetheme();
        if (pageChanged)
            pageChanged();
    });
}

void CoursePageSettings::chooseFontLimits(int width)
{
    // Loads the stored course-page settings into the panel for this width, which sets the size
    // band that chosefont() later scales by.
    panel_->load(&mc_->settings(), displaykeys::coursePage, width);
}

void CoursePageSettings::chosefont()
{
    // A page draws the stored size in CSS pixels, scaled by the width's band.
    const platform::DisplaySettings &display = panel_->display();
    // The size is scaled by the band's page scale; for example, a stored 16 with a scale of 1.25
    // becomes "20".
    style_.fontsize = QString::number(display.fontSize() * display.band().pageScale);

    const int chosen = display.fontChoice();
    style_.truefontname = display.fontFamily();
    QString query;
    // Choice 0 and choice 1 each get their own query; every other value, including one out of
    // range, falls through to the three-family query.
    if (chosen == 0)
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    else if (chosen == 1)
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    else
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    // The page receives a style element that imports the web-font stylesheet from
    // webFontBaseAddress() followed by the chosen query.
    style_.truefontlink = QStringLiteral("<style>@import url('") + webFontBaseAddress() + query
        + QStringLiteral("');</style>");
}

void CoursePageSettings::chosetheme()
{
    // The two texts under keys 700002 and 700003 become the titles of the light-or-dark button.
    panel_->showLightDark(text_(QStringLiteral("700002")), text_(QStringLiteral("700003")));
    // Each named colour is looked up in the current appearance, so calling chosetheme() again
    // after a light or dark switch picks up the new palette.
    const auto hex = [](const char *name) { return hexStringFromColor(Colors::color(QString::fromLatin1(name))); };
    style_.colorstring01 = hex("color_module_grammar_html_background");
    style_.colorstring02 = hex("color_module_grammar_html_text");
    style_.colorstring03 = hex("color_module_grammar_html_table_border");
    style_.colorbutton01 = hex("color_module_grammar_html_button_background");
    style_.colorbutton02 = hex("color_module_grammar_html_button_border");
    style_.colorbutton03 = hex("color_module_grammar_html_button_title");
    style_.colorbutton04 = hex("color_module_grammar_html_button_stat_true");
    style_.colorbutton05 = hex("color_module_grammar_html_button_stat_false");
    style_.colortrue1 = hex("color_module_grammar_html_text_true_original");
    style_.colortrue2 = hex("color_module_grammar_html_text_true_custom");
    style_.colorfalse1 = hex("color_module_grammar_html_text_false_original");
    style_.colorfalse2 = hex("color_module_grammar_html_text_false_custom");
    style_.colorreserv1 = hex("color_module_grammar_html_text_reserve_original");
    style_.colorreserv2 = hex("color_module_grammar_html_text_reserve_custom");
}

QString CoursePageSettings::hexStringFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const auto component = [](double value) {
        // Each channel is scaled to 0–255 and rounded to the nearest integer, halves going up; for
        // example, 0.5 gives 127.5, then 128, then "80", and opaque white gives "#FFFFFFFF".
        return static_cast<long>(std::lround(static_cast<float>(value * 255)));
    };
    return QString::asprintf("#%02lX%02lX%02lX%02lX", component(rgb.redF()), component(rgb.greenF()),
                             component(rgb.blueF()), component(rgb.alphaF()));
}

} // namespace grammar
