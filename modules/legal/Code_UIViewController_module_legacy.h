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

    // The outlets.
    struct Views {
        QLabel *label = nullptr;            // the title
        QTextBrowser *text = nullptr;       // the legal text
        platform::Button *button = nullptr; // accept
    };
    Views views() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void showText();

    DudoConfig *mc = nullptr;
    // --- outlets ---
    QPointer<QLabel> label;
    QPointer<QTextBrowser> text;
    QPointer<platform::Button> button;

    QString html_;
    QPointer<QWidget> column_;
};
