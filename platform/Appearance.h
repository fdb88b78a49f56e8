#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The asset catalogue (named colours with a light and a dark value, named images)
// and the window's light or dark display.
//
// Colours come from <bundle root>/assets/colors.json:
//   { "color_name": { "light": "#RRGGBB", "dark": "#RRGGBBAA" }, ... }
// ("#RRGGBBAA" carries the alpha last). Images are <bundle root>/assets/images/NAME.svg
// or NAME.png; an image NAME.dark.svg (or .png) beside it is used in the dark style.
// The catalogue is read on first use and again whenever Bundle::root() changes.
//
// The override is the window's choice: Unspecified follows the system palette's
// lightness. It is never stored, so every run starts Unspecified.
class Appearance : public QObject {
    Q_OBJECT
public:
    enum class Style { Unspecified, Light, Dark };
    Q_ENUM(Style)

    // The notifier. styleChanged() fires whenever the effective style changes (by the
    // override or by a change of the system palette); overrideChanged() whenever the
    // override changes, even when the effective style stays.
    static Appearance *instance();

    static void setOverride(Style style);
    static Style override();
    // The light/dark button: the override becomes Light when it is Dark, and Dark
    // otherwise (Unspecified or Light).
    static void toggleOverride();
    static Style effectiveStyle(); // Light or Dark, never Unspecified

    // A named colour in the effective style, or in the given style (Unspecified means
    // the effective one). An unknown name gives opaque magenta and one warning per name.
    static QColor color(const QString &name);
    static QColor color(const QString &name, Style style);
    static bool hasColor(const QString &name);
    static QColor fallbackColor();

    // A named image drawn for logicalSize at a device pixel ratio (0 = the
    // application's), so it stays sharp on high-density screens. SVG images may paint
    // with "currentColor": it becomes tint when tint is valid, black otherwise.
    // A missing image gives a null pixmap and one warning per name.
    static QPixmap image(const QString &name, QSize logicalSize, const QColor &tint = QColor(),
                         qreal devicePixelRatio = 0);
    // The image as an icon that is drawn anew at every size it is asked for.
    static QIcon icon(const QString &name, const QColor &tint = QColor());
    static bool hasImage(const QString &name);

    // Apply a named colour to a widget now and again at every style change, until the
    // widget is destroyed. A later call for the same widget and role replaces the
    // earlier one; an empty name removes it. bindBackground also switches the widget's
    // background filling on (off for an empty name). Palette roles reach the widget's
    // children unless they set their own.
    static void bindBackground(QWidget *widget, const QString &colorName);
    static void bindTextColor(QWidget *widget, const QString &colorName);
    static void bindColor(QWidget *widget, QPalette::ColorRole role, const QString &colorName);
    // Runs apply now and at every style change while context lives.
    static void onStyleChange(QObject *context, std::function<void()> apply);

    // Parses "#RRGGBB" or "#RRGGBBAA" (alpha last); an invalid colour otherwise.
    static QColor parseHex(const QString &text);
    // Forgets the loaded catalogue so the next lookup reads the bundle again.
    static void reload();

signals:
    void styleChanged();
    void overrideChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Appearance();
    void refresh();

    Style lastEffective_;
    bool watchesPalette_ = false;
};

} // namespace platform
