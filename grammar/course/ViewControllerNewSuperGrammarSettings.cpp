#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "app/DudoConfig.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>

// The course page's settings panel: font size steps within the width's limits, the
// three families, light or dark, and the page colours of the appearance in force.

using Colors = platform::Appearance;

namespace {
const QString &kAccent = grammar::kCourseAccent;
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
    const int w = width();
    settingschose1shag = 2;
    if (w <= 399) {
        settingschose1max = 22;
        settingschose1min = 14;
        settingschose1koef = 2;
    } else if (w <= 699) {
        settingschose1max = 26;
        settingschose1min = 16;
        settingschose1koef = 2;
    } else {
        settingschose1max = 34;
        settingschose1min = 22;
        settingschose1koef = 1;
    }
}

void ViewControllerNewSuperGrammar::saveAndRebuild()
{
    mc->saveSettings();
    chosefont();
    sbordata();
}

void ViewControllerNewSuperGrammar::fontmin()
{
    const int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    const int smaller = size - settingschose1shag;
    mc->setSetting(QStringLiteral("chosengrammarfont1_1"),
                   QString::number(smaller < settingschose1min ? settingschose1min : smaller));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::fontmax()
{
    const int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    const int larger = size + settingschose1shag;
    mc->setSetting(QStringLiteral("chosengrammarfont1_1"),
                   QString::number(larger > settingschose1max ? settingschose1max : larger));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font1()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("0"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font2()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("1"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font3()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("2"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::theme()
{
    using Style = Colors::Style;
    Colors::setOverride(Colors::override() == Style::Dark ? Style::Light : Style::Dark);
    chosetheme();
    sbordata();
}

void ViewControllerNewSuperGrammar::chosefont()
{
    // A stored size that is missing or not a number takes the band's default; one from
    // another band (a window of another width) is kept within this band's limits.
    int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    if (size <= 0)
        size = settingschose1max;
    size = std::clamp(size, std::min(settingschose1min, settingschose1max), settingschose1max);
    fontsize = QString::number(size * settingschose1koef);

    const QString family = mc->setting(QStringLiteral("chosengrammarfont2_1"));
    QString query;
    if (family == QLatin1String("0")) {
        truefontname = QStringLiteral("Noto Sans");
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    } else if (family == QLatin1String("1")) {
        truefontname = QStringLiteral("Roboto");
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    } else {
        truefontname = QStringLiteral("Open Sans");
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    }
    truefontlink = QStringLiteral("<style>@import url('") + grammar::webFontBaseAddress() + query
        + QStringLiteral("');</style>");

    // The panel marks the family in use.
    if (settingsb4) {
        const QList<platform::Button *> families = {settingsb4, settingsb5, settingsb6};
        const int chosen = family == QLatin1String("0") ? 0 : family == QLatin1String("1") ? 1 : 2;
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
