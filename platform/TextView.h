#pragma once

#include "platform/StyledText.h"

#include <QPoint>
#include <QTextEdit>

namespace platform {

// A read-only, scrolling text view for a StyledText (or a plain text shown as written),
// built through character formats, never through HTML. It tells which character lies
// under a point and reports taps with that character's index.
//
// The shown characters are the `text` property; the view re-renders itself when the
// light or dark style changes, so named colours follow it. Tab reaches the view; a
// click does not take the keyboard focus.
// Gives a scroll area a phone's thin scroll indicator in place of the desktop scroll bar.
void useThinScrollIndicator(QAbstractScrollArea *area);

class TextView : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    explicit TextView(QWidget *parent = nullptr);

    QString text() const { return styled_.text(); }
    void setText(const QString &plain);
    void setStyledText(const StyledText &text);
    StyledText styledText() const { return styled_; }

    // The colour of characters that name none; the palette's Text when empty.
    void setTextColorName(const QString &name);

    // The index of the character under a point of the viewport: the character whose
    // box holds the point, or the nearest one on the nearest line. -1 without text; a
    // point right of a paragraph's last character gives the paragraph break's index
    // (the text's length after the last paragraph).
    int characterIndexAt(const QPoint &viewportPoint) const;

    // Scrolls as little as needed to bring the characters of range into view (the
    // range's first line when it is taller than the view). Ranges are clipped to the
    // text; an empty text does nothing.
    void scrollRangeToVisible(TextRange range);
    // While scrolling is off the view ignores the wheel and the scroll bar; switching
    // it off stops a scroll that is under way.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return scrollEnabled_; }

signals:
    // A press and release without moving away: the character under it (see
    // characterIndexAt) and the point in viewport coordinates.
    void tapped(int characterIndex, const QPoint &viewportPoint);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rerender();

    StyledText styled_;
    QString colorName_;
    QPoint pressPoint_;
    bool pressed_ = false;
    bool scrollEnabled_ = true;
};

} // namespace platform
