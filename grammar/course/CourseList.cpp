// The course's list: its sections and rows as the model gives them, and the cells
// configured for them.

#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseCells.h"
#include "platform/Appearance.h"
#include "platform/Transition.h"

#include <QLabel>

using grammar::CourseButton;
using Colors = platform::Appearance;
namespace leafstatus = grammar::leafstatus;

// ---- table ----

int ViewControllerNewSuperGrammar::numberOfSectionsInTableView() const
{
    // The row and section counts all come from model_.
    return model_.sectionCount();
}

int ViewControllerNewSuperGrammar::numberOfRowsInSection(int section)
{
    return model_.rowCount(section);
}

grammar::CourseModel::Place ViewControllerNewSuperGrammar::selectRowOf(CourseButton *sender)
{
    // The button's tag carries the place; the model splits it into section and row with
    // sectionOfTag and rowOfTag.
    return model_.selectRow(grammar::CourseModel::sectionOfTag(sender->tag), grammar::CourseModel::rowOfTag(sender->tag));
}

QWidget *ViewControllerNewSuperGrammar::viewForHeaderInSection(int s)
{
    // Headers are reused, so every view is set again below. A failed dequeue gives no header.
    auto *header = table->dequeue<TableViewHeaderNewSuperGrammar>(QStringLiteral("header"));
    if (!header)
        return nullptr;
    const int o = model_.ringPercent(s);
    const grammar::CourseSection &section = model_.section(s);

    // Half the 40 side gives a radius of 20, making the view a circle.
    header->view1->setCornerRadius(TableViewHeaderNewSuperGrammar::kRingSide / 2.0);
    // Earlier rings of a reused header go: only the current one shows.
    header->view1->removeStrokes();
    // The fraction passed is 1 − o/100; for example, o = 75 gives 0.25. Dividing by 100.0 keeps it
    // from truncating to 0.
    animateLinesWithColor(Colors::color(QStringLiteral("color_module_grammar_system_loading")), 2,
                          QPointF(20, 0), 1 - o / 100.0,
                          {curvePoints(QPointF(0, 0), QPointF(0, 0)), curvePoints(QPointF(0, 0), QPointF(0, 0))},
                          2.0, header->view1);

    header->label1->setText(QString::number(o) + QStringLiteral("%"));
    header->label2->setText(localizedText(section.baseslocalkeys1));
    header->label3->setText(localizedText(QStringLiteral("700011")));

    // totals can be shorter than the section list. Sections past its end get their statistics
    // cleared, so a reused header does not keep another section's numbers.
    if (s < model_.totals().size()) {
        const grammar::CourseModel::SectionTotals &totals = model_.totals()[s];
        header->showStatistics(localizedText(QStringLiteral("700010")), QString::number(totals.statda),
                               QString::number(totals.statnet), QString::number(totals.statprocent));
    } else {
        header->clearStatistics();
    }
    header->showLink(TableViewHeaderNewSuperGrammar::opensAsWebLink(QUrl(section.links1)));

    // Before reconnecting, each reuse calls removeAllActions on the button. Header tags hold only
    // the section index, unlike row tags, which come from tagOf.
    for (CourseButton *b : {header->button, header->button2, header->button3}) {
        b->removeAllActions();
        b->tag = s;
        connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
    }
    connect(header->button, &QAbstractButton::clicked, this, [this, b = header->button] { select0(b); });
    connect(header->button2, &QAbstractButton::clicked, this, [this, b = header->button2] { select0(b); });
    connect(header->button3, &QAbstractButton::clicked, this, [this, b = header->button3] { selectpractice(b); });

    const grammar::CourseModel::Selection &tapped = model_.selection();
    // The chevron animates only when the last tap was on this section's header, at level 0.
    header->showOpen(model_.isOpen(s), tapped.currentclicklevel == 0 && tapped.currentsection == s);

    platform::animateOpacity(header, 0.5, 1.0, 0.5);
    return header;
}

QWidget *ViewControllerNewSuperGrammar::cellForRowAtIndexPath(int s, int r)
{
    const Place place = model_.placeOfRow(s, r);
    // A row with no topic gets no cell.
    if (place.topic < 0)
        return nullptr;
    const int i = place.topic;
    const int tag = grammar::CourseModel::tagOf(s, r);
    const grammar::CourseTopic &topic = model_.section(s).topics[i];
    // value(i) yields a default TopicState when the state list is shorter than the topics.
    const grammar::CourseModel::TopicState &state = model_.state(s).topics.value(i);

    if (place.subtopic < 0) {
        auto *cell = table->dequeue<TableViewCellNewSuperGrammar>(QStringLiteral("cell"));
        if (!cell)
            return nullptr;
        const bool hasSubtopics = !topic.isLeaf();
        const grammar::CourseModel::Selection &tapped = model_.selection();
        // A topic's status image comes from slot 0 of stat2, and the chevron animates only for the
        // tapped level-1 row at this section and row.
        cell->showTopic(topic.truetitles2, hasSubtopics, state.otkritost2,
                        tapped.currentclicklevel == 1 && tapped.currentsection == s && tapped.currentrow == r,
                        leafstatus::imageOf(state.stat2.value(0)));
        for (CourseButton *b : {cell->button1, cell->button2, cell->button3}) {
            b->removeAllActions();
            b->tag = tag;
        }
        // Topics with subtopics open through select1 from the row or the chevron, and their status
        // button gets no click handler. Leaves go to select2, and their status button goes to
        // selectstat2.
        if (hasSubtopics) {
            connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select1(b); });
            connect(cell->button3, &QAbstractButton::clicked, this, [this, b = cell->button3] { select1(b); });
        } else {
            connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select2(b); });
            connect(cell->button3, &QAbstractButton::clicked, this, [this, b = cell->button3] { select2(b); });
            connect(cell->button1, &QAbstractButton::clicked, this, [this, b = cell->button1] { selectstat2(b); });
        }
        for (CourseButton *b : {cell->button1, cell->button2, cell->button3})
            connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
        return cell;
    }

    const int k = place.subtopic;
    auto *cell = table->dequeue<TableViewLevel3NewSuperGrammar>(QStringLiteral("level3"));
    if (!cell)
        return nullptr;
    cell->label->setText(topic.subtopics[k].truesubtitles2);
    for (CourseButton *b : {cell->button1, cell->button2}) {
        b->removeAllActions();
        b->tag = tag;
        connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
    }
    connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select3(b); });
    // Subtopic k takes its status image from slot k of its topic's stat2, and a missing slot gives
    // the default.
    cell->button1->setImage(leafstatus::imageOf(state.stat2.value(k)));
    connect(cell->button1, &QAbstractButton::clicked, this, [this, b = cell->button1] { selectstat3(b); });
    return cell;
}

// This and the next three methods are the SectionedList data-source hooks; they ignore the list
// argument and forward to the methods above.
int ViewControllerNewSuperGrammar::numberOfSections(platform::SectionedList *)
{
    return numberOfSectionsInTableView();
}

int ViewControllerNewSuperGrammar::numberOfRows(platform::SectionedList *, int section)
{
    return numberOfRowsInSection(section);
}

QWidget *ViewControllerNewSuperGrammar::headerForSection(platform::SectionedList *, int section)
{
    return viewForHeaderInSection(section);
}

QWidget *ViewControllerNewSuperGrammar::cellForRow(platform::SectionedList *, int section, int row)
{
    return cellForRowAtIndexPath(section, row);
}
