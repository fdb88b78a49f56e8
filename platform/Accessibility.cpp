#include "platform/Accessibility.h"

#include "platform/Appearance.h"
#include "platform/SectionedList.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

namespace platform {

const QString Accessibility::kFocusColorName = QStringLiteral("color_platform_focus_ring");

namespace {

// The name this piece gave, so it may be given anew (another language, another
// image) while a name a screen set itself stays.
const char *const kGivenName = "_quorlith_given_name";

QList<Accessibility::Namer> &namers()
{
    static QList<Accessibility::Namer> list;
    return list;
}

// What Qt reads out for the widget when it has no accessible name of its own.
QString qtName(const QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

bool shownUnder(const QWidget *widget, const QWidget *root)
{
    return widget->isVisibleTo(root) && widget->width() > 0 && widget->height() > 0;
}

// The outline around the focused control: one overlay per window, above the screens,
// letting every tap through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget *window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusring"));
        hide();
    }
    void follow(QWidget *target)
    {
        const int m = 3;
        const QPoint topLeft = target->mapTo(parentWidget(), QPoint(0, 0));
        setGeometry(QRect(topLeft, target->size()).adjusted(-m, -m, m, m));
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(Appearance::color(Accessibility::kFocusColorName), 2.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
};

class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    // An application-wide filter also sees the web engine's own objects, whose type
    // information that library keeps hidden: the sanitizer's dynamic-type check cannot
    // tell them from broken objects, so it is left out here (the filter only asks
    // QObject for isWidgetType()).
#if defined(__clang__) || defined(__GNUC__)
    __attribute__((no_sanitize("vptr")))
#endif
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (object->isWidgetType()) {
                auto *w = static_cast<QWidget *>(object);
                if (Accessibility::isControl(w))
                    Accessibility::name(w);
            }
            break;
        case QEvent::FocusIn:
            if (object->isWidgetType()) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                auto *w = static_cast<QWidget *>(object);
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    showRing(w);
                else
                    hideRing();
            }
            break;
        case QEvent::FocusOut:
            if (object == target_)
                hideRing();
            break;
        case QEvent::Hide:
            if (object == target_)
                hideRing();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void showRing(QWidget *w)
    {
        QWidget *window = w->window();
        if (!window || window == w)
            return;
        if (!ring_ || ring_->parentWidget() != window) {
            delete ring_.data();
            ring_ = new FocusRing(window);
        }
        target_ = w;
        ring_->follow(w);
    }
    void hideRing()
    {
        target_ = nullptr;
        if (ring_)
            ring_->hide();
    }

    QPointer<FocusRing> ring_;
    QPointer<QWidget> target_;
};

QString coveredText(const QWidget *button);

// The texts a button lies over (a row or a card the button covers), in reading order:
// what a learner sees on what they tap.
QString coveredText(const QWidget *button)
{
    const QWidget *parent = button->parentWidget();
    if (!parent)
        return {};
    const QRect area = button->geometry();
    QList<const QLabel *> labels;
    for (const QLabel *label : parent->findChildren<const QLabel *>()) {
        if (label->isHidden() || label->text().trimmed().isEmpty())
            continue;
        const QRect at(label->mapTo(parent, QPoint(0, 0)), label->size());
        if (area.intersects(at))
            labels << label;
    }
    std::stable_sort(labels.begin(), labels.end(), [parent](const QLabel *a, const QLabel *b) {
        const QPoint pa = a->mapTo(parent, QPoint(0, 0)), pb = b->mapTo(parent, QPoint(0, 0));
        return std::abs(pa.y() - pb.y()) > 4 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (const QLabel *label : labels)
        texts << qtName(label);
    texts.removeAll(QString());
    if (!texts.isEmpty())
        return texts.join(QStringLiteral(", "));
    // An icon on a larger button that does the same (a chevron on a card) is read as it.
    for (const QAbstractButton *other : parent->findChildren<const QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        if (other != button && !other->isHidden() && other->geometry().contains(area)
            && other->geometry() != area) {
            const QString name = qtName(other);
            return name.isEmpty() ? coveredText(other) : name;
        }
    }
    return {};
}

// The caption a text or a list stands under: the nearest label with text whose bottom
// lies above the view's top, on the same screen.
QString captionAbove(const QWidget *view)
{
    const QWidget *screen = view->window();
    for (const QWidget *p = view->parentWidget(); p; p = p->parentWidget()) {
        if (p->inherits("platform::ViewController")) {
            screen = p;
            break;
        }
    }
    const int top = view->mapTo(screen, QPoint(0, 0)).y();
    const QLabel *best = nullptr;
    int bestBottom = -1;
    for (const QLabel *label : screen->findChildren<const QLabel *>()) {
        if (!label->isVisibleTo(screen) || label->text().trimmed().isEmpty() || label->isAncestorOf(view))
            continue;
        const int bottom = label->mapTo(screen, QPoint(0, label->height())).y();
        if (bottom <= top + 2 && bottom > bestBottom) {
            best = label;
            bestBottom = bottom;
        }
    }
    return best ? qtName(best) : QString();
}

} // namespace

void Accessibility::addNamer(Namer namer)
{
    if (namer)
        namers().prepend(std::move(namer));
}

void Accessibility::clearNamers()
{
    namers().clear();
}

bool Accessibility::isControl(const QWidget *widget)
{
    // Decoration drawn as a button (taps pass through it) and a scroll area's own bars
    // are not something a learner acts on.
    if (!widget || widget->testAttribute(Qt::WA_TransparentForMouseEvents) || qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const SectionedList *>(widget)
        || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QComboBox *>(widget);
}

QString Accessibility::nameOf(const QWidget *widget)
{
    return widget ? qtName(widget) : QString();
}

void Accessibility::name(QWidget *control)
{
    if (!control)
        return;
    const QString given = control->property(kGivenName).toString();
    if (!control->accessibleName().isEmpty() && control->accessibleName() != given)
        return; // the screen named it itself
    control->setAccessibleName(QString());
    control->setProperty(kGivenName, QVariant());
    // A control that shows its own text is read by it.
    if (!qtName(control).isEmpty())
        return;
    QString text;
    for (const Namer &namer : namers()) {
        text = namer(control).trimmed();
        if (!text.isEmpty())
            break;
    }
    if (text.isEmpty() && qobject_cast<QAbstractButton *>(control))
        text = coveredText(control);
    if (text.isEmpty()) {
        if (auto *field = qobject_cast<QLineEdit *>(control))
            text = field->placeholderText().trimmed();
        else if (!qobject_cast<QAbstractButton *>(control))
            text = captionAbove(control);
    }
    if (text.isEmpty())
        return;
    control->setAccessibleName(text);
    control->setProperty(kGivenName, text);
}

void Accessibility::prepare(QWidget *root)
{
    if (!root)
        return;
    ensureInstalled();
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!isControl(w))
            continue;
        name(w);
        if (qobject_cast<QAbstractButton *>(w) && w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
    const QList<QWidget *> order = readingOrder(root);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QList<QWidget *> Accessibility::readingOrder(const QWidget *root)
{
    struct Placed {
        QWidget *widget;
        QPoint at;
    };
    QList<Placed> placed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!isControl(w) || !shownUnder(w, root) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        placed.append({w, w->mapTo(root, QPoint(0, 0))});
    }
    // Top to bottom; controls on one line (their tops within a few pixels) left to right.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (std::abs(a.at.y() - b.at.y()) > 4)
            return a.at.y() < b.at.y();
        return a.at.x() < b.at.x();
    });
    QList<QWidget *> out;
    for (const Placed &p : placed)
        out << p.widget;
    return out;
}

QList<QWidget *> Accessibility::unnamedControls(const QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (isControl(w) && shownUnder(w, root) && qtName(w).isEmpty())
            out << w;
    }
    return out;
}

void Accessibility::ensureInstalled()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace platform
