#pragma once

#include <QBoxLayout>
#include <QList>
#include <QWidget>

namespace platform {

// A row or column of views that share the room equally, like a phone's stack view
// with the "fill equally" distribution: hidden views take no room, and the axis can
// change at any time. With the "fill" distribution the views keep their own sizes
// and the last one takes the room that is left.
class StackView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation axis READ axis WRITE setAxis)

public:
    enum class Distribution { FillEqually, Fill };

    explicit StackView(Qt::Orientation axis = Qt::Vertical, QWidget *parent = nullptr);

    void addArrangedSubview(QWidget *view);
    QList<QWidget *> arrangedSubviews() const { return views_; }

    void setAxis(Qt::Orientation axis);
    Qt::Orientation axis() const { return axis_; }
    void setDistribution(Distribution distribution);
    Distribution distribution() const { return distribution_; }
    void setSpacing(int spacing);
    int spacing() const;

private:
    QBoxLayout *layout_;
    Qt::Orientation axis_;
    QList<QWidget *> views_;
    Distribution distribution_ = Distribution::FillEqually;

    void applyStretch();
};

} // namespace platform
