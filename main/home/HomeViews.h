#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace home {

// A plain view with a rounded background in a named colour of the asset catalogue,
// repainted when the light or dark display changes. An empty colour name paints
// nothing, so the view is a transparent container.
class RoundedView : public QWidget {
    Q_OBJECT
public:
    explicit RoundedView(const QString &colorName = QString(), double radius = 0, QWidget *parent = nullptr);

    void setColorName(const QString &name);
    QString colorName() const { return colorName_; }
    void setRadius(double radius);
    double radius() const { return radius_; }
    // A corner radius as a fraction of the shorter side (0.5 makes a square round);
    // when set it takes the place of the fixed radius.
    void setRelativeRadius(double fraction);
    double relativeRadius() const { return relativeRadius_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString colorName_;
    double radius_ = 0;
    double relativeRadius_ = 0;
};

// An image view: a named image of the asset catalogue drawn at a fixed logical size,
// centred, tinted with a named colour, and rendered for the screen's pixel density so
// it stays sharp. It follows the light or dark display.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(const QString &imageName, QSize imageSize, const QString &tintColorName = QString(),
                       QWidget *parent = nullptr);

    QString imageName() const { return imageName_; }
    QString tintColorName() const { return tintName_; }
    QSize imageSize() const { return imageSize_; }
    void setImageSize(QSize size);
    void setTintColorName(const QString &name);

    QSize sizeHint() const override { return imageSize_; }
    QSize minimumSizeHint() const override { return imageSize_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString imageName_;
    QString tintName_;
    QSize imageSize_;
    QPixmap cache_;
    QString cacheKey_;
};

} // namespace home
