// The drill's scene: its views, built once at load, and the outlets that name them.

#include "main/reading/ViewController2.h"

#include "main/reading/DrillLook.h"
#include "app/AccessibleNames.h"
#include "app/DisplaySettingsPanel.h"
#include "platform/ActivityIndicator.h"
#include "platform/Appearance.h"
#include "platform/ControlButton.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/RotatingButton.h"
#include "platform/StackView.h"
#include "platform/TextView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Look = platform::Appearance;
using platform::ControlButton;
namespace DrillText = reading::DrillText;
using namespace reading::drilllook;

namespace {

// Colour names for the drill's scene, looked up through platform::Appearance; the background and
// theme colours come from DrillLook.h.
const QString kOnBackground = QStringLiteral("color_module_main_quorlith_app_on_background");
const QString kText = QStringLiteral("color_module_main_quorlith_app_text");
const QString kAccent = QStringLiteral("color_module_main_quorlith_app_accent");
const QString kAccentSoft = QStringLiteral("color_module_main_quorlith_app_accent_soft");
const QString kPanel = QStringLiteral("color_module_main_quorlith_app_panel_background");
const QString kSeparator = QStringLiteral("color_module_main_quorlith_app_separator");



// Screen readers name the button by its image, from the interface-text tables.
ControlButton *iconButton(const QString &name, const QString &image, QWidget *parent)
{
    // Drawn in the accent colour with the soft accent as its second colour. The image name is also
    // stored as the button's imageName property.
    ControlButton *button = ControlButton::makeIconButton(name, image, kAccent, kAccentSoft, parent);
    button->setProperty("imageName", image);
    return button;
}

// Panel buttons come from DisplaySettingsPanel's factory on the on-background colour, and get a
// soft-accent highlight at 0.5 where the settings button uses 1.0.
ControlButton *panelButton(const QString &name, QWidget *parent)
{
    ControlButton *button = DisplaySettingsPanel::makeButton(name, parent, kOnBackground, kText);
    button->setConfigurationUpdateHandler(platform::Button::highlightHandler(kAccentSoft, 0.5));
    return button;
}

} // namespace

// The constant is kept even with no view attached; otherwise the view's height is pinned at once,
// truncated, so 47.9 gives 47.
void reading::HeightConstraint::setConstant(double constant)
{
    constant_ = constant;
    if (view_)
        view_->setFixedHeight(int(constant));
}

// ---- the scene ----------------------------------------------------------------

void ViewController2::buildViews()
{
    // Only viewmain sits in the screen's own layout, edge to edge. Below it, one column without
    // spacing holds the top bar, a one-pixel rule, the settings panel, the text, labelbottom and
    // the choice row.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    viewmain = new QWidget(this);
    viewmain->setObjectName(QStringLiteral("viewmain"));
    outer->addWidget(viewmain);
    auto *root = new QVBoxLayout(viewmain);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top bar: close, title, next gap, reload, settings.
    auto *bar = new QWidget(viewmain);
    bar->setObjectName(QStringLiteral("topbar"));
    Look::bindBackground(bar, kBackground);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    barLayout->setSpacing(4);
    buttonclose = iconButton(QStringLiteral("buttonclose"), QStringLiteral("image_module_main_quorlith_system_close"), bar);
    labeltop = new platform::Label(bar);
    labeltop->setObjectName(QStringLiteral("labeltop"));
    labeltop->setAlignment(Qt::AlignCenter);
    labeltop->setFont(platform::Fonts::systemFont(17, true));
    labeltop->setTextColorName(kText);
    buttonnext = iconButton(QStringLiteral("buttonnext"), QStringLiteral("image_module_main_quorlith_system_next"), bar);
    buttonreload = iconButton(QStringLiteral("buttonreload"), QStringLiteral("image_module_main_quorlith_system_reload"), bar);
    // Unlike the three icon buttons, the settings button is built by hand at 44 by 44, with a
    // tooltip from the interface-text tables.
    buttonsettings = new platform::RotatingButton(bar);
    buttonsettings->setObjectName(QStringLiteral("buttonsettings"));
    buttonsettings->setFixedSize(44, 44);
    buttonsettings->setCornerRadius(8);
    buttonsettings->setImage(QStringLiteral("image_module_main_quorlith_system_settings"), kAccent);
    buttonsettings->setToolTip(accessiblenames::nameOf(buttonsettings));
    buttonsettings->setConfigurationUpdateHandler(platform::Button::highlightHandler(kAccentSoft, 1.0));
    barLayout->addWidget(buttonclose);
    barLayout->addSpacing(88); // balances the three buttons on the right
    barLayout->addWidget(labeltop, 1);
    barLayout->addWidget(buttonnext);
    barLayout->addWidget(buttonreload);
    barLayout->addWidget(buttonsettings);
    root->addWidget(bar);
    auto *line = new QWidget(viewmain);
    line->setFixedHeight(1);
    Look::bindBackground(line, kSeparator);
    root->addWidget(line);

    // The settings panel: size, family, theme, close. Hidden means closed.
    settingsview = new QWidget(viewmain);
    settingsview->setObjectName(QStringLiteral("settingsview"));
    Look::bindBackground(settingsview, kPanel);
    auto *panelLayout = new QVBoxLayout(settingsview);
    panelLayout->setContentsMargins(16, 12, 16, 12);
    // The stack inside holds, top to bottom, the size row, the family row, the theme row and the
    // close button.
    settingsview2 = new QWidget(settingsview);
    settingsview2->setObjectName(QStringLiteral("settingsview2"));
    panelLayout->addWidget(settingsview2);
    auto *contentLayout = new QVBoxLayout(settingsview2);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    settingsview2stack = new platform::StackView(Qt::Vertical, settingsview2);
    settingsview2stack->setObjectName(QStringLiteral("settingsview2stack"));
    contentLayout->addWidget(settingsview2stack);
    // The size row has neither outlet nor object name; it is reached only through settingsb1 and
    // settingsb2.
    auto *sizeRow = new platform::StackView(Qt::Horizontal, settingsview2stack);
    settingsview2stack1 = new platform::StackView(Qt::Horizontal, settingsview2stack);
    settingsview2stack1->setObjectName(QStringLiteral("settingsview2stack1"));
    settingsview2stack2 = new platform::StackView(Qt::Horizontal, settingsview2stack);
    settingsview2stack2->setObjectName(QStringLiteral("settingsview2stack2"));
    settingsb1 = panelButton(QStringLiteral("settingsb1"), sizeRow);
    settingsb2 = panelButton(QStringLiteral("settingsb2"), sizeRow);
    DisplaySettingsPanel::showImage(settingsb1, QStringLiteral("image_module_main_quorlith_system_font_smaller"), kText);
    DisplaySettingsPanel::showImage(settingsb2, QStringLiteral("image_module_main_quorlith_system_font_larger"), kText);
    sizeRow->addArrangedSubview(settingsb1);
    sizeRow->addArrangedSubview(settingsb2);
    settingsb3 = panelButton(QStringLiteral("settingsb3"), settingsview2stack1);
    settingsb4 = panelButton(QStringLiteral("settingsb4"), settingsview2stack1);
    settingsb5 = panelButton(QStringLiteral("settingsb5"), settingsview2stack1);
    for (ControlButton *b : {settingsb3.data(), settingsb4.data(), settingsb5.data()})
        settingsview2stack1->addArrangedSubview(b);
    settingsb6 = panelButton(QStringLiteral("settingsb6"), settingsview2stack2);
    settingsb7 = panelButton(QStringLiteral("settingsb7"), settingsview2stack2);
    settingsb8 = panelButton(QStringLiteral("settingsb8"), settingsview2stack2);
    settingsb9 = panelButton(QStringLiteral("settingsb9"), settingsview2stack2);
    // Entry i is colour theme i: settingsb6 shows theme 0, whose colour names end in 1, up to
    // settingsb9 with theme 3 and names ending in 4.
    const QList<ControlButton *> themeButtons{settingsb6, settingsb7, settingsb8, settingsb9};
    for (int i = 0; i < 4; ++i) {
        ControlButton *b = themeButtons[i];
        b->setText(QStringLiteral("Aa"));
        // Shows "Aa" in the theme's colours: read by its theme, not by its title.
        b->setAccessibleName(accessiblenames::nameOf(b));
        b->setFont(platform::Fonts::systemFont(17, true));
        b->setBackgroundColorName(themeBackground(i));
        b->setTitleColorName(themeText(i));
        b->setConfigurationUpdateHandler({}); // the theme's own colours stay
        settingsview2stack2->addArrangedSubview(b);
    }
    // The panel takes over the size, family and theme buttons under the key ViewController2. It
    // marks the chosen one in yellow at width 3 and the others in the on-background colour at
    // width 1. Its choices reach the screen only through the two signals below.
    settingsPanel_ = new DisplaySettingsPanel(QStringLiteral("ViewController2"),
                                              {.smaller = settingsb1,
                                               .larger = settingsb2,
                                               .families = {settingsb3, settingsb4, settingsb5},
                                               .themes = {settingsb6, settingsb7, settingsb8, settingsb9}},
                                              {.chosenColor = DrillText::Yellow, .chosenWidth = 3,
                                               .otherColor = kOnBackground, .otherWidth = 1},
                                              this);
    connect(settingsPanel_, &DisplaySettingsPanel::fontChosen, this, &ViewController2::chosefont);
    connect(settingsPanel_, &DisplaySettingsPanel::themeChosen, this, &ViewController2::chosetheme);
    settingsclose = panelButton(QStringLiteral("settingsclose"), settingsview2stack);
    settingsclose->setIconSize(QSize(24, 24));
    // Redraws the icon in the text colour on each style change; the lambda holds the raw button
    // captured here.
    Look::onStyleChange(settingsclose, [b = settingsclose.data()] {
        b->setIcon(Look::icon(QStringLiteral("image_module_main_quorlith_system_close"), Look::color(kText)));
    });
    settingsview2stack->addArrangedSubview(sizeRow);
    settingsview2stack->addArrangedSubview(settingsview2stack1);
    settingsview2stack->addArrangedSubview(settingsview2stack2);
    settingsview2stack->addArrangedSubview(settingsclose);
    settingsview2stack->setDistribution(platform::StackView::Distribution::Fill);
    // Maximum vertically: the panel never grows past its size hint, so spare height goes to the
    // text area.
    settingsview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    settingsview->hide(); // the panel starts closed
    // Sitting between the bar and the text, the panel pushes the text down when shown instead of
    // covering it.
    root->addWidget(settingsview);

    // The text with the indicator over it.
    auto *textArea = new QWidget(viewmain);
    // The text and the indicator share cell 0,0, with the indicator centred over the text.
    auto *textGrid = new QGridLayout(textArea);
    textGrid->setContentsMargins(16, 8, 16, 0);
    texviewmain = new platform::TextView(textArea);
    texviewmain->setObjectName(QStringLiteral("texviewmain"));
    // With the viewport unpainted and the QTextEdit transparent, the text shows whatever its
    // parents draw.
    texviewmain->viewport()->setAutoFillBackground(false);
    texviewmain->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    textGrid->addWidget(texviewmain, 0, 0);
    indicator = new platform::ActivityIndicator(textArea);
    indicator->setObjectName(QStringLiteral("indicator"));
    indicator->setFixedSize(44, 44);
    indicator->setColorName(kAccent);
    textGrid->addWidget(indicator, 0, 0, Qt::AlignCenter);
    // Stretch 1: the text area takes all the height the other rows leave.
    root->addWidget(textArea, 1);

    // The StatLine and the choices.
    labelbottom = new platform::Label(viewmain);
    labelbottom->setObjectName(QStringLiteral("labelbottom"));
    labelbottom->setAlignment(Qt::AlignCenter);
    labelbottom->setContentsMargins(16, 6, 16, 6);
    root->addWidget(labelbottom);

    auto *choices = new QWidget(viewmain);
    choices->setObjectName(QStringLiteral("choices"));
    auto *choiceLayout = new QHBoxLayout(choices);
    choiceLayout->setContentsMargins(16, 8, 16, 16);
    choiceLayout->setSpacing(10);
    button1 = new ControlButton(choices);
    button2 = new ControlButton(choices);
    button3 = new ControlButton(choices);
    // choiceButtons() returns the three buttons just made in order, so their names are button1 to
    // button3.
    int n = 1;
    for (ControlButton *b : choiceButtons()) {
        b->setObjectName(QStringLiteral("button%1").arg(n++));
        b->setCornerRadius(10);
        b->setTitleColorName(kText);
        b->setTitleLineLimit(0);
        b->setMinimumHeight(48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without retained size, a hidden choice gives its width to the visible ones, which share
        // it equally through their stretch of 1.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        b->setSizePolicy(policy);
        choiceLayout->addWidget(b, 1);
    }
    // heightbuttons holds the row's height and pins it to 100 here.
    heightbuttons.attach(choices);
    heightbuttons.setConstant(100.0);
    root->addWidget(choices);
}

// Null buttons are left out and the order stays button1, button2, button3; after buildViews the
// list has all three.
QList<ControlButton *> ViewController2::choiceButtons() const
{
    QList<ControlButton *> out;
    for (ControlButton *b : {button1.data(), button2.data(), button3.data()})
        if (b)
            out << b;
    return out;
}

// The list is positional: its order decides which member of Views gets which view, so an outlet
// must take the same place in both.
ViewController2::Views ViewController2::views() const
{
    return {viewmain,     labeltop,     buttonclose,  buttonsettings, buttonnext,    buttonreload,
            texviewmain,  button1,      button2,      button3,        labelbottom,   settingsview,
            settingsview2, settingsview2stack, settingsview2stack1, settingsview2stack2,
            settingsb1,   settingsb2,   settingsb3,   settingsb4,     settingsb5,    settingsb6,
            settingsb7,   settingsb8,   settingsb9,   settingsclose,  indicator};
}
