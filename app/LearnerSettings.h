#pragma once

#include "platform/DisplaySettings.h"

#include <QMap>
#include <QString>

#include <optional>

// The learner's settings: every value is a string.
using SettingsDictionary = QMap<QString, QString>;

// The learner's settings (SettingsChangedNew) and the file that keeps them.
//
// There may be no settings at all: before the first run has made them, or when the
// file could not be read. Then every read gives no value, writes into them do
// nothing and nothing is saved, until start() gives the learner an empty set.
class LearnerSettings : public platform::SettingsStore {
public:
    // Reads the settings from the file at `path`, which later saves write. A file that
    // is there but does not parse would block every later save: it is kept under a
    // dated name, and there are no settings until the first run makes them again.
    void load(const QString &path);

    // The value of a setting, or a null QString when it is absent or there are no
    // settings at all.
    QString setting(const QString &key) const override;
    // Sets a value (a null value removes the key); does nothing while there are no
    // settings.
    void setSetting(const QString &key, const QString &value) override;
    // Writes every setting to the file at once, atomically. False when there is
    // nothing to write or the write failed.
    bool saveSettings() const override;

    // Whether there are settings (they may still be empty).
    bool exist() const { return SettingsChangedNew_.has_value(); }
    // Gives the learner an empty set of settings when there is none.
    void start();
    // Replaces every setting at once; nothing stands for no settings at all.
    void replace(std::optional<SettingsDictionary> settings) { SettingsChangedNew_ = std::move(settings); }

    const std::optional<SettingsDictionary> &SettingsChangedNew() const { return SettingsChangedNew_; }
    const QString &filePathSettingsChangedNew() const { return filePathSettingsChangedNew_; }

private:
    QString filePathSettingsChangedNew_;
    std::optional<SettingsDictionary> SettingsChangedNew_;
};
