#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One row of a language table (LocaleTable), its columns as text; a NULL cell reads
// as an empty text.
struct LanguageRow {
    QString keyLang;  // key_lang
    QString keyIos;   // key_ios, the platform identifier (en-US, zh-Hant-TW)
    QString keyLoc;   // key_loc, the language code (en, zhhant)
    QString name;     // the language in itself
    QString nameEn;   // name_en, the language in English
    QString country;
    QString priority;
    QString keyFlag;  // key_flag, the flag image's suffix

    bool operator==(const LanguageRow &other) const = default;
};

// The two language tables: as the language choosers list them, and as the first run
// searches them for the default languages. No widgets; each read opens the table's
// database, runs its statements with bound values and closes it. A missing database
// or table reads as no rows.
class LanguageTable {
public:
    // The explanation languages of the grammar course (table_module_grammar_locale):
    // the rows whose key_ios begins with the device's platform prefix (letters in any
    // case, the prefix's LIKE wildcards taken literally) first, then the others, each
    // part in `sorting` order; only the rows whose key_lang is in courseLanguages.
    static QList<LanguageRow> explanationLanguages(const QString &truelang, const QStringList &courseLanguages);
    // The interface languages (table_module_localization_app_locale_ios): the rows whose
    // key_loc is truelang first, then the others, each part in `sorting` order.
    static QList<LanguageRow> interfaceLanguages(const QString &truelang);

    // The language a default search finds: its key_lang and key_loc as stored (a NULL
    // cell reads as a null QString).
    struct Found {
        QString key;
        QString loc;
    };
    enum class Table { Interface, Explanation };
    // The three searches for a default language in one table, in the order they are
    // tried: by the device's whole identifier (key_ios), by truelang (key_loc) with
    // priority 2 or 3, by priority 3; each gives the first row it finds or nothing.
    static std::array<std::optional<Found>, 3> defaultSearches(Table table, const QString &identifier,
                                                               const QString &truelang);
    // Whether the interface-language table lists the language `key` (its key_lang)
    // with the code `code` (its key_loc); nothing when the table cannot be read.
    static std::optional<bool> isInterfaceLanguage(const QString &key, const QString &code);

    // The key_ios prefix of a device's languages: the language code of truelang
    // ("zhhans" and "zhhant" name the script: zh-Hans, zh-Hant).
    static QString platformPrefixOf(const QString &truelang);
};
