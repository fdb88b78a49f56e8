#include "platform/TextView.h"

#include "platform/Accessibility.h"

#include "platform/Appearance.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

void useThinScrollIndicator(QAbstractScrollArea *area)
{
    area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0px 2px 0px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 120); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

TextView::TextView(QWidget *parent) : QTextEdit(parent)
{
    useThinScrollIndicator(this);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // A click on the text leaves the keyboard focus where it is, so that an answer
    // field being typed into keeps what is typed while the learner taps around the
    // text; Tab still reaches the view, for reading and scrolling by keyboard.
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::ArrowCursor);
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { rerender(); });
}

void TextView::setText(const QString &plain)
{
    setStyledText(StyledText(plain));
}

void TextView::setStyledText(const StyledText &text)
{
    styled_ = text;
    rerender();
}

void TextView::scrollRangeToVisible(TextRange range)
{
    const qsizetype length = styled_.length();
    if (length == 0)
        return;
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), start, length);
    QTextCursor cursor(document());
    cursor.setPosition(int(start));
    QRect box = cursorRect(cursor);
    cursor.setPosition(int(end));
    box = box.united(cursorRect(cursor));
    const int margin = 8;
    const int height = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    if (box.height() + 2 * margin > height || box.top() < margin)
        bar->setValue(bar->value() + box.top() - margin);
    else if (box.bottom() > height - margin)
        bar->setValue(bar->value() + box.bottom() - height + margin);
}

void TextView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    verticalScrollBar()->setEnabled(enabled);
}

void TextView::wheelEvent(QWheelEvent *event)
{
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    QTextEdit::wheelEvent(event);
}

void TextView::setTextColorName(const QString &name)
{
    colorName_ = name;
    rerender();
}

void TextView::rerender()
{
    const int scroll = verticalScrollBar()->value();
    const QColor colour = colorName_.isEmpty() ? palette().color(QPalette::Text) : Appearance::color(colorName_);
    styled_.render(document(), font(), colour);
    // The edit's own cursor moved along with the inserted text; at the end it would
    // pull the view down to the last line at the next layout.
    QTextCursor start(document());
    setTextCursor(start);
    // Read out by its text; an empty view by what it is for.
    setAccessibleName(styled_.text());
    if (styled_.text().isEmpty())
        Accessibility::name(this);
    verticalScrollBar()->setValue(scroll);
}

int TextView::characterIndexAt(const QPoint &viewportPoint) const
{
    const QTextDocument *doc = document();
    if (styled_.isEmpty())
        return -1;
    const QPointF point(viewportPoint.x() + horizontalScrollBar()->value(),
                        viewportPoint.y() + verticalScrollBar()->value());
    QAbstractTextDocumentLayout *layout = doc->documentLayout();

    // The nearest line: the one whose height holds the point, else the closest.
    QTextBlock bestBlock;
    QTextLine bestLine;
    qreal bestDistance = -1;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal top = box.top() + line.y();
            const qreal bottom = top + line.height();
            const qreal distance = point.y() < top ? top - point.y() : point.y() >= bottom ? point.y() - bottom + 1 : 0;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                bestBlock = block;
                bestLine = line;
            }
        }
    }
    if (!bestBlock.isValid())
        return -1;
    const QRectF box = layout->blockBoundingRect(bestBlock);
    const int inBlock = bestLine.xToCursor(point.x() - box.left(), QTextLine::CursorOnCharacter);
    return bestBlock.position() + std::clamp(inBlock, bestLine.textStart(), bestLine.textStart() + bestLine.textLength());
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPoint_ = event->position().toPoint();
    }
    event->accept();
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag scrolls nothing here (the scroll bar does); moving away ends the tap.
    if (pressed_ && (event->position().toPoint() - pressPoint_).manhattanLength() > 10)
        pressed_ = false;
    event->accept();
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        const QPoint point = event->position().toPoint();
        emit tapped(characterIndexAt(point), point);
    }
    event->accept();
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second quick tap is a tap of its own.
    mousePressEvent(event);
}

void TextView::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        rerender();
}

} // namespace platform
