#pragma once

#include "grammar/exercises/TypedAnswerScreen.h"

// What types 11 and 12 share: tasks that are three short parts joined by " — ", of
// which the parts starting with "@" are gaps the learner types; parts 2 and 3 may carry
// an alternative right answer. The line's gaps are asked from left to right; each
// answer records the right answer as shown, the typed text when wrong, and "1" or "0".
class ThreePartLineScreen : public TypedAnswerScreen {
    Q_OBJECT

public:
    explicit ThreePartLineScreen(QWidget *parent = nullptr);

    // Between the parts of a line.
    inline static const QString kSeparator = QStringLiteral(" \u2014 ");
    // A gap flag.
    inline static const QString kGap = QStringLiteral("0");
    inline static const QString kGiven = QStringLiteral("1");

    // Per task: the parts and alternatives without any "@" ("" for no alternative).
    QStringList answer01, answer02, answer02d, answer03, answer03d;
    // Per task: the gap flags of the three parts ("0" gap, "1" given or answered).
    QList<QStringList> answercount;
    // Per answer: the right answer as shown ("part" or "part | alternative"), the
    // typed text when wrong ("" when right), and "1" right or "0" wrong.
    QStringList finalpress1, finalpress2, finalresultpress;

    int taskCount() const override { return int(answer01.size()); }

    // Part `part` (0 to 2) of task i.
    QString partText(int i, int part) const;

protected:
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void judgeTypedAnswer(const QString &typed) override;

    // Whether answering a gap turns its flag to given (type 12: every gap is asked).
    virtual bool asksEveryGap() const = 0;
    // The first part of task i whose flag is a gap, or -1.
    int firstOpenGap(int i) const;
    // The task of each answer, in the order of the answers.
    QList<int> answerTask;
    // Line text: the parts with "___" for every part whose flag in `flags` is a gap.
    QString plainLine(int i, const QStringList &flags) const;
};
