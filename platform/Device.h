#pragma once

#include <QLocale>
#include <QString>

namespace platform {

namespace Device {

// The device's first preferred language as an identifier of language, script where
// it tells two writings apart (Chinese and Cantonese: Hans or Hant) and territory:
// en-US, de-DE, zh-Hans-CN, zh-Hant-TW, yue-Hant-HK. The C and POSIX locales mean
// en-US.
QString preferredLanguage();
QString preferredLanguageFor(const QLocale &locale);

// Tests pin the preferred language; an empty string returns to the system locale.
void setPreferredLanguageOverride(const QString &identifier);

// The computer's maker and model as its firmware names them ("LENOVO 20XW0026GE"),
// or "PC" with the processor architecture where the firmware tells nothing.
QString model();
// The operating system's name and version ("Debian GNU/Linux 12 (bookworm)").
QString systemVersion();

} // namespace Device

} // namespace platform
