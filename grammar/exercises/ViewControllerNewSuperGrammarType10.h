#pragma once

#include "grammar/exercises/GapTextScreen.h"

#include <QStringList>

// The outlets type 10 adds: the text's title, its author and the help line of a gap.
struct Type10Outlets {
    platform::Label *label1 = nullptr; // the text's title
    platform::Label *label2 = nullptr; // its author
    platform::Label *label3 = nullptr; // the help line of the selected gap
};

// Exercise type 10: a text with a title and an author and many gaps, each with a hint
// word in brackets after it; the learner taps a gap, reads its help line and types
// the word.
class ViewControllerNewSuperGrammarType10 : public ExerciseScreenWith<TypedGapTextScreen, Type10Outlets> {
    Q_OBJECT

public:
    using ExerciseScreenWith::ExerciseScreenWith;

    // The base's task data and this screen's own.
    struct Tasks : TypedGapTextScreen::Tasks {
        QStringList word0;
        QStringList help0;
        QString autor0;
        QString title0;
    };
    Tasks tasks() const { return {TypedGapTextScreen::tasks(), word0, help0, autor0, title0}; }

protected:
    QStringList word0; // per gap: the hint word
    QStringList help0; // per gap: the help line
    QString autor0;
    QString title0;

    void buildTaskArea(QVBoxLayout *area) override;
    void resetGapTasks() override;
    void readGapRow(const GrammarTaskRow &row, bool textRow) override;
    const QStringList *hintWords() const override { return &word0; }
    void finishLoad() override;
    void showHelpLine(const QString &line) override { label3->setText(line); }
    void hideHelpLine() override { label3->setText(QStringLiteral("")); }
    QString helpLineOf(int gap) const override { return help0.value(gap); }
    void allGapsAnswered() override;
};
