#pragma once

#include <QString>
#include <QStringList>

// The languages in play: the device's, the chosen interface language and the three
// explanation-language slots of the grammar course (each a key_lang with its key_loc
// code). The course copies them from the learner's settings at every load; the
// choosers and the first run change them.
struct ChosenLanguages {
    QString devicelang1;      // first two characters of the device's language ("en")
    QString truelang;         // the normalised device language code
    QString chosenlangkey;    // the interface language's key_lang
    QString chosenlangstring; // its key_loc: the column of every interface-text table
    QStringList grammarlangs; // the explanation-language keys the course has
    QString chosengrammarlangkey;     // slot 1, the learner's choice
    QString chosengrammarlangstring;
    QString chosengrammarlangkey2;    // slot 2, tried when a section has no text in slot 1
    QString chosengrammarlangstring2;
    QString chosengrammarlangkey3;    // slot 3, tried after slot 2
    QString chosengrammarlangstring3;
};
