/*
 * Runs the grammar course screen, which switches between a sectioned list of sections, topics and
 * subtopics and a theory page in a web view. viewDidLoad must run first: it reads the saved config
 * into mc, builds the views, loads the model and wires the settings panel, and every handler below
 * relies on these. Taps go to the CourseModel, which holds the selection and statuses. A leaf with
 * a page becomes data; sbordata turns it into HTML and shows it, and backTapped switches back to
 * the list. Links that the page follows are decided here: exercise links open an exercise screen
 * through mc's handover, and web addresses open outside.
 */
#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "app/DudoConfig.h"
#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/ExternalLinks.h"
#include "platform/MainQueue.h"
#include "platform/Transition.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

using grammar::CourseButton;
using Colors = platform::Appearance;
namespace leafstatus = grammar::leafstatus;

namespace {

const QString &kImageLanguage = grammar::kCourseImageLanguage;
const QString &kImageSettings = grammar::kCourseImageSettings;
const QString &kBackground = grammar::kCourseBackground;
const QString &kAccent = grammar::kCourseAccent;

// The trailing slash makes the bundle root a directory URL, so a page's relative references
// resolve inside the root and not beside it.
QUrl bundleBaseUrl()
{
    return QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/'));
}

} // namespace

ViewControllerNewSuperGrammar::ViewControllerNewSuperGrammar(QWidget *parent) : platform::ViewController(parent) {}

ViewControllerNewSuperGrammar::~ViewControllerNewSuperGrammar()
{
    // The data source is cleared so the list cannot call back into a controller being destroyed;
    // the null check covers views that were never built.
    if (table)
        table->setDataSource(nullptr);
}

QString ViewControllerNewSuperGrammar::localizedText(const QString &key) const
{
    // Returns an empty string for an unknown key, and for any key before viewDidLoad has read the
    // config.
    return mc ? mc->texts().localization_grammar.value(key, QStringLiteral("")) : QStringLiteral("");
}

bool ViewControllerNewSuperGrammar::isPageShown() const
{
    // The web view's visibility is the one mark of which mode the screen is in; sbordata shows it
    // and backTapped hides it.
    return webview && !webview->isHidden();
}

// ---- views ----

void ViewControllerNewSuperGrammar::buildViews()
{
    // Assigns through the CourseViews base, so every view pointer is filled in one step; views()
    // copies them back out the same way.
    static_cast<grammar::CourseViews &>(*this) = grammar::buildCourseViews(this);
}

grammar::CourseViews ViewControllerNewSuperGrammar::views() const
{
    return *this;
}

void ViewControllerNewSuperGrammar::layoutSettingsPanel()
{
    if (!settings)
        return;
    // The panel is at most 420 wide with at least 12 on each side, 60 from the top and 112 high
    // (two 40-high rows with 12, 8 and 12 of spacing). Example: width 300 gives w 276 at x 12;
    // width 1000 gives w 420 at x 290.
    const int w = std::min(width() - 24, 420);
    settings->setGeometry((width() - w) / 2, 60, w, 12 + 40 + 8 + 40 + 12);
    settings->raise();
}

void ViewControllerNewSuperGrammar::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    layoutSettingsPanel();
    if (notice_)
        notice_->move((width() - notice_->width()) / 2, (height() - notice_->height()) / 2);
}

bool ViewControllerNewSuperGrammar::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on the search bar stands in for keyboard notifications: gaining focus counts as the
    // keyboard showing and losing it as hiding, and only while the screen is on view.
    if (watched == searchbar) {
        if (observesKeyboard_ && event->type() == QEvent::FocusIn) {
            keyboardWillShow(KeyboardNotification{});
        } else if (observesKeyboard_ && event->type() == QEvent::FocusOut) {
            keyboardWillHide(KeyboardNotification{});
        }
    }
    // The base filter still runs, and its answer is returned, so no event is consumed here.
    return platform::ViewController::eventFilter(watched, event);
}

// ---- lifecycle ----

void ViewControllerNewSuperGrammar::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    model_.resetSelection();
    // Everything below reads mc, so the saved configuration must be taken before the views and the
    // model are set up.
    mc = DudoConfig::saved();
    buildViews();
    table->setDataSource(this);
    // Rings and statistics carry colours of the style they were made in.
    connect(Colors::instance(), &Colors::styleChanged, this, [this] {
        // A hidden list is not reloaded here; backTapped reloads it when the list is shown again.
        if (table && !table->isHidden())
            table->reloadData();
    });
    connect(searchbar, &QLineEdit::textChanged, this, &ViewControllerNewSuperGrammar::searchBarTextDidChange);
    connect(searchbar, &QLineEdit::returnPressed, this, &ViewControllerNewSuperGrammar::searchBarSearchButtonClicked);
    // Every followed link goes to decidePolicyForNavigation, which answers false on every path, so
    // the page never leaves its document.
    webview->setLinkDecider([this](const QUrl &url) { return decidePolicyForNavigation(url); });

    grammar::CourseModel::prepareConfig(*mc, width());
    // Kept so that viewDidAppear can tell whether the chosen grammar language changed while
    // another screen was shown.
    templangkey = mc->languages().chosengrammarlangkey;

    connect(back, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::backTapped);
    connect(langandsettings, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::langandsettingsTapped);
    lable->setText(localizedText(QStringLiteral("700001")));

    // The model must be loaded before the first reloadData at the end of this method.
    supersbor();

    // This creates pageSettings_, so chooseFontLimits below has to come after it.
    wireSettingsPanel();

    table->setSectionFooterHeight(2);
    // The list ends with the room wanted under its last row, and no inset adds to it
    // or takes any of it back.
    table->setEndPadding(12);
    table->setContentInsets(QMargins());

    pageSettings_->chooseFontLimits(width());
    table->reloadData();
    layoutSettingsPanel();
}

void ViewControllerNewSuperGrammar::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Set after the base call on appearing and cleared before it on disappearing, so focus changes
    // affect insets only while the screen is on view.
    observesKeyboard_ = true;
}

void ViewControllerNewSuperGrammar::viewWillDisappear(bool animated)
{
    observesKeyboard_ = false;
    platform::ViewController::viewWillDisappear(animated);
}

void ViewControllerNewSuperGrammar::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The chosen font and theme are applied again; a page that is showing is then rebuilt in place
    // and keeps its scroll position, because shownPage_ still equals data.
    pageSettings_->chosefont();
    pageSettings_->chosetheme();
    if (isPageShown())
        sbordata();

    // A null key, or one that differs from the chosen key, reloads the course and records the new
    // key.
    if (templangkey.isNull() || templangkey != mc->languages().chosengrammarlangkey) {
        supersbor();
        table->reloadData();
        templangkey = mc->languages().chosengrammarlangkey;
    }

    // Totals are read on each appearance, so figures changed while another screen was shown appear
    // on return; the reload draws them.
    computeStatistics();
    table->reloadData();
}

// ---- content ----

void ViewControllerNewSuperGrammar::supersbor()
{
    model_.load(*mc);
    // The model's language keys are written back into mc after each load.
    mc->languages().grammarlangs = model_.allkeyslangs1();
}

void ViewControllerNewSuperGrammar::computeStatistics()
{
    // Sections whose figures could not be read show none rather than zeros.
    model_.loadTotals();
}

// ---- top bar ----

void ViewControllerNewSuperGrammar::backTapped()
{
    // On the page, Back returns to the list instead of leaving the screen. The page's document is
    // replaced by an empty body in the page's background colour, and shownPage_ is cleared, so
    // nothing of the old page stays in the view.
    if (isPageShown()) {
        webview->hide();
        webview->loadHTMLString(QStringLiteral("<html><body style=\"background-color: ") + pageStyle().colorstring01
                                    + QStringLiteral(";\"></body></html>"),
                                bundleBaseUrl());
        shownPage_.clear();
        langandsettings->setImage(kImageLanguage, kAccent);
        settings->hide();
        table->show();
        searchbar->show();
        searchbar->parentWidget()->show(); // the bar's row
        table->reloadData(); // in the light or dark chosen on the page
        return;
    }
    // With the list shown, Back first takes focus from a focused search bar, which resets the
    // insets through eventFilter; only after that does Back dismiss the screen.
    if (searchbar->hasFocus()) {
        searchbar->clearFocus();
        return;
    }
    dismissViewControllerAnimated(false);
}

void ViewControllerNewSuperGrammar::langandsettingsTapped()
{
    // On the list this button opens the language chooser; on the page it shows or hides the
    // settings panel.
    if (!isPageShown()) {
        // Nothing happens while the storyboard has no chooser.
        ViewController *chooser = instantiateFromOwnStoryboard(QStringLiteral("ViewControllerNewSuperGrammarLang"));
        if (!chooser)
            return;
        chooser->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
        presentViewController(chooser, false);
        return;
    }
    settings->setVisible(settings->isHidden());
    if (!settings->isHidden())
        settings->raise();
}

// ---- search ----

void ViewControllerNewSuperGrammar::searchBarTextDidChange(const QString &text)
{
    // The text is not used here because searchandscroll reads it from the bar itself.
    Q_UNUSED(text);
    // startSearch runs on each edit and nextSearchHit on Return, and both are followed by the same
    // search.
    model_.startSearch();
    searchandscroll();
}

void ViewControllerNewSuperGrammar::searchBarSearchButtonClicked()
{
    model_.nextSearchHit();
    searchandscroll();
}

void ViewControllerNewSuperGrammar::searchandscroll()
{
    // Without a hit the list still reloads and then scrolls to the top of the first section; row
    // NotFound scrolls to a section itself.
    const auto hit = model_.search(searchbar ? searchbar->text() : QString());
    table->reloadData();
    if (hit) {
        table->scrollToRow(hit->section, hit->row(), platform::SectionedList::ScrollPosition::Top, true);
        return;
    }
    // A course without sections has nowhere to scroll.
    if (table->numberOfSections() > 0)
        table->scrollToRow(0, platform::SectionedList::NotFound, platform::SectionedList::ScrollPosition::Top, true);
}

// ---- keyboard ----

void ViewControllerNewSuperGrammar::keyboardWillShow(const KeyboardNotification &notification)
{
    // Does nothing without a table or with a null end frame. The frame, in window coordinates, is
    // moved into the table's coordinates, and only the part lying over the table becomes a bottom
    // inset. Example: a keyboard whose top is 100 above the table's bottom edge gives an inset of
    // 100.
    if (!table || notification.endFrame.isNull())
        return;
    const QRect inTable(table->mapFrom(window(), notification.endFrame.topLeft()), notification.endFrame.size());
    const QRect overlap = inTable.intersected(table->rect());
    if (overlap.isEmpty())
        return;
    table->setContentInsets(QMargins(0, 0, 0, overlap.height()));
    table->setScrollIndicatorInsets(QMargins(0, 0, 0, overlap.height()));
}

void ViewControllerNewSuperGrammar::keyboardWillHide(const KeyboardNotification &notification)
{
    Q_UNUSED(notification);
    if (!table)
        return;
    // This returns to the empty insets that viewDidLoad set, so only the end padding remains under
    // the last row.
    table->setContentInsets(QMargins());
    table->setScrollIndicatorInsets(QMargins());
}

// ---- ring ----

ViewControllerNewSuperGrammar::ControlPoints ViewControllerNewSuperGrammar::curvePoints(const QPointF &point1,
                                                                                     const QPointF &point2)
{
    return ControlPoints{point1, point2};
}

void ViewControllerNewSuperGrammar::animateLinesWithColor(const QColor &color, double lineWidth,
                                                          const QPointF &startPoint, double roll,
                                                          const QList<ControlPoints> &controlPoints, double duration,
                                                          platform::ProgressRing *view)
{
    // A null ring is ignored; otherwise the arguments are passed unchanged in a single Stroke.
    if (!view)
        return;
    platform::ProgressRing::Stroke stroke;
    stroke.color = color;
    stroke.lineWidth = lineWidth;
    stroke.startPoint = startPoint;
    stroke.roll = roll;
    stroke.controlPoints = controlPoints;
    stroke.duration = duration;
    view->addStroke(stroke);
}

// ---- taps ----

void ViewControllerNewSuperGrammar::select0(CourseButton *sender)
{
    // The button's tag is its section index. If tapSection reports no change, the list is left
    // alone; otherwise it reloads and scrolls that section's header to the top.
    const int s = sender->tag;
    if (!model_.tapSection(s))
        return;
    table->reloadData();
    table->scrollToRow(s, platform::SectionedList::NotFound, platform::SectionedList::ScrollPosition::Top, true);
}
void ViewControllerNewSuperGrammar::select0animation(CourseButton *sender)
{
    sender->flashBackground(Colors::color(kBackground), 0.5);
}

void ViewControllerNewSuperGrammar::selectpractice(CourseButton *sender)
{
    // The practice link opens in the learner's browser only when the header counts it as a web
    // link; any other link is ignored.
    const QUrl link(model_.section(sender->tag).links1);
    if (TableViewHeaderNewSuperGrammar::opensAsWebLink(link))
        platform::ExternalLinks::open(link);
}

void ViewControllerNewSuperGrammar::select1(CourseButton *sender)
{
    // Both levels record which level was clicked and then share the handling in select3.
    model_.setClickLevel(1);
    select3(sender);
}

void ViewControllerNewSuperGrammar::select2(CourseButton *sender)
{
    model_.setClickLevel(2);
    select3(sender);
}

void ViewControllerNewSuperGrammar::select3(CourseButton *sender)
{
    const Place place = selectRowOf(sender);
    // A negative topic means the button lies in no row, and the tap is ignored.
    if (place.topic < 0)
        return;
    const int s = model_.selection().currentsection;

    // A topic tapped by itself that is not a leaf only opens or closes. A leaf topic or a subtopic
    // goes on to be marked as opened and shown.
    if (place.subtopic < 0 && !model_.isLeafTopic(s, place.topic)) {
        model_.tapTopic(s, place.topic);
        table->reloadData();
        return;
    }

    if (model_.markOpened(s, place))
        table->reloadData();
    // A leaf without a page stays in the list.
    if (const auto page = model_.readPage(*mc, s, place)) {
        // data holds the page's source text, which sbordata builds into the document.
        data = *page;
        sbordata();
    }
}

void ViewControllerNewSuperGrammar::selectstat2(CourseButton *sender)
{
    selectstat3(sender);
}

void ViewControllerNewSuperGrammar::selectstat3(CourseButton *sender)
{
    const Place place = selectRowOf(sender);
    // The list reloads only when toggleStatus reports a change.
    if (model_.toggleStatus(model_.selection().currentsection, place))
        table->reloadData();
}

// ---- the page ----

void ViewControllerNewSuperGrammar::sbordata()
{
    // The page is built for the current section, with this screen's texts and style. If the model
    // cannot build it, nothing changes: the list or the old page stays as it was.
    std::optional<grammar::CoursePage::Built> built = model_.buildPage(
        model_.selection().currentsection, data, [this](const QString &key) { return localizedText(key); },
        pageStyle());
    if (!built)
        return;
    data2 = std::move(built->document);
    // The button titles are keyed by link text, so decidePolicyForNavigation can pass an
    // exercise's title on.
    buttonTitles_ = std::move(built->titles);

    // A page rebuilt in place (new statistics, font or colours) keeps its scroll position.
    const bool samePage = isPageShown() && shownPage_ == data;
    // The background is set before the load so the page's colour shows until the page paints.
    webview->setPageBackground(Colors::parseHex(pageStyle().colorstring01));
    webview->loadHTMLString(data2, bundleBaseUrl(), samePage);
    // This is recorded after the load, because samePage above compares against the page shown
    // before.
    shownPage_ = data;
    webview->show();
    langandsettings->setImage(kImageSettings, kAccent);
    table->hide();
    searchbar->hide();
    searchbar->parentWidget()->hide(); // the bar's row
    // Focus leaves the hidden bar, which resets the keyboard insets through eventFilter.
    searchbar->clearFocus();
    layoutSettingsPanel();
}

void ViewControllerNewSuperGrammar::showPage(int section, const QString &text)
{
    // The section is selected first because sbordata builds the page for the current section.
    model_.selectSection(section);
    data = text;
    sbordata();
}

grammar::PageStyle ViewControllerNewSuperGrammar::pageStyle() const
{
    // Before the settings exist, the default style is used.
    return pageSettings_ ? pageSettings_->style() : grammar::PageStyle{};
}

DisplaySettingsPanel *ViewControllerNewSuperGrammar::settingsPanel() const
{
    return pageSettings_ ? pageSettings_->panel() : nullptr;
}

bool ViewControllerNewSuperGrammar::decidePolicyForNavigation(const QUrl &url)
{
    // The page only ever goes on to an exercise or, in the learner's browser, to a web
    // address; it never loads another address itself.
    const QString u = url.toString();
    // Text that does not start with "type" is no exercise. A web address opens outside; anything
    // else is logged with at most 200 characters of the address.
    if (!u.startsWith(QLatin1String("type"))) {
        if (platform::ExternalLinks::isWebAddress(url))
            platform::ExternalLinks::open(url);
        else
            qWarning("The theory page followed a link that is neither an exercise nor a web address; refused: %s",
                     qPrintable(url.toDisplayString().left(200)));
        return false;
    }
    // A link with a "type" prefix must still split into five identifier parts.
    const std::optional<grammar::ExerciseLink> link = grammar::ExerciseLink::parse(u);
    if (!link) {
        qWarning("The theory page followed an exercise link that names no exercise; refused: %s",
                 qPrintable(url.toDisplayString().left(200)));
        return false;
    }
    // The title is that of the button that carries the link; none for a link no button carries.
    mc->exerciseHandover() = {link->keylang, link->screenType(), buttonTitles_.value(link->toString()), link->base,
                              link->table, link->link};

    // The screen identifier is the course screen's name plus the capitalised type, e.g. type05
    // gives ViewControllerNewSuperGrammarType05. A type with no registered screen shows a notice
    // instead.
    ViewController *exercise =
        instantiateFromOwnStoryboard(QStringLiteral("ViewControllerNewSuperGrammar") + mc->exerciseHandover().type);
    if (exercise) {
        exercise->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
        presentViewController(exercise, false);
    } else {
        // The notice is posted to the main queue and not shown while the navigation is being
        // decided.
        platform::MainQueue::async(this, [this] { showNotice(); });
    }
    // The navigation is refused even for an exercise, because the exercise opens as its own screen
    // and the page stays as it is.
    return false;
}
void ViewControllerNewSuperGrammar::showNotice()
{
    // The notice is kept so that resizeEvent can keep it centred.
    notice_ = grammar::showFadingNotice(this, QStringLiteral("In development"));
}

// ---- the page's settings panel ----

void ViewControllerNewSuperGrammar::wireSettingsPanel()
{
    // The six panel buttons are handed over in this order, together with mc and the text lookup.
    pageSettings_.emplace(mc, QList<platform::Button *>{settingsb1, settingsb2, settingsb3, settingsb4, settingsb5, settingsb6},
                          [this](const QString &key) { return localizedText(key); });
    // The panel starts hidden; langandsettingsTapped shows it only while a page is shown.
    settings->hide();
    // Every change made in the panel rebuilds the page through sbordata, which keeps the scroll
    // position of the same page.
    pageSettings_->wire(this, [this] { sbordata(); });
}
