#pragma once

#include "platform/Button.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class QVariantAnimation;

namespace grammar {

// The buttons of the course's list cells: a platform button with a tag (the section,
// or section × 1000 + row), a named image drawn in its middle that can be turned
// (the chevrons), and a background flash for touch feedback.
class CourseButton : public platform::Button {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName)

public:
    explicit CourseButton(QWidget *parent = nullptr);

    int tag = 0;

    // The image in the normal state, tinted with a named colour (empty: the image's
    // own colours), drawn at imageSize in the middle of the button.
    void setImage(const QString &imageName, const QString &tintColorName = QString());
    QString imageName() const { return imageName_; }
    void setImageSize(const QSize &size);
    // Moves the image away from the button's middle.
    void setImageOffset(const QPoint &offset);

    // The turn of the image in radians (its resting value).
    void setRotation(double radians);
    double rotation() const { return rotation_; }
    // A turn from `from` to `to` over `seconds` that shows on top of the resting value
    // (which the caller sets); follows Transition::timeScale().
    void addRotationAnimation(double from, double to, double seconds);
    // The turn shown now: the animation's value while it runs, the resting one after.
    double presentedRotation() const;

    // A background of `color` fading to clear over `seconds`.
    void flashBackground(const QColor &color, double seconds);
    QColor presentedFlash() const { return flash_; }
    bool isFlashing() const;

    // Disconnects every slot from clicked() and pressed() ("remove all targets").
    void removeAllActions();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString imageName_;
    QString tintName_;
    QSize imageSize_{22, 22};
    QPoint imageOffset_;
    double rotation_ = 0;
    double animatedRotation_ = 0;
    QPointer<QVariantAnimation> rotationAnimation_;
    QColor flash_;
    QPointer<QVariantAnimation> flashAnimation_;
    QString cachedKey_;
    QPixmap cachedImage_;
};

} // namespace grammar
