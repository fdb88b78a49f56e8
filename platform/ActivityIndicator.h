#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace platform {

// A spinning activity indicator: twelve spokes that fade round a circle while it
// animates. Like the phone's indicator it hides itself when stopped and shows itself
// when started; the spokes take a named colour.
class ActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    void setColorName(const QString &name);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString colorName_;
    bool animating_ = false;
    int phase_ = 0;
    QPointer<QVariantAnimation> animation_;
};

} // namespace platform
