/*
 * Runs a gap-filling drill over one chapter's styled text. viewDidLoad reads the saved config, cut
 * words and library names, applies the display settings, then calls set1, which either restores
 * the chapter's stored row or queues build to make a fresh text. nextindex finds the first usable
 * gap, marks it as current and fills the choice buttons through setbuttons; buttonpress judges a
 * choice, updates the counts da, net, procent and all, and stores them. data3 is the one drill
 * text that every path restyles, fills and shows, using the fonts and text colour that style()
 * bundles. Font and theme changes restyle data3 only once hasText_ is set.
 */
#include "main/reading/ViewController2.h"

#include "main/reading/DrillLook.h"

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

#include <numbers>

using Look = platform::Appearance;
using platform::ControlButton;
using platform::MainQueue;
using platform::StyledText;
namespace DrillText = reading::DrillText;
using namespace reading::drilllook;

namespace {

constexpr auto kTap = ControlButton::Event::TouchUpInside;
// The settings button turns almost half a turn while the panel is open.
constexpr double kOpenRotation = 0.99 * std::numbers::pi;

} // namespace

ViewController2::ViewController2(QWidget *parent) : platform::ViewController(parent) {}

ViewController2::~ViewController2() = default;

// ---- load ---------------------------------------------------------------------

void ViewController2::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // buildViews must run before any outlet is touched below.
    buildViews();
    mc = DudoConfig::saved();
    // da and net are cleared here; set1 then takes all four counts from a stored row or sets them
    // to zero.
    da = 0;
    net = 0;

    // Cut words, in a new random order at every load.
    cutwords = reading::loadCutWords(mc->settings_module_main().value(QStringLiteral("bazacutname")).toString(),
                                     mc->settings_module_main().value(QStringLiteral("bazacuttable")).toString());

    // The names for chose1 give base and tabledata, and are passed whole to chapterHtml whenever a
    // chapter is built.
    names_ = reading::LibraryNames::of(mc->settings_module_main(), mc->readingSelection().chose1);
    base = names_.base;
    tabledata = names_.tabledata;
    labeltop->setText(mc->readingSelection().chose4);

    // The display settings with the font-size band of this width.
    settingsPanel_->load(&mc->settings(), displaykeys::reading, width());
    // These run before set1, so style() already holds the fonts and text colour when the text is
    // first styled; hasText_ is still false, so they restyle nothing yet.
    chosefont();
    chosetheme();

    set1();

    // Binds a tap on a button to a member function that takes the sender, so each handler can be
    // named by a member pointer.
    const auto wire = [this](ControlButton *button, void (ViewController2::*action)(QObject *)) {
        button->addTarget(kTap, [this, action](ControlButton *sender) { (this->*action)(sender); });
    };
    wire(buttonclose, &ViewController2::buttonclose_);
    // The settings button is connected through its clicked signal rather than a tap target.
    connect(buttonsettings, &QAbstractButton::clicked, this, [this] { buttonsettings_(buttonsettings); });
    wire(buttonnext, &ViewController2::buttonnext_);
    wire(buttonreload, &ViewController2::buttonreload_);
    const QList<ControlButton *> choices = choiceButtons();
    for (int i = 0; i < choices.size(); ++i) {
        // The tag is the button's index in choiceButtons and, through setbuttons, in buttons;
        // buttonpress reads it to find the chosen word.
        choices[i]->setTag(i);
        choices[i]->addTarget(kTap, [this](ControlButton *sender) { buttonpress(sender); });
    }
    wire(settingsclose, &ViewController2::settingsclose_);
    // settingsview2 starts hidden; changesettingsview shows and hides it together with
    // settingsview.
    settingsview2->hide();

    for (ControlButton *b : choices) {
        // A pressed choice fades to half opacity with no background, and a normal one is opaque on
        // kBackground; other states keep whatever was set last.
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
    // Before viewDidLoad sets mc, the key falls back to zeros.
    if (!mc)
        return {0, 0, 0};
    const ReadingSelection &chosen = mc->readingSelection();
    // A chapter is identified by chose1, chose2 and chose3; the title in chose4 is not part of the
    // key.
    return {chosen.chose1, chosen.chose2, chosen.chose3};
}

reading::DrillStyle ViewController2::style() const
{
    // Built afresh on each call, so a restyle after chosefont or chosetheme picks up the new fonts
    // and colour.
    return {font, boldfont, colortext};
}

// ---- the chapter ------------------------------------------------------------------

void ViewController2::set1()
{
    texviewmain->setText(QStringLiteral(""));
    labelbottom->setText(QStringLiteral(""));
    hideChoices();
    // The view stays cleared and the indicator spins until the text is shown.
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
        // hasText_ is set even when unarchiving failed, so later font and theme changes restyle
        // the empty text.
        hasText_ = true;
        // The stored text is restyled with the current settings, because it was archived with
        // whatever fonts and colours were in use then.
        DrillText::restyle(data3, style());
        // Showing is queued, as in the build branch, so it runs only after set1 has returned.
        MainQueue::async(this, [this] {
            showstat();
            texviewmain->setStyledText(data3);
            indicator->stopAnimating();
            nextindex();
        });
    } else {
        da = net = procent = all = 0;
        // Building is queued, so the cleared view and the running indicator can show before the
        // work starts.
        MainQueue::async(this, [this] { build(); });
    }
}

void ViewController2::build()
{
    const std::optional<QString> html = reading::chapterHtml(names_, mc->readingSelection().chose3, *mc);
    data3 = html ? platform::importHtml(html->toUtf8()) : StyledText();
    // The count returned by DrillText::build becomes all, the number of gaps the percentage is
    // measured against.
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
    // Loops until a gap with choices is found, no gap is left, or the drill reaches 100 percent;
    // each gap without choices is filled and dropped from all.
    for (;;) {
        // help is 0 while no gap is current and 1 once one is found.
        help = 0;
        const std::optional<DrillText::Gap> gap = DrillText::firstGap(data3);
        if (!gap) {
            hideChoices();
            // With no gap left, the row of choices collapses to zero height.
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
        // all drops by one but never below zero; for example, with da 3 and all 4, all becomes 3
        // and procent is recomputed from 3 and 3.
        all = std::max(0, all - 1);
        procent = DrillText::percent(da, all);
        // Each skipped gap is stored at once, so the stored chapter keeps the filled word and the
        // smaller count.
        savestat2();
        if (procent >= 100) {
            texviewmain->setStyledText(data3);
            hideChoices();
            heightbuttons.setConstant(0);
            return;
        }
    }

    DrillText::Gap current{pressrange, trueword, trueword2};
    // pressrange takes the range markCurrent returns, so the later fill in buttonpress works on
    // the marked gap.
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
    // With fewer than three words, only the first two buttons can be used: a list of two shows
    // buttons 0 and 1, and a list of one shows only button 0.
    const bool three = buttons.size() >= 3;
    for (int i = 0; i < choices.size(); ++i) {
        ControlButton *b = choices[i];
        const bool used = i < 2 || three;
        if (used && i < buttons.size()) {
            // The choice in the reading font, as a styled title.
            b->setStyledTitle(StyledText(buttons[i], {{StyledText::FontKey, font}}));
            b->setAccessibleName(buttons[i]);
        }
        // Enabled and visible follow the same test, so a button without a word can never be
        // tapped.
        b->setEnabled(used && i < buttons.size());
        b->setVisible(used && i < buttons.size());
    }
}

void ViewController2::buttonpress(ControlButton *sender)
{
    if (!sender)
        return;
    // The button is disabled before the tag check, so it stays disabled even when the tag is out
    // of range.
    sender->setEnabled(false);
    const int tag = sender->tag();
    if (tag < 0 || tag >= buttons.size())
        return;
    const QString given = buttons[tag];
    // The choice is compared with trueword2, the form the buttons show, while fill writes
    // trueword, the word as it stands in the text.
    if (given == trueword2) {
        ++da;
        // Every choice is disabled before the fill, so a second tap cannot count for this gap;
        // setbuttons enables the next set.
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
        // Stored after nextindex, so the saved text already carries the next current mark and any
        // gaps nextindex skipped.
        savestat2();
    } else {
        // A wrong choice counts in net and its button is hidden for this gap; procent does not
        // change.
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
    // The four parts are the percentage, right count, wrong count and a five-space separator.
    labelbottom->setStyledText(reading::statLine(QString::number(procent), QString::number(da), QString::number(net),
                                                 QStringLiteral("     ")));
}

// ---- the other buttons ---------------------------------------------------------------

void ViewController2::buttonnext_(QObject *)
{
    // Only scrolls the first open gap into view; the current gap and the choices stay as they are.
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
    // The row of choices gets its open height back, since a finished drill sets it to 0.
    heightbuttons.setConstant(100.0);
    set1();
}

void ViewController2::buttonclose_(QObject *)
{
    // While the settings panel is open, the close button only closes the panel; otherwise it
    // dismisses the screen.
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
    // The stat line takes the reading family at its own stat-line size, not the text size.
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
    // settingsview's hidden state decides both which way this toggle goes and what the close
    // button does.
    if (settingsview->isHidden()) {
        settingsview->show();
        buttonsettings->setRotation(kOpenRotation, 0.5);
        settingsview2->show();
        // The stack fills equally while the panel is open and goes back to Fill when it closes.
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
