/*
 * Stacks sections of header and row widgets inside one content widget of a scroll area, asking a
 * data source for everything on each reload. Widgets come from per-identifier factories through
 * dequeueReusable. reloadData first hides the previous reload's widgets and returns them to free
 * pools, so the data source's dequeue calls during the reload get them back. layoutItems then
 * places every widget at the viewport's width, records header and row rectangles in content
 * coordinates and sizes the content widget. The rectangle queries and the scrolling methods read
 * those rectangles, and resizes and footer, padding or inset changes lay everything out again.
 */
#include "platform/SectionedList.h"

#include "platform/Transition.h"

#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace platform {

SectionedList::SectionedList(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel, touch pad or drag, like a phone's list: no desktop scroll bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: layoutItems sets the content widget's size itself, to the viewport's width
    // and the summed heights.
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("sectionedListContent"));
    content_->setAutoFillBackground(false);
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

SectionedList::~SectionedList()
{
    // The rows go while the pools they report to still exist.
    delete takeWidget();
}

void SectionedList::setDataSource(SectionedListDataSource *source)
{
    source_ = source;
}

void SectionedList::registerReusable(const QString &identifier, std::function<QWidget *()> factory)
{
    factories_.insert(identifier, std::move(factory));
}

QWidget *SectionedList::dequeueReusable(const QString &identifier)
{
    // operator[] makes an empty pool the first time an identifier is asked for.
    auto &pool = free_[identifier];
    while (!pool.isEmpty()) {
        // A widget deleted after it was recycled reads null through its QPointer and is skipped.
        QPointer<QWidget> w = pool.takeLast();
        if (w)
            return w;
    }
    const auto factory = factories_.constFind(identifier);
    if (factory == factories_.constEnd() || !*factory)
        return nullptr;
    QWidget *w = (*factory)();
    if (!w)
        return nullptr;
    // Parented to the content widget so it scrolls and is deleted with it; hidden until
    // layoutItems shows it.
    w->setParent(content_);
    w->hide();
    identifiers_.insert(w, identifier);
    // Dropping the entry on destruction keeps recycle from pooling a widget that no longer exists.
    connect(w, &QObject::destroyed, this, [this, w] { identifiers_.remove(w); });
    return w;
}

void SectionedList::recycle(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    const auto it = identifiers_.constFind(widget);
    // Only widgets made by dequeueReusable have an identifier; any other is hidden but not pooled.
    if (it != identifiers_.constEnd())
        free_[it.value()].append(widget);
}

void SectionedList::reloadData()
{
    // Every widget of the last reload becomes free for reuse.
    for (Section &section : sections_) {
        recycle(section.header);
        for (const QPointer<QWidget> &row : std::as_const(section.rows))
            recycle(row);
    }
    sections_.clear();

    if (source_) {
        // A negative count from the data source counts as no sections; likewise for rows below.
        const int count = std::max(0, source_->numberOfSections(this));
        for (int s = 0; s < count; ++s) {
            Section section;
            section.header = source_->headerForSection(this, s);
            const int rows = std::max(0, source_->numberOfRows(this, s));
            for (int r = 0; r < rows; ++r)
                section.rows.append(source_->cellForRow(this, s, r));
            sections_.append(section);
        }
    }
    layoutItems();
}

void SectionedList::updateRowHeights()
{
    layoutItems();
}

int SectionedList::heightOf(QWidget *widget, int width) const
{
    if (!widget)
        return 0;
    // A fixed height wins over height-for-width and the size hint.
    if (widget->minimumHeight() == widget->maximumHeight())
        return widget->minimumHeight();
    if (widget->hasHeightForWidth())
        return std::max(widget->minimumHeight(), widget->heightForWidth(width));
    return std::max(widget->minimumHeight(), widget->sizeHint().height());
}

void SectionedList::layoutItems()
{
    const int width = viewport()->width();
    int y = insets_.top();
    for (Section &section : sections_) {
        section.headerRect = QRect();
        section.rowRects.clear();
        if (section.header) {
            const int h = heightOf(section.header, width);
            section.headerRect = QRect(insets_.left(), y, width - insets_.left() - insets_.right(), h);
            section.header->setGeometry(section.headerRect);
            section.header->show();
            y += h;
        } else {
            // A section without a header still gets a zero-height rectangle at its top, so
            // scrollToRow with NotFound has a place to scroll to.
            section.headerRect = QRect(insets_.left(), y, width - insets_.left() - insets_.right(), 0);
        }
        for (const QPointer<QWidget> &row : std::as_const(section.rows)) {
            const int h = heightOf(row, width);
            const QRect rect(insets_.left(), y, width - insets_.left() - insets_.right(), h);
            section.rowRects.append(rect);
            // A null row still gets a zero-height rectangle, keeping rowRects aligned with rows.
            if (row) {
                row->setGeometry(rect);
                row->show();
                row->raise();
            }
            y += h;
        }
        // Raised after its rows, so the header stays above them where they overlap.
        if (section.header)
            section.header->raise();
        y += footerHeight_;
    }
    // Example: top inset 8, header 30, two rows of 44, footer 10, end padding 20, bottom inset
    // -10: y ends at 136 and the height is 146.
    contentHeight_ = std::max(0, y + endPadding_ + insets_.bottom());
    // Read before the content is resized, then put back limited to the new maximum: content 146
    // high in a 100-high viewport allows offsets 0 to 46.
    const int offset = contentOffset();
    content_->resize(width, std::max(contentHeight_, 0));
    verticalScrollBar()->setValue(std::min(offset, std::max(0, contentHeight_ - viewport()->height())));
}

int SectionedList::numberOfRows(int section) const
{
    if (section < 0 || section >= sections_.size())
        return 0;
    return static_cast<int>(sections_[section].rows.size());
}

QWidget *SectionedList::headerView(int section) const
{
    if (section < 0 || section >= sections_.size())
        return nullptr;
    return sections_[section].header;
}

QWidget *SectionedList::cellAt(int section, int row) const
{
    if (section < 0 || section >= sections_.size())
        return nullptr;
    const Section &s = sections_[section];
    if (row < 0 || row >= s.rows.size())
        return nullptr;
    return s.rows[row];
}

QRect SectionedList::rectForHeader(int section) const
{
    if (section < 0 || section >= sections_.size())
        return {};
    return sections_[section].headerRect;
}

QRect SectionedList::rectForRow(int section, int row) const
{
    if (section < 0 || section >= sections_.size())
        return {};
    const Section &s = sections_[section];
    if (row < 0 || row >= s.rowRects.size())
        return {};
    return s.rowRects[row];
}

int SectionedList::contentOffset() const
{
    return verticalScrollBar()->value();
}

void SectionedList::setContentOffset(int y, bool animated)
{
    // Clamped to the same 0 to content-minus-viewport range that layoutItems keeps.
    const int target = std::clamp(y, 0, std::max(0, contentHeight_ - viewport()->height()));
    if (scrollAnimation_)
        scrollAnimation_->stop();
    const int ms = static_cast<int>(std::lround(300 * Transition::timeScale()));
    // No animation when not asked for, when the time scale gives 0 ms, or when already there.
    if (!animated || ms <= 0 || target == contentOffset()) {
        verticalScrollBar()->setValue(target);
        return;
    }
    // Animates the scroll bar's value; any earlier scroll animation was stopped above so two never
    // fight.
    auto *animation = new QPropertyAnimation(verticalScrollBar(), "value", this);
    animation->setDuration(ms);
    animation->setStartValue(contentOffset());
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    scrollAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SectionedList::scrollToRow(int section, int row, ScrollPosition position, bool animated)
{
    if (section < 0 || section >= sections_.size())
        return;
    const QRect rect = row == NotFound ? rectForHeader(section) : rectForRow(section, row);
    // A row out of range gives a null rectangle and nothing scrolls.
    if (rect.isNull() && row != NotFound)
        return;
    int y = rect.top();
    const int viewHeight = viewport()->height();
    if (position == ScrollPosition::Middle)
        y = rect.center().y() - viewHeight / 2;
    else if (position == ScrollPosition::Bottom)
        y = rect.bottom() + 1 - viewHeight;
    else if (position == ScrollPosition::None) {
        const int top = contentOffset();
        // Already fully inside the viewport: no scroll at all.
        if (rect.top() >= top && rect.bottom() < top + viewHeight)
            return;
        // Above the view it is aligned to the top, below it to the bottom, whichever moves least.
        y = rect.top() < top ? rect.top() : rect.bottom() + 1 - viewHeight;
    }
    setContentOffset(y, animated);
}

void SectionedList::setSectionFooterHeight(int height)
{
    // Negative heights count as 0.
    footerHeight_ = std::max(0, height);
    layoutItems();
}

void SectionedList::setEndPadding(int padding)
{
    endPadding_ = std::max(0, padding);
    layoutItems();
}

void SectionedList::setContentInsets(const QMargins &insets)
{
    insets_ = insets;
    layoutItems();
}

void SectionedList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Heights can depend on width (height-for-width), so every resize lays everything out again at
    // the new viewport width.
    layoutItems();
}

} // namespace platform
