// The views of the exercise skeleton: the top bar, the settings and help panels, the
// body around the type's task area, and the factories the types make their task area
// with.
#include "grammar/exercises/GrammarExerciseScreen.h"

#include "app/DisplaySettingsPanel.h"
#include "platform/Appearance.h"
#include "platform/Fonts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

// The screen's own Appearance (its appearance state) hides the platform's name.
using Look = platform::Appearance;
using platform::ControlButton;

namespace {

// References rather than copies, so the helpers in this namespace use the screen's own colour
// names unqualified and always name the same strings as the class constants.
const QString &kColorText = GrammarExerciseScreen::kColorText;
const QString &kColorHeld = GrammarExerciseScreen::kColorHeld;
const QString &kColorReleased = GrammarExerciseScreen::kColorReleased;
// Colour names that only the views built in this file use.
const QString kScreenBackground = QStringLiteral("color_module_grammar_exercise_screen_background");
const QString kPanelBackground = QStringLiteral("color_module_grammar_exercise_panel_background");
const QString kSecondaryText = QStringLiteral("color_module_grammar_exercise_text_secondary");
const QString kAccent = QStringLiteral("color_module_grammar_exercise_accent");
const QString kAccentSoft = QStringLiteral("color_module_grammar_exercise_accent_soft");
const QString kButtonBorder = QStringLiteral("color_module_grammar_exercise_button_border");
const QString kSeparator = QStringLiteral("color_module_grammar_exercise_separator");


// A button of the top bar: an icon in the accent colour on no background.
ControlButton *makeIconButton(const QString &name, const QString &image, QWidget *parent)
{
    return ControlButton::makeIconButton(name, image, kAccent, kAccentSoft, parent);
}

// A button of the settings panel.
ControlButton *makePanelButton(const QString &name, QWidget *parent)
{
    // The panel button starts in the released colour, the same resting background as an answer
    // button.
    ControlButton *button = DisplaySettingsPanel::makeButton(name, parent, kButtonBorder, kColorText);
    button->setBackgroundColorName(kColorReleased);
    button->setTitleLineLimit(0);
    // The handler runs with the button's state and swaps the background between the held and
    // released colours, so a panel button gives the press feedback that answer buttons get through
    // presshighlighted1() and presshighlighted2(). The lambda needs no capture because the colour
    // names are namespace-scope references.
    button->setConfigurationUpdateHandler([](platform::Button *b) {
        b->setBackgroundColorName(b->state() == platform::Button::State::Highlighted ? kColorHeld : kColorReleased);
    });
    return button;
}

// A horizontal rule one pixel high in the separator colour; the fixed height keeps the layout from
// stretching it.
QWidget *makeSeparator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    Look::bindBackground(line, kSeparator);
    return line;
}

} // namespace

// Builds the whole view tree once, and the order of the root layout's additions is the order on
// screen: bar, rule, settings panel, help panel, body. It calls the virtual buildTaskArea() and
// bodyArrangement(), so it must run once the derived object is complete; called from the
// constructor, the pure virtual buildTaskArea() would be reached instead of the type's version.
void GrammarExerciseScreen::buildViews()
{
    Look::bindBackground(this, kScreenBackground);
    auto *root = new QVBoxLayout(this);
    // No margins or spacing, so the bar, the rules and the panels reach the screen's edges and
    // touch each other.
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
    // Stretch factor 1: the title takes all the width the buttons and the spacer leave, and its
    // text is centred within it.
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
    // The panel is made only after all six buttons exist, because it takes them. Its fontChosen
    // and themeChosen signals are what run chosefont() and chosetheme(), so any tap on a size,
    // family or theme button re-applies the fonts or the theme to this screen.
    settingsPanel_ = new DisplaySettingsPanel(
        QStringLiteral("GrammarExerciseScreen"),
        DisplaySettingsPanel::grammarButtons({settingsb1, settingsb2, settingsb3, settingsb4, settingsb5, settingsb6}),
        marks, this);
    connect(settingsPanel_, &DisplaySettingsPanel::fontChosen, this, &GrammarExerciseScreen::chosefont);
    connect(settingsPanel_, &DisplaySettingsPanel::themeChosen, this, &GrammarExerciseScreen::chosetheme);
    // Parenting the buttons to the rows does not lay them out; adding them here does, and the
    // order of the calls gives the left-to-right order b1 b2 b3 on the first row and b4 b5 b6 on
    // the second.
    sizeRow->addArrangedSubview(settingsb1);
    sizeRow->addArrangedSubview(settingsb2);
    sizeRow->addArrangedSubview(settingsb3);
    familyRow->addArrangedSubview(settingsb4);
    familyRow->addArrangedSubview(settingsb5);
    familyRow->addArrangedSubview(settingsb6);
    settings->addArrangedSubview(sizeRow);
    settings->addArrangedSubview(familyRow);
    // Maximum vertically: the panel never grows past its size hint, so spare height goes to the
    // body and not to the settings.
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
    // The label is kept at the viewport's width and horizontal scrolling is off, so a long help
    // text scrolls only up and down.
    helpScroll->setWidgetResizable(true);
    helpScroll->setFrameShape(QFrame::NoFrame);
    helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport, and the label below, paint no background of their own, so the panel background
    // bound to viewhelp shows through.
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

    // The task area has no margins or spacing, so the type decides all of its own spacing
    // (makeAnswerButtonRows() adds 10 between the rows).
    taskArea_ = new QWidget(body);
    taskArea_->setObjectName(QStringLiteral("taskarea"));
    auto *area = new QVBoxLayout(taskArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    buildTaskArea(area);

    finaltextview = new platform::TextView(body);
    finaltextview->setObjectName(QStringLiteral("finaltextview"));
    finaltextview->setTextColorName(kColorText);
    // With TextViewAboveControls the text view is visible from the start and takes all spare
    // height, while the controls keep their natural height under it.
    if (bodyArrangement() == BodyArrangement::TextViewAboveControls) {
        // The text is the task: it takes the room, the controls stand under it.
        bodyLayout->addWidget(finaltextview, 1);
        bodyLayout->addWidget(taskArea_, 0);
    } else {
        // Both widgets carry stretch 1, but a hidden widget takes no room in a QVBoxLayout, so
        // until the review shows finaltextview the task area has the whole body.
        bodyLayout->addWidget(taskArea_, 1);
        finaltextview->hide(); // shown by the review
        bodyLayout->addWidget(finaltextview, 1);
    }
    // Stretch 1: the body takes all the height left under the bar and any open panel.
    root->addWidget(body, 1);
}

platform::Label *GrammarExerciseScreen::makeTaskLabel(const QString &name, QWidget *parent)
{
    // With no parent given the label becomes the screen's child; it is not placed in any layout,
    // so the caller must add it to its task area.
    auto *label = new platform::Label(parent ? parent : this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextColorName(kColorText);
    return label;
}

void GrammarExerciseScreen::makeMainLabel()
{
    // Assigns the mainlabel outlet only; the type still has to put it into its area.
    mainlabel = makeTaskLabel(QStringLiteral("mainlabel"));
}

ControlButton *GrammarExerciseScreen::makeAnswerButton(const QString &name)
{
    // Made as a child of the screen; adding it to a stack or layout later reparents it. There is
    // no state handler here as on the panel buttons: the held colour comes from
    // presshighlighted1() and presshighlighted2().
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
    // The same 10 as the gap makeAnswerButtonRows() puts between the rows, so the four buttons
    // stand 10 apart both across and down.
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
    // The result is a two-by-two grid: b1 b2 on the top row, b3 b4 under them.
    stackbuttons1 = makeButtonStack(QStringLiteral("stackbuttons1"), Qt::Horizontal, {b1, b2});
    stackbuttons2 = makeButtonStack(QStringLiteral("stackbuttons2"), Qt::Horizontal, {b3, b4});
    area->addWidget(stackbuttons1);
    area->addSpacing(10);
    area->addWidget(stackbuttons2);
}

platform::AnswerField *GrammarExerciseScreen::makeAnswerField()
{
    // Sets the textfield outlet and returns the same pointer for the caller to place. A second
    // call makes a new field and repoints the outlet at it.
    textfield = new platform::AnswerField(this);
    textfield->setObjectName(QStringLiteral("textfield"));
    textfield->setMinimumHeight(44);
    textfield->setFrame(false);
    textfield->setTextMargins(12, 0, 12, 0);
    // What textFieldShouldReturn() returns is handed back to the field as its answer. The capture
    // of this relies on the field being a child of the screen, so it goes when the screen goes.
    textfield->setReturnHandler([this](platform::AnswerField *field) { return textFieldShouldReturn(field); });
    // The field rests in the same released colour as the answer buttons, and its text takes the
    // task text colour, both set by colour name like the other views here.
    Look::bindBackground(textfield, kColorReleased);
    Look::bindTextColor(textfield, kColorText);
    return textfield;
}
