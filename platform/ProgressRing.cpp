#include "platform/ProgressRing.h"

#include "platform/Transition.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds an arc the way a phone's path does: angles in radians with y pointing down
// (so π/2 is straight down), a line from the current point to the arc's start, and
// the arc drawn clockwise or counter-clockwise on screen.
void addArc(QPainterPath &path, const QPointF &center, double radius, double startAngle, double endAngle,
            bool clockwise)
{
    double sweep = clockwise ? endAngle - startAngle : startAngle - endAngle;
    while (sweep < 0)
        sweep += 2 * kPi;
    while (sweep >= 2 * kPi)
        sweep -= 2 * kPi;
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    // Qt counts degrees counter-clockwise on screen from 3 o'clock.
    const double qtStart = -startAngle * 180.0 / kPi;
    const double qtSweep = (clockwise ? -sweep : sweep) * 180.0 / kPi;
    path.arcTo(box, qtStart, qtSweep);
}

// Length of a polyline.
double polylineLength(const QPolygonF &poly)
{
    double length = 0;
    for (int i = 1; i < poly.size(); ++i)
        length += QLineF(poly[i - 1], poly[i]).length();
    return length;
}

} // namespace

struct ProgressRing::Layer {
    ProgressRing::Stroke stroke;
    QList<QPolygonF> polylines; // the flattened path, one polyline per subpath
    double length = 0;
    double start = 0; // shown now
    double end = 0;
    double restStart = 0; // where the animations end
    double restEnd = 1;
    QVariantAnimation *endAnimation = nullptr;
    QVariantAnimation *startAnimation = nullptr;
};

ProgressRing::ProgressRing(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ProgressRing::~ProgressRing()
{
    removeStrokes();
}

void ProgressRing::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

void ProgressRing::setTrackColor(const QColor &color)
{
    trackColor_ = color;
    update();
}

void ProgressRing::setTrackWidth(double width)
{
    trackWidth_ = width;
    update();
}

void ProgressRing::setOutset(double margin)
{
    outset_ = std::max(0.0, margin);
    update();
}

QRectF ProgressRing::layerBounds() const
{
    return QRectF(0, 0, std::max(0.0, width() - 2 * outset_), std::max(0.0, height() - 2 * outset_));
}

QPainterPath ProgressRing::strokePath(const QRectF &bounds, double cornerRadius, const QPointF &startPoint,
                                      const QList<ControlPoints> &controlPoints)
{
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();
    const double r = cornerRadius;

    QPainterPath path;
    path.moveTo(startPoint);
    // The curves lead from the start point to the top of the rounded rect in equal steps.
    const QPointF e(x + r, y);
    const int n = static_cast<int>(controlPoints.size());
    for (int i = 1; i <= n; ++i) {
        const QPointF raw = startPoint + (e - startPoint) * (double(i) / n);
        const QPointF end(static_cast<float>(raw.x()), static_cast<float>(raw.y()));
        const ControlPoints &cp = controlPoints[i - 1];
        path.cubicTo(cp.controlPoint1 + end, cp.controlPoint2 + end, end);
    }
    path.moveTo(x + (r > 0 ? r : 0), y);
    path.lineTo(r, 0);
    addArc(path, QPointF(r, r), r, -kPi / 2, kPi, false);
    path.lineTo(0, r);
    addArc(path, QPointF(r, r), r, kPi, kPi / 2, false);
    path.lineTo(r, h);
    addArc(path, QPointF(r, r), r, kPi / 2, 0, false);
    path.lineTo(w, r);
    addArc(path, QPointF(r, r), r, 0, -kPi / 2, false);
    return path;
}

void ProgressRing::addStroke(const Stroke &stroke)
{
    auto layer = std::make_unique<Layer>();
    layer->stroke = stroke;
    buildPath(layer.get());
    layer->restStart = std::clamp(stroke.roll, 0.0, 1.0);
    layer->restEnd = 1;

    const double scale = Transition::timeScale();
    const int endMs = static_cast<int>(std::lround(stroke.duration * 1000 * scale));
    const int startMs = static_cast<int>(std::lround(stroke.duration * 1.2 * 1000 * scale));
    Layer *raw = layer.get();
    if (endMs > 0) {
        raw->endAnimation = new QVariantAnimation(this);
        raw->endAnimation->setStartValue(0.0);
        raw->endAnimation->setEndValue(1.0);
        raw->endAnimation->setDuration(endMs);
        raw->endAnimation->setEasingCurve(QEasingCurve::Linear);
        connect(raw->endAnimation, &QVariantAnimation::valueChanged, this, [this, raw](const QVariant &v) {
            raw->end = v.toDouble();
            update();
        });
        connect(raw->endAnimation, &QVariantAnimation::finished, this, [this, raw] {
            raw->end = raw->restEnd;
            update();
        });
    } else {
        raw->end = raw->restEnd;
    }
    if (startMs > 0 && raw->restStart > 0) {
        raw->startAnimation = new QVariantAnimation(this);
        raw->startAnimation->setStartValue(0.0);
        raw->startAnimation->setEndValue(raw->restStart);
        raw->startAnimation->setDuration(startMs);
        // The phone's ease-in timing: a cubic Bézier through (0.42, 0) and (1, 1).
        QEasingCurve easeIn(QEasingCurve::BezierSpline);
        easeIn.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        raw->startAnimation->setEasingCurve(easeIn);
        connect(raw->startAnimation, &QVariantAnimation::valueChanged, this, [this, raw](const QVariant &v) {
            raw->start = v.toDouble();
            update();
        });
        connect(raw->startAnimation, &QVariantAnimation::finished, this, [this, raw] {
            raw->start = raw->restStart;
            update();
        });
    } else {
        raw->start = raw->restStart;
    }
    strokes_.push_back(std::move(layer));
    if (raw->endAnimation)
        raw->endAnimation->start();
    if (raw->startAnimation)
        raw->startAnimation->start();
    update();
}

void ProgressRing::buildPath(Layer *layer) const
{
    const QPainterPath path = strokePath(layerBounds(), cornerRadius_, layer->stroke.startPoint,
                                         layer->stroke.controlPoints);
    layer->polylines = path.toSubpathPolygons();
    layer->length = 0;
    for (const QPolygonF &poly : std::as_const(layer->polylines))
        layer->length += polylineLength(poly);
}

void ProgressRing::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (auto &layer : strokes_)
        buildPath(layer.get());
}

void ProgressRing::removeStrokes()
{
    for (auto &layer : strokes_) {
        delete layer->endAnimation;
        delete layer->startAnimation;
    }
    strokes_.clear();
    update();
}

const ProgressRing::Layer *ProgressRing::layer(int index) const
{
    if (strokes_.empty())
        return nullptr;
    if (index < 0)
        index = static_cast<int>(strokes_.size()) - 1;
    if (index >= static_cast<int>(strokes_.size()))
        return nullptr;
    return strokes_[static_cast<size_t>(index)].get();
}

double ProgressRing::strokeStart(int index) const
{
    const Layer *l = layer(index);
    return l ? l->start : 0.0;
}

double ProgressRing::strokeEnd(int index) const
{
    const Layer *l = layer(index);
    return l ? l->end : 0.0;
}

double ProgressRing::restingStart(int index) const
{
    const Layer *l = layer(index);
    return l ? l->restStart : 0.0;
}

bool ProgressRing::isAnimating() const
{
    for (const auto &layer : strokes_) {
        if ((layer->endAnimation && layer->endAnimation->state() == QAbstractAnimation::Running)
            || (layer->startAnimation && layer->startAnimation->state() == QAbstractAnimation::Running))
            return true;
    }
    return false;
}

void ProgressRing::finishAnimations()
{
    for (auto &layer : strokes_) {
        if (layer->endAnimation)
            layer->endAnimation->stop();
        if (layer->startAnimation)
            layer->startAnimation->stop();
        layer->start = layer->restStart;
        layer->end = layer->restEnd;
    }
    update();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(outset_, outset_);

    if (trackColor_.isValid() && trackWidth_ > 0) {
        QPen pen(trackColor_, trackWidth_);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF box = layerBounds();
        const double r = std::min({cornerRadius_, box.width() / 2.0, box.height() / 2.0});
        painter.drawRoundedRect(box, r, r);
    }

    for (const auto &layer : strokes_) {
        if (layer->length <= 0 || layer->end <= layer->start)
            continue;
        QPen pen(layer->stroke.color, layer->stroke.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double from = layer->start * layer->length;
        const double to = layer->end * layer->length;
        // Walk the polylines and draw the part of each that lies between from and to.
        double travelled = 0;
        for (const QPolygonF &poly : std::as_const(layer->polylines)) {
            QPolygonF run;
            for (int i = 1; i < poly.size(); ++i) {
                const QLineF seg(poly[i - 1], poly[i]);
                const double len = seg.length();
                const double a = travelled;
                const double b = travelled + len;
                travelled = b;
                if (len <= 0 || b <= from || a >= to)
                    continue;
                const QPointF p0 = a >= from ? seg.p1() : seg.pointAt((from - a) / len);
                const QPointF p1 = b <= to ? seg.p2() : seg.pointAt((to - a) / len);
                if (run.isEmpty() || run.last() != p0) {
                    if (run.size() > 1)
                        painter.drawPolyline(run);
                    run.clear();
                    run << p0;
                }
                run << p1;
            }
            if (run.size() > 1)
                painter.drawPolyline(run);
        }
    }
}

} // namespace platform
