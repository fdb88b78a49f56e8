#pragma once

#include "app/LanguageChooser.h"

#include <QProgressBar>

// The interface-language screen, opened from the home screen's settings panel: every
// interface language, the device's own first. A choice is stored at once (DudoConfig
// and the learner's settings) and the screen's title follows it; the other screens
// show it when they next load their texts.
class Code_UIViewController_module_localization_app : public LanguageChooser {
    Q_OBJECT

public:
    explicit Code_UIViewController_module_localization_app(QWidget *parent = nullptr);

    // The chooser's load, then the indicator.
    void viewDidLoad() override;

    // The title label (outlet `label`) and an activity indicator nothing uses.
    QLabel *label = nullptr;
    QPointer<QProgressBar> indicator;

    // Loads the screen's interface texts in the chosen language and sets the title.
    void setlocalization();
    // Closes the screen.
    void close_();

protected:
    QList<LanguageRow> readLanguages() const override;
    QString chosenKey() const override;
    void choose(const QString &key, const QString &loc) override;
    void updateTitle() override { setlocalization(); }
    void closeTapped() override { close_(); }
};

// The cells of the list: the language chooser's own.
using Code_UITableViewCell_module_localization_app_header = LanguageHeaderCell;
using Code_UITableViewCell_module_localization_app_cell = LanguageRowCell;
