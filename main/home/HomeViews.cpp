#include "main/home/HomeViews.h"

#include "platform/Appearance.h"

#include <QPainter>
#include <QPainterPath>

namespace home {

using platform::Appearance;

RoundedView::RoundedView(const QString &colorName, double radius, QWidget *parent)
    : QWidget(parent), colorName_(colorName), radius_(radius)
{
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { update(); });
}

void RoundedView::setColorName(const QString &name)
{
    colorName_ = name;
    update();
}

void RoundedView::setRadius(double radius)
{
    radius_ = std::max(0.0, radius);
    update();
}

void RoundedView::setRelativeRadius(double fraction)
{
    relativeRadius_ = std::clamp(fraction, 0.0, 0.5);
    update();
}

void RoundedView::paintEvent(QPaintEvent *)
{
    if (colorName_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double shorter = std::min(box.width(), box.height());
    const double wanted = relativeRadius_ > 0 ? relativeRadius_ * shorter : radius_;
    const double r = std::min(wanted, shorter / 2.0);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    painter.fillPath(path, Appearance::color(colorName_));
}

ImageView::ImageView(const QString &imageName, QSize imageSize, const QString &tintColorName, QWidget *parent)
    : QWidget(parent), imageName_(imageName), tintName_(tintColorName), imageSize_(imageSize)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { update(); });
}

void ImageView::setImageSize(QSize size)
{
    if (size == imageSize_)
        return;
    imageSize_ = size;
    updateGeometry();
    update();
}

void ImageView::setTintColorName(const QString &name)
{
    tintName_ = name;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (imageName_.isEmpty() || imageSize_.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    const QColor tint = tintName_.isEmpty() ? QColor() : Appearance::color(tintName_);
    const QString key = QStringLiteral("%1|%2|%3x%4|%5")
                            .arg(tint.name(QColor::HexArgb))
                            .arg(int(Appearance::effectiveStyle()))
                            .arg(imageSize_.width())
                            .arg(imageSize_.height())
                            .arg(ratio);
    if (key != cacheKey_) {
        cache_ = Appearance::image(imageName_, imageSize_, tint, ratio);
        cacheKey_ = key;
    }
    if (cache_.isNull())
        return;
    QPainter painter(this);
    const QPoint origin((width() - imageSize_.width()) / 2, (height() - imageSize_.height()) / 2);
    painter.drawPixmap(origin, cache_);
}

} // namespace home
