#pragma once

#include "grammar/course/CourseButton.h"

#include <QLabel>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
};

// Topic row (reuse identifier "cell"): status, title, chevron. `button2` covers the
// row.
class TableViewCellNewSuperGrammar : public QWidget {
    Q_OBJECT

public:
    explicit TableViewCellNewSuperGrammar(QWidget *parent = nullptr);

    QLabel *label = nullptr;                  // title
    grammar::CourseButton *button1 = nullptr; // status
    grammar::CourseButton *button2 = nullptr; // the row
    grammar::CourseButton *button3 = nullptr; // chevron

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect labelRect(int width) const;
};

// Subtopic row (reuse identifier "level3"): status and subtitle, set in further.
class TableViewLevel3NewSuperGrammar : public QWidget {
    Q_OBJECT

public:
    explicit TableViewLevel3NewSuperGrammar(QWidget *parent = nullptr);

    QLabel *label = nullptr;                  // subtitle
    grammar::CourseButton *button1 = nullptr; // status
    grammar::CourseButton *button2 = nullptr; // the row

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect labelRect(int width) const;
};
