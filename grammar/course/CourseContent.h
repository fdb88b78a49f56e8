#pragma once

#include "grammar/course/CoursePage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DudoConfig;

namespace grammar {

// A subtopic of a topic: its decrypted title and its key (the key of its page).
struct CourseSubtopic {
    QString truesubtitles2;
    QString truesubtitles2keys;
    bool operator==(const CourseSubtopic &) const = default;
};

// A topic of a section: its decrypted title, its key and its subtopics in order. A
// topic without subtopics is a leaf: its key names its page.
struct CourseTopic {
    QString truetitles2;
    QString truetitles2keys;
    QList<CourseSubtopic> subtopics;
    bool isLeaf() const { return subtopics.isEmpty(); }
    bool operator==(const CourseTopic &) const = default;
};

// A course section as its content databases hold it.
struct CourseSection {
    QString baseslocalkeys1; // text key of the section's title
    QString bases1;          // the section's database, also its statistics key
    QString links1;          // the section's outside link
    // The section's tables in the explanation language found for it; empty texts
    // when it has no language row in any of the three slots (it shows no topics).
    QString tableslocalkeys1;
    QString tablestitles1;
    QString tablessubtitles1;
    QString tablesdata1;
    QString tableskeylang1;
    QList<CourseTopic> topics;
    QList<CourseExercise> exercises; // the section's exercise catalogue, in table order
};

// The course as its content databases hold it: the sections with their tables in the
// explanation language found for each, their topics and subtopics (decrypted) and
// their exercise catalogues.
struct CourseContent {
    QList<CourseSection> sections;
    QStringList allkeyslangs1; // every key_lang of the language table, duplicates kept

    // Reads the course named by the grammar module's settings in `mc`, in the languages
    // of its three explanation-language slots (slot 1, else 2, else 3 per section), and
    // decrypts its texts with `mc`. Missing databases and tables read as no rows.
    static CourseContent load(const DudoConfig &mc);

    // The decrypted page of leaf `key` in a section's page table; nothing when the
    // section has no such row.
    static std::optional<QString> readPage(const DudoConfig &mc, const QString &base, const QString &pageTable,
                                           const QString &key);

    // Section s's exercise catalogue; none for a section that is not there.
    QList<CourseExercise> catalogue(int section) const { return sections.value(section).exercises; }
};

} // namespace grammar
