#pragma once

#include "platform/Button.h"

#include <QPointer>
#include <QSize>
#include <QString>

class QVariantAnimation;

namespace platform {

// A button that shows a named image in its middle and can turn it: a view animation
// of the button's rotation. The rotation is the resting value and is set at once; an
// animated change shows the turn from the old value to the new one over the duration
// (scaled by Transition::timeScale()).
class RotatingButton : public Button {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName)
    Q_PROPERTY(double rotation READ rotation)

public:
    explicit RotatingButton(QWidget *parent = nullptr);

    // The image, tinted with a named colour (empty: its own colours).
    void setImage(const QString &imageName, const QString &tintColorName = QString());
    QString imageName() const { return imageName_; }
    void setImageSize(const QSize &size);

    // The turn in radians, clockwise.
    double rotation() const { return rotation_; }
    void setRotation(double radians, double animationSeconds = 0);
    // The turn shown now: the animation's value while it runs, the resting one after.
    double presentedRotation() const;
    bool isRotating() const;

protected:
    void paintTitle(QStylePainter &painter, QStyleOptionButton &option) override;

private:
    QString imageName_;
    QString tintName_;
    QSize imageSize_{24, 24};
    double rotation_ = 0;
    double shown_ = 0;
    QPointer<QVariantAnimation> animation_;
};

} // namespace platform
