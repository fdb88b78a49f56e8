#pragma once

#include "app/GrammarStatistics.h"

#include <QString>

#include <optional>

namespace grammar {

// The address an exercise button carries: "typeNN://base/table/link/keylang". The
// type is kept as the catalogue writes it (type05); the exercise screens and the
// statistics know it capitalised (Type05).
struct ExerciseLink {
    QString type;    // as stored in the catalogue, e.g. type05
    QString base;    // the exercise database
    QString table;   // its exercise table
    QString link;    // the exercise's identifier
    QString keylang; // the section's explanation-language key

    QString toString() const;
    // The type in capitalised form: type05 -> Type05.
    QString screenType() const { return capitalised(type); }

    // The parts of a link text; nothing when it is not "x://a/b/c/d" or a part is not
    // a plain content identifier (lower-case letters, digits, "_"), so no part can
    // name a path or stand for more than a name.
    static std::optional<ExerciseLink> parse(const QString &text);

    static QString capitalised(const QString &text);

    // The identity of the exercise's statistics row (the type capitalised).
    GrammarStatistics::ExerciseKey statisticsKey() const { return {keylang, screenType(), base, table, link}; }

    friend bool operator==(const ExerciseLink &, const ExerciseLink &) = default;
};

} // namespace grammar
