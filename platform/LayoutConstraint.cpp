#include "platform/LayoutConstraint.h"

#include <algorithm>
#include <cmath>

namespace platform {

LayoutConstraint::LayoutConstraint(double constant, QObject *parent) : QObject(parent), constant_(constant) {}

void LayoutConstraint::setConstant(double constant)
{
    if (constant == constant_)
        return;
    constant_ = constant;
    emit constantChanged(constant_);
}

QWidget *LayoutConstraint::makeSpacer(QWidget *parent)
{
    auto *spacer = new QWidget(parent);
    auto apply = [spacer](double constant) { spacer->setFixedHeight(int(std::lround(std::max(0.0, -constant)))); };
    apply(constant_);
    connect(this, &LayoutConstraint::constantChanged, spacer, apply);
    return spacer;
}

} // namespace platform
