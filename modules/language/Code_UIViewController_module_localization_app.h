#pragma once

#include "app/LanguageChooser.h"

#include <QProgressBar>

// The interface-language screen, opened from the home screen's settings panel: every
// interface language, the device's own first. A choice is stored at once (DudoConfig
// and the learner's settings) and the screen's title follows it; the other screens
// show it when they next load their texts. The title label is the outlet `label`.
class Code_UIViewController_module_localization_app : public LanguageChooser {
    Q_OBJECT

public:
    explicit Code_UIViewController_module_localization_app(QWidget *parent = nullptr);

    // The chooser's load, then the indicator.
    void viewDidLoad() override;

    // Loads the screen's interface texts in the chosen language and sets the title.
    void setlocalization();
    // Closes the screen.
    void close_();

protected:
    QList<LanguageRow> readLanguages() const override;
    // The title follows a choice at once.
    void languageChosen() override { setlocalization(); }
    void updateTitle() override { setlocalization(); }
    void closeTapped() override { close_(); }

private:
    // An activity indicator nothing uses.
    QPointer<QProgressBar> indicator;
};

// The cells of the list: the language chooser's own.
using Code_UITableViewCell_module_localization_app_header = LanguageHeaderCell;
using Code_UITableViewCell_module_localization_app_cell = LanguageRowCell;
