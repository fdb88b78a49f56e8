#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include <QString>

class DudoConfig;
class QLabel;
class QTextBrowser;

namespace platform {
class Button;
}

// The legal text screen: a title, the terms and privacy text (HTML) and an accept
// button, in the device's language (not the chosen interface language) with the
// English texts where the device's language has none (LegalText reads them). Accepting writes the marker
// Legacy1.plist and closes the screen. It is reached through its storyboard.
class Code_UIViewController_module_legacy : public platform::ViewController {
    Q_OBJECT

public:
    explicit Code_UIViewController_module_legacy(QWidget *parent = nullptr);
    ~Code_UIViewController_module_legacy() override;

    void viewDidLoad() override;
    // Writes the acceptance marker and dismisses the screen.
    void pressbutton(QObject *sender);

    static const QString kAcceptedMarker; // Legacy1.plist

    DudoConfig *mc = nullptr;
    // --- outlets ---
    QPointer<QLabel> label;        // the title
    QPointer<QTextBrowser> text;   // the legal text
    QPointer<platform::Button> button; // accept

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void showText();

    QString html_;
    QPointer<QWidget> column_;
};
