#pragma once

#include "grammar/exercises/GapTextScreen.h"

#include <QList>
#include <QStringList>

// Exercise type 02: a text with many gaps; the learner taps a gap and picks its word
// from four answer buttons. A wrong choice removes its button; the right one fills
// the gap.
class ViewControllerNewSuperGrammarType02 : public GapTextScreen {
    Q_OBJECT

public:
    using GapTextScreen::GapTextScreen;

    // The base's task data and this screen's own.
    struct Tasks : GapTextScreen::Tasks {
        QList<QStringList> buttons;
    };
    Tasks tasks() const { return {GapTextScreen::tasks(), buttons}; }

    // Judges the pressed button's choice for the selected gap.
    void pressbutton(platform::ControlButton *sender);

protected:
    QList<QStringList> buttons; // per gap: its four choices in the order b1 to b4 show them

    void buildTaskArea(QVBoxLayout *area) override;
    void resetGapTasks() override { buttons.clear(); }
    void readGapRow(const GrammarTaskRow &row, bool textRow) override;
    void applyTypeFonts() override;
    void finishLoad() override;
    void answerTapped(platform::ControlButton *sender) override { pressbutton(sender); }
    void bringOutAnswerControls() override;
    void putAwayGapControls() override;
    // The share of gaps answered right; wrong choices do not count towards it.
    int progressPercent() const override;

private:
    QList<platform::ControlButton *> all() const { return {b1, b2, b3, b4}; }
};
