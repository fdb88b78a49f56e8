#include "platform/Window.h"

#include "platform/MainQueue.h"
#include "platform/ViewController.h"

#include <QList>
#include <QShowEvent>

namespace platform {

Window::Window(QWidget *parent) : QWidget(parent, Qt::Window)
{
    resize(DefaultSize);
}

Window::~Window()
{
    destroying_ = true;
    // Top down, so that no screen outlives the one it covers.
    QList<ViewController *> chain;
    for (ViewController *vc = root_; vc; vc = vc->presented_)
        chain.prepend(vc);
    for (ViewController *vc : chain)
        delete vc;
}

void Window::setRootViewController(ViewController *vc)
{
    if (vc == root_)
        return;
    if (vc && (vc->window_ || vc->presenting_)) {
        qWarning("Window::setRootViewController: the screen is already shown elsewhere");
        return;
    }

    QList<ViewController *> old;
    for (ViewController *p = root_; p; p = p->presented_)
        old.append(p);
    if (!old.isEmpty())
        old.last()->beginDisappearing(false);

    root_ = vc;
    if (vc) {
        adopt(vc);
        vc->loadViewIfNeeded();
    }
    if (vc && screensAppear())
        vc->beginAppearing(false);
    for (ViewController *p : old)
        release(p);
    showTopOnly();
    if (vc && screensAppear())
        vc->endAppearing(false);

    if (!old.isEmpty())
        old.last()->endDisappearing(false);
    for (ViewController *p : old) {
        p->presenting_ = nullptr;
        p->presented_ = nullptr;
        MainQueue::cancel(p);
        p->deleteLater();
    }
}

ViewController *Window::rootViewController() const
{
    return root_;
}

ViewController *Window::topViewController() const
{
    ViewController *vc = root_;
    while (vc && vc->presented_)
        vc = vc->presented_;
    return vc;
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (ViewController *vc = root_; vc; vc = vc->presented_)
        vc->setGeometry(rect());
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    if (ViewController *top = topViewController()) {
        top->beginAppearing(false);
        top->endAppearing(false);
    }
}

void Window::adopt(ViewController *vc)
{
    vc->window_ = this;
    vc->host_ = this;
    vc->setParent(this); // hides it until showTopOnly shows it
    vc->setGeometry(rect());
}

void Window::release(ViewController *vc)
{
    vc->window_ = nullptr;
    vc->host_ = nullptr;
    vc->hide();
}

void Window::forgetRoot(ViewController *vc)
{
    if (root_ == vc)
        root_ = nullptr;
}

void Window::showTopOnly()
{
    ViewController *top = topViewController();
    for (ViewController *vc = root_; vc; vc = vc->presented_) {
        if (vc != top)
            vc->hide();
    }
    if (top) {
        top->setGeometry(rect());
        top->raise();
        top->show();
    }
}

} // namespace platform
