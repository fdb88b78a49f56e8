/*
 * Word-order tasks. Each row gives a sentence and an answer; the answer's words become shuffled
 * buttons, two to a row, in a list whose height follows its content up to kMaxBoardHeight. index2
 * is -1 before a task is set up and otherwise counts the words placed so far. truebuttons keeps
 * the words in order, buttons holds them shuffled, and vkluchennost holds one state per shuffled
 * button. A right tap places a word, and set moves to the next task once every word is placed.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType14.h"

#include "platform/Fonts.h"
#include "platform/Random.h"

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

using platform::ControlButton;
using platform::StyledText;

namespace {
using Events = ControlButton::Events;
constexpr auto kTouchDown = ControlButton::Event::TouchDown;
constexpr auto kTouchUpInside = ControlButton::Event::TouchUpInside;
constexpr auto kTouchUpOutside = ControlButton::Event::TouchUpOutside;
constexpr auto kTouchCancel = ControlButton::Event::TouchCancel;
// The same identifier is used when registering the cell factory and when dequeuing cells.
const QString kCellIdentifier = QStringLiteral("cell");
} // namespace

// A cell is a horizontal stack that the factory registered in buildTaskArea fills with two answer
// buttons.
ViewControllerNewSuperGrammarTableViewCellType14::ViewControllerNewSuperGrammarTableViewCellType14(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 5);
    stackbuttons = new platform::StackView(Qt::Horizontal, this);
    stackbuttons->setObjectName(QStringLiteral("stackbuttons"));
    stackbuttons->setSpacing(10);
    layout->addWidget(stackbuttons);
}

ViewControllerNewSuperGrammarType14::ViewControllerNewSuperGrammarType14(QWidget *parent) : ExerciseScreenWith(parent)
{
    // The constraint starts at 0; buildTaskArea connects its constant to the list's fixed height.
    tableheight = new platform::LayoutConstraint(0.0, this);
    tableheight->setObjectName(QStringLiteral("tableheight"));
}

void ViewControllerNewSuperGrammarType14::buildTaskArea(QVBoxLayout *area)
{
    makeMainLabel();
    mainlabel2 = makeTaskLabel(QStringLiteral("mainlabel2"));

    table = new platform::SectionedList(this);
    table->setObjectName(QStringLiteral("table"));
    table->setFrameShape(QFrame::NoFrame);
    table->viewport()->setAutoFillBackground(false);
    table->registerReusable(kCellIdentifier, [this] {
        auto *cell = new ViewControllerNewSuperGrammarTableViewCellType14;
        cell->button1 = makeAnswerButton(QStringLiteral("button1"));
        cell->button2 = makeAnswerButton(QStringLiteral("button2"));
        cell->stackbuttons->addArrangedSubview(cell->button1);
        cell->stackbuttons->addArrangedSubview(cell->button2);
        return cell;
    });
    // Each change of the constant becomes the list's fixed height, truncated to whole pixels.
    connect(tableheight, &platform::LayoutConstraint::constantChanged, table,
            [this](double height) { table->setFixedHeight(int(height)); });
    table->setFixedHeight(0);

    stackbuttons1 = new platform::StackView(Qt::Vertical, this);
    stackbuttons1->setObjectName(QStringLiteral("stackbuttons1"));
    stackbuttons1->setDistribution(platform::StackView::Distribution::Fill);
    stackbuttons1->addArrangedSubview(table);

    area->addStretch(1);
    area->addWidget(mainlabel);
    area->addSpacing(16);
    area->addWidget(mainlabel2);
    area->addSpacing(24);
    area->addWidget(stackbuttons1);
    area->addStretch(2);
}

void ViewControllerNewSuperGrammarType14::resetTasks()
{
    table->setDataSource(this);
    // -1 makes the next showTask set up a fresh task instead of redrawing one in progress.
    index2 = -1;
    en.clear();
    answer0.clear();
    truebuttons.clear();
    buttons.clear();
    vkluchennost.clear();
}

void ViewControllerNewSuperGrammarType14::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
}

void ViewControllerNewSuperGrammarType14::applyTypeFonts()
{
    mainlabel->setFont(font);
    mainlabel2->setFont(font);
}

void ViewControllerNewSuperGrammarType14::set()
{
    // A complete sentence: on to the next task (or the review).
    while (index < taskCount() && index2 >= 0 && index2 >= truebuttons.size()) {
        index2 = -1;
        ++index;
    }
    GrammarExerciseScreen::set();
    // The list reloads after the base set, so it draws the current buttons and their states.
    table->reloadData();
    if (layout())
        layout()->activate();
    // For example, content 500 high with a cap of 400 gives a list 400 high.
    tableheight->setConstant(std::min(table->contentHeight(), kMaxBoardHeight));
}

void ViewControllerNewSuperGrammarType14::showTask()
{
    if (index2 == -1) {
        // The words are the pieces between spaces; an empty piece (two spaces in a row,
        // an empty sentence) would be a button without a title that nobody can find to
        // tap, so there is none: a task without words is complete at once.
        truebuttons = answer0[index].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        buttons = platform::shuffled(truebuttons);
        mainlabel->setText(en[index]);
        mainlabel2->setText(QStringLiteral(""));
        index2 = 0;
        // Every shuffled button starts open; vkluchennost stays parallel to buttons.
        vkluchennost = QStringList(buttons.size(), kOpen);
        if (truebuttons.isEmpty())
            set(); // nothing to place: the next task
        return;
    }
    QString placed;
    for (int i = 0; i < index2; ++i)
        placed += truebuttons[i] + QStringLiteral(" ");
    mainlabel2->setText(placed);
    // Wrong marks last only until the next redraw, while placed words stay placed.
    std::replace(vkluchennost.begin(), vkluchennost.end(), kWrong, kOpen);
}

int ViewControllerNewSuperGrammarType14::numberOfSections(platform::SectionedList *)
{
    return 1;
}

int ViewControllerNewSuperGrammarType14::numberOfRows(platform::SectionedList *, int)
{
    const int n = int(buttons.size());
    // The row count is half the words rounded up: five words give three rows, the last with one
    // button.
    return n / 2 + n % 2;
}

void ViewControllerNewSuperGrammarType14::configureWord(ControlButton *button, int word)
{
    // An out-of-range index gives an empty state, which leaves the button disabled in the released
    // colour.
    const QString &state = vkluchennost.value(word);
    button->setText(buttons[word]);
    button->setTag(word);
    button->setEnabled(state == kOpen);
    button->setBackgroundColorName(state == kPlaced ? kColorPlaced : state == kWrong ? kColorWrongWord : kColorReleased);
    button->setAccessibleName(buttons[word]);
}

QWidget *ViewControllerNewSuperGrammarType14::cellForRow(platform::SectionedList *list, int, int row)
{
    auto *cell = list->dequeue<ViewControllerNewSuperGrammarTableViewCellType14>(kCellIdentifier);
    const QFont wordFont = platform::Fonts::font(fontname, fontsize.toInt());
    for (ControlButton *b : {cell->button1, cell->button2}) {
        b->setTitleLineLimit(0);
        b->setCornerRadius(8.0);
        b->setFont(wordFont);
        // Cells are reused, so their targets are cleared before being wired again, leaving one
        // handler per event.
        b->removeAllTargets();
        b->addTarget(kTouchUpInside, [this](ControlButton *sender) { press(sender); });
        b->addTarget(kTouchDown, [this](ControlButton *sender) { presshighlighted1(sender); });
        // presshighlighted2 leaves the placed and wrong colours alone, so the colour press sets is
        // not overwritten on release.
        b->addTarget(Events(kTouchUpInside) | kTouchUpOutside | kTouchCancel,
                     [this](ControlButton *sender) { presshighlighted2(sender); });
    }
    // Row r shows the shuffled words 2r and 2r + 1.
    const int left = 2 * row;
    configureWord(cell->button1, left);
    cell->button1->show();
    if (left + 1 < buttons.size()) {
        configureWord(cell->button2, left + 1);
        cell->button2->show();
    } else {
        // With an odd number of words, the second button of the last row is hidden and disabled.
        cell->button2->setEnabled(false);
        cell->button2->hide();
    }
    return cell;
}

void ViewControllerNewSuperGrammarType14::press(ControlButton *sender)
{
    if (index >= taskCount())
        return;
    const int word = sender->tag();
    // Stale tags, a task not yet set up (-1) and a complete task are all ignored.
    if (word < 0 || word >= buttons.size() || index2 < 0 || index2 >= truebuttons.size())
        return;
    // Words are compared by text, so either of two buttons with the same word is accepted for that
    // place.
    if (truebuttons[index2] == buttons[word]) {
        ++da;
        vkluchennost[word] = kPlaced;
        sender->setBackgroundColorName(kColorPlaced);
        // After the last word, set completes the task and moves on.
        ++index2;
        set();
    } else {
        ++net;
        vkluchennost[word] = kWrong;
        // The button stays disabled in the kWrong state until showTask turns that state back to
        // kOpen.
        sender->setEnabled(false);
        sender->setBackgroundColorName(kColorWrongWord);
    }
    // Progress counts completed tasks only: index 2 of 5 gives 40.
    procent = progressPercent();
    recordAnswer();
}

int ViewControllerNewSuperGrammarType14::progressPercent() const
{
    return qint32(index) * 100 / std::max(1, taskCount());
}

void ViewControllerNewSuperGrammarType14::presshighlighted1(ControlButton *sender)
{
    // The held colour lasts from touch down until release or cancel.
    sender->setBackgroundColorName(kColorHeld);
}

void ViewControllerNewSuperGrammarType14::presshighlighted2(ControlButton *sender)
{
    const QString current = sender->backgroundColorName();
    // Placed and wrong buttons keep their colours; any other button returns to the released
    // colour.
    if (current != kColorPlaced && current != kColorWrongWord)
        sender->setBackgroundColorName(kColorReleased);
}

void ViewControllerNewSuperGrammarType14::putAwayAnswerControls()
{
    // With buttons empty, numberOfRows gives 0, so a reload shows no words.
    buttons.clear();
    stackbuttons1->hide();
    mainlabel->setText(QStringLiteral(""));
    mainlabel2->setText(QStringLiteral(""));
    // Setting the constant to 0 collapses the list's height to nothing.
    tableheight->setConstant(0.0);
}

StyledText ViewControllerNewSuperGrammarType14::reviewEntry(int i) const
{
    // The task, then its sentence in bold on a line of its own.
    return newReviewEntry().text(en[i] + QStringLiteral("\n")).bold(answer0[i]).styled();
}
