#pragma once

#include "app/LanguageChooser.h"

// The cells of the explanation-language list.
class TableViewHeaderNewSuperGrammarLang : public LanguageHeaderCell {
    Q_OBJECT

public:
    explicit TableViewHeaderNewSuperGrammarLang(QWidget *parent = nullptr);
};

class TableViewCellNewSuperGrammarLang : public LanguageRowCell {
    Q_OBJECT

public:
    explicit TableViewCellNewSuperGrammarLang(QWidget *parent = nullptr);
};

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
    // Reads the course's explanation languages into the row lists.
    void sborlang();
    void readLanguages() override;
    QString chosenKey() const override;
    void choose(const QString &key, const QString &loc) override;
    void updateTitle() override;
    void closeTapped() override { back(); }
    LanguageHeaderCell *makeHeader() const override { return new TableViewHeaderNewSuperGrammarLang; }
    LanguageRowCell *makeCell() const override { return new TableViewCellNewSuperGrammarLang; }
};
