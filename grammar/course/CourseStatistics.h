#pragma once

#include "grammar/course/CoursePage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace grammar {

// What the course reads from and writes to the learner's grammar statistics: leaf
// statuses, section sums and a page's exercise figures. The course holds no statement
// on that file itself.
class CourseStatistics {
public:
    // A section's leaves, by its explanation-language key and base.
    struct SectionLeaves {
        QString keylang;
        QString base;
        QStringList keys;
    };
    // A section's summed figures: right and wrong answers, summed percentages.
    struct SectionSums {
        QString da = QStringLiteral("0");
        QString net = QStringLiteral("0");
        int procent = 0;
    };

    virtual ~CourseStatistics() = default;

    // The status text of every leaf, per section in key order; a leaf met for the first
    // time gets its row with status "0".
    virtual QList<QStringList> leafStatuses(const QList<SectionLeaves> &sections) = 0;
    virtual void writeLeafStatus(const QString &keylang, const QString &base, const QString &leaf, int status) = 0;
    // The sums of each (keylang, base) section in order; each row counts for the one
    // section of the longest base it begins with among `bases`. Fewer sums than
    // sections when the figures could not be read.
    virtual QList<SectionSums> sectionSums(const QList<QPair<QString, QString>> &sections,
                                           const QStringList &bases) = 0;
    // The stored figures of the exercises behind `links`, by link text; exercises never
    // done are not in it.
    virtual QHash<QString, ExerciseFigures> exerciseFigures(const QList<ExerciseLink> &links) = 0;

    // The statistics in the learner's documents folder.
    static std::unique_ptr<CourseStatistics> inDocuments();
};

} // namespace grammar
