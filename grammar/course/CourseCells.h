#pragma once

#include "grammar/course/CourseButton.h"

#include <QLabel>
#include <QUrl>
#include <QWidget>

class QPainter;

namespace platform {
class ProgressRing;
}

// The three cells of the course's topic list. Their views are public members under
// their outlet names; the course configures them afresh on every reload.

// Section header (reuse identifier "header"): progress ring, section title, statistics,
// the outside link and the chevron. `button` covers the whole card and opens or closes
// the section, like `button2` (the chevron).
class TableViewHeaderNewSuperGrammar : public QWidget {
    Q_OBJECT

public:
    explicit TableViewHeaderNewSuperGrammar(QWidget *parent = nullptr);

    platform::ProgressRing *view1 = nullptr; // the ring
    QLabel *label1 = nullptr;                // the ring's percentage
    QLabel *label2 = nullptr;                // section title
    grammar::CourseButton *button = nullptr;  // opens or closes the section
    grammar::CourseButton *button2 = nullptr; // chevron
    QLabel *label3stat = nullptr;            // statistics
    QLabel *label3 = nullptr;                // caption of the outside link
    grammar::CourseButton *button3 = nullptr; // outside link

    // The ring's square side: a circle of radius 20.
    static constexpr int kRingSide = 40;

    // The statistics: caption, right / wrong in their colours, the percentage; or none.
    void showStatistics(const QString &caption, const QString &da, const QString &net, const QString &percent);
    void clearStatistics();
    // The outside link's button and caption show only for a link that opens.
    void showLink(bool opens);
    // The chevron: turned by a quarter when open, turning there when `animated`.
    void showOpen(bool open, bool animated);

    // Only web addresses open (http or https with a host), in the learner's browser.
    static bool opensAsWebLink(const QUrl &link);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
};

// What the two row cells below share: a status button, a wrapping label after it, a
// separator under the label, and `button2` covering the row. Each kind of row gives its
// own metrics.
class CourseRowNewSuperGrammar : public QWidget {
    Q_OBJECT

public:
    QLabel *label = nullptr;                  // title or subtitle
    grammar::CourseButton *button1 = nullptr; // status
    grammar::CourseButton *button2 = nullptr; // the row

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    struct Metrics {
        int statusLeft;        // from the row's left end to the status button
        int statusSide;        // the status button's side; its corners are round
        int statusImageSide;   // the status image's side
        int fontSize;          // the label's
        int labelRightInset;   // from the row's right end to the label's right
        int minimumHeight;     // the row's, whatever its text
        int textPadding;       // above and below the text together
        QString background;    // colour name of the row
    };

    CourseRowNewSuperGrammar(const QString &objectName, const Metrics &metrics, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Drawn over the row's background, before the separator.
    virtual void paintOverBackground(QPainter &painter, const QRect &row) const;

    // The row inside the list's margins.
    QRect rowRect() const;

private:
    QRect labelRect(int width) const;

    const Metrics metrics_;
};

// Topic row (reuse identifier "cell"): status, title, chevron. `button2` covers the
// row.
class TableViewCellNewSuperGrammar : public CourseRowNewSuperGrammar {
    Q_OBJECT

public:
    explicit TableViewCellNewSuperGrammar(QWidget *parent = nullptr);

    grammar::CourseButton *button3 = nullptr; // chevron

    // A topic with subtopics shows the chevron, turned by a quarter when open (turning
    // there when `animated`); a leaf topic shows its status image.
    void showTopic(const QString &title, bool hasSubtopics, bool open, bool animated, const QString &statusImage);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// Subtopic row (reuse identifier "level3"): status and subtitle, set in further.
class TableViewLevel3NewSuperGrammar : public CourseRowNewSuperGrammar {
    Q_OBJECT

public:
    explicit TableViewLevel3NewSuperGrammar(QWidget *parent = nullptr);

protected:
    void paintOverBackground(QPainter &painter, const QRect &row) const override;
};
