#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// The two language tables as the language choosers list them. No widgets; each read
// opens the table's database, runs its two statements with bound values and closes it.
// A missing database or table reads as no rows.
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

    // The key_ios prefix of a device's languages: the language code of truelang
    // ("zhhans" and "zhhant" name the script: zh-Hans, zh-Hant).
    static QString platformPrefixOf(const QString &truelang);
};
