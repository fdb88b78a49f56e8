#pragma once

// Columns of the course model, for comparing a whole course at once in tests.

#include "grammar/course/CourseModel.h"

#include <QList>
#include <QStringList>

namespace courselists {

// One field of every section, in order.
template <typename Field>
QList<Field> column(const QList<grammar::CourseSection> &sections, Field grammar::CourseSection::*field)
{
    QList<Field> values;
    for (const grammar::CourseSection &s : sections)
        values << s.*field;
    return values;
}

// The topic titles per section.
inline QList<QStringList> truetitles2(const QList<grammar::CourseSection> &sections)
{
    QList<QStringList> titles;
    for (const grammar::CourseSection &s : sections) {
        QStringList section;
        for (const grammar::CourseTopic &t : s.topics)
            section << t.truetitles2;
        titles << section;
    }
    return titles;
}

// Open or closed, per section.
inline QList<bool> openSections(const grammar::CourseModel &model)
{
    QList<bool> open;
    for (int s = 0; s < model.sectionCount(); ++s)
        open << model.isOpen(s);
    return open;
}

// Subtopics shown or hidden, per topic of a section.
inline QList<bool> openTopics(const grammar::CourseModel &model, int section)
{
    QList<bool> open;
    for (const grammar::CourseModel::TopicState &t : model.state(section).topics)
        open << t.otkritost2;
    return open;
}

} // namespace courselists
