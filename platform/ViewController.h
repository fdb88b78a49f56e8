#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class Window;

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
    Window *hostWindow() const;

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

    void setStoryboardOrigin(const QString &name, const QString &identifier);
    // Appearance transitions; each runs its callback only from the matching state.
    void beginAppearing(bool animated);
    void endAppearing(bool animated);
    void beginDisappearing(bool animated);
    void endDisappearing(bool animated);

    bool loaded_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    QPointer<Window> window_;
    QPointer<ViewController> presenting_;
    QPointer<ViewController> presented_;
    QString storyboardName_;
    QString storyboardIdentifier_;
};

} // namespace platform
