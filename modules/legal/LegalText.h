#pragma once

#include <QString>
#include <QStringList>

// The legal text as its database (basesql_module_legacy_ios_localization) holds it:
// one row per text in `keyword` order, the title, the text as HTML and the accept
// button's title, with a column per device language and `en`. No widgets: the legal
// screen asks for it at load and shows it.
struct LegalText {
    QString title;
    QString html;
    QString button;

    // The first three texts in the device's two-letter language (readTexts); a text
    // whose row is missing is empty.
    static LegalText load(const QString &deviceLanguage);
    // Every row's text in `keyword` order: the device language's cell, or the row's
    // English one where that has no value (a NULL cell, or no column for the
    // language); an empty cell stays empty. A missing database or table reads as no
    // rows.
    static QStringList readTexts(const QString &deviceLanguage);
};
