/*
 * Provides bordered views drawn with named colours. BorderedView paints a rounded box with an
 * optional background and border, and repaints when the appearance changes. AppImageView and
 * DescriptionArea build on it: the first draws a clipped image and reports taps, the second wraps
 * a label whose height follows a HeightConstraint or an animated value. ImageButton resizes its
 * square image to its shorter side less the insets on every resize. invalidateLayouts clears
 * cached layout sizes below a widget, so height-for-width answers such as DescriptionArea's are
 * measured again.
 */
#include "modules/apps/AppViews.h"

#include "platform/Appearance.h"
#include "platform/Transition.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

using platform::Appearance;

namespace apps {

namespace {

constexpr int kDescriptionPadding = 9;

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    // The radius is capped at half the shorter side; for example, a 40 by 20 box with radius 15
    // gets corners of 10, which makes a pill.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

// ---- BorderedView ----

BorderedView::BorderedView(QWidget *parent) : QWidget(parent)
{
    // Colours are looked up by name at paint time, so a repaint is enough to follow a style
    // change.
    Appearance::onStyleChange(this, [this] { update(); });
}

void BorderedView::setBackgroundColorName(const QString &name)
{
    backgroundName_ = name;
    update();
}

void BorderedView::setBorder(const QString &colorName, double width)
{
    borderName_ = colorName;
    borderWidth_ = width;
    update();
}

void BorderedView::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

void BorderedView::paintEvent(QPaintEvent *)
{
    if (height() <= 0 || width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The path is inset by half the border width so a stroke centred on it stays inside; for
    // example, width 2 on a 100 by 100 view strokes the box from 1 to 99, and radius 12 becomes
    // 11.
    const double inset = borderWidth_ / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QPainterPath path = roundedPath(box, std::max(0.0, radius_ - inset));
    // An empty colour name means no fill, and likewise no border below.
    if (!backgroundName_.isEmpty())
        painter.fillPath(path, Appearance::color(backgroundName_));
    if (!borderName_.isEmpty() && borderWidth_ > 0) {
        painter.setPen(QPen(Appearance::color(borderName_), borderWidth_));
        painter.drawPath(path);
    }
}

// ---- AppImageView ----

AppImageView::AppImageView(QWidget *parent) : BorderedView(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

void AppImageView::setImageName(const QString &name)
{
    imageName_ = name;
    update();
}

void AppImageView::paintEvent(QPaintEvent *event)
{
    if (!imageName_.isEmpty() && width() > 0 && height() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is inset by the full border width, because the base's stroke reaches that far
        // in from the edge; the corner radius shrinks by the same amount.
        const QRectF box = QRectF(rect()).adjusted(borderWidth(), borderWidth(), -borderWidth(), -borderWidth());
        painter.setClipPath(roundedPath(box, std::max(0.0, cornerRadius() - borderWidth())));
        const QPixmap pm = Appearance::image(imageName_, box.size().toSize(), QColor(), devicePixelRatioF());
        // A null pixmap draws nothing, and the border is still painted.
        if (!pm.isNull())
            painter.drawPixmap(box.topLeft(), pm);
    }
    // The base paint runs after the image, so its border lies over the image's edge.
    BorderedView::paintEvent(event);
}

void AppImageView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void AppImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and then a left release inside the view; releasing outside cancels
    // it.
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (tap)
        emit tapped(this);
}

// ---- ImageButton ----

ImageButton::ImageButton(QWidget *parent) : platform::RotatingButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setImageInsets(int insets)
{
    insets_ = insets;
    fitImage();
}

void ImageButton::resizeEvent(QResizeEvent *event)
{
    platform::RotatingButton::resizeEvent(event);
    fitImage();
}

void ImageButton::fitImage()
{
    // The side is never below 1; for example, a 40 by 30 button with insets 5 gets a 20 by 20
    // image.
    const int side = std::max(1, std::min(width(), height()) - 2 * insets_);
    setImageSize(QSize(side, side));
}

// ---- DescriptionArea ----

DescriptionArea::DescriptionArea(QWidget *parent) : BorderedView(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int DescriptionArea::targetHeight(int width) const
{
    // At priority 1000 or more the constant holds; below that, the label is measured.
    if (constraint.priority >= 1000)
        return constraint.constant;
    // For example, a width of 200 gives the label 182 to wrap in, and the height is its wrapped
    // height plus 18.
    const int inner = std::max(1, width - 2 * kDescriptionPadding);
    return label_->heightForWidth(inner) + 2 * kDescriptionPadding;
}

void DescriptionArea::setAnimatedHeight(std::optional<int> h)
{
    animated_ = h;
    updateGeometry();
}

void DescriptionArea::animateHeightChange(int fromHeight, double seconds, std::function<void()> step)
{
    // A running animation is stopped first, so only one drives the height at a time.
    if (animation_)
        animation_->stop();
    const int to = targetHeight(width());
    // The duration is scaled; for example, 0.3 seconds at scale 1 gives 300 ms, and a scale of 0
    // skips the animation.
    const int ms = static_cast<int>(std::lround(seconds * 1000 * platform::Transition::timeScale()));
    // With nothing to animate, the target height is used at once and step runs once.
    if (ms <= 0 || fromHeight == to) {
        setAnimatedHeight(std::nullopt);
        step();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(fromHeight);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, step](const QVariant &v) {
        setAnimatedHeight(v.toInt());
        step();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, step] {
        setAnimatedHeight(std::nullopt);
        step();
    });
    animation_ = animation;
    // The start height is set and step is called before starting, so the first layout pass already
    // shows fromHeight.
    setAnimatedHeight(fromHeight);
    step();
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

int DescriptionArea::heightForWidth(int width) const
{
    return animated_ ? *animated_ : targetHeight(width);
}

QSize DescriptionArea::sizeHint() const
{
    // Before the widget has a width, 160 stands in as the width to measure.
    const int w = width() > 0 ? width() : 160;
    return {w, heightForWidth(w)};
}

void DescriptionArea::resizeEvent(QResizeEvent *event)
{
    BorderedView::resizeEvent(event);
    // The text keeps its full height and is cut by the area while it is smaller.
    const int inner = std::max(1, width() - 2 * kDescriptionPadding);
    label_->setGeometry(kDescriptionPadding, kDescriptionPadding, inner, label_->heightForWidth(inner));
}

void DescriptionArea::paintEvent(QPaintEvent *event)
{
    // A border needs room to be drawn: a closed area shows nothing.
    if (height() > 2 * borderWidth())
        BorderedView::paintEvent(event);
}

namespace {

void invalidateLayout(QLayout *layout)
{
    // Nested layouts are invalidated first, then the outer one.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateLayout(inner);
    layout->invalidate();
}

} // namespace

void invalidateLayouts(QWidget *widget)
{
    if (!widget)
        return;
    // The size caches of the layout items too: each widget's item remembers its
    // height for a width until the widget's geometry is said to have changed.
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        child->updateGeometry();
        if (child->layout())
            invalidateLayout(child->layout());
    }
    // The widget's own layout is invalidated last, after every child's.
    if (widget->layout())
        invalidateLayout(widget->layout());
}

} // namespace apps
