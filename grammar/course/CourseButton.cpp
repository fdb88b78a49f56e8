/*
 * Implements a platform button that draws a named, tinted image in its middle, turned by a resting
 * rotation or by a running rotation animation, over a background flash that fades out. Setters
 * only store state and call update(); paintEvent reads it all back. Each animation is owned by the
 * widget, tracked through a QPointer, and started with DeleteWhenStopped, and starting a new one
 * stops the earlier one first. The rendered image is cached under a key built from everything that
 * changes its pixels, so repaints during an animation reuse one pixmap.
 */
#include "grammar/course/CourseButton.h"

#include "platform/Accessibility.h"

#include "platform/Appearance.h"
#include "platform/Transition.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace grammar {

CourseButton::CourseButton(QWidget *parent) : platform::Button(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void CourseButton::setImage(const QString &imageName, const QString &tintColorName)
{
    imageName_ = imageName;
    tintName_ = tintColorName;
    update();
    // An icon-only button is named by what its image shows.
    if (isVisible())
        platform::Accessibility::name(this);
}

void CourseButton::setImageSize(const QSize &size)
{
    imageSize_ = size;
    update();
}

void CourseButton::setImageOffset(const QPoint &offset)
{
    imageOffset_ = offset;
    update();
}

void CourseButton::setRotation(double radians)
{
    rotation_ = radians;
    update();
}

void CourseButton::addRotationAnimation(double from, double to, double seconds)
{
    // Stopping the earlier animation lets DeleteWhenStopped free it, so only one animation writes
    // animatedRotation_ at a time.
    if (rotationAnimation_)
        rotationAnimation_->stop();
    // Duration in milliseconds, scaled by the transition time scale: 0.2 s at scale 1 gives 200
    // ms. A result of 0 skips the animation, leaving only the resting value.
    const int ms = static_cast<int>(std::lround(seconds * 1000 * platform::Transition::timeScale()));
    if (ms <= 0)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    // The phone's default timing for a layer animation.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    animation->setEasingCurve(curve);
    // Each animation step stores the angle and repaints; paintEvent reads it through
    // presentedRotation().
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        animatedRotation_ = v.toDouble();
        update();
    });
    // One last repaint, so the resting rotation shows once the animation is no longer running.
    connect(animation, &QVariantAnimation::finished, this, [this] { update(); });
    rotationAnimation_ = animation;
    // Seeded so presentedRotation() already returns the start angle before the first valueChanged.
    animatedRotation_ = from;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

double CourseButton::presentedRotation() const
{
    // Once the animation has stopped or been deleted, the resting value is shown.
    if (rotationAnimation_ && rotationAnimation_->state() == QAbstractAnimation::Running)
        return animatedRotation_;
    return rotation_;
}

void CourseButton::flashBackground(const QColor &color, double seconds)
{
    if (flashAnimation_)
        flashAnimation_->stop();
    const int ms = static_cast<int>(std::lround(seconds * 1000 * platform::Transition::timeScale()));
    // A zero duration clears the flash at once, with an invalid colour that paintEvent treats as
    // no flash.
    if (ms <= 0) {
        flash_ = QColor();
        update();
        return;
    }
    // Only the alpha fades, so the hue stays the same from color to clear.
    QColor clear = color;
    clear.setAlpha(0);
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(color);
    animation->setEndValue(clear);
    animation->setDuration(ms);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        flash_ = v.value<QColor>();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        flash_ = QColor();
        update();
    });
    flashAnimation_ = animation;
    flash_ = color;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CourseButton::isFlashing() const
{
    return flashAnimation_ && flashAnimation_->state() == QAbstractAnimation::Running;
}

void CourseButton::removeAllActions()
{
    // A null receiver and slot disconnect every connection from these two signals, lambdas
    // included.
    disconnect(this, &QAbstractButton::clicked, nullptr, nullptr);
    disconnect(this, &QAbstractButton::pressed, nullptr, nullptr);
}

void CourseButton::paintEvent(QPaintEvent *event)
{
    // The flash is painted before the base button so the button draws over it. The radius is
    // clamped to half the size: radius 16 on a 20 px high button becomes 10.
    if (flash_.isValid() && flash_.alpha() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = std::min({cornerRadius(), width() / 2.0, height() / 2.0});
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, flash_);
    }
    platform::Button::paintEvent(event);
    if (imageName_.isEmpty())
        return;
    const QColor tint = tintName_.isEmpty() ? QColor() : platform::Appearance::color(tintName_);
    // The image is drawn anew only when its name, size, tint or the light/dark style change.
    const QString key = imageName_ + QLatin1Char('|') + QString::number(imageSize_.width()) + QLatin1Char('x')
        + QString::number(imageSize_.height()) + QLatin1Char('|') + tint.name(QColor::HexArgb) + QLatin1Char('|')
        + QString::number(devicePixelRatioF()) + QLatin1Char('|')
        + QString::number(static_cast<int>(platform::Appearance::effectiveStyle()));
    // The device pixel ratio is part of the key, so moving to a screen with another ratio also
    // renders the image again.
    if (key != cachedKey_) {
        cachedKey_ = key;
        cachedImage_ = platform::Appearance::image(imageName_, imageSize_, tint, devicePixelRatioF());
    }
    const QPixmap &pm = cachedImage_;
    // No image under that name: only the base button is drawn.
    if (pm.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Translating to the centre first makes the rotation turn the image about its own middle; the
    // offset moves that pivot.
    painter.translate(QRectF(rect()).center() + QPointF(imageOffset_));
    // QPainter::rotate takes degrees: a quarter turn of pi/2 becomes 90.
    painter.rotate(presentedRotation() * 180.0 / 3.14159265358979323846);
    painter.drawPixmap(QPointF(-imageSize_.width() / 2.0, -imageSize_.height() / 2.0), pm);
}

} // namespace grammar
