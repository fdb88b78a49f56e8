#pragma once

#include "app/LanguageChooser.h"

// The explanation-language chooser of the grammar course: the languages in which the
// course has content (DudoConfig::grammarlangs), those of the device first. A choice
// becomes explanation-language slot 1, in DudoConfig and in the learner's settings;
// the course reloads its topics in it when it appears again. Slots 2 and 3 stay. The
// title label is the outlet `labeltop`.
class ViewControllerNewSuperGrammarLang : public LanguageChooser {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarLang(QWidget *parent = nullptr);

    // Closes the screen.
    void back();

protected:
    QList<LanguageRow> readLanguages() const override;
    void updateTitle() override;
    void closeTapped() override { back(); }
};

// The cells of the list: the language chooser's own.
using TableViewHeaderNewSuperGrammarLang = LanguageHeaderCell;
using TableViewCellNewSuperGrammarLang = LanguageRowCell;
