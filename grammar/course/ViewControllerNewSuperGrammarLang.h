#pragma once

#include "app/LanguageChooser.h"

// The explanation-language chooser of the grammar course: the languages in which the
// course has content (DudoConfig::grammarlangs), those of the device first. A choice
// becomes explanation-language slot 1, in DudoConfig and in the learner's settings;
// the course reloads its topics in it when it appears again. Slots 2 and 3 stay.
class ViewControllerNewSuperGrammarLang : public LanguageChooser {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarLang(QWidget *parent = nullptr);

    // The title label (outlet `labeltop`).
    QLabel *labeltop = nullptr;

    // Closes the screen.
    void back();

protected:
    QList<LanguageRow> readLanguages() const override;
    QString chosenKey() const override;
    void choose(const QString &key, const QString &loc) override;
    void updateTitle() override;
    void closeTapped() override { back(); }
};

// The cells of the list: the language chooser's own.
using TableViewHeaderNewSuperGrammarLang = LanguageHeaderCell;
using TableViewCellNewSuperGrammarLang = LanguageRowCell;
