#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <vector>

class QVariantAnimation;

namespace platform {

// A view that draws animated strokes along a path made from its own bounds: the
// stand-in for a shape layer with "strokeEnd" and "strokeStart" animations.
//
// Each addStroke() puts one more stroke above those already there. Its path starts at
// `startPoint`, runs through one cubic curve per control-point pair towards the top of
// the rounded rect (x + r, y), and then round the view's rounded rect counter-clockwise
// back to its top. With a square view whose corner radius is half its side, that is a
// circle starting at its top. The stroke's end runs from 0 to 1 of the path over
// `duration` seconds (linear) while its start runs from 0 to `roll` over 1.2 ×
// `duration` (ease-in), so the stroke comes to rest on the last 1 - roll of the path:
// the arc that ends at the top, growing clockwise from it as roll falls.
//
// Durations follow Transition::timeScale(); at 0 every stroke rests at once.
class ProgressRing : public QWidget {
    Q_OBJECT

public:
    // The two control points of one curve, relative to the curve's end point.
    struct ControlPoints {
        QPointF controlPoint1;
        QPointF controlPoint2;
    };

    struct Stroke {
        QColor color;
        double lineWidth = 2;
        QPointF startPoint;
        double roll = 0; // where the stroke's start comes to rest, 0 to 1
        QList<ControlPoints> controlPoints;
        double duration = 2.0; // seconds
    };

    explicit ProgressRing(QWidget *parent = nullptr);
    ~ProgressRing() override;

    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }
    // A full rounded rect drawn beneath the strokes (an invalid colour draws none).
    void setTrackColor(const QColor &color);
    QColor trackColor() const { return trackColor_; }
    void setTrackWidth(double width);
    // Room left round the stroked shape so that wide strokes are not cut off: the shape
    // (the "layer") is the widget's rect less this margin on every side.
    void setOutset(double margin);
    double outset() const { return outset_; }
    QRectF layerBounds() const;

    void addStroke(const Stroke &stroke);
    void removeStrokes();
    int strokeCount() const { return static_cast<int>(strokes_.size()); }

    // Where stroke `index` (-1: the topmost) starts and ends now, as fractions of its
    // path, and where it comes to rest. 0 and 0 when there is no such stroke.
    double strokeStart(int index = -1) const;
    double strokeEnd(int index = -1) const;
    double restingStart(int index = -1) const;
    bool isAnimating() const;
    // Puts every stroke at its resting place.
    void finishAnimations();

    // The path of a stroke for a view's bounds and corner radius.
    static QPainterPath strokePath(const QRectF &bounds, double cornerRadius, const QPointF &startPoint,
                                   const QList<ControlPoints> &controlPoints);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layer;
    void buildPath(Layer *layer) const;
    const Layer *layer(int index) const;

    std::vector<std::unique_ptr<Layer>> strokes_;
    double cornerRadius_ = 0;
    QColor trackColor_;
    double trackWidth_ = 2;
    double outset_ = 0;
};

} // namespace platform
