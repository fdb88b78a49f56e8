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

void DisplaySettingsPanel::warnUnless(bool written, const char *what) const
{
    if (!written)
        qWarning("%s: the %s was not saved", qPrintable(owner_), what);
}

void DisplaySettingsPanel::stepFontSize(int direction)
{
    if (!display_)
        return;
    warnUnless(display_->stepFontSize(direction), "font size");
    emit fontChosen();
}

void DisplaySettingsPanel::chooseFamily(int index)
{
    if (!display_)
        return;
    warnUnless(display_->setFontChoice(index), "font family");
    markChoices();
    emit fontChosen();
}

void DisplaySettingsPanel::chooseTheme(int index)
{
    if (!display_)
        return;
    warnUnless(display_->setColourTheme(index), "colour theme");
    markChoices();
    emit themeChosen();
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
