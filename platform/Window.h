#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace platform {

// The one top-level window. It holds the root screen and the chain of screens
// presented over it, shows only the topmost one and gives every screen of the chain
// the window's full size, also when the window is resized.
//
// The root screen appears (viewWillAppear, viewDidAppear) when the window is first
// shown, or at once when it becomes root of a window already shown.
class Window : public QWidget, public ScreenHost {
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Makes vc the root screen, taking ownership and loading it. A previous root and
    // the screens presented over it disappear and are deleted (deleteLater).
    void setRootViewController(ViewController *vc);
    ViewController *rootViewController() const;
    // The screen on top of the chain: the one the window shows.
    ViewController *topViewController() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // ScreenHost.
    bool screensAppear() const override { return shown_; }
    bool isClosing() const override { return destroying_; }
    void adopt(ViewController *vc) override;
    void release(ViewController *vc) override;
    void showTopOnly() override;
    void forgetRoot(ViewController *vc) override;

    QPointer<ViewController> root_;
    bool shown_ = false;
    bool destroying_ = false;
};

} // namespace platform
