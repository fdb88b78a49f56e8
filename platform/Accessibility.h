#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

// Names for screen readers and keyboard reach, for every screen, in one place.
//
// What a screen reader hears for a widget is Qt's accessible name: a button's shown
// title, a label's or text view's text, unless the widget sets a name of its own.
// Controls that show no text (icon-only buttons, a search field with only a
// placeholder) get theirs here when a screen appears and whenever such a control is
// shown later: from the namers the application registers (which read the
// interface-text tables), else from a placeholder text or a neighbouring caption.
// Names given this way are refreshed at every appearance, so they follow the
// interface language and a button's current image; names a screen sets itself are
// left alone.
//
// Keyboard: every button takes focus from Tab (and presses on Space, as Qt's buttons
// do); Tab walks the screen's controls in reading order (top to bottom, then left to
// right). The focused control is outlined with the named colour kFocusColorName,
// drawn by the focus-ring painter (installed with the watcher).
class Accessibility {
public:
    // A namer returns the name of a control it knows, or an empty string.
    using Namer = std::function<QString(const QWidget *control)>;

    // The named colour of the focus ring.
    static const QString kFocusColorName;

    // Adds a namer; the last one added is asked first.
    static void addNamer(Namer namer);
    static void clearNamers(); // tests

    // Whether the widget is something a learner acts on or reads: buttons, fields,
    // lists, text views, sliders, combo boxes.
    static bool isControl(const QWidget *widget);
    // The accessible name a screen reader gets for the widget (empty when none).
    static QString nameOf(const QWidget *widget);
    // Names the unnamed controls under root, gives buttons Tab focus and orders Tab by
    // reading order. ViewController runs it at every appearance.
    static void prepare(QWidget *root);
    // Names one control (when it has no name of its own); used again after a control
    // changes what it shows (a button's image).
    static void name(QWidget *control);
    // The visible controls under root that a screen reader could not name.
    static QList<QWidget *> unnamedControls(const QWidget *root);
    // The visible, focusable controls under root in reading order.
    static QList<QWidget *> readingOrder(const QWidget *root);

    // Watches the application so that controls shown after a screen appeared (new list
    // rows, a panel opened) are named too, and draws the focus ring. Runs once; every
    // ViewController makes sure of it.
    static void ensureInstalled();
};

} // namespace platform
