#pragma once

#include "platform/ViewController.h"

class DudoConfig;
class QLabel;

// The home screen, initial screen of the main storyboard.
class ViewController : public platform::ViewController {
    Q_OBJECT

public:
    explicit ViewController(QWidget *parent = nullptr);

    void viewDidLoad() override;

    DudoConfig *mc = nullptr;

private:
    QLabel *placeholder_ = nullptr;
};
