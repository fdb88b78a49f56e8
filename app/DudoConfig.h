#pragma once

#include "platform/DisplaySettings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace db {
class Connection;
}

// The interface texts of one table: text key -> text in the chosen language.
using TextDictionary = QMap<QString, QString>;
// The learner's settings: every value is a string.
using SettingsDictionary = QMap<QString, QString>;

// The one shared configuration object: created on first use by saved(), never
// replaced, and kept by every screen as `mc`. Screens tell the next screen what to
// show through its hand-over fields (ReadingSelection: chose1..chose4;
// ExerciseHandover: keylang..link).
//
// A null QString stands for "no value": an absent setting, a missing bundle entry, a
// decryption whose result was not UTF-8.
class DudoConfig : public platform::SettingsStore {
public:
    DudoConfig() = default;

    // The shared instance; the first call creates it and runs initall and initgrammar.
    static DudoConfig *saved();
    // Drops the shared instance so the next saved() builds a new one (tests only).
    static void resetSharedForTesting();

    void initall();
    void initgrammar();

    // Interface texts from an encrypted table of the bundle database `base`.
    TextDictionary localizationwithbase(const QString &base, const QString &table) const;
    // Interface texts from a plain table.
    TextDictionary localization_without_crypt(const QString &base, const QString &table) const;
    // Picks the default interface language and puts it into SettingsChangedNew
    // without writing the file.
    void firstsborlang();
    // Whether the interface-language table lists the language `key` (its key_lang)
    // with the code `code` (its key_loc); nothing when the table cannot be read.
    std::optional<bool> isInterfaceLanguage(const QString &key, const QString &code) const;
    // Picks the three explanation-language slots and the grammar font defaults for
    // a screen `width` points wide, and writes the settings file.
    void firstsborgrammarlangandsettings(int width);
    // Plain text of an encrypted content text: "" for no input or a cipher failure,
    // a null QString when the result is not UTF-8 text.
    QString Decrypt(const QString &text) const;

    // --- the learner's settings ---
    // The value of a setting, or a null QString when it is absent or there are no
    // settings at all.
    QString setting(const QString &key) const override;
    // Sets a value (a null value removes the key); does nothing while there are no
    // settings.
    void setSetting(const QString &key, const QString &value) override;
    // Writes SettingsChangedNew whole to its file, atomically. False when there is
    // nothing to write or the write failed.
    bool saveSettings() const override;

    // --- properties ---
    QString devicelang1;
    QString truelang;
    QString chosenlangkey;
    QString chosenlangstring;
    TextDictionary localization_app;
    QVariantMap settings_main_app;
    QString filePathSettingsChangedNew;
    std::optional<SettingsDictionary> SettingsChangedNew;
    QVariantMap settings_module_main;
    int chose1 = 0;
    int chose2 = 0;
    int chose3 = 0;
    QString chose4;
    TextDictionary localization_grammar;
    QVariantMap settings_module_grammar;
    QStringList grammarlangs;
    QString chosengrammarlangkey;
    QString chosengrammarlangstring;
    QString chosengrammarlangkey2;
    QString chosengrammarlangstring2;
    QString chosengrammarlangkey3;
    QString chosengrammarlangstring3;
    QString keylang;
    QString type;
    QString title;
    QString base;
    QString table;
    QString link;

    // Names of the files this object keeps in the data folder.
    static const QString kSettingsFile;      // SettingsChangedNew.plist
    static const QString kFirstRunMarker;    // megafirstrun.plist
    static const QString kGrammarStatistics; // DudoStatGrammarName.db (GrammarStatistics owns it)

    // The device codes made from a preferred-language identifier.
    static QString deviceLanguageOf(const QString &identifier);
    static QString normalisedLanguageOf(const QString &identifier);

    // True when `name` may stand in SQL text as a table or column name.
    static bool isSafeIdentifier(const QString &name);
    // Identifiers that travel in links and name content tables and files are lower case.
    static bool isContentIdentifier(const QString &name);

private:
    struct LanguageRow {
        QString key;
        QString loc;
    };
    // The three language searches of a LocaleTable, in order: by the whole
    // identifier, by truelang with priority 2 or 3, by priority 3.
    std::optional<LanguageRow> searchLanguage(db::Connection &connection, const QString &table, int attempt) const;
    TextDictionary loadTexts(const QString &base, const QString &table, bool encrypted) const;

    mutable QVariantMap cachedSettings_;
    mutable QByteArray key_;
    mutable QByteArray iv_;
};
