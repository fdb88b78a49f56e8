#include "platform/DisplaySettings.h"

#include "platform/FontFamilies.h"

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
        return {.min = 14, .max = 22, .step = 2, .readingDefault = 16, .grammarDefault = 22,
                .statLineReduction = 2, .pageScale = 2};
    case WidthBand::Medium:
        return {.min = 16, .max = 26, .step = 2, .readingDefault = 18, .grammarDefault = 26,
                .statLineReduction = 4, .pageScale = 2};
    case WidthBand::Wide:
        break;
    }
    return {.min = 22, .max = 34, .step = 2, .readingDefault = 30, .grammarDefault = 34,
            .statLineReduction = 6, .pageScale = 1};
}

int DisplaySettings::sizeOrDefault(const QString &stored, int fallback)
{
    bool ok = false;
    const int size = stored.trimmed().toInt(&ok);
    return ok && size > 0 ? size : fallback;
}

int DisplaySettings::steppedSize(int size, int direction, const FontBand &band)
{
    // Written so that no stored size, however large, overflows.
    if (direction < 0)
        return size <= band.min + band.step ? band.min : size - band.step;
    if (direction > 0)
        return size >= band.max - band.step ? band.max : size + band.step;
    return size;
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
    return sizeOrDefault(storedFontSize(), defaultFontSize());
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
    return store(keys_.size, QString::number(steppedSize(fontSize(), direction, band_)));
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
