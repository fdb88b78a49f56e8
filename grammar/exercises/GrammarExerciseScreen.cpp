#include "grammar/exercises/GrammarExerciseScreen.h"

#include "app/DisplayKeys.h"
#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "app/GrammarStatistics.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Appearance.h"
#include "platform/Fonts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

// The screen's own Appearance (its appearance state) hides the platform's name.
using Look = platform::Appearance;
using platform::ControlButton;
using platform::StyledText;


namespace {

const QString &kColorText = GrammarExerciseScreen::kColorText;
const QString &kColorHeld = GrammarExerciseScreen::kColorHeld;
const QString &kColorReleased = GrammarExerciseScreen::kColorReleased;
const QString kScreenBackground = QStringLiteral("color_module_grammar_exercise_screen_background");
const QString kPanelBackground = QStringLiteral("color_module_grammar_exercise_panel_background");
const QString kSecondaryText = QStringLiteral("color_module_grammar_exercise_text_secondary");
const QString kAccent = QStringLiteral("color_module_grammar_exercise_accent");
const QString kAccentSoft = QStringLiteral("color_module_grammar_exercise_accent_soft");
const QString kButtonBorder = QStringLiteral("color_module_grammar_exercise_button_border");
const QString kSeparator = QStringLiteral("color_module_grammar_exercise_separator");

using Events = ControlButton::Events;
constexpr auto kTouchDown = ControlButton::Event::TouchDown;
constexpr auto kTouchUpInside = ControlButton::Event::TouchUpInside;
constexpr auto kTouchUpOutside = ControlButton::Event::TouchUpOutside;
constexpr auto kTouchCancel = ControlButton::Event::TouchCancel;

// A button of the top bar: an icon in the accent colour on no background.
ControlButton *makeIconButton(const QString &name, const QString &image, QWidget *parent)
{
    auto *button = new ControlButton(parent);
    button->setObjectName(name);
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(24, 24));
    button->setCornerRadius(8);
    button->setConfigurationUpdateHandler(ControlButton::highlightHandler(kAccentSoft, 1.0));
    Look::onStyleChange(button, [button, image] { button->setIcon(Look::icon(image, Look::color(kAccent))); });
    return button;
}

// A button of the settings panel.
ControlButton *makePanelButton(const QString &name, QWidget *parent)
{
    ControlButton *button = DisplaySettingsPanel::makeButton(name, parent, kButtonBorder, kColorText);
    button->setBackgroundColorName(kColorReleased);
    button->setTitleLineLimit(0);
    button->setConfigurationUpdateHandler([](platform::Button *b) {
        b->setBackgroundColorName(b->state() == platform::Button::State::Highlighted ? kColorHeld : kColorReleased);
    });
    return button;
}

QWidget *makeSeparator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    Look::bindBackground(line, kSeparator);
    return line;
}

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

void GrammarExerciseScreen::buildViews()
{
    Look::bindBackground(this, kScreenBackground);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top bar: back, title, help, settings.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topbar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    barLayout->setSpacing(4);
    backbutton = makeIconButton(QStringLiteral("backbutton"), QStringLiteral("image_module_grammar_exercise_back"), bar);
    labeltop = new platform::Label(bar);
    labeltop->setObjectName(QStringLiteral("labeltop"));
    labeltop->setAlignment(Qt::AlignCenter);
    labeltop->setFont(platform::Fonts::systemFont(17, true));
    labeltop->setTextColorName(kColorText);
    helpbutton = makeIconButton(QStringLiteral("helpbutton"), QStringLiteral("image_module_grammar_exercise_help"), bar);
    settingsbutton =
        makeIconButton(QStringLiteral("settingsbutton"), QStringLiteral("image_module_grammar_exercise_settings"), bar);
    barLayout->addWidget(backbutton);
    barLayout->addSpacing(44); // balances the two buttons on the right
    barLayout->addWidget(labeltop, 1);
    barLayout->addWidget(helpbutton);
    barLayout->addWidget(settingsbutton);
    root->addWidget(bar);
    root->addWidget(makeSeparator(this));

    // Settings panel: size and light/dark on the first row, the families on the second.
    settings = new platform::StackView(Qt::Vertical, this);
    settings->setObjectName(QStringLiteral("settings"));
    settings->setContentsMargins(16, 12, 16, 12);
    Look::bindBackground(settings, kPanelBackground);
    auto *sizeRow = new platform::StackView(Qt::Horizontal, settings);
    auto *familyRow = new platform::StackView(Qt::Horizontal, settings);
    settingsb1 = makePanelButton(QStringLiteral("settingsb1"), sizeRow);
    settingsb2 = makePanelButton(QStringLiteral("settingsb2"), sizeRow);
    settingsb3 = makePanelButton(QStringLiteral("settingsb3"), sizeRow);
    settingsb4 = makePanelButton(QStringLiteral("settingsb4"), familyRow);
    settingsb5 = makePanelButton(QStringLiteral("settingsb5"), familyRow);
    settingsb6 = makePanelButton(QStringLiteral("settingsb6"), familyRow);
    DisplaySettingsPanel::showImage(settingsb1, QStringLiteral("image_module_grammar_exercise_font_smaller"), kColorText);
    DisplaySettingsPanel::showImage(settingsb3, QStringLiteral("image_module_grammar_exercise_font_larger"), kColorText);
    // The family in use is framed in the accent colour.
    const DisplaySettingsPanel::Marks marks{kAccent, 2, kButtonBorder, 1};
    settingsPanel_ = new DisplaySettingsPanel(
        QStringLiteral("GrammarExerciseScreen"),
        DisplaySettingsPanel::grammarButtons({settingsb1, settingsb2, settingsb3, settingsb4, settingsb5, settingsb6}),
        marks, this);
    connect(settingsPanel_, &DisplaySettingsPanel::fontChosen, this, &GrammarExerciseScreen::chosefont);
    connect(settingsPanel_, &DisplaySettingsPanel::themeChosen, this, &GrammarExerciseScreen::chosetheme);
    sizeRow->addArrangedSubview(settingsb1);
    sizeRow->addArrangedSubview(settingsb2);
    sizeRow->addArrangedSubview(settingsb3);
    familyRow->addArrangedSubview(settingsb4);
    familyRow->addArrangedSubview(settingsb5);
    familyRow->addArrangedSubview(settingsb6);
    settings->addArrangedSubview(sizeRow);
    settings->addArrangedSubview(familyRow);
    settings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root->addWidget(settings);

    // Help panel: the help text, scrolling when it is long.
    viewhelp = new QWidget(this);
    viewhelp->setObjectName(QStringLiteral("viewhelp"));
    Look::bindBackground(viewhelp, kPanelBackground);
    auto *helpLayout = new QVBoxLayout(viewhelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->setSpacing(0);
    auto *helpScroll = new QScrollArea(viewhelp);
    helpScroll->setWidgetResizable(true);
    helpScroll->setFrameShape(QFrame::NoFrame);
    helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpScroll->viewport()->setAutoFillBackground(false);
    // Reading the help while typing: a click into it leaves the keyboard with the
    // answer field; Tab still reaches it.
    helpScroll->setFocusPolicy(Qt::TabFocus);
    platform::useThinScrollIndicator(helpScroll);
    labelhelp = new platform::Label(helpScroll);
    labelhelp->setObjectName(QStringLiteral("labelhelp"));
    labelhelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelhelp->setFont(platform::Fonts::systemFont(16));
    labelhelp->setTextColorName(kColorText);
    labelhelp->setContentsMargins(20, 14, 20, 14);
    labelhelp->setAutoFillBackground(false);
    helpScroll->setWidget(labelhelp);
    helpLayout->addWidget(helpScroll);
    helpLayout->addWidget(makeSeparator(viewhelp));
    viewhelp->hide(); // the layout's starting state: no help until asked for
    root->addWidget(viewhelp);

    // Body: the StatLine, the type's task area, the review.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 12, 20, 20);
    bodyLayout->setSpacing(12);
    labelstat = new platform::Label(body);
    labelstat->setObjectName(QStringLiteral("labelstat"));
    labelstat->setAlignment(Qt::AlignCenter);
    labelstat->setTextColorName(kSecondaryText);
    bodyLayout->addWidget(labelstat);

    taskArea_ = new QWidget(body);
    taskArea_->setObjectName(QStringLiteral("taskarea"));
    auto *area = new QVBoxLayout(taskArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    buildTaskArea(area);

    finaltextview = new platform::TextView(body);
    finaltextview->setObjectName(QStringLiteral("finaltextview"));
    finaltextview->setTextColorName(kColorText);
    if (bodyArrangement() == BodyArrangement::TextViewAboveControls) {
        // The text is the task: it takes the room, the controls stand under it.
        bodyLayout->addWidget(finaltextview, 1);
        bodyLayout->addWidget(taskArea_, 0);
    } else {
        bodyLayout->addWidget(taskArea_, 1);
        finaltextview->hide(); // shown by the review
        bodyLayout->addWidget(finaltextview, 1);
    }
    root->addWidget(body, 1);
}

platform::Label *GrammarExerciseScreen::makeTaskLabel(const QString &name, QWidget *parent)
{
    auto *label = new platform::Label(parent ? parent : this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextColorName(kColorText);
    return label;
}

void GrammarExerciseScreen::makeMainLabel()
{
    mainlabel = makeTaskLabel(QStringLiteral("mainlabel"));
}

ControlButton *GrammarExerciseScreen::makeAnswerButton(const QString &name)
{
    auto *button = new ControlButton(this);
    button->setObjectName(name);
    button->setBackgroundColorName(kColorReleased);
    button->setBorder(kButtonBorder, 1);
    button->setTitleColorName(kColorText);
    button->setContentPadding({14, 12, 14, 12});
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return button;
}

platform::StackView *GrammarExerciseScreen::makeButtonStack(const QString &name, Qt::Orientation axis,
                                                            const QList<ControlButton *> &buttons)
{
    auto *stack = new platform::StackView(axis, this);
    stack->setObjectName(name);
    stack->setSpacing(10);
    for (ControlButton *b : buttons)
        stack->addArrangedSubview(b);
    return stack;
}

void GrammarExerciseScreen::makeAnswerButtonRows(QVBoxLayout *area)
{
    b1 = makeAnswerButton(QStringLiteral("b1"));
    b2 = makeAnswerButton(QStringLiteral("b2"));
    b3 = makeAnswerButton(QStringLiteral("b3"));
    b4 = makeAnswerButton(QStringLiteral("b4"));
    stackbuttons1 = makeButtonStack(QStringLiteral("stackbuttons1"), Qt::Horizontal, {b1, b2});
    stackbuttons2 = makeButtonStack(QStringLiteral("stackbuttons2"), Qt::Horizontal, {b3, b4});
    area->addWidget(stackbuttons1);
    area->addSpacing(10);
    area->addWidget(stackbuttons2);
}

platform::AnswerField *GrammarExerciseScreen::makeAnswerField()
{
    textfield = new platform::AnswerField(this);
    textfield->setObjectName(QStringLiteral("textfield"));
    textfield->setMinimumHeight(44);
    textfield->setFrame(false);
    textfield->setTextMargins(12, 0, 12, 0);
    textfield->setReturnHandler([this](platform::AnswerField *field) { return textFieldShouldReturn(field); });
    Look::bindBackground(textfield, kColorReleased);
    Look::bindTextColor(textfield, kColorText);
    return textfield;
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
    labeltop->setText(mc->title);
    // The top bar's buttons, each to its action; the settings panel wires its own and
    // titles each family button with the family it chooses.
    backbutton->addTarget(kTouchUpInside, [this](ControlButton *) { back(); });
    helpbutton->addTarget(kTouchUpInside, [this](ControlButton *) { help(); });
    settingsbutton->addTarget(kTouchUpInside, [this](ControlButton *) { toggleSettings(); });
    // The font sizes this width allows, and the step of the size buttons.
    settingsPanel_->load(mc, displaykeys::exercises, width());
    // The tasks and the help text from the exercise's database, the empty StatLine,
    // the field's placeholder, then the exercise's statistics row.
    key_ = {mc->keylang, mc->type, mc->base, mc->table, mc->link};
    keyValid_ = DudoConfig::isContentIdentifier(key_.base) && DudoConfig::isContentIdentifier(key_.tablename);
    loadExercise();
    labelstat->setText(QStringLiteral(""));
    if (textfield)
        textfield->setPlaceholderText(mc->localization_grammar.value(QStringLiteral("700014")));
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
    settingsPanel_->showLightDark(mc->localization_grammar.value(QStringLiteral("700002")),
                                  mc->localization_grammar.value(QStringLiteral("700003")));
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
