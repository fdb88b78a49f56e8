#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class ViewController;

// The window a screen is shown in, as its screens see it (Window is the one host).
// A screen reaches its window only through this, so the screens do not depend on the
// window that holds them.
class ScreenHost {
public:
    // A phone held upright, in logical pixels: the window's first size, and the size
    // a screen loads in when there is no window to take it from.
    static constexpr QSize DefaultSize{390, 844};

protected:
    ~ScreenHost() = default;

private:
    friend class ViewController;

    // True once the window has been shown: from then on screens get their appearance
    // calls as they are covered and uncovered.
    virtual bool screensAppear() const = 0;
    // True while the window is being destroyed (it deletes its screens itself).
    virtual bool isClosing() const = 0;
    // Takes vc into the window, hidden until showTopOnly; and lets it go again.
    virtual void adopt(ViewController *vc) = 0;
    virtual void release(ViewController *vc) = 0;
    // Shows the topmost screen of the chain and hides the others.
    virtual void showTopOnly() = 0;
    // vc goes away: when it is the root, the window has no root any more.
    virtual void forgetRoot(ViewController *vc) = 0;
};

// How a presented screen covers its presenter. Screens cover the whole window.
enum class ModalPresentationStyle {
    FullScreen,
};

// The base of every screen: a widget that lives in the one Window, with the load
// and appearance steps as virtual functions, and modal presentation of further
// screens over it.
//
// A screen is loaded (viewDidLoad) once, on first need: when it becomes the
// window's root, when it is presented, or through loadViewIfNeeded(). Just before it
// loads it takes its window's size, so width() in viewDidLoad is the window's width
// in logical pixels.
//
// Presentation and dismissal run without animation; the `animated` flags are
// accepted and ignored. Presenting B over A, with B loaded first if it was not:
//   A.viewWillDisappear, B.viewWillAppear, B.viewDidAppear, A.viewDidDisappear,
//   completion.
// Dismissing B, which uncovers A:
//   B.viewWillDisappear, A.viewWillAppear, A.viewDidAppear, B.viewDidDisappear,
//   completion.
// A dismissed screen is unlinked and hidden at once, its pending MainQueue work is
// cancelled, and it is deleted from the event loop (deleteLater).
class ViewController : public QWidget {
    Q_OBJECT

public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    // --- loading and appearance ---
    bool isViewLoaded() const;
    // Runs viewDidLoad the first time, never again.
    void loadViewIfNeeded();

    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    // True between viewDidAppear and the next viewWillDisappear.
    bool isAppeared() const;

    // --- modal presentation ---
    // Shows vc over this screen in the same window and takes ownership of it. Does
    // nothing but warn (and delete an unowned vc) when vc is null or already shown,
    // when this screen already presents another one, or when it is in no window.
    void presentViewController(ViewController *vc, bool animated, std::function<void()> completion = {});
    // Sent to a screen that presents another one: dismisses every screen above it.
    // Sent to a presented screen that presents none: its presenter dismisses it.
    // Sent to a root screen that presents nothing: does nothing (no completion).
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    ViewController *presentingViewController() const;
    ViewController *presentedViewController() const;

    void setModalPresentationStyle(ModalPresentationStyle style);
    ModalPresentationStyle modalPresentationStyle() const;

    // The window this screen is shown in, or null.
    QWidget *hostWindow() const;

    // The size a screen takes when it loads before it is in a window: the size of the
    // window it will be shown in. The application names that window as it launches;
    // until then (and when the source answers nothing) a screen takes
    // ScreenHost::DefaultSize.
    static void setLoadingWindowSource(std::function<const QWidget *()> source);

    // --- storyboards ---
    // The storyboard and identifier this screen was made from (empty when it was made
    // directly).
    QString storyboardName() const;
    QString storyboardIdentifier() const;
    // A new screen from this screen's own storyboard, or null when the storyboard has
    // no screen by that identifier (or this screen comes from no storyboard).
    ViewController *instantiateFromOwnStoryboard(const QString &identifier) const;

private:
    friend class Window;
    friend class Storyboard;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    // The storyboard that made this screen tells it its name, its identifier and how
    // to make another screen of the same storyboard.
    using SiblingMaker = std::function<ViewController *(const QString &identifier)>;
    void setStoryboardOrigin(const QString &name, const QString &identifier, SiblingMaker makeSibling);
    // Appearance transitions; each runs its callback only from the matching state.
    void beginAppearing(bool animated);
    void endAppearing(bool animated);
    void beginDisappearing(bool animated);
    void endDisappearing(bool animated);

    bool loaded_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    // The host this screen is shown in: its widget (null once it is gone) and its
    // interface; Window sets both as it adopts and releases the screen.
    ScreenHost *host() const { return window_ ? host_ : nullptr; }
    QPointer<QWidget> window_;
    ScreenHost *host_ = nullptr;
    QPointer<ViewController> presenting_;
    QPointer<ViewController> presented_;
    QString storyboardName_;
    QString storyboardIdentifier_;
    SiblingMaker makeSibling_;
};

} // namespace platform
