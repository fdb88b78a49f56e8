#pragma once

#include "platform/StyledText.h"

#include <QTextDocument>
#include <QWidget>

namespace platform {

// A label that shows either a plain text, exactly as written ("<b>" and "&amp;" are
// characters, never markup), or a StyledText. Both are laid out through a QTextDocument
// built with character formats, never through HTML.
//
// Like a phone's label it wraps by default (no line limit), centres its text
// vertically, takes no height while empty, and reports its height for a given width,
// so that layouts give it exactly the room its lines need. The shown characters are
// the `text` property and the accessible name.
class Label : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

    QString text() const { return styled_.text(); }
    void setText(const QString &text);
    void setStyledText(const StyledText &text);
    // The shown text; a plain text comes back without attributes.
    StyledText styledText() const { return styled_; }
    bool isStyled() const { return isStyled_; }

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wrap_; }
    // The colour of characters that name none; the palette's WindowText when empty.
    void setTextColorName(const QString &name);
    QString textColorName() const { return colorName_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void contentChanged();
    QColor defaultColor() const;
    // The document laid out for a content width (-1: unwrapped).
    QTextDocument *layoutFor(qreal width) const;

    StyledText styled_;
    bool isStyled_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap_ = true;
    QString colorName_;
    mutable QTextDocument document_;
    mutable bool dirty_ = true;
    mutable qreal laidOutWidth_ = -2;
};

} // namespace platform
