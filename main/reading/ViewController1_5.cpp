/*
 * Shows a library of books or texts as collapsible sections, each with its chapters or parts, and
 * opens the drill for a tapped chapter. viewDidLoad builds the widgets, takes the shared
 * configuration and the chosen language, picks the tables and loads the library once.
 * viewDidAppear reads the statistics again and reloads the list. The data-source methods rebind
 * reusable headers and cells from library_ on every reload. numberOfRows shows rows only for the
 * section stored in otkritost_, which header taps change. Each button's tag encodes what it stands
 * for, and the tap handlers decode that tag.
 */
#include "main/reading/ViewController1_5.h"

#include "app/DudoConfig.h"
#include "app/MainInterface.h"
#include "main/reading/DrillText.h"
#include "platform/Appearance.h"
#include "platform/ControlButton.h"
#include "platform/Fonts.h"
#include "platform/Label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using Look = platform::Appearance;
using platform::ControlButton;
using platform::StyledText;

namespace {

const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");
const QString kCard = QStringLiteral("color_module_main_quorlith_app_module_background");
const QString kText = QStringLiteral("color_module_main_quorlith_app_text");
const QString kTextSecondary = QStringLiteral("color_module_main_quorlith_app_text_secondary");
const QString kAccent = QStringLiteral("color_module_main_quorlith_app_accent");
const QString kAccentSoft = QStringLiteral("color_module_main_quorlith_app_accent_soft");
const QString kSeparator = QStringLiteral("color_module_main_quorlith_app_separator");
const QString kBookImage = QStringLiteral("image_module_main_quorlith_system_book_chapter");
constexpr auto kTap = ControlButton::Event::TouchUpInside;

// The buttons over headers and rows: held, half transparent over the background colour.
void giveFeedback(ControlButton *button)
{
    // States other than Highlighted and Normal leave the alpha and the colour as they were; Normal
    // undoes what Highlighted set.
    button->setConfigurationUpdateHandler([](platform::Button *b) {
        if (b->state() == platform::Button::State::Highlighted) {
            b->setAlpha(0.5);
            b->setBackgroundColorName(kBackground);
        } else if (b->state() == platform::Button::State::Normal) {
            b->setAlpha(1.0);
            b->setBackgroundColorName(QString());
        }
    });
}

// The button shares grid cell (0, 0) with the content and is raised above it, so it covers the
// whole header or row and takes its taps. The Ignored size policy keeps the button from affecting
// the size of the cell.
ControlButton *coverButton(QWidget *owner, QGridLayout *grid)
{
    auto *button = new ControlButton(owner);
    button->setObjectName(QStringLiteral("button"));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setCursor(Qt::PointingHandCursor);
    button->setCornerRadius(12);
    grid->addWidget(button, 0, 0);
    button->raise();
    return button;
}

// The statistics line of a book, text, chapter or part.
StyledText statisticsLine(const reading::StatFigures &f)
{
    // This goes through showstatwithda, so headers and rows get the line-break form of the
    // statistics line in bold 17.
    return ViewController1_5::showstatwithda(QString::number(f.da), QString::number(f.net), QString::number(f.procent));
}

platform::Label *makeLabel(QWidget *parent, const QString &name, const QFont &font, const QString &colour)
{
    auto *label = new platform::Label(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setTextColorName(colour);
    // Labels ignore the mouse, so a tap on the text always reaches the cover button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// ---- cells ------------------------------------------------------------------------

ViewController1_5TableViewHeader::ViewController1_5TableViewHeader(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 0);
    view = new QWidget(this);
    view->setObjectName(QStringLiteral("view"));
    outer->addWidget(view);
    auto *grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *card = new QWidget(view);
    Look::bindBackground(card, kCard);
    card->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    viewimage = new QWidget(card);
    viewimage->setObjectName(QStringLiteral("viewimage"));
    viewimage->setFixedSize(52, 52);
    Look::bindBackground(viewimage, kAccentSoft);
    auto *imageGrid = new QGridLayout(viewimage);
    imageGrid->setContentsMargins(0, 0, 0, 0);
    image = new QLabel(viewimage);
    image->setObjectName(QStringLiteral("image"));
    image->setFixedSize(30, 30);
    imageGrid->addWidget(image, 0, 0, Qt::AlignCenter);
    row->addWidget(viewimage, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    label = makeLabel(card, QStringLiteral("label"), platform::Fonts::systemFont(18, true), kText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label2 = makeLabel(card, QStringLiteral("label2"), platform::Fonts::systemFont(15), kTextSecondary);
    label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(label);
    texts->addWidget(label2);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    label3 = makeLabel(card, QStringLiteral("label3"), platform::Fonts::systemFont(17, true), kText);
    label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label3->setWordWrap(false);
    row->addWidget(label3);
    // The card is added to the grid first and the cover button after it; that order, together with
    // raise in coverButton, puts the button on top.
    grid->addWidget(card, 0, 0);
    button = coverButton(view, grid);
    // When the appearance changes, the image is drawn again with the stored tint colour resolved
    // anew. Before setImage has stored a name there is nothing to draw, so the empty check skips
    // it.
    Look::onStyleChange(this, [this] {
        if (image && !imageName_.isEmpty())
            image->setPixmap(Look::image(imageName_, QSize(30, 30), Look::color(tintName_)));
    });
}

void ViewController1_5TableViewHeader::setImage(const QString &imageName, const QString &tintColorName)
{
    // The names are kept so that the style-change handler in the constructor can redraw the same
    // image.
    imageName_ = imageName;
    tintName_ = tintColorName;
    image->setPixmap(Look::image(imageName_, QSize(30, 30), Look::color(tintName_)));
}

ViewController1_5TableViewCell::ViewController1_5TableViewCell(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 0, 12, 0);
    view = new QWidget(this);
    view->setObjectName(QStringLiteral("view"));
    outer->addWidget(view);
    auto *grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(view);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 10, 12, 10);
    label = makeLabel(content, QStringLiteral("label"), platform::Fonts::systemFont(16), kText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 1);
    label2 = makeLabel(content, QStringLiteral("label2"), platform::Fonts::systemFont(17, true), kText);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2->setWordWrap(false);
    row->addWidget(label2);
    grid->addWidget(content, 0, 0);
    auto *line = new QWidget(view);
    line->setFixedHeight(1);
    Look::bindBackground(line, kSeparator);
    // The separator shares the content's grid cell, aligned to the bottom, so it lies along the
    // row's lower edge without adding height.
    grid->addWidget(line, 0, 0, Qt::AlignBottom);
    button = coverButton(view, grid);
}

// ---- the screen ----------------------------------------------------------------------

ViewController1_5::ViewController1_5(QWidget *parent) : platform::ViewController(parent) {}

ViewController1_5::~ViewController1_5() = default;

void ViewController1_5::buildLayout()
{
    Look::bindBackground(this, kBackground);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    buttonclose = new ControlButton(bar);
    buttonclose->setObjectName(QStringLiteral("buttonclose"));
    buttonclose->setFixedSize(44, 44);
    buttonclose->setIconSize(QSize(24, 24));
    buttonclose->setCornerRadius(8);
    buttonclose->setProperty("imageName", QStringLiteral("image_module_grammar_exercise_back"));
    buttonclose->setConfigurationUpdateHandler(platform::Button::highlightHandler(kAccentSoft, 1.0));
    // The icon is rebuilt from the accent colour on every appearance change, so it follows the
    // current style.
    Look::onStyleChange(buttonclose, [b = buttonclose.data()] {
        b->setIcon(Look::icon(QStringLiteral("image_module_grammar_exercise_back"), Look::color(kAccent)));
    });
    labeltop = makeLabel(bar, QStringLiteral("labeltop"), platform::Fonts::systemFont(20, true), kText);
    labeltop->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(buttonclose);
    barLayout->addWidget(labeltop, 1);
    // A spacing equal to the close button's 44-pixel width keeps the title centred in the bar.
    barLayout->addSpacing(44);
    root->addWidget(bar);
    table = new platform::SectionedList(this);
    table->setObjectName(QStringLiteral("table"));
    // The list creates headers and cells through these factories and hands them back through
    // dequeue under the same keys.
    table->registerReusable(QStringLiteral("header"), [this] { return new ViewController1_5TableViewHeader(table); });
    table->registerReusable(QStringLiteral("cell"), [this] { return new ViewController1_5TableViewCell(table); });
    root->addWidget(table, 1);
}

ViewController1_5::Views ViewController1_5::views() const
{
    return {buttonclose, labeltop, table};
}

void ViewController1_5::viewDidLoad()
{
    buildLayout();
    platform::ViewController::viewDidLoad();
    mc = DudoConfig::saved();
    // The chosen language has to be set before loadLibrary, because translated reads
    // chosenlangstring to pick the title columns.
    MainInterface::takeChosenLanguage(*mc);

    names_ = reading::LibraryNames::of(mc->settings_module_main(), mc->readingSelection().chose1);
    labeltop->setText(mc->texts().localization_app.value(names_.titleKey, QStringLiteral("")));

    library_ = reading::loadLibrary(names_, *mc);
    // Every section starts closed, so the first reload shows headers only.
    otkritost_ = -1;

    buttonclose->addTarget(kTap, [this](ControlButton *sender) { back(sender); });
    table->setDataSource(this);
    table->setSectionFooterHeight(2);
    table->setContentInsets(QMargins(0, 0, 0, 12));
    // No statistics have been read yet, so the statistics labels stay empty until viewDidAppear
    // fills them.
    table->reloadData();
}

void ViewController1_5::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // viewWillAppear can run without viewDidLoad having set mc, so it takes the saved
    // configuration itself.
    if (!mc)
        mc = DudoConfig::saved();
    MainInterface::loadTexts(*mc);
}

void ViewController1_5::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (!mc)
        return;
    // The library's title follows the interface texts loaded as it appeared.
    labeltop->setText(mc->texts().localization_app.value(names_.titleKey, QStringLiteral("")));
    // Statistics are read on every appearance, so counts from a drill that has just been closed
    // show up when the library comes back.
    reading::readLibraryStatistics(stats_, mc->readingSelection().chose1, library_);
    table->reloadData();
}

StyledText ViewController1_5::showstatwithda(const QString &da, const QString &net, const QString &procent)
{
    // The line break puts the percentage above the counts in the narrow statistics label.
    StyledText line = reading::statLine(procent, da, net, QStringLiteral("\n"));
    line.addAttribute(StyledText::FontKey, platform::Fonts::systemFont(17, true));
    return line;
}

int ViewController1_5::numberOfSections(platform::SectionedList *)
{
    return int(library_.size());
}

int ViewController1_5::numberOfRows(platform::SectionedList *, int section)
{
    // This is what makes the list an accordion: only the open section reports rows, and every
    // closed section reports none. An out-of-range section also gives zero rows.
    if (section != otkritost_ || section < 0 || section >= library_.size())
        return 0;
    return int(library_[section].chapters.size());
}

QWidget *ViewController1_5::headerForSection(platform::SectionedList *list, int section)
{
    // dequeue may fail; the list then gets no header for this section.
    auto *header = list->dequeue<ViewController1_5TableViewHeader>(QStringLiteral("header"));
    if (!header)
        return nullptr;
    // QList::value returns a default entry for an out-of-range section, so the code below never
    // indexes past the end.
    const reading::LibraryEntry entry = library_.value(section);
    if (names_.books) {
        header->setImage(kBookImage, kAccent);
        header->label2->setText(entry.titledop);
        header->label2->show();
    } else {
        header->setImage(entry.image, kAccent);
        header->label2->hide();
    }
    header->label->setText(entry.title);
    // A reused header still carries the targets of its earlier binding; clearing them keeps one
    // tap from calling presssheader once for every earlier binding.
    header->button->removeAllTargets();
    giveFeedback(header->button);
    // The tag carries the section index that presssheader reads back.
    header->button->setTag(section);
    header->button->setAccessibleName(entry.title);
    header->button->addTarget(kTap, [this](ControlButton *sender) { presssheader(sender); });
    // keystats1 is empty until the first viewDidAppear, and the label is blanked then so that a
    // reused header does not show another book's figures.
    if (entry.keystats1)
        header->label3->setStyledText(statisticsLine(*entry.keystats1));
    else
        header->label3->setText(QStringLiteral(""));
    return header;
}

QWidget *ViewController1_5::cellForRow(platform::SectionedList *list, int section, int row)
{
    auto *cell = list->dequeue<ViewController1_5TableViewCell>(QStringLiteral("cell"));
    if (!cell)
        return nullptr;
    const reading::LibraryChapter chapter = library_.value(section).chapters.value(row);
    cell->label->setText(chapter.title2);
    cell->button->removeAllTargets();
    giveFeedback(cell->button);
    // The tag packs section and row together: section 2, row 5 gives 2005, which presscell splits
    // back into 2005 / 1000 = 2 and 2005 % 1000 = 5.
    cell->button->setTag(section * 1000 + row);
    cell->button->setAccessibleName(chapter.title2);
    cell->button->addTarget(kTap, [this](ControlButton *sender) { presscell(sender); });
    if (chapter.keystats2)
        cell->label2->setStyledText(statisticsLine(*chapter.keystats2));
    else
        cell->label2->setText(QStringLiteral(""));
    return cell;
}

void ViewController1_5::presssheader(ControlButton *sender)
{
    // A null sender becomes -1, which the range check rejects.
    const int t = sender ? sender->tag() : -1;
    if (t < 0 || t >= library_.size())
        return;
    // A tap on the open section closes it; a tap on another opens that one alone.
    otkritost_ = otkritost_ == t ? -1 : t;
    table->reloadData();
    // Only brings the tapped header into view; a header in view stays where it is.
    table->scrollToRow(t, platform::SectionedList::NotFound, platform::SectionedList::ScrollPosition::None, true);
}

void ViewController1_5::presscell(ControlButton *sender)
{
    if (!sender || !mc)
        return;
    const int s = sender->tag() / 1000;
    const int r = sender->tag() % 1000;
    // The decoded indices are checked against the library as it is now, so a tag from an earlier
    // reload cannot index past the end.
    if (s < 0 || s >= library_.size() || r < 0 || r >= library_[s].chapters.size())
        return;
    const reading::LibraryEntry &entry = library_[s];
    ReadingSelection &chosen = mc->readingSelection();
    // The book or text key, the chapter id and the chapter title are written into the shared
    // reading selection before the drill is created.
    chosen.chose2 = entry.keyword;
    chosen.chose3 = entry.chapters[r].keyword2;
    chosen.chose4 = entry.chapters[r].title2;
    platform::ViewController *drill = instantiateFromOwnStoryboard(QStringLiteral("ViewController2"));
    if (!drill)
        return;
    drill->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    // The drill is shown full screen without animation; the library keeps its state underneath
    // while the drill is shown.
    presentViewController(drill, false);
}

void ViewController1_5::back(QObject *)
{
    // Dismisses without animation, returning to the screen that presented the library.
    dismissViewControllerAnimated(false);
}
