#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace reading {

// The cut-word groups of a drill, column by column: entry b of every column is group
// b (a row of the cut-word database), an empty text where the group has fewer words.
// `all` holds every word once, in the order gaps are made.
struct CutWords {
    std::array<QStringList, 5> columns; // answer_01 .. answer_05
    QStringList all;

    // Adds a group of two to five words (answer_01 first). A group without its first
    // two words is left out; empty words beyond them stand for "none".
    void addGroup(const QStringList &answers);
    int groupCount() const { return int(columns[0].size()); }
};

} // namespace reading
