#include "platform/Label.h"

#include "platform/Appearance.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace platform {

Label::Label(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { contentChanged(); });
}

Label::Label(const QString &text, QWidget *parent) : Label(parent)
{
    setText(text);
}

void Label::setText(const QString &text)
{
    styled_ = StyledText(text);
    isStyled_ = false;
    contentChanged();
}

void Label::setStyledText(const StyledText &text)
{
    styled_ = text;
    isStyled_ = true;
    contentChanged();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    contentChanged();
}

void Label::setWordWrap(bool wrap)
{
    if (wrap_ == wrap)
        return;
    wrap_ = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    contentChanged();
}

void Label::setTextColorName(const QString &name)
{
    colorName_ = name;
    contentChanged();
}

void Label::contentChanged()
{
    dirty_ = true;
    setAccessibleName(styled_.text());
    updateGeometry();
    update();
}

QColor Label::defaultColor() const
{
    return colorName_.isEmpty() ? palette().color(QPalette::WindowText) : Appearance::color(colorName_);
}

QTextDocument *Label::layoutFor(qreal width) const
{
    if (dirty_) {
        styled_.render(&document_, font(), defaultColor(), alignment_ & Qt::AlignHorizontal_Mask);
        dirty_ = false;
        laidOutWidth_ = -2;
    }
    if (laidOutWidth_ != width) {
        document_.setTextWidth(width);
        laidOutWidth_ = width;
    }
    return &document_;
}

QSize Label::sizeHint() const
{
    if (styled_.isEmpty())
        return {0, 0};
    QTextDocument *doc = layoutFor(-1);
    const int width = int(std::ceil(doc->idealWidth()));
    return {width, wrap_ ? heightForWidth(width) : int(std::ceil(doc->size().height()))};
}

QSize Label::minimumSizeHint() const
{
    if (styled_.isEmpty())
        return {0, 0};
    if (wrap_)
        return {0, 0};
    return sizeHint();
}

int Label::heightForWidth(int width) const
{
    if (styled_.isEmpty())
        return 0;
    const QMargins m = contentsMargins();
    const qreal inner = std::max(1, width - m.left() - m.right());
    return int(std::ceil(layoutFor(wrap_ ? inner : -1)->size().height())) + m.top() + m.bottom();
}

void Label::paintEvent(QPaintEvent *)
{
    if (styled_.isEmpty())
        return;
    const QRect area = contentsRect();
    QTextDocument *doc = layoutFor(wrap_ ? area.width() : -1);
    const qreal height = doc->size().height();
    qreal top = area.top();
    if (alignment_ & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (!(alignment_ & Qt::AlignTop))
        top = area.top() + (area.height() - height) / 2.0;
    qreal left = area.left();
    if (!wrap_) {
        // Unwrapped text is placed as a whole within the width.
        const qreal w = doc->idealWidth();
        if (alignment_ & Qt::AlignRight)
            left = area.right() + 1 - w;
        else if (alignment_ & Qt::AlignHCenter)
            left = area.left() + (area.width() - w) / 2.0;
    }
    QPainter painter(this);
    painter.setClipRect(area);
    painter.translate(left, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, defaultColor());
    doc->documentLayout()->draw(&painter, context);
}

void Label::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        contentChanged();
}

} // namespace platform
