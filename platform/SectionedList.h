#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>

#include <functional>

class QPropertyAnimation;

namespace platform {

class SectionedList;

// What a SectionedList shows: sections with an optional header view each and rows.
// Header and row widgets come from SectionedList::dequeueReusable, configured afresh
// on every reload.
class SectionedListDataSource {
public:
    virtual ~SectionedListDataSource() = default;
    virtual int numberOfSections(SectionedList *list) = 0;
    virtual int numberOfRows(SectionedList *list, int section) = 0;
    // The header of a section, or null for none.
    virtual QWidget *headerForSection(SectionedList *list, int section)
    {
        Q_UNUSED(list);
        Q_UNUSED(section);
        return nullptr;
    }
    virtual QWidget *cellForRow(SectionedList *list, int section, int row) = 0;
};

// A scrolling list of sections, each a header view followed by its rows: the stand-in
// for a phone's table view with reusable header and row cells. The header, row and
// sub-row kinds are whatever widget classes the screen registers under reuse
// identifiers; the list keeps the widgets of the last reload and hands them out again
// (dequeueReusable), so a reload reconfigures widgets instead of making new ones.
//
// Every reload asks the data source for everything at once and lays the widgets out
// from top to bottom at the viewport's width: a widget of fixed height keeps it, one
// with height-for-width (wrapping labels) gets its height for that width, any other
// its size hint's height. A gap of the section footer height follows each section.
class SectionedList : public QScrollArea {
    Q_OBJECT

public:
    // A row index that names the section itself (its header), as a phone's "not found".
    static constexpr int NotFound = -1;
    // None scrolls as little as makes the target visible (not at all when it is).
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit SectionedList(QWidget *parent = nullptr);
    ~SectionedList() override;

    void setDataSource(SectionedListDataSource *source);
    SectionedListDataSource *dataSource() const { return source_; }

    // How to make a new widget for a reuse identifier (parented by the list).
    void registerReusable(const QString &identifier, std::function<QWidget *()> factory);
    // A widget of that identifier: one set free by the current reload, or a new one.
    // Null for an identifier nobody registered.
    QWidget *dequeueReusable(const QString &identifier);
    template <class T>
    T *dequeue(const QString &identifier)
    {
        return qobject_cast<T *>(dequeueReusable(identifier));
    }

    // Asks the data source for every section, header and row again and lays them out.
    // The scroll offset stays where it was, within the new content height.
    void reloadData();
    // Lays the widgets of the last reload out again at the heights they ask for now,
    // without asking the data source (a row that grows or shrinks moves the rows
    // below it).
    void updateRowHeights();

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    // The widgets of the last reload (null when out of range or none).
    QWidget *headerView(int section) const;
    QWidget *cellAt(int section, int row) const;
    // Rectangles in content coordinates (0 is the top of the content, insets included).
    QRect rectForHeader(int section) const;
    QRect rectForRow(int section, int row) const;

    // Scrolls so that the row (or, for row NotFound, the section's header) is at the
    // given position, as far as the content allows. Animations follow
    // Transition::timeScale().
    void scrollToRow(int section, int row, ScrollPosition position, bool animated);
    int contentOffset() const;
    void setContentOffset(int y, bool animated);
    int contentHeight() const { return contentHeight_; }

    void setSectionFooterHeight(int height);
    int sectionFooterHeight() const { return footerHeight_; }
    // Extra room round the content; a negative bottom takes room away at the end.
    void setContentInsets(const QMargins &insets);
    QMargins contentInsets() const { return insets_; }
    // Room after the last section that belongs to the list's style, apart from the
    // content insets (which screens change, for a keyboard for one).
    void setEndPadding(int padding);
    int endPadding() const { return endPadding_; }
    // Kept for the screens that set them; desktop scroll bars do not move.
    void setScrollIndicatorInsets(const QMargins &insets) { indicatorInsets_ = insets; }
    QMargins scrollIndicatorInsets() const { return indicatorInsets_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Section {
        QPointer<QWidget> header;
        QList<QPointer<QWidget>> rows;
        QRect headerRect;
        QList<QRect> rowRects;
    };

    void layoutItems();
    int heightOf(QWidget *widget, int width) const;
    void recycle(QWidget *widget);

    QWidget *content_ = nullptr;
    SectionedListDataSource *source_ = nullptr;
    QHash<QString, std::function<QWidget *()>> factories_;
    QHash<QString, QList<QPointer<QWidget>>> free_;
    QHash<QWidget *, QString> identifiers_;
    QList<Section> sections_;
    QMargins insets_;
    QMargins indicatorInsets_;
    int footerHeight_ = 0;
    int endPadding_ = 0;
    int contentHeight_ = 0;
    QPointer<QPropertyAnimation> scrollAnimation_;
};

} // namespace platform
