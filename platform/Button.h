#pragma once

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QStyleOptionButton;
class QStylePainter;

namespace platform {

// A plain (borderless) push button with a phone button's appearance hooks: a
// configuration update handler that runs whenever the button's state changes, an
// alpha for the whole button, and background, border and title colours named in the
// asset catalogue, which follow the light or dark display.
//
// The state is Disabled while the button is disabled, Highlighted while it is held
// down with the pointer inside, Normal otherwise. Like a phone's view, a button whose
// alpha is below 0.01 takes no taps: they reach whatever lies beneath it.
//
// Subclasses may extend the touch handling (press/release events); every change of
// state must end in updateConfiguration(), which is the one place the handler runs.
class Button : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
public:
    enum class State { Normal, Highlighted, Disabled };
    Q_ENUM(State)
    using Handler = std::function<void(Button *)>;

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &text, QWidget *parent = nullptr);
    ~Button() override;

    State state() const;

    // Runs the handler now and after every change of state.
    void setConfigurationUpdateHandler(Handler handler);
    bool hasConfigurationUpdateHandler() const { return static_cast<bool>(handler_); }
    // Runs the handler if the state changed since it last ran, or always when forced.
    void updateConfiguration(bool force = false);

    // The opacity of the whole button, 0 to 1.
    void setAlpha(double alpha);
    double alpha() const { return alpha_; }
    // Whether taps reach the button: false while hidden, disabled or nearly transparent.
    bool acceptsTaps() const;

    // Named colours; an empty name clears (no background, no border, the palette's text).
    void setBackgroundColorName(const QString &name);
    QString backgroundColorName() const { return backgroundName_; }
    void setBorder(const QString &colorName, double width);
    QString borderColorName() const { return borderName_; }
    double borderWidth() const { return borderWidth_; }
    void setTitleColorName(const QString &name);
    QString titleColorName() const { return titleName_; }
    void setCornerRadius(double radius); // 0 by default; the home screen's buttons use 8
    double cornerRadius() const { return cornerRadius_; }

    // A handler that highlights: highlighted, the given alpha over the named colour;
    // normal, alpha 1.0 and a clear background; disabled, no change.
    static Handler highlightHandler(const QString &highlightColorName, double highlightedAlpha = 0.5);

    // A button with neither title nor icon whose size policy ignores its hint both ways
    // (one laid over a card, say) has nothing to measure: its hints are empty, so that
    // laying it out loads no font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the title over the background; by default on one line, as the style does.
    virtual void paintTitle(QStylePainter &painter, QStyleOptionButton &option);
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void init();
    void updateTapState();
    bool hasNothingToMeasure() const;

    Handler handler_;
    State lastState_ = State::Normal;
    bool handlerRan_ = false;
    bool inHandler_ = false;
    double alpha_ = 1.0;
    bool tapsBlockedByAlpha_ = false;
    QPointer<QGraphicsOpacityEffect> opacity_; // gone when another effect replaces it
    QString backgroundName_;
    QString borderName_;
    double borderWidth_ = 0;
    QString titleName_;
    double cornerRadius_ = 0;
};

} // namespace platform
