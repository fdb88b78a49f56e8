#pragma once

#include "grammar/exercises/TypedAnswerScreen.h"

// A task of types 11 and 12: three short parts, of which those stored with a leading
// "@" are gaps the learner types; parts 2 and 3 may carry an alternative right answer.
struct ThreePartLine {
    // The parts and alternatives without any "@" ("" for no alternative).
    QString answer01, answer02, answer02d, answer03, answer03d;
    // Per part: false for a gap still open, true for a part given or answered.
    QList<bool> answercount;
    // The same as loaded, before any answer.
    QList<bool> answercounttrue;

    // Part `part` (0 to 2), and its alternative ("" for none).
    QString part(int part) const;
    QString alternative(int part) const;
    // The first part still open, or -1.
    int firstOpenGap() const { return int(answercount.indexOf(false)); }
};

// An answer given on a line: the right answer as shown ("part" or "part |
// alternative"), the typed text when wrong ("" when right), whether it was right, and
// the line it was given on.
struct ThreePartAnswer {
    QString finalpress1;
    QString finalpress2;
    bool finalresultpress = false;
    int task = -1;
};

// What types 11 and 12 share: lines of three parts joined by " — " whose gaps are
// asked from left to right; each answer is recorded with the line it belongs to.
class ThreePartLineScreen : public TypedAnswerScreen {
    Q_OBJECT

public:
    explicit ThreePartLineScreen(QWidget *parent = nullptr);

    // Between the parts of a line.
    inline static const QString kSeparator = QStringLiteral(" \u2014 ");

    int taskCount() const override { return int(lines_.size()); }
    // The lines as loaded and answered so far, and the answers in the order given.
    const QList<ThreePartLine> &lines() const { return lines_; }
    const QList<ThreePartAnswer> &answers() const { return answers_; }

    // Part `part` (0 to 2) of task i.
    QString partText(int i, int part) const { return lines_.value(i).part(part); }

protected:
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void judgeTypedAnswer(const QString &typed) override;

    // Whether answering a gap turns its flag to given (type 12: every gap is asked).
    virtual bool asksEveryGap() const = 0;
    // Line text: the parts with "___" for every part whose flag in `flags` is an open gap.
    QString plainLine(int i, const QList<bool> &flags) const;

    QList<ThreePartLine> lines_;
    QList<ThreePartAnswer> answers_;
};
