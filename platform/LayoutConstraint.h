#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// A layout constraint's constant, as a screen changes it at run time (for example
// with the keyboard). A constraint can drive a spacer view: a negative constant
// -h keeps h points free under the views above the spacer, 0 or more keeps none.
class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant NOTIFY constantChanged)
public:
    explicit LayoutConstraint(double constant = 0.0, QObject *parent = nullptr);

    double constant() const { return constant_; }
    void setConstant(double constant);

    // A spacer whose height follows the constant (see above); owned by parent.
    QWidget *makeSpacer(QWidget *parent);

signals:
    void constantChanged(double constant);

private:
    double constant_ = 0.0;
};

} // namespace platform
