/*
 * Keeps the named colours and images of the bundle's asset catalogue and tells widgets when the
 * window switches between light and dark. Colours are read from colors.json into a cache once per
 * bundle root, and each lookup picks the light or dark value of the style in force. Image files
 * are found by name under the images folder and painted into pixmaps or icon engines, with SVG
 * text tinted before rendering. One Appearance object follows the application palette and the
 * override, emitting styleChanged only when the effective style flips. Widget bindings and
 * onStyleChange callbacks hang off that signal to repaint with new colours.
 */
#include "platform/Appearance.h"

#include "platform/Bundle.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QSvgRenderer>
#include <QWidget>

namespace platform {

namespace {

// Once a colour is in the catalogue, both values are valid, because loadCatalogue copies a missing
// one from the other.
struct NamedColor {
    QColor light;
    QColor dark;
};

// loaded tells a read that found nothing apart from no read yet, so a missing or broken file is
// not opened again on each lookup.
struct Catalogue {
    QString root; // the bundle root it was read from
    bool loaded = false;
    QHash<QString, NamedColor> colors;
};

// Each of these accessors makes its object on first use and keeps it for the whole process.
Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

// The override lives only in memory and starts Unspecified.
Appearance::Style &overrideStyle()
{
    static Appearance::Style s = Appearance::Style::Unspecified;
    return s;
}

// Keys carry a "color:" or "image:" prefix, so a colour and an image of the same name each warn
// once; reload clears them.
QSet<QString> &warnedNames()
{
    static QSet<QString> names;
    return names;
}

void warnOnce(const QString &key, const char *what)
{
    if (warnedNames().contains(key))
        return;
    warnedNames().insert(key);
    // section(':', 1) drops the prefix, so "color:accent" is reported as "accent".
    qWarning("Appearance: %s \"%s\" is not in the asset catalogue", what, qPrintable(key.section(QLatin1Char(':'), 1)));
}

QString assetsPath()
{
    return Bundle::root() + QStringLiteral("/assets");
}

// Runs before every colour lookup; it reads the file only when nothing is loaded or Bundle::root()
// differs from the root it was read from.
void loadCatalogue()
{
    Catalogue &c = catalogue();
    const QString root = Bundle::root();
    if (c.loaded && c.root == root)
        return;
    // The catalogue is emptied and marked loaded before the file is opened, so a failed read
    // leaves an empty catalogue: lookups then warn and give the fallback until the root changes or
    // reload is called.
    c = Catalogue();
    c.root = root;
    c.loaded = true;

    QFile file(assetsPath() + QStringLiteral("/colors.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Appearance: no colour catalogue at %s", qPrintable(file.fileName()));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        qWarning("Appearance: %s is no JSON object (%s)", qPrintable(file.fileName()),
                 qPrintable(error.errorString()));
        return;
    }
    const QJsonObject object = doc.object();
    // Each top-level key is a colour name; a value that is not an object reads as an empty entry,
    // which has no readable value and is skipped.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        NamedColor named;
        named.light = Appearance::parseHex(entry.value(QStringLiteral("light")).toString());
        named.dark = Appearance::parseHex(entry.value(QStringLiteral("dark")).toString());
        // One value given serves both styles, as a catalogue colour without variants.
        if (!named.light.isValid())
            named.light = named.dark;
        // For example {"light": "#112233"} gives #112233 in both styles.
        if (!named.dark.isValid())
            named.dark = named.light;
        // Both values unreadable: the name is left out, so lookups of it warn and give the
        // fallback.
        if (!named.light.isValid()) {
            qWarning("Appearance: colour \"%s\" has no readable value", qPrintable(it.key()));
            continue;
        }
        c.colors.insert(it.key(), named);
    }
}

// Rejects the empty name, any path separator, ".." and a NUL character; imageFile then answers an
// empty path, which callers treat as a missing image.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

// The file of a named image for a style: the dark variant first when dark.
QString imageFile(const QString &name, Appearance::Style style)
{
    if (!isPlainName(name))
        return {};
    const QString base = assetsPath() + QStringLiteral("/images/") + name;
    QStringList candidates;
    // For "logo" in the dark style the order is logo.dark.svg, logo.dark.png, logo.svg, logo.png;
    // the light style tries only the last two. The first existing file wins, so SVG beats PNG.
    if (style == Appearance::Style::Dark)
        candidates << base + QStringLiteral(".dark.svg") << base + QStringLiteral(".dark.png");
    candidates << base + QStringLiteral(".svg") << base + QStringLiteral(".png");
    for (const QString &path : std::as_const(candidates)) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QByteArray svgData(const QString &path, const QColor &tint)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    // Every occurrence of the text "currentColor" in the file is replaced, wherever it appears.
    const QColor c = tint.isValid() ? tint : QColor(Qt::black);
    // The colour text has no alpha: the painter's opacity carries a tint's alpha.
    data.replace("currentColor", c.name(QColor::HexRgb).toLatin1());
    return data;
}

void paintImageFile(QPainter *painter, const QRect &rect, const QString &path, const QColor &tint)
{
    // The extension alone picks the renderer; anything not ending in .svg goes through
    // QImageReader.
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(svgData(path, tint));
        if (!renderer.isValid())
            return;
        painter->save();
        // A tint with alpha 128 gives alphaF 0.5 and halves the opacity already set; save and
        // restore keep the caller's opacity and other state.
        if (tint.isValid())
            painter->setOpacity(painter->opacity() * tint.alphaF());
        renderer.render(painter, QRectF(rect));
        painter->restore();
    } else {
        QImageReader reader(path);
        const QImage img = reader.read();
        if (!img.isNull())
            painter->drawImage(QRectF(rect), img);
    }
}

// Holds a file path fixed when the icon was made, so the style at that moment decides the variant;
// the file is read and drawn anew at each paint or pixmap request.
class NamedImageEngine : public QIconEngine {
public:
    NamedImageEngine(QString path, QColor tint) : path_(std::move(path)), tint_(tint) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        // Disabled icons draw at 40% of the current opacity; every other mode and state draws the
        // same.
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * 0.4);
        paintImageFile(painter, rect, path_, tint_);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A 16×16 request at scale 2 paints a 32×32 pixmap and marks it with ratio 2, so it still
        // measures 16×16 logically; a scale of zero or less counts as 1.
        const qreal ratio = scale > 0 ? scale : 1.0;
        QPixmap pm(size * ratio);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(ratio);
        return pm;
    }

    // Every requested size is reported as available, since the image is stretched to whatever rect
    // it is given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new NamedImageEngine(path_, tint_); }
    QString key() const override { return QStringLiteral("platform.named-image"); }

private:
    QString path_;
    QColor tint_;
};

// One record per bound widget: the colour name of every bound palette role.
struct Binding {
    // Keys are QPalette::ColorRole values stored as int.
    QHash<int, QString> roles;
    bool fillsBackground = false;
};

QHash<QWidget *, Binding> &bindings()
{
    // Keyed by the widget pointer; the destroyed connection removes an entry before that address
    // can be reused by another widget.
    static QHash<QWidget *, Binding> map;
    return map;
}

// Looks each bound role up in the effective style and sets it for all colour groups, so active,
// inactive and disabled share one colour; roles that are not bound keep their current palette
// value.
void applyBinding(QWidget *widget)
{
    const auto it = bindings().constFind(widget);
    if (it == bindings().constEnd())
        return;
    QPalette pal = widget->palette();
    for (auto r = it->roles.constBegin(); r != it->roles.constEnd(); ++r) {
        const QColor c = Appearance::color(r.value());
        pal.setColor(QPalette::All, static_cast<QPalette::ColorRole>(r.key()), c);
    }
    widget->setPalette(pal);
    widget->update();
}

// The contains check makes the two connections once per widget, so repeated binds do not call
// applyBinding several times per change. With the widget as context, the styleChanged connection
// ends when the widget goes.
void ensureBindingWatch(QWidget *widget)
{
    if (bindings().contains(widget))
        return;
    bindings().insert(widget, Binding());
    QObject::connect(Appearance::instance(), &Appearance::styleChanged, widget,
                     [widget] { applyBinding(widget); });
    QObject::connect(widget, &QObject::destroyed, Appearance::instance(),
                     [widget] { bindings().remove(widget); });
}

// An empty name removes just that role; the widget's entry and its connections stay until the
// widget is destroyed.
void setRoleBinding(QWidget *widget, QPalette::ColorRole role, const QString &name)
{
    ensureBindingWatch(widget);
    Binding &b = bindings()[widget];
    if (name.isEmpty())
        b.roles.remove(role);
    else
        b.roles.insert(role, name);
}

} // namespace

// Made on first instance() call, possibly before the application object exists, when
// effectiveStyle gives the override or Light.
Appearance::Appearance() : lastEffective_(effectiveStyle()) {}

Appearance *Appearance::instance()
{
    static Appearance *notifier = new Appearance();
    // The filter goes in on the first call that finds a qApp, and lastEffective_ is reset so a
    // palette read then does not count as a change.
    if (!notifier->watchesPalette_ && qApp) {
        // Made before the application object: watch its palette from the first use after.
        notifier->watchesPalette_ = true;
        notifier->lastEffective_ = effectiveStyle();
        qApp->installEventFilter(notifier);
    }
    return notifier;
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    // A change of the system palette changes the effective style when no override is
    // set. The palette colours that screens set on their widgets never reach here.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
        refresh();
    // The event is never consumed; it passes on to its usual handling.
    return QObject::eventFilter(watched, event);
}

void Appearance::refresh()
{
    // styleChanged fires only when the style really flips: setting Light while the system palette
    // is already light emits overrideChanged alone.
    const Style now = effectiveStyle();
    if (now == lastEffective_)
        return;
    lastEffective_ = now;
    emit styleChanged();
}

void Appearance::setOverride(Style style)
{
    if (overrideStyle() == style)
        return;
    Appearance *notifier = instance(); // knows the style in force before the change
    overrideStyle() = style;
    emit notifier->overrideChanged();
    notifier->refresh();
}

Appearance::Style Appearance::override()
{
    return overrideStyle();
}

void Appearance::toggleOverride()
{
    // From Unspecified this always gives Dark, even when the system palette already shows dark.
    setOverride(override() == Style::Dark ? Style::Light : Style::Dark);
}

Appearance::Style Appearance::effectiveStyle()
{
    if (overrideStyle() != Style::Unspecified)
        return overrideStyle();
    if (!qGuiApp)
        return Style::Light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // lightness runs 0 to 255; a window colour of #303030 has lightness 48 and gives Dark, #F0F0F0
    // gives Light.
    return window.lightness() < 128 ? Style::Dark : Style::Light;
}

QColor Appearance::parseHex(const QString &text)
{
    const QString t = text.trimmed();
    // Only "#" plus six or eight hex digits passes, after trimming surrounding spaces.
    if (!t.startsWith(QLatin1Char('#')) || (t.size() != 7 && t.size() != 9))
        return {};
    bool ok = false;
    // "#FF000080" reads as 0xFF000080, giving red 255, green 0, blue 0 and alpha 128; eight hex
    // digits fit in a uint.
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    if (t.size() == 7)
        return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    return QColor((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

QColor Appearance::fallbackColor()
{
    return QColor(255, 0, 255);
}

QColor Appearance::color(const QString &name)
{
    return color(name, Style::Unspecified);
}

QColor Appearance::color(const QString &name, Style style)
{
    loadCatalogue();
    const auto it = catalogue().colors.constFind(name);
    if (it == catalogue().colors.constEnd()) {
        warnOnce(QStringLiteral("color:") + name, "colour");
        return fallbackColor();
    }
    // The effective style is taken at each call, so a stored colour does not follow later style
    // changes by itself.
    if (style == Style::Unspecified)
        style = effectiveStyle();
    return style == Style::Dark ? it->dark : it->light;
}

bool Appearance::hasColor(const QString &name)
{
    loadCatalogue();
    return catalogue().colors.contains(name);
}

bool Appearance::hasImage(const QString &name)
{
    // Only the light names are tried, so an image with only a .dark file counts as missing.
    return !imageFile(name, Style::Light).isEmpty();
}

QPixmap Appearance::image(const QString &name, QSize logicalSize, const QColor &tint, qreal devicePixelRatio)
{
    const QString path = imageFile(name, effectiveStyle());
    if (path.isEmpty()) {
        warnOnce(QStringLiteral("image:") + name, "image");
        return {};
    }
    // An empty size gives a null pixmap without a warning, but only after the file was found.
    if (logicalSize.isEmpty())
        return {};
    qreal ratio = devicePixelRatio;
    // For 24×24 at the application's ratio of 1.5 the pixmap is 36×36 with ratio 1.5; with no
    // application object the ratio is 1.
    if (ratio <= 0)
        ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pm(logicalSize * ratio);
    pm.fill(Qt::transparent);
    {
        QPainter painter(&pm);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintImageFile(&painter, QRect(QPoint(0, 0), pm.size()), path, tint);
    }
    pm.setDevicePixelRatio(ratio);
    return pm;
}

QIcon Appearance::icon(const QString &name, const QColor &tint)
{
    const QString path = imageFile(name, effectiveStyle());
    if (path.isEmpty()) {
        warnOnce(QStringLiteral("image:") + name, "image");
        return {};
    }
    // The path is resolved now, so the icon keeps its variant through later style changes;
    // onStyleChange can rebuild it.
    return QIcon(new NamedImageEngine(path, tint));
}

void Appearance::bindBackground(QWidget *widget, const QString &colorName)
{
    if (!widget)
        return;
    setRoleBinding(widget, QPalette::Window, colorName);
    setRoleBinding(widget, QPalette::Base, colorName);
    // The background is filled only while a colour is bound; an empty name stops the filling.
    widget->setAutoFillBackground(!colorName.isEmpty());
    applyBinding(widget);
}

void Appearance::bindTextColor(QWidget *widget, const QString &colorName)
{
    if (!widget)
        return;
    setRoleBinding(widget, QPalette::WindowText, colorName);
    setRoleBinding(widget, QPalette::Text, colorName);
    setRoleBinding(widget, QPalette::ButtonText, colorName);
    applyBinding(widget);
}

void Appearance::bindColor(QWidget *widget, QPalette::ColorRole role, const QString &colorName)
{
    if (!widget)
        return;
    setRoleBinding(widget, role, colorName);
    applyBinding(widget);
}

void Appearance::onStyleChange(QObject *context, std::function<void()> apply)
{
    if (!context || !apply)
        return;
    // apply runs once right away, then on each styleChanged; the lambda owns its copy of the
    // function and the connection ends with context.
    apply();
    connect(instance(), &Appearance::styleChanged, context, [apply = std::move(apply)] { apply(); });
}

void Appearance::reload()
{
    // A fresh Catalogue has loaded false, so the next lookup reads the file again; cleared
    // warnings can repeat for the same names.
    catalogue() = Catalogue();
    warnedNames().clear();
}

} // namespace platform
