#pragma once

#include "platform/RotatingButton.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace apps {

// A view with rounded corners, an optional background and an optional border, all
// in named colours that follow the light or dark display.
class BorderedView : public QWidget {
    Q_OBJECT
public:
    explicit BorderedView(QWidget *parent = nullptr);

    void setBackgroundColorName(const QString &name);
    void setBorder(const QString &colorName, double width);
    void setCornerRadius(double radius);
    QString borderColorName() const { return borderName_; }
    double borderWidth() const { return borderWidth_; }
    double cornerRadius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString backgroundName_;
    QString borderName_;
    double borderWidth_ = 0;
    double radius_ = 0;
};

// An app's picture: a named image filling a square with rounded corners and a border.
// A tap (press and release inside) is reported as tapped(); `tag` tells which app.
class AppImageView : public BorderedView {
    Q_OBJECT
public:
    explicit AppImageView(QWidget *parent = nullptr);

    int tag = 0;

    void setImageName(const QString &name);
    QString imageName() const { return imageName_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {96, 96}; }

signals:
    void tapped(apps::AppImageView *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString imageName_;
    bool pressed_ = false;
};

// A button that shows a named image inside its insets (the images are square, so
// the side is the button's shorter side less the insets), turned by a rotation that
// can be animated. `tag` tells which app.
class ImageButton : public platform::RotatingButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    int tag = 0;

    void setImageInsets(int insets);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitImage();

    int insets_ = 0;
};

// The height constraint of an expandable area: at priority 1000 it holds the area
// at `constant`; at a lower priority the area takes its content's height.
struct HeightConstraint {
    int constant = 0;
    int priority = 1000;
};

// The expandable description area of an app: a wrapping text in a bordered box whose
// height follows its constraint, or an animated height while it changes.
class DescriptionArea : public BorderedView {
    Q_OBJECT
public:
    explicit DescriptionArea(QWidget *parent = nullptr);

    int tag = 0;
    HeightConstraint constraint;
    QLabel *label() const { return label_; }

    // The height the constraint gives for a width (the content's height when the
    // constraint does not hold it).
    int targetHeight(int width) const;
    // A height shown in place of the target while an animation runs; none ends it.
    void setAnimatedHeight(std::optional<int> height);
    std::optional<int> animatedHeight() const { return animated_; }
    // Moves the shown height from `fromHeight` to the target height over `seconds`
    // (scaled like every transition), calling step after every change and at the end.
    void animateHeightChange(int fromHeight, double seconds, std::function<void()> step);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *label_ = nullptr;
    std::optional<int> animated_;
    QPointer<QVariantAnimation> animation_;
};

// Marks every layout below a widget as changed, so that its height for a width is
// measured again.
void invalidateLayouts(QWidget *widget);

} // namespace apps
