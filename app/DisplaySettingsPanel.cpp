#include "app/DisplaySettingsPanel.h"

#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/ControlButton.h"
#include "platform/Fonts.h"

namespace {
// The family buttons show their family's name in that family.
constexpr int kFamilyTitleSize = 15;
} // namespace

DisplaySettingsPanel::DisplaySettingsPanel(const QString &owner, Buttons buttons, Marks marks, QObject *parent)
    : QObject(parent), owner_(owner), lightDark_(buttons.lightDark), marks_(std::move(marks))
{
    const QStringList names = platform::Fonts::families();
    for (int i = 0; i < buttons.families.size(); ++i) {
        platform::Button *b = buttons.families[i];
        families_ << b;
        if (i < names.size()) {
            b->setText(names[i]);
            b->setFont(platform::Fonts::font(names[i], kFamilyTitleSize));
        }
        wire(b, [this, i] { chooseFamily(i); });
    }
    for (int i = 0; i < buttons.themes.size(); ++i) {
        themes_ << buttons.themes[i];
        wire(buttons.themes[i], [this, i] { chooseTheme(i); });
    }
    wire(buttons.smaller, [this] { smaller(); });
    wire(buttons.larger, [this] { larger(); });
    wire(buttons.lightDark, [this] { toggleLightDark(); });
}

void DisplaySettingsPanel::wire(platform::Button *button, std::function<void()> action)
{
    if (!button)
        return;
    if (auto *control = qobject_cast<platform::ControlButton *>(button)) {
        control->addTarget(platform::ControlButton::Event::TouchUpInside,
                           [action](platform::ControlButton *) { action(); });
    } else {
        connect(button, &QAbstractButton::clicked, this, [action] { action(); });
    }
}

void DisplaySettingsPanel::load(platform::SettingsStore *store, const platform::DisplaySettings::Keys &keys, int width)
{
    display_.emplace(store, keys, width);
    markChoices();
}

void DisplaySettingsPanel::chosen(bool written, const char *what, void (DisplaySettingsPanel::*apply)())
{
    if (!written)
        qWarning("%s: the %s was not saved", qPrintable(owner_), what);
    markChoices();
    emit(this->*apply)();
}

void DisplaySettingsPanel::stepFontSize(int direction)
{
    if (display_)
        chosen(display_->stepFontSize(direction), "font size", &DisplaySettingsPanel::fontChosen);
}

void DisplaySettingsPanel::chooseFamily(int index)
{
    if (display_)
        chosen(display_->setFontChoice(index), "font family", &DisplaySettingsPanel::fontChosen);
}

void DisplaySettingsPanel::chooseTheme(int index)
{
    if (display_)
        chosen(display_->setColourTheme(index), "colour theme", &DisplaySettingsPanel::themeChosen);
}

void DisplaySettingsPanel::toggleLightDark()
{
    platform::Appearance::toggleOverride();
    emit themeChosen();
}

void DisplaySettingsPanel::showLightDark(const QString &whenDark, const QString &whenLight)
{
    if (lightDark_)
        lightDark_->setText(platform::Appearance::override() == platform::Appearance::Style::Dark ? whenDark
                                                                                                  : whenLight);
}

void DisplaySettingsPanel::markChoices()
{
    if (!display_)
        return;
    const auto mark = [this](const QList<QPointer<platform::Button>> &group, int chosen) {
        for (int i = 0; i < group.size(); ++i) {
            if (group[i])
                group[i]->setBorder(i == chosen ? marks_.chosenColor : marks_.otherColor,
                                    i == chosen ? marks_.chosenWidth : marks_.otherWidth);
        }
    };
    mark(families_, display_->fontChoice());
    mark(themes_, display_->colourTheme());
}

void DisplaySettingsPanel::showImage(platform::Button *button, const QString &image, const QString &colorName)
{
    button->setIconSize(QSize(24, 24));
    button->setProperty("imageName", image);
    platform::Appearance::onStyleChange(button, [button, image, colorName] {
        button->setIcon(platform::Appearance::icon(image, platform::Appearance::color(colorName)));
    });
}

DisplaySettingsPanel::Buttons DisplaySettingsPanel::grammarButtons(const QList<platform::Button *> &settingsb)
{
    Q_ASSERT(settingsb.size() == 6);
    return {.smaller = settingsb[0],
            .larger = settingsb[2],
            .families = settingsb.mid(3, 3),
            .lightDark = settingsb[1],
            .themes = {}};
}

platform::ControlButton *DisplaySettingsPanel::makeButton(const QString &name, QWidget *parent,
                                                          const QString &borderColor, const QString &titleColor)
{
    auto *button = new platform::ControlButton(parent);
    button->setObjectName(name);
    button->setCornerRadius(8);
    button->setBorder(borderColor, 1);
    button->setTitleColorName(titleColor);
    button->setMinimumHeight(40);
    button->setFont(platform::Fonts::systemFont(15));
    button->setContentPadding({8, 6, 8, 6});
    return button;
}
