#include "grammar/exercises/GapTextScreen.h"

#include "grammar/exercises/TaskMarkup.h"

#include <QVBoxLayout>

// ---- the gap texts ----

GapTextScreen::GapTextScreen(QWidget *parent) : GrammarExerciseScreen(parent) {}

void GapTextScreen::resetTasks()
{
    en.clear();
    answer0.clear();
    built_ = false;
    resetGapTasks();
}

void GapTextScreen::readTaskRow(const GrammarTaskRow &row)
{
    const bool textRow = row.raw(QStringLiteral("open_sorting")).toInt() == 1;
    if (textRow)
        en = row.text(QStringLiteral("en"));
    answer0.append(row.text(QStringLiteral("answer_00")));
    readGapRow(row, textRow);
}

void GapTextScreen::finishLoad()
{
    // chosefont ends in set(), which finds no text yet; the text is built after it.
    GrammarExerciseScreen::finishLoad();
    enattributed.build(en, taskCount(), font, boldfont, hintWords());
    built_ = true;
    connect(finaltextview, &platform::TextView::tapped, this, [this](int characterIndex) { tapRecognized(characterIndex); });
    showText();
}

void GapTextScreen::set()
{
    if (!built_)
        return;
    enattributed.restyle(font, boldfont);
    showText();
}

void GapTextScreen::showText()
{
    finaltextview->setStyledText(enattributed.text());
}

void GapTextScreen::tapRecognized(int characterIndex)
{
    // Plain text, an answered gap or a hint word: nothing changes.
    const auto hit = enattributed.gapAt(characterIndex);
    if (!hit)
        return;
    index = hit->gap;
    presstext(*hit);
}

void GapTextScreen::presstext(const grammar::GapText::Hit &hit)
{
    if (enattributed.press(hit))
        bringOutAnswerControls();
    else
        putAwayGapControls();
    showText();
}

// ---- the typed gap texts ----

TypedGapTextScreen::TypedGapTextScreen(QWidget *parent) : ExerciseScreenWith(parent) {}

void TypedGapTextScreen::buildTaskArea(QVBoxLayout *area)
{
    stackbuttons1 = new platform::StackView(Qt::Vertical, this);
    stackbuttons1->setObjectName(QStringLiteral("stackbuttons1"));
    stackbuttons1->addArrangedSubview(makeAnswerField());
    area->addSpacing(8);
    area->addWidget(stackbuttons1);
    // The constant is the space kept under the field's row.
    keyboardSpace_ = new QWidget(this);
    keyboardSpace_->setObjectName(QStringLiteral("keyboardspace"));
    area->addWidget(keyboardSpace_);
    bottomconstraint = new platform::LayoutConstraint(2, this);
    bottomconstraint->setObjectName(QStringLiteral("bottomconstraint"));
    const auto follow = [this](double constant) { keyboardSpace_->setFixedHeight(std::max(0, int(constant))); };
    connect(bottomconstraint, &platform::LayoutConstraint::constantChanged, keyboardSpace_, follow);
    follow(bottomconstraint->constant());
}

void TypedGapTextScreen::applyTypeFonts()
{
    textfield->setFont(font);
}

void TypedGapTextScreen::finishLoad()
{
    // Neither seen nor used before a gap is selected.
    textfield->setEnabled(false);
    textfield->setAlpha(0.0);
    GapTextScreen::finishLoad();
}

void TypedGapTextScreen::bringOutAnswerControls()
{
    showHelpLine(helpLineOf(index));
    textfield->setEnabled(true);
    textfield->setAlpha(1.0);
    textfield->setText(QStringLiteral(""));
    textfield->becomeFirstResponder();
}

void TypedGapTextScreen::putAwayGapControls()
{
    hideHelpLine();
    textfield->setEnabled(false);
    textfield->setAlpha(0.0);
    if (textfield->isFirstResponder())
        textfield->resignFirstResponder();
}

bool TypedGapTextScreen::textFieldShouldReturn(platform::AnswerField *field)
{
    field->resignFirstResponder();
    // Exactly empty is no answer; spaces are one.
    if (field->text().isEmpty())
        return false;
    pressbutton();
    return true;
}

void TypedGapTextScreen::pressbutton()
{
    // Only the selected gap can be answered (a field left over from no selection
    // answers nothing).
    if (enattributed.selectedGap() != index)
        return;
    const QString right = answer0.value(index);
    const QString typed = textfield->text();
    hideHelpLine();
    textfield->setEnabled(false);
    textfield->setAlpha(0.0);
    const bool matched = grammar::TypedAnswerMatch(right, typed);
    if (matched)
        enattributed.answerRight(right);
    else
        enattributed.answerWrong(typed, right);
    showText();
    countAnswer(matched);
    if (procent == 100)
        allGapsAnswered();
}

void TypedGapTextScreen::allGapsAnswered()
{
    textfield->hide(); // for the rest of the visit
}

void TypedGapTextScreen::keyboardWillShow(const platform::KeyboardNotification &note)
{
    // The keyboard's frame in the field's coordinates; a keyboard that does not cover
    // the field leaves the layout alone.
    const QRect frame(textfield->mapFrom(textfield->window(), note.endFrame.topLeft()), note.endFrame.size());
    if (!frame.intersects(textfield->rect()))
        return;
    bottomconstraint->setConstant(frame.height() - 30 + 2);
}

void TypedGapTextScreen::keyboardWillHide(const platform::KeyboardNotification &note)
{
    Q_UNUSED(note)
    bottomconstraint->setConstant(2);
}

bool TypedGapTextScreen::closeBeforeLeaving()
{
    // With the keyboard open the first tap on back only closes it.
    if (!textfield->isFirstResponder())
        return false;
    textfield->resignFirstResponder();
    return true;
}
