/*
 * Lays out the arranged views in a QBoxLayout whose direction follows the axis, with no margins
 * and 8 pixels between views by default. views_ mirrors the layout's widgets in order, so
 * applyStretch can reset every stretch factor after each addition or change of distribution.
 */
#include "platform/StackView.h"

namespace platform {

namespace {

QBoxLayout::Direction directionOf(Qt::Orientation axis)
{
    return axis == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

} // namespace

StackView::StackView(Qt::Orientation axis, QWidget *parent)
    : QWidget(parent), layout_(new QBoxLayout(directionOf(axis), this)), axis_(axis)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
}

void StackView::addArrangedSubview(QWidget *view)
{
    // Null and already-added views are ignored, so views_ holds each view once.
    if (!view || views_.contains(view))
        return;
    views_.append(view);
    layout_->addWidget(view, 1);
    // Needed on every add: under Fill, the view that was last must drop back to stretch 0.
    applyStretch();
}

void StackView::setDistribution(Distribution distribution)
{
    distribution_ = distribution;
    applyStretch();
}

void StackView::applyStretch()
{
    for (qsizetype i = 0; i < views_.size(); ++i) {
        // FillEqually gives every view stretch 1 so they share the room; Fill gives it only to the
        // last, e.g. three views get 0, 0, 1 and the first two keep their own sizes.
        const bool stretches = distribution_ == Distribution::FillEqually || i + 1 == views_.size();
        layout_->setStretchFactor(views_[i], stretches ? 1 : 0);
    }
}

void StackView::setAxis(Qt::Orientation axis)
{
    if (axis_ == axis)
        return;
    axis_ = axis;
    layout_->setDirection(directionOf(axis));
    updateGeometry(); // the stack's own size changes with its axis
}

void StackView::setSpacing(int spacing)
{
    layout_->setSpacing(spacing);
}

int StackView::spacing() const
{
    return layout_->spacing();
}

} // namespace platform
