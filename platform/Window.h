#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace platform {

class ViewController;

// The one top-level window. It holds the root screen and the chain of screens
// presented over it, shows only the topmost one and gives every screen of the chain
// the window's full size, also when the window is resized.
//
// The root screen appears (viewWillAppear, viewDidAppear) when the window is first
// shown, or at once when it becomes root of a window already shown.
class Window : public QWidget {
    Q_OBJECT

public:
    // A phone held upright, in logical pixels.
    static constexpr QSize DefaultSize{390, 844};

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
    friend class ViewController;

    // True once the window has been shown: from then on screens get their appearance
    // calls as they are covered and uncovered.
    bool screensAppear() const { return shown_; }
    void adopt(ViewController *vc);
    void release(ViewController *vc);
    void showTopOnly();

    QPointer<ViewController> root_;
    bool shown_ = false;
    bool destroying_ = false;
};

} // namespace platform
