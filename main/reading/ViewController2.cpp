#include "main/reading/ViewController2.h"

#include "app/AccessibleNames.h"
#include "app/DisplayKeys.h"
#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "platform/ActivityIndicator.h"
#include "platform/Appearance.h"
#include "platform/ControlButton.h"
#include "platform/Fonts.h"
#include "platform/HtmlImport.h"
#include "platform/Label.h"
#include "platform/MainQueue.h"
#include "platform/RotatingButton.h"
#include "platform/StackView.h"
#include "platform/StyledTextArchive.h"
#include "platform/TextView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <numbers>

using Look = platform::Appearance;
using platform::ControlButton;
using platform::MainQueue;
using platform::StyledText;
namespace DrillText = reading::DrillText;

namespace {

const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");
const QString kOnBackground = QStringLiteral("color_module_main_quorlith_app_on_background");
const QString kText = QStringLiteral("color_module_main_quorlith_app_text");
const QString kAccent = QStringLiteral("color_module_main_quorlith_app_accent");
const QString kAccentSoft = QStringLiteral("color_module_main_quorlith_app_accent_soft");
const QString kPanel = QStringLiteral("color_module_main_quorlith_app_panel_background");
const QString kSeparator = QStringLiteral("color_module_main_quorlith_app_separator");

QString themeText(int theme)
{
    return QStringLiteral("color_module_main_quorlith_system_settings_text%1").arg(theme + 1);
}
QString themeBackground(int theme)
{
    return QStringLiteral("color_module_main_quorlith_system_settings_background%1").arg(theme + 1);
}

constexpr auto kTap = ControlButton::Event::TouchUpInside;
// The settings button turns almost half a turn while the panel is open.
constexpr double kOpenRotation = 0.99 * std::numbers::pi;

// Screen readers name the button by its image, from the interface-text tables.
ControlButton *iconButton(const QString &name, const QString &image, QWidget *parent)
{
    auto *button = new ControlButton(parent);
    button->setObjectName(name);
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(24, 24));
    button->setCornerRadius(8);
    button->setProperty("imageName", image);
    button->setConfigurationUpdateHandler(ControlButton::highlightHandler(kAccentSoft, 1.0));
    Look::onStyleChange(button, [button, image] { button->setIcon(Look::icon(image, Look::color(kAccent))); });
    return button;
}

ControlButton *panelButton(const QString &name, QWidget *parent)
{
    ControlButton *button = DisplaySettingsPanel::makeButton(name, parent, kOnBackground, kText);
    button->setConfigurationUpdateHandler(platform::Button::highlightHandler(kAccentSoft, 0.5));
    return button;
}

} // namespace

void reading::HeightConstraint::setConstant(double constant)
{
    constant_ = constant;
    if (view_)
        view_->setFixedHeight(int(constant));
}

ViewController2::ViewController2(QWidget *parent) : platform::ViewController(parent) {}

ViewController2::~ViewController2() = default;

// ---- the scene ----------------------------------------------------------------

void ViewController2::buildViews()
{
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
    settingsview2 = new QWidget(settingsview);
    settingsview2->setObjectName(QStringLiteral("settingsview2"));
    panelLayout->addWidget(settingsview2);
    auto *contentLayout = new QVBoxLayout(settingsview2);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    settingsview2stack = new platform::StackView(Qt::Vertical, settingsview2);
    settingsview2stack->setObjectName(QStringLiteral("settingsview2stack"));
    contentLayout->addWidget(settingsview2stack);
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
    Look::onStyleChange(settingsclose, [b = settingsclose.data()] {
        b->setIcon(Look::icon(QStringLiteral("image_module_main_quorlith_system_close"), Look::color(kText)));
    });
    settingsview2stack->addArrangedSubview(sizeRow);
    settingsview2stack->addArrangedSubview(settingsview2stack1);
    settingsview2stack->addArrangedSubview(settingsview2stack2);
    settingsview2stack->addArrangedSubview(settingsclose);
    settingsview2stack->setDistribution(platform::StackView::Distribution::Fill);
    settingsview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    settingsview->hide(); // the panel starts closed
    root->addWidget(settingsview);

    // The text with the indicator over it.
    auto *textArea = new QWidget(viewmain);
    auto *textGrid = new QGridLayout(textArea);
    textGrid->setContentsMargins(16, 8, 16, 0);
    texviewmain = new platform::TextView(textArea);
    texviewmain->setObjectName(QStringLiteral("texviewmain"));
    texviewmain->viewport()->setAutoFillBackground(false);
    texviewmain->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    textGrid->addWidget(texviewmain, 0, 0);
    indicator = new platform::ActivityIndicator(textArea);
    indicator->setObjectName(QStringLiteral("indicator"));
    indicator->setFixedSize(44, 44);
    indicator->setColorName(kAccent);
    textGrid->addWidget(indicator, 0, 0, Qt::AlignCenter);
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
    int n = 1;
    for (ControlButton *b : choiceButtons()) {
        b->setObjectName(QStringLiteral("button%1").arg(n++));
        b->setCornerRadius(10);
        b->setTitleColorName(kText);
        b->setTitleLineLimit(0);
        b->setMinimumHeight(48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        b->setSizePolicy(policy);
        choiceLayout->addWidget(b, 1);
    }
    heightbuttons.attach(choices);
    heightbuttons.setConstant(100.0);
    root->addWidget(choices);
}

QList<ControlButton *> ViewController2::choiceButtons() const
{
    QList<ControlButton *> out;
    for (ControlButton *b : {button1.data(), button2.data(), button3.data()})
        if (b)
            out << b;
    return out;
}

// ---- load ---------------------------------------------------------------------

ViewController2::Views ViewController2::views() const
{
    return {viewmain,     labeltop,     buttonclose,  buttonsettings, buttonnext,    buttonreload,
            texviewmain,  button1,      button2,      button3,        labelbottom,   settingsview,
            settingsview2, settingsview2stack, settingsview2stack1, settingsview2stack2,
            settingsb1,   settingsb2,   settingsb3,   settingsb4,     settingsb5,    settingsb6,
            settingsb7,   settingsb8,   settingsb9,   settingsclose,  indicator};
}

void ViewController2::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    buildViews();
    mc = DudoConfig::saved();
    da = 0;
    net = 0;

    // Cut words, in a new random order at every load.
    cutwords = reading::loadCutWords(mc->settings_module_main.value(QStringLiteral("bazacutname")).toString(),
                                     mc->settings_module_main.value(QStringLiteral("bazacuttable")).toString());

    names_ = reading::LibraryNames::of(mc->settings_module_main, mc->chose1);
    base = names_.base;
    tabledata = names_.tabledata;
    labeltop->setText(mc->chose4);

    // The display settings with the font-size band of this width.
    settingsPanel_->load(mc, displaykeys::reading, width());
    chosefont();
    chosetheme();

    set1();

    const auto wire = [this](ControlButton *button, void (ViewController2::*action)(QObject *)) {
        button->addTarget(kTap, [this, action](ControlButton *sender) { (this->*action)(sender); });
    };
    wire(buttonclose, &ViewController2::buttonclose_);
    connect(buttonsettings, &QAbstractButton::clicked, this, [this] { buttonsettings_(buttonsettings); });
    wire(buttonnext, &ViewController2::buttonnext_);
    wire(buttonreload, &ViewController2::buttonreload_);
    const QList<ControlButton *> choices = choiceButtons();
    for (int i = 0; i < choices.size(); ++i) {
        choices[i]->setTag(i);
        choices[i]->addTarget(kTap, [this](ControlButton *sender) { buttonpress(sender); });
    }
    wire(settingsclose, &ViewController2::settingsclose_);
    settingsview2->hide();

    for (ControlButton *b : choices) {
        b->setConfigurationUpdateHandler([](platform::Button *button) {
            if (button->state() == platform::Button::State::Highlighted) {
                button->setAlpha(0.5);
                button->setBackgroundColorName(QString());
            } else if (button->state() == platform::Button::State::Normal) {
                button->setAlpha(1.0);
                button->setBackgroundColorName(kBackground);
            }
        });
    }
}

ReadingStatistics::ChapterKey ViewController2::key() const
{
    return {mc ? mc->chose1 : 0, mc ? mc->chose2 : 0, mc ? mc->chose3 : 0};
}

reading::DrillStyle ViewController2::style() const
{
    return {font, boldfont, colortext};
}

// ---- the chapter ------------------------------------------------------------------

void ViewController2::set1()
{
    texviewmain->setText(QStringLiteral(""));
    labelbottom->setText(QStringLiteral(""));
    hideChoices();
    indicator->startAnimating();

    const std::optional<ReadingStatistics::ChapterRow> row = stats_.chapter(key());
    if (row) {
        da = row->da;
        net = row->net;
        procent = row->procent;
        all = row->all;
        // A stored text that cannot be read back counts as none: no gaps, the counters
        // as stored, and the reload button builds the chapter again.
        data3 = platform::StyledTextArchive::unarchive(row->data).value_or(StyledText());
        hasText_ = true;
        DrillText::restyle(data3, style());
        MainQueue::async(this, [this] {
            showstat();
            texviewmain->setStyledText(data3);
            indicator->stopAnimating();
            nextindex();
        });
    } else {
        da = net = procent = all = 0;
        MainQueue::async(this, [this] { build(); });
    }
}

void ViewController2::build()
{
    const std::optional<QString> html = reading::chapterHtml(names_, mc->chose3, *mc);
    data3 = html ? platform::importHtml(html->toUtf8()) : StyledText();
    all = DrillText::build(data3, cutwords.all, style());
    hasText_ = true;
    // A chapter without a text gets no row: it is built again once it has one.
    if (html)
        addstat();
    showstat();
    texviewmain->setStyledText(data3);
    indicator->stopAnimating();
    nextindex();
}

void ViewController2::hideChoices()
{
    for (ControlButton *b : choiceButtons()) {
        b->setEnabled(false);
        b->hide();
    }
}

void ViewController2::nextindex()
{
    for (;;) {
        help = 0;
        const std::optional<DrillText::Gap> gap = DrillText::firstGap(data3);
        if (!gap) {
            hideChoices();
            heightbuttons.setConstant(0);
            return;
        }
        help = 1;
        pressrange = gap->range;
        trueword = gap->trueword;
        trueword2 = gap->trueword2;

        const std::optional<QStringList> choices = DrillText::choices(trueword2, cutwords);
        if (choices) {
            buttons = *choices;
            break;
        }
        // A word of no group (a text stored with other cut words): nothing to choose
        // from, so the word is shown as filled and the gap no longer counts.
        DrillText::fill(data3, pressrange, trueword, style());
        all = std::max(0, all - 1);
        procent = DrillText::percent(da, all);
        savestat2();
        if (procent >= 100) {
            texviewmain->setStyledText(data3);
            hideChoices();
            heightbuttons.setConstant(0);
            return;
        }
    }

    DrillText::Gap current{pressrange, trueword, trueword2};
    pressrange = DrillText::markCurrent(data3, current, style());
    texviewmain->setStyledText(data3);
    texviewmain->scrollRangeToVisible(pressrange);
    texviewmain->setScrollEnabled(false);
    texviewmain->setScrollEnabled(true);
    setbuttons();
}

void ViewController2::setbuttons()
{
    const QList<ControlButton *> choices = choiceButtons();
    const bool three = buttons.size() >= 3;
    for (int i = 0; i < choices.size(); ++i) {
        ControlButton *b = choices[i];
        const bool used = i < 2 || three;
        if (used && i < buttons.size()) {
            // The choice in the reading font, as a styled title.
            b->setStyledTitle(StyledText(buttons[i], {{StyledText::FontKey, font}}));
            b->setAccessibleName(buttons[i]);
        }
        b->setEnabled(used && i < buttons.size());
        b->setVisible(used && i < buttons.size());
    }
}

void ViewController2::buttonpress(ControlButton *sender)
{
    if (!sender)
        return;
    sender->setEnabled(false);
    const int tag = sender->tag();
    if (tag < 0 || tag >= buttons.size())
        return;
    const QString given = buttons[tag];
    if (given == trueword2) {
        ++da;
        for (ControlButton *b : choiceButtons())
            b->setEnabled(false);
        DrillText::fill(data3, pressrange, trueword, style());
        texviewmain->setStyledText(data3);
        procent = DrillText::percent(da, all);
        if (procent >= 100) {
            hideChoices();
            heightbuttons.setConstant(0);
        } else {
            nextindex();
        }
        savestat2();
    } else {
        ++net;
        sender->hide();
        savestat1();
    }
}

// ---- statistics --------------------------------------------------------------------

// A write that fails leaves one line in the log and the drill goes on; a later write
// that succeeds makes the chapter's row when it is missing.

void ViewController2::addstat()
{
    if (!stats_.addChapter(key(), {da, net, procent, all, platform::StyledTextArchive::archive(data3)}))
        qWarning("Reading drill: the chapter's row was not stored");
}

void ViewController2::savestat1()
{
    // The text goes along for a chapter whose row is missing; a stored one stays.
    if (!stats_.saveCounts(key(), {da, net, procent, all, platform::StyledTextArchive::archive(data3)}))
        qWarning("Reading drill: the counts were not stored");
    showstat();
}

void ViewController2::savestat2()
{
    if (!stats_.saveProgress(key(), {da, net, procent, all, platform::StyledTextArchive::archive(data3)}))
        qWarning("Reading drill: the progress was not stored");
    showstat();
}

void ViewController2::showstat()
{
    labelbottom->setStyledText(reading::statLine(QString::number(procent), QString::number(da), QString::number(net),
                                                 QStringLiteral("     ")));
}

// ---- the other buttons ---------------------------------------------------------------

void ViewController2::buttonnext_(QObject *)
{
    help = 0;
    const std::optional<DrillText::Gap> gap = DrillText::firstGap(data3);
    if (!gap)
        return;
    texviewmain->scrollRangeToVisible(gap->range);
    help = 1;
    texviewmain->setScrollEnabled(false);
    texviewmain->setScrollEnabled(true);
}

void ViewController2::buttonreload_(QObject *)
{
    // The chapter starts afresh only once its stored row is gone; otherwise the drill
    // stays as it is, matching what is stored.
    if (!stats_.deleteChapter(key())) {
        qWarning("Reading drill: the chapter could not be reset");
        return;
    }
    heightbuttons.setConstant(100.0);
    set1();
}

void ViewController2::buttonclose_(QObject *)
{
    if (settingsview->isHidden())
        dismissViewControllerAnimated(false);
    else
        changesettingsview();
}

// ---- the settings panel -----------------------------------------------------------------

void ViewController2::chosefont()
{
    const platform::DisplaySettings &display = settingsPanel_->display();
    fontsize = QString::number(display.fontSize());
    fontname = display.fontFamily();
    font = platform::Fonts::font(fontname, display.fontSize());
    boldfont = platform::Fonts::font(fontname, display.fontSize(), true);
    labelbottom->setFont(platform::Fonts::font(fontname, display.statLineSize()));
    if (hasText_)
        updatetext();
}

void ViewController2::chosetheme()
{
    const int theme = settingsPanel_->display().colourTheme();
    colortext = themeText(theme);
    colorback = themeBackground(theme);
    Look::bindBackground(viewmain, colorback);
    labelbottom->setTextColorName(colortext);
    texviewmain->setTextColorName(colortext);
    if (hasText_)
        updatetext();
}

void ViewController2::updatetext()
{
    DrillText::restyle(data3, style());
    texviewmain->setStyledText(data3);
}

void ViewController2::changesettingsview()
{
    if (settingsview->isHidden()) {
        settingsview->show();
        buttonsettings->setRotation(kOpenRotation, 0.5);
        settingsview2->show();
        settingsview2stack->setDistribution(platform::StackView::Distribution::FillEqually);
    } else {
        settingsview->hide();
        buttonsettings->setRotation(0, 0.5);
        settingsview2->hide();
        settingsview2stack->setDistribution(platform::StackView::Distribution::Fill);
    }
}

void ViewController2::buttonsettings_(QObject *)
{
    changesettingsview();
}

void ViewController2::settingsclose_(QObject *)
{
    changesettingsview();
}
