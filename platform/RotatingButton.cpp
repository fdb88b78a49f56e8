/*
 * Draws a named, optionally tinted image centred in the button and turned by an angle, and falls
 * back to the base button's title when no image name is set. setRotation stores the resting angle
 * at once and, given a duration, runs an eased animation whose values go into shown_.
 * presentedRotation reads shown_ only while that animation runs, and paintTitle draws with that
 * angle. A style change in Appearance repaints, so the image and tint are fetched again.
 */
#include "platform/RotatingButton.h"

#include "platform/Accessibility.h"

#include "platform/Appearance.h"
#include "platform/Transition.h"

#include <QEasingCurve>
#include <QStylePainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace platform {

RotatingButton::RotatingButton(QWidget *parent) : Button(parent)
{
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { update(); });
}

void RotatingButton::setImage(const QString &imageName, const QString &tintColorName)
{
    imageName_ = imageName;
    tintName_ = tintColorName;
    update();
    // An icon-only button is named by what its image shows.
    if (isVisible())
        platform::Accessibility::name(this);
}

void RotatingButton::setImageSize(const QSize &size)
{
    imageSize_ = size;
    update();
}

void RotatingButton::setRotation(double radians, double animationSeconds)
{
    // The start is the angle on screen now, so a turn begun during another turn continues from
    // where that one was instead of jumping.
    const double from = presentedRotation();
    rotation_ = radians;
    if (animation_)
        animation_->stop();
    // Example: 0.25 s at time scale 1 gives 250 ms; a scale of 0 gives 0 ms and the new angle
    // shows at once.
    const int ms = static_cast<int>(std::lround(animationSeconds * 1000 * Transition::timeScale()));
    if (ms > 0 && from != radians) {
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(from);
        animation->setEndValue(radians);
        animation->setDuration(ms);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            shown_ = v.toDouble();
            update();
        });
        connect(animation, &QVariantAnimation::finished, this, [this] { update(); });
        animation_ = animation;
        shown_ = from;
        // DeleteWhenStopped frees the animation when it finishes or is stopped; animation_ is a
        // QPointer, so it then reads null and isRotating turns false.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

double RotatingButton::presentedRotation() const
{
    return isRotating() ? shown_ : rotation_;
}

bool RotatingButton::isRotating() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void RotatingButton::paintTitle(QStylePainter &painter, QStyleOptionButton &option)
{
    if (imageName_.isEmpty()) {
        Button::paintTitle(painter, option);
        return;
    }
    const QColor tint = tintName_.isEmpty() ? QColor() : Appearance::color(tintName_);
    const QPixmap pixmap = Appearance::image(imageName_, imageSize_, tint, devicePixelRatioF());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(QRectF(rect()).center());
    // Radians to degrees: pi/2 gives 90, a clockwise quarter turn because the painter's y axis
    // points down.
    painter.rotate(presentedRotation() * 180.0 / std::numbers::pi);
    // The origin is already the button's centre, so the image is drawn centred on it and turns in
    // place.
    painter.drawPixmap(QPointF(-imageSize_.width() / 2.0, -imageSize_.height() / 2.0), pixmap);
    painter.restore();
}

} // namespace platform
