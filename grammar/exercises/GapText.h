#pragma once

#include "platform/StyledText.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace grammar {

// A text with numbered gaps, shown all at once (the gap-text exercises 02, 05, 10).
//
// Built from a source text in which every "@x@" (shortest first, never across a line
// break) is a gap; x is dropped. Gaps are numbered from 0 in text order, and a gap's
// characters carry its number as decimal text under one of four keys:
//   kTag       an open gap "___", or the selected gap "[___]" (the only selectable
//              characters)
//   kTagTrue   a right answer (the stored one)
//   kTagFalse  a wrong answer as typed
//   kTagBold   a gap's hint word, written " (word)" after the gap (type 10)
// At most one gap is selected at a time; an answered gap carries no kTag and can
// never be selected again.
class GapText {
public:
    inline static const QString kTag = QStringLiteral("myCustomTag");
    inline static const QString kTagTrue = QStringLiteral("myCustomTagTrue");
    inline static const QString kTagFalse = QStringLiteral("myCustomTagFalse");
    inline static const QString kTagBold = QStringLiteral("myCustomTagBold");

    inline static const QString kOpenGap = QStringLiteral("___");
    inline static const QString kSelectedGap = QStringLiteral("[___]");

    // Named colours.
    inline static const QString kColorText = QStringLiteral("color_module_grammar_exercise_text");
    inline static const QString kColorOpen = QStringLiteral("color_module_grammar_system_loading");
    inline static const QString kColorRight = QStringLiteral("color_module_grammar_system_stat_true");
    inline static const QString kColorWrong = QStringLiteral("color_module_grammar_system_stat_false");

    GapText() = default;

    // Builds the text from source. Gaps numbered below `answerable` (the number of task
    // rows) are open gaps; a gap beyond the rows has no answer and stays a plain "___"
    // that cannot be selected. With hintWords, every open gap n is followed by
    // " (" hintWords[n] ")".
    void build(const QString &source, int answerable, const QFont &font, const QFont &boldfont,
               const QStringList *hintWords = nullptr);

    const platform::StyledText &text() const { return text_; }
    // The number of "@x@" gaps found in the source, answerable or not.
    int gapCount() const { return gaps_; }

    // What lies under a character: an open or the selected gap, with its number and
    // its characters. None for plain text, answers, hint words, or a position outside.
    struct Hit {
        int gap = -1;
        platform::TextRange range;
    };
    std::optional<Hit> gapAt(qsizetype position) const;

    // A tap on the gap of hit: selects it ("[___]"), moving the selection from the gap
    // selected before, or deselects it when it is the selected one. Returns whether a
    // gap is selected afterwards.
    bool press(const Hit &hit);

    // The selected gap, if any, and its five characters.
    std::optional<int> selectedGap() const;
    platform::TextRange pressrange() const { return pressrange_; }

    // The selected gap answered right: it becomes the stored answer, bold in the right
    // colour. Nothing happens without a selected gap.
    void answerRight(const QString &answer);
    // The selected gap answered wrong: the typed text bold in the wrong colour, " (",
    // the stored answer bold in the right colour, ")". Typed text is taken as written.
    void answerWrong(const QString &typed, const QString &answer);

    // The fonts changed: every piece styled again with them, colours and keys kept.
    void restyle(const QFont &font, const QFont &boldfont);

private:
    // The selected gap's characters, found by their key (never by searching the
    // text, which may hold a typed "[___]").
    std::optional<Hit> selection() const;
    platform::StyledText::Attributes plain() const;
    platform::StyledText::Attributes bold(const QString &color, const QString &key, int gap) const;

    platform::StyledText text_;
    platform::TextRange pressrange_;
    QFont font_;
    QFont boldfont_;
    int gaps_ = 0;
};

} // namespace grammar
