#include "grammar/exercises/GrammarExerciseScreen.h"

#include "app/DisplayKeys.h"
#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "app/GrammarStatistics.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Fonts.h"

using platform::ControlButton;
using platform::StyledText;

namespace {

const QString &kColorText = GrammarExerciseScreen::kColorText;
const QString &kColorHeld = GrammarExerciseScreen::kColorHeld;
const QString &kColorReleased = GrammarExerciseScreen::kColorReleased;

using Events = ControlButton::Events;
constexpr auto kTouchDown = ControlButton::Event::TouchDown;
constexpr auto kTouchUpInside = ControlButton::Event::TouchUpInside;
constexpr auto kTouchUpOutside = ControlButton::Event::TouchUpOutside;
constexpr auto kTouchCancel = ControlButton::Event::TouchCancel;

} // namespace

// ---- the screen ----

GrammarExerciseScreen::GrammarExerciseScreen(QWidget *parent) : platform::ViewController(parent) {}

GrammarExerciseScreen::~GrammarExerciseScreen()
{
    // The answer field is deleted later, with the base widget's children; if it holds
    // the keyboard it sends willHide then, and this screen must not answer it any more.
    disconnect(keyboardShow_);
    disconnect(keyboardHide_);
}

void GrammarExerciseScreen::viewDidLoad()
{
    // The views first; everything below fills them.
    platform::ViewController::viewDidLoad();
    buildViews();
    // The course's hand-over: which exercise, its title, the explanation language.
    mc = DudoConfig::saved();
    // Every visit counts from zero. (The answer field's Return reaches
    // textFieldShouldReturn from the field's making.)
    index = 0;
    da = 0;
    net = 0;
    procent = 0;
    resetTasks();
    // The settings panel starts closed; the help panel keeps the layout's state.
    settings->hide();
    labeltop->setText(mc->exerciseHandover().title);
    // The top bar's buttons, each to its action; the settings panel wires its own and
    // titles each family button with the family it chooses.
    backbutton->addTarget(kTouchUpInside, [this](ControlButton *) { back(); });
    helpbutton->addTarget(kTouchUpInside, [this](ControlButton *) { help(); });
    settingsbutton->addTarget(kTouchUpInside, [this](ControlButton *) { toggleSettings(); });
    // The font sizes this width allows, and the step of the size buttons.
    settingsPanel_->load(&mc->settings(), displaykeys::exercises, width());
    // The tasks and the help text from the exercise's database, the empty StatLine,
    // the field's placeholder, then the exercise's statistics row.
    const ExerciseHandover &handover = mc->exerciseHandover();
    key_ = {handover.keylang, handover.type, handover.base, handover.table, handover.link};
    keyValid_ = DudoConfig::isContentIdentifier(key_.base) && DudoConfig::isContentIdentifier(key_.tablename);
    loadExercise();
    labelstat->setText(QStringLiteral(""));
    if (textfield)
        textfield->setPlaceholderText(mc->texts().localization_grammar.value(QStringLiteral("700014")));
    ensureStatisticsRow();
    // Answer buttons: their tags, then their actions, each kind on all buttons before
    // the next, so that on a tap the answer is judged before the button is let go.
    const QList<ControlButton *> answers = answerButtons();
    for (int i = 0; i < answers.size(); ++i)
        answers[i]->setTag(i);
    for (ControlButton *b : answers)
        b->addTarget(kTouchUpInside, [this](ControlButton *sender) { answerTapped(sender); });
    for (ControlButton *b : answers)
        b->addTarget(kTouchDown, [this](ControlButton *sender) { presshighlighted1(sender); });
    for (ControlButton *b : answers)
        b->addTarget(Events(kTouchUpInside) | kTouchUpOutside | kTouchCancel,
                     [this](ControlButton *sender) { presshighlighted2(sender); });
    for (ControlButton *b : answers) {
        b->setCornerRadius(8.0);
        b->setTitleLineLimit(0); // the height follows the title
    }
    // Fonts and colours, which show the first task (the type's own arrays were
    // emptied with its tasks).
    finishLoad();
}

void GrammarExerciseScreen::finishLoad()
{
    chosefont();
    chosetheme();
}

QList<ControlButton *> GrammarExerciseScreen::answerButtons() const
{
    QList<ControlButton *> out;
    for (ControlButton *b : {b1, b2, b3, b4}) {
        if (b)
            out.append(b);
    }
    return out;
}

void GrammarExerciseScreen::loadExercise()
{
    if (!keyValid_) {
        // Not a name the content can give: no file is opened, no table is named.
        qWarning("GrammarExerciseScreen: refusing exercise base \"%s\" table \"%s\"", qPrintable(key_.base),
                 qPrintable(key_.tablename));
        labelhelp->setText(QStringLiteral(""));
        return;
    }
    const grammar::ExerciseContent content = grammar::ExerciseContent::load(*mc, key_, taskOrder());
    for (const GrammarTaskRow &row : content.tasks)
        readTaskRow(row);
    labelhelp->setText(content.help);
    fitHelpPanel();
}

void GrammarExerciseScreen::fitHelpPanel()
{
    // As high as the help text, up to a little over half the screen; it scrolls beyond.
    if (!viewhelp)
        return;
    // Laid out beside the scroll indicator, so that a text that fits shows none.
    const int needed = labelhelp->heightForWidth(width() - 8) + 1; // and the separator
    viewhelp->setFixedHeight(std::min(needed, std::max(120, height() * 55 / 100)));
}

void GrammarExerciseScreen::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    fitHelpPanel();
}

void GrammarExerciseScreen::ensureStatisticsRow()
{
    if (!keyValid_)
        return;
    // The stored values are not read: this attempt counts from zero.
    if (!GrammarStatistics().ensureExerciseRow(key_))
        qWarning("GrammarExerciseScreen: statistics row not created");
}

bool GrammarExerciseScreen::writeStatistics()
{
    if (!keyValid_)
        return false;
    const bool stored = GrammarStatistics().recordAnswer(key_, {da, net, procent});
    if (!stored)
        qWarning("GrammarExerciseScreen: statistics not stored");
    return stored;
}

// ---- fonts and settings ----

void GrammarExerciseScreen::chosefont()
{
    const platform::DisplaySettings &display = settingsPanel_->display();
    const int size = display.fontSize();
    fontsize = QString::number(size);
    fontname = display.fontFamily();
    font = platform::Fonts::font(fontname, size);
    boldfont = platform::Fonts::font(fontname, size, true);
    applyTypeFonts();
    labelstat->setFont(platform::Fonts::font(fontname, display.statLineSize()));
    set();
}

void GrammarExerciseScreen::chosetheme()
{
    settingsPanel_->showLightDark(mc->texts().localization_grammar.value(QStringLiteral("700002")),
                                  mc->texts().localization_grammar.value(QStringLiteral("700003")));
}

// ---- panels and leaving ----

void GrammarExerciseScreen::help()
{
    fitHelpPanel();
    viewhelp->setVisible(viewhelp->isHidden());
    settings->hide();
}

void GrammarExerciseScreen::toggleSettings()
{
    settings->setVisible(settings->isHidden());
    viewhelp->hide();
}

void GrammarExerciseScreen::back()
{
    if (closeBeforeLeaving())
        return;
    dismissViewControllerAnimated(false);
}

// ---- the answer field and the keyboard ----

void GrammarExerciseScreen::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (!textfield)
        return;
    auto *keyboard = platform::Keyboard::instance();
    disconnect(keyboardShow_);
    disconnect(keyboardHide_);
    keyboardShow_ = connect(keyboard, &platform::Keyboard::willShow, this,
                            [this](const platform::KeyboardNotification &note) { keyboardWillShow(note); });
    keyboardHide_ = connect(keyboard, &platform::Keyboard::willHide, this,
                            [this](const platform::KeyboardNotification &note) { keyboardWillHide(note); });
}

void GrammarExerciseScreen::viewWillDisappear(bool animated)
{
    disconnect(keyboardShow_);
    disconnect(keyboardHide_);
    platform::ViewController::viewWillDisappear(animated);
}

bool GrammarExerciseScreen::textFieldShouldReturn(platform::AnswerField *field)
{
    // Exactly empty: not an answer. Spaces are one, and are judged.
    if (field->text().isEmpty())
        return false;
    judgeTypedAnswer(field->text());
    return false;
}

// ---- answering ----

void GrammarExerciseScreen::presshighlighted1(ControlButton *sender)
{
    sender->setBackgroundColorName(kColorHeld);
    for (ControlButton *b : answerButtons()) {
        if (b != sender)
            b->setEnabled(false);
    }
}

void GrammarExerciseScreen::presshighlighted2(ControlButton *sender)
{
    sender->setBackgroundColorName(kColorReleased);
    for (ControlButton *b : answerButtons())
        b->setEnabled(true);
}

int GrammarExerciseScreen::progressPercent() const
{
    const qint32 count = std::max(1, taskCount());
    return qint32(da + net) * 100 / count;
}

void GrammarExerciseScreen::countAnswer(bool right)
{
    if (right)
        ++da;
    else
        ++net;
    procent = progressPercent();
    recordAnswer();
}

void GrammarExerciseScreen::recordAnswer()
{
    labelstat->setStyledText(statLine(procent, da, net));
    statisticsStored_ = writeStatistics();
}

StyledText GrammarExerciseScreen::statLine(int procent, int da, int net)
{
    const QString right = QString::number(da);
    const QString wrong = QString::number(net);
    StyledText line(QString::number(procent) + QStringLiteral("%     ") + right + QStringLiteral(" / ") + wrong);
    const qsizetype length = line.length();
    line.addAttribute(StyledText::ColorKey, kColorRight, {length - wrong.size() - right.size() - 3, right.size()});
    line.addAttribute(StyledText::ColorKey, kColorWrong, {length - wrong.size(), wrong.size()});
    return line;
}

// ---- showing ----

void GrammarExerciseScreen::set()
{
    if (index < taskCount()) {
        showTask();
        return;
    }
    if (hasReview())
        showReview();
}

void GrammarExerciseScreen::putAwayAnswerControls()
{
    const QList<ControlButton *> answers = answerButtons();
    for (ControlButton *b : answers)
        b->setEnabled(false);
    for (ControlButton *b : answers)
        b->hide();
    if (textfield) {
        textfield->setEnabled(false);
        textfield->hide();
    }
    if (mainlabel)
        mainlabel->setText(QStringLiteral(""));
}

grammar::ReviewEntry GrammarExerciseScreen::newReviewEntry() const
{
    return grammar::ReviewEntry({font, boldfont, kColorText, kColorRight, kColorWrong});
}

StyledText GrammarExerciseScreen::emphasizedText(const QString &text) const
{
    StyledText styled(text, {{StyledText::FontKey, font}, {StyledText::ColorKey, kColorText}});
    grammar::emphasize(styled, boldfont);
    return styled;
}

void GrammarExerciseScreen::showReview()
{
    putAwayAnswerControls();
    StyledText review;
    const int count = taskCount();
    for (int i = 0; i < count; ++i)
        review.append(reviewEntry(i));
    finishReview(review);
    review.remove({0, 2}); // the leading "\n\n"; nothing to remove without tasks
    if (bodyArrangement() == BodyArrangement::ReviewReplacesTasks)
        taskArea_->hide();
    finaltextview->show();
    finaltextview->setStyledText(review);
    showingReview_ = true;
}

