#pragma once

#include <QString>

// What one screen tells the next it presents. The presenting screen fills the record
// just before it presents; the presented screen reads it when it loads. Nothing
// clears a record: it keeps the last values until they are overwritten.

// The reading library's and the drill's: set by the home screen (chose1) and by the
// library's chapter tap (chose2 to chose4).
struct ReadingSelection {
    int chose1 = 0;  // 1 books, 0 texts
    int chose2 = 0;  // the book or text number
    int chose3 = 0;  // the chapter or part number
    QString chose4;  // the chapter's or part's title
};

// The exercise screens': set by the course when the learner taps an exercise.
struct ExerciseHandover {
    QString keylang; // explanation-language key of the exercise
    QString type;    // "Type01" to "Type16"
    QString title;   // the exercise screen's heading
    QString base;    // the exercise database, without ".db"
    QString table;   // the exercise table
    QString link;    // the exercise's identifier (open_grammar_link of its rows)
};
