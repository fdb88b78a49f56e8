#pragma once

#include "app/ChosenLanguages.h"
#include "app/ContentCipher.h"
#include "app/Handover.h"
#include "app/InterfaceTexts.h"
#include "app/LearnerSettings.h"

#include <QString>
#include <QVariantMap>

// The one shared configuration object: created on first use by saved(), never
// replaced, and kept by every screen as `mc`. It hands out its pieces, each with its
// own small interface:
//   settings()          the learner's settings and their file (LearnerSettings);
//   languages()         the device's and the chosen languages (ChosenLanguages);
//   texts()             the loaded interface texts (InterfaceTexts);
//   readingSelection(), exerciseHandover()
//                       what a screen tells the next one it presents (Handover.h);
//   settings_main_app(), settings_module_main(), settings_module_grammar()
//                       the bundle's property lists, read once;
//   and Decrypt() with the content key of settings_main_app (ContentCipher).
// The SQL behind the texts and the language searches lives in InterfaceTextTable and
// LanguageTable; this object only keeps what they found.
//
// A null QString stands for "no value": an absent setting, a missing bundle entry, a
// decryption whose result was not UTF-8.
class DudoConfig {
public:
    DudoConfig() = default;

    // The shared instance; the first call creates it and runs initall and initgrammar.
    static DudoConfig *saved();
    // Drops the shared instance so the next saved() builds a new one (tests only).
    static void resetSharedForTesting();

    void initall();
    void initgrammar();

    // Interface texts of the chosen interface language from an encrypted table of the
    // bundle database `base`.
    TextDictionary localizationwithbase(const QString &base, const QString &table) const;
    // Interface texts from a plain table.
    TextDictionary localization_without_crypt(const QString &base, const QString &table) const;
    // Picks the default interface language and puts it into the settings without
    // writing the file.
    void firstsborlang();
    // Picks the three explanation-language slots and the grammar font defaults for
    // a screen `width` points wide, and writes the settings file.
    void firstsborgrammarlangandsettings(int width);
    // Plain text of an encrypted content text: "" for no input or a cipher failure,
    // a null QString when the result is not UTF-8 text.
    QString Decrypt(const QString &text) const { return cipher_.Decrypt(text); }

    // --- the pieces ---
    LearnerSettings &settings() { return settings_; }
    const LearnerSettings &settings() const { return settings_; }
    ChosenLanguages &languages() { return languages_; }
    const ChosenLanguages &languages() const { return languages_; }
    InterfaceTexts &texts() { return texts_; }
    const InterfaceTexts &texts() const { return texts_; }
    ReadingSelection &readingSelection() { return readingSelection_; }
    const ReadingSelection &readingSelection() const { return readingSelection_; }
    ExerciseHandover &exerciseHandover() { return exerciseHandover_; }
    const ExerciseHandover &exerciseHandover() const { return exerciseHandover_; }

    // --- the bundle's property lists ---
    const QVariantMap &settings_main_app() const { return settings_main_app_; }
    // Replaces settings_main_app and takes the content key from it.
    void setSettings_main_app(const QVariantMap &settings);
    const QVariantMap &settings_module_main() const { return settings_module_main_; }
    const QVariantMap &settings_module_grammar() const { return settings_module_grammar_; }

    // Names of the files this object keeps in the data folder.
    static const QString kSettingsFile;      // SettingsChangedNew.plist
    static const QString kFirstRunMarker;    // megafirstrun.plist
    static const QString kGrammarStatistics; // DudoStatGrammarName.db (GrammarStatistics owns it)

    // The device codes made from a preferred-language identifier.
    static QString deviceLanguageOf(const QString &identifier);
    static QString normalisedLanguageOf(const QString &identifier);

    // Identifiers that travel in links and name content tables and files are lower case.
    static bool isContentIdentifier(const QString &name);

private:
    LearnerSettings settings_;
    ChosenLanguages languages_;
    InterfaceTexts texts_;
    ReadingSelection readingSelection_;
    ExerciseHandover exerciseHandover_;
    ContentCipher cipher_;
    QVariantMap settings_main_app_;
    QVariantMap settings_module_main_;
    QVariantMap settings_module_grammar_;
};
