#include "platform/ActivityIndicator.h"

#include "platform/Appearance.h"

#include <QPainter>
#include <QVariantAnimation>

namespace platform {

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("In progress"));
    hide();
}

void ActivityIndicator::startAnimating()
{
    animating_ = true;
    if (!animation_) {
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(0);
        animation->setEndValue(kSpokes);
        animation->setDuration(1000);
        animation->setLoopCount(-1);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            phase_ = v.toInt() % kSpokes;
            update();
        });
        animation_ = animation;
    }
    animation_->start();
    show();
    raise();
}

void ActivityIndicator::stopAnimating()
{
    animating_ = false;
    if (animation_)
        animation_->stop();
    hide();
}

void ActivityIndicator::setColorName(const QString &name)
{
    colorName_ = name;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = colorName_.isEmpty() ? palette().color(QPalette::WindowText) : Appearance::color(colorName_);
    const double side = std::min(width(), height());
    painter.translate(QRectF(rect()).center());
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = base;
        c.setAlphaF(float(0.15 + 0.85 * double((i - phase_ + kSpokes) % kSpokes) / (kSpokes - 1)));
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.setPen(QPen(c, side / 12.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}

} // namespace platform
