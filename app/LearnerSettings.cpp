/*
 * Holds the learner's settings in memory as an optional map tied to a file path. load replaces the
 * map from a property-list file; setting and setSetting read and edit it; saveSettings writes the
 * whole map back. While the map is absent, edits and saves do nothing, so load with a readable
 * file, or start, must come before writes take effect.
 */
#include "app/LearnerSettings.h"

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

void LearnerSettings::load(const QString &path)
{
    // The path is stored and the settings are cleared before reading, so a failed read leaves no
    // settings rather than the previous ones.
    filePathSettingsChangedNew_ = path;
    SettingsChangedNew_.reset();
    if (const auto stored = platform::PropertyList::readDictionary(path)) {
        SettingsDictionary settings;
        for (auto it = stored->cbegin(); it != stored->cend(); ++it)
            settings.insert(it.key(), it.value().toString());
        SettingsChangedNew_ = settings;
    } else if (const QFileInfo info(path); info.isFile() && info.size() > 0) {
        const QString aside = platform::Documents::moveAside(path);
        if (aside.isNull())
            qWarning("Settings: %s does not parse and could not be moved aside", qPrintable(path));
        else
            qWarning("Settings: %s does not parse; it is kept as %s and the defaults are used", qPrintable(path),
                     qPrintable(aside));
    }
}

QString LearnerSettings::setting(const QString &key) const
{
    if (!SettingsChangedNew_)
        return {};
    const auto it = SettingsChangedNew_->constFind(key);
    return it == SettingsChangedNew_->cend() ? QString() : it.value();
}

void LearnerSettings::setSetting(const QString &key, const QString &value)
{
    if (!SettingsChangedNew_)
        return;
    // Only a null value removes the key; an empty text is stored as a value.
    if (value.isNull())
        SettingsChangedNew_->remove(key);
    else
        SettingsChangedNew_->insert(key, value);
}

bool LearnerSettings::saveSettings() const
{
    if (!SettingsChangedNew_)
        return false;
    QVariantMap out;
    for (auto it = SettingsChangedNew_->cbegin(); it != SettingsChangedNew_->cend(); ++it)
        out.insert(it.key(), it.value());
    return platform::PropertyList::writeDictionaryAtomically(out, filePathSettingsChangedNew_);
}

void LearnerSettings::start()
{
    // Existing settings, even an empty set, are left as they are.
    if (!SettingsChangedNew_)
        SettingsChangedNew_ = SettingsDictionary();
}
