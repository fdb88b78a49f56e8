#pragma once

#include "grammar/course/CoursePage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DudoConfig;

namespace grammar {

// The course as its content databases hold it: the sections, each section's tables in
// the explanation language found for it, its topics and subtopics (decrypted) and its
// exercise catalogue. Every per-section list is index-aligned with `bases1`.
struct CourseContent {
    QStringList baseslocalkeys1, bases1, links1;
    QStringList allkeyslangs1; // every key_lang of the language table, duplicates kept
    // A section without a language row in any of the three slots holds empty texts
    // here (and shows no topics).
    QStringList tableslocalkeys1, tablestitles1, tablessubtitles1, tablesdata1, tableskeylang1;
    QList<QStringList> truetitles2, truetitles2keys;              // [section][topic]
    QList<QList<QStringList>> truesubtitles2, truesubtitles2keys; // [section][topic][subtopic]
    QList<QStringList> keystats2, types2, baseexercises2, tables2, exercises2, locales2; // [section][exercise]

    // Reads the course named by the grammar module's settings in `mc`, in the languages
    // of its three explanation-language slots (slot 1, else 2, else 3 per section), and
    // decrypts its texts with `mc`. Missing databases and tables read as no rows.
    static CourseContent load(const DudoConfig &mc);

    // The decrypted page of leaf `key` in a section's page table; nothing when the
    // section has no such row.
    static std::optional<QString> readPage(const DudoConfig &mc, const QString &base, const QString &pageTable,
                                           const QString &key);

    // Section s's exercise catalogue as rows.
    QList<CourseExercise> catalogue(int section) const;
    static QList<CourseExercise> catalogueOf(const QStringList &keystats, const QStringList &types,
                                             const QStringList &bases, const QStringList &tables,
                                             const QStringList &exercises, const QStringList &locales);
};

} // namespace grammar
