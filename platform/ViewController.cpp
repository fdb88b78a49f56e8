/*
 * Manages screens as widgets that load their content on first need and track an appearance state
 * that fires will/did callbacks at most once per change. Screens chain through presenting_ and
 * presented_ links; a ScreenHost adopts and releases them and shows only the top one. Presenting
 * links one new screen above this one. Dismissing releases every screen above the target, cancels
 * their MainQueue work and deletes them later. On glibc, freed memory is then trimmed once the
 * last of them is gone.
 */
#include "platform/ViewController.h"

#include "platform/Accessibility.h"

#include "platform/MainQueue.h"

#include <QList>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

// Once a dismissed screen and everything below it are gone, the allocator is asked to
// give the freed memory back to the system; glibc keeps it otherwise, so a closed
// module would go on counting against the screen the learner came back to.
void releaseFreedMemoryAfter(QObject *last)
{
#ifdef __GLIBC__
    // Has no context object, so it fires exactly once, when the given screen is destroyed.
    QObject::connect(last, &QObject::destroyed, [] {
        // Its children are deleted after this signal: trim once the deletion is over.
        QTimer::singleShot(0, [] { malloc_trim(0); });
    });
#else
    Q_UNUSED(last)
#endif
}

// Set through setLoadingWindowSource; left empty, a screen loaded outside a window takes
// ScreenHost::DefaultSize.
std::function<const QWidget *()> &loadingWindowSource()
{
    static std::function<const QWidget *()> source;
    return source;
}

} // namespace

void ViewController::setLoadingWindowSource(std::function<const QWidget *()> source)
{
    loadingWindowSource() = std::move(source);
}

ViewController::ViewController(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    Accessibility::ensureInstalled();
}

ViewController::~ViewController()
{
    // Unlinks this screen from its presenter, so the presenter does not keep pointing at a dead
    // screen.
    if (presenting_ && presenting_->presented_ == this)
        presenting_->presented_ = nullptr;

    ScreenHost *const host = this->host();
    const bool windowAlive = host && !host->isClosing();
    // The screens over this one lose their place in the chain with it.
    QList<ViewController *> above;
    // The chain is collected first, because the loop below cuts its links.
    for (ViewController *p = presented_; p; p = p->presented_)
        above.append(p);
    for (ViewController *p : above) {
        p->presenting_ = nullptr;
        p->presented_ = nullptr;
        // While the host is closing, the screens above are only unlinked, not released or deleted
        // here.
        if (windowAlive) {
            host->release(p);
            MainQueue::cancel(p);
            p->deleteLater();
        }
    }
    presented_ = nullptr;

    if (windowAlive) {
        window_ = nullptr;
        host_ = nullptr;
        host->forgetRoot(this);
        host->showTopOnly();
    }
}

bool ViewController::isViewLoaded() const
{
    return loaded_;
}

void ViewController::loadViewIfNeeded()
{
    if (loaded_)
        return;
    // Set before viewDidLoad, so a call made from inside viewDidLoad returns at once.
    loaded_ = true;
    if (!window_) {
        // Not in a window yet: take the size of the window it will be shown in.
        const QWidget *w = loadingWindowSource() ? loadingWindowSource()() : nullptr;
        resize(w ? w->size() : ScreenHost::DefaultSize);
    }
    viewDidLoad();
}

void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

bool ViewController::isAppeared() const
{
    return appearance_ == Appearance::Appeared;
}

void ViewController::beginAppearing(bool animated)
{
    // Appearing may begin from Disappearing, and disappearing from Appearing. Any call out of this
    // order is ignored, so each callback fires once per change.
    if (appearance_ != Appearance::Disappeared && appearance_ != Appearance::Disappearing)
        return;
    appearance_ = Appearance::Appearing;
    viewWillAppear(animated);
}

void ViewController::endAppearing(bool animated)
{
    if (appearance_ != Appearance::Appearing)
        return;
    appearance_ = Appearance::Appeared;
    viewDidAppear(animated);
    // Every screen, as it stands once shown: named for screen readers, Tab in reading order.
    Accessibility::prepare(this);
}

void ViewController::beginDisappearing(bool animated)
{
    if (appearance_ != Appearance::Appeared && appearance_ != Appearance::Appearing)
        return;
    appearance_ = Appearance::Disappearing;
    viewWillDisappear(animated);
}

void ViewController::endDisappearing(bool animated)
{
    if (appearance_ != Appearance::Disappearing)
        return;
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animated);
}

void ViewController::presentViewController(ViewController *vc, bool animated, std::function<void()> completion)
{
    Q_UNUSED(animated) // presentation is never animated
    if (!vc) {
        qWarning("presentViewController: no screen to present");
        return;
    }
    // A screen already in a window, or already presented somewhere, is refused without being
    // deleted.
    if (vc == this || vc->window_ || vc->presenting_) {
        qWarning("presentViewController: %s is already shown", vc->metaObject()->className());
        return;
    }
    const auto refuse = [vc](const char *why) {
        qWarning("presentViewController: cannot present %s: %s", vc->metaObject()->className(), why);
        // Only an unparented screen is deleted; a screen with a parent belongs to that parent.
        if (!vc->parent())
            vc->deleteLater();
    };
    if (!window_)
        return refuse("the presenting screen is in no window");
    if (presented_)
        return refuse("the presenting screen already presents another one");

    ScreenHost *w = host();
    w->adopt(vc);
    presented_ = vc;
    vc->presenting_ = this;
    // viewDidLoad may dismiss the new screen; the check below catches that.
    vc->loadViewIfNeeded();
    if (presented_ != vc)
        return; // the new screen went away while it loaded

    // Order: this screen will disappear, the new one will appear, the host shows the top, then the
    // new one did appear and this one did disappear.
    const bool appear = w->screensAppear();
    if (appear) {
        beginDisappearing(false);
        vc->beginAppearing(false);
    }
    w->showTopOnly();
    if (appear) {
        vc->endAppearing(false);
        endDisappearing(false);
    }
    if (completion)
        completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    Q_UNUSED(animated)
    ViewController *target = presented_ ? this : presenting_.data();
    if (!target)
        return;

    QList<ViewController *> removed;
    for (ViewController *p = target->presented_; p; p = p->presented_)
        removed.append(p);
    // Only the top screen and the target get appearance callbacks; screens between them get none.
    ViewController *top = removed.last();
    ScreenHost *w = target->host();
    const bool appear = w && w->screensAppear();

    if (appear) {
        top->beginDisappearing(false);
        target->beginAppearing(false);
    }
    // Cut before the release, so that showTopOnly sees the target as the top.
    target->presented_ = nullptr;
    for (ViewController *p : removed) {
        // Without a host the screens are only hidden.
        if (w)
            w->release(p);
        else
            p->hide();
    }
    if (w)
        w->showTopOnly();
    if (appear) {
        target->endAppearing(false);
        top->endDisappearing(false);
    }

    for (ViewController *p : removed) {
        p->presenting_ = nullptr;
        p->presented_ = nullptr;
        p->window_ = nullptr;
        p->host_ = nullptr;
        // Work still queued for a removed screen is cancelled, so it never runs on a screen that
        // is about to be deleted.
        MainQueue::cancel(p);
        p->deleteLater();
    }
    // Trimming is tied to the topmost removed screen, the last one in the list.
    releaseFreedMemoryAfter(removed.last());
    if (completion)
        completion();
}

ViewController *ViewController::presentingViewController() const
{
    return presenting_;
}

ViewController *ViewController::presentedViewController() const
{
    return presented_;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style)
{
    presentationStyle_ = style;
}

ModalPresentationStyle ViewController::modalPresentationStyle() const
{
    return presentationStyle_;
}

QWidget *ViewController::hostWindow() const
{
    return window_;
}

QString ViewController::storyboardName() const
{
    return storyboardName_;
}

QString ViewController::storyboardIdentifier() const
{
    return storyboardIdentifier_;
}

ViewController *ViewController::instantiateFromOwnStoryboard(const QString &identifier) const
{
    // Null when the screen came from no storyboard or has no maker.
    if (storyboardName_.isEmpty() || !makeSibling_)
        return nullptr;
    return makeSibling_(identifier);
}

void ViewController::setStoryboardOrigin(const QString &name, const QString &identifier, SiblingMaker makeSibling)
{
    storyboardName_ = name;
    storyboardIdentifier_ = identifier;
    makeSibling_ = std::move(makeSibling);
}

} // namespace platform
