#include "grammar/course/ViewControllerNewSuperGrammarSettings.h"

#include "app/DudoConfig.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <cmath>

using Colors = platform::Appearance;

namespace grammar {

namespace {
const QString &kAccent = kCourseAccent;
const QString kPageFontSizeKey = QStringLiteral("chosengrammarfont1_1");
const QString kPageFontFamilyKey = QStringLiteral("chosengrammarfont2_1");
} // namespace

CoursePageSettings::CoursePageSettings(DudoConfig *mc, const Buttons &buttons, Text text)
    : mc_(mc), buttons_(buttons), text_(std::move(text))
{
}

void CoursePageSettings::wire(QObject *context, std::function<void()> pageChanged)
{
    pageChanged_ = std::move(pageChanged);
    buttons_.settingsb4->setText(QStringLiteral("Noto Sans"));
    buttons_.settingsb5->setText(QStringLiteral("Roboto"));
    buttons_.settingsb6->setText(QStringLiteral("Open Sans"));
    buttons_.settingsb4->setFont(platform::Fonts::font(QStringLiteral("Noto Sans"), 15));
    buttons_.settingsb5->setFont(platform::Fonts::font(QStringLiteral("Roboto"), 15));
    buttons_.settingsb6->setFont(platform::Fonts::font(QStringLiteral("Open Sans"), 15));
    QObject::connect(buttons_.settingsb1, &QAbstractButton::clicked, context, [this] { fontmin(); });
    QObject::connect(buttons_.settingsb2, &QAbstractButton::clicked, context, [this] { theme(); });
    QObject::connect(buttons_.settingsb3, &QAbstractButton::clicked, context, [this] { fontmax(); });
    QObject::connect(buttons_.settingsb4, &QAbstractButton::clicked, context, [this] { font1(); });
    QObject::connect(buttons_.settingsb5, &QAbstractButton::clicked, context, [this] { font2(); });
    QObject::connect(buttons_.settingsb6, &QAbstractButton::clicked, context, [this] { font3(); });
}

void CoursePageSettings::fontChanged()
{
    chosefont();
    if (pageChanged_)
        pageChanged_();
}

void CoursePageSettings::chooseFontLimits(int width)
{
    display_.emplace(mc_, platform::DisplaySettings::Keys{kPageFontSizeKey, kPageFontFamilyKey, {}}, width);
    settingschose1koef = display_->band().pageScale;
}

void CoursePageSettings::fontmin()
{
    display_->stepFontSize(-1);
    fontChanged();
}

void CoursePageSettings::fontmax()
{
    display_->stepFontSize(+1);
    fontChanged();
}

void CoursePageSettings::font1()
{
    display_->setFontChoice(0);
    fontChanged();
}

void CoursePageSettings::font2()
{
    display_->setFontChoice(1);
    fontChanged();
}

void CoursePageSettings::font3()
{
    display_->setFontChoice(2);
    fontChanged();
}

void CoursePageSettings::theme()
{
    Colors::toggleOverride();
    chosetheme();
    if (pageChanged_)
        pageChanged_();
}

void CoursePageSettings::chosefont()
{
    // The size shown is the size the buttons step from: the stored one kept within this
    // width's band, or the band's default.
    style_.fontsize = QString::number(display_->fontSize() * settingschose1koef);

    const int chosen = display_->fontChoice();
    style_.truefontname = display_->fontFamily();
    QString query;
    if (chosen == 0)
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    else if (chosen == 1)
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    else
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    style_.truefontlink = QStringLiteral("<style>@import url('") + webFontBaseAddress() + query
        + QStringLiteral("');</style>");

    // The panel marks the family in use.
    if (buttons_.settingsb4) {
        const QList<platform::Button *> families = {buttons_.settingsb4, buttons_.settingsb5, buttons_.settingsb6};
        for (int i = 0; i < families.size(); ++i)
            families[i]->setBorder(i == chosen ? kAccent : QString(), i == chosen ? 2 : 0);
    }
}

void CoursePageSettings::chosetheme()
{
    const bool dark = Colors::override() == Colors::Style::Dark;
    buttons_.settingsb2->setText(text_(dark ? QStringLiteral("700002") : QStringLiteral("700003")));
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
        return static_cast<long>(std::lround(static_cast<float>(value * 255)));
    };
    return QString::asprintf("#%02lX%02lX%02lX%02lX", component(rgb.redF()), component(rgb.greenF()),
                             component(rgb.blueF()), component(rgb.alphaF()));
}

} // namespace grammar
