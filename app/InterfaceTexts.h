#pragma once

#include <QMap>
#include <QString>

class ContentCipher;

// The interface texts of one table: text key -> text in the chosen language.
using TextDictionary = QMap<QString, QString>;

// The interface texts in use: the main module's, loaded each time the home screen or
// the reading library appears, and the grammar module's, loaded by the course.
struct InterfaceTexts {
    TextDictionary localization_app;
    TextDictionary localization_grammar;
};

// Reads an interface-text table (LocalizedTextTable) of a bundle database: one row per
// text key (open_key_localization), the English text in `en` and one column per
// interface language, named by the language's code.
class InterfaceTextTable {
public:
    enum class Cells {
        // Every cell is encrypted; an empty or untranslated one falls back to English.
        Encrypted,
        // The chosen language's cells are plain; an empty one falls back to the
        // English cell, decrypted when it is ciphertext.
        Plain,
    };
    // The texts of `table` in the column `language`. A table name that is not a plain
    // identifier, a missing table or column, or no language at all reads as no text;
    // a text that is not UTF-8 reads as the empty string.
    static TextDictionary read(const QString &base, const QString &table, const QString &language, Cells cells,
                               const ContentCipher &cipher);
};
