#include "platform/DisplaySettings.h"

#include "platform/Fonts.h"

#include <algorithm>

namespace platform {

DisplaySettings::WidthBand DisplaySettings::widthBand(int width)
{
    if (width <= 399)
        return WidthBand::Narrow;
    if (width <= 699)
        return WidthBand::Medium;
    return WidthBand::Wide;
}

DisplaySettings::FontBand DisplaySettings::fontBand(int width)
{
    switch (widthBand(width)) {
    case WidthBand::Narrow:
        return {.min = 14, .max = 22, .step = 2, .defaultSize = 22, .statLineReduction = 2, .pageScale = 2};
    case WidthBand::Medium:
        return {.min = 16, .max = 26, .step = 2, .defaultSize = 26, .statLineReduction = 4, .pageScale = 2};
    case WidthBand::Wide:
        break;
    }
    return {.min = 22, .max = 34, .step = 2, .defaultSize = 34, .statLineReduction = 6, .pageScale = 1};
}

int DisplaySettings::clampedSize(const QString &stored, const FontBand &band)
{
    bool ok = false;
    const int size = stored.trimmed().toInt(&ok);
    if (!ok || size <= 0)
        return band.defaultSize;
    return std::clamp(size, band.min, band.max);
}

int DisplaySettings::familyIndex(const QString &choice)
{
    if (choice == QLatin1String("0"))
        return 0;
    if (choice == QLatin1String("1"))
        return 1;
    return 2;
}

int DisplaySettings::themeIndex(const QString &choice)
{
    if (choice == QLatin1String("0"))
        return 0;
    if (choice == QLatin1String("1"))
        return 1;
    if (choice == QLatin1String("2"))
        return 2;
    return 3;
}

DisplaySettings::DisplaySettings(SettingsStore *store, Keys keys, int width)
    : store_(store), keys_(std::move(keys)), width_(width), band_(fontBand(width))
{
}

QString DisplaySettings::storedFontSize() const
{
    return store_ ? store_->setting(keys_.size) : QString();
}

int DisplaySettings::fontSize() const
{
    return clampedSize(storedFontSize(), band_);
}

QString DisplaySettings::fontFamily() const
{
    return Fonts::familyForChoice(store_ ? store_->setting(keys_.family) : QString());
}

int DisplaySettings::fontChoice() const
{
    return familyIndex(store_ ? store_->setting(keys_.family) : QString());
}

int DisplaySettings::colourTheme() const
{
    return themeIndex(store_ && !keys_.theme.isEmpty() ? store_->setting(keys_.theme) : QString());
}

bool DisplaySettings::store(const QString &key, const QString &value)
{
    if (!store_ || key.isEmpty())
        return false;
    store_->setSetting(key, value);
    return store_->saveSettings();
}

bool DisplaySettings::stepFontSize(int direction)
{
    const int step = direction < 0 ? -band_.step : direction > 0 ? band_.step : 0;
    const int size = std::clamp(fontSize() + step, band_.min, band_.max);
    return store(keys_.size, QString::number(size));
}

bool DisplaySettings::setFontChoice(int index)
{
    return store(keys_.family, QString::number(std::clamp(index, 0, 2)));
}

bool DisplaySettings::setColourTheme(int index)
{
    return store(keys_.theme, QString::number(std::clamp(index, 0, 3)));
}

} // namespace platform
