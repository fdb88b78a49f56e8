/*
 * A screen and its two cell types that show the languages as collapsible groups and store the
 * learner's pick in one configurable slot. viewDidLoad builds the bar and list, copies the rows
 * read by readLanguages into flat parallel lists, then folds them into nested per-group lists. The
 * SectionedList pulls sections, rows, headers and cells from those lists through the data-source
 * methods. otkritost marks the one open group. A header tap toggles which group is open, and a row
 * tap turns the row's tag back into a key and passes it to choose.
 */
#include "app/LanguageChooser.h"

#include "app/DudoConfig.h"
#include "platform/Appearance.h"
#include "platform/ControlButton.h"
#include "platform/Fonts.h"
#include "platform/Transition.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using Colors = platform::Appearance;
using platform::ControlButton;

namespace {

constexpr int kSideMargin = 12;   // between the list's edges and its cards
constexpr int kHeaderHeight = 52;
constexpr int kRowHeight = 48;
constexpr int kCheckSide = 22;
constexpr int kFlagWidth = 32;    // the flags are drawn 4:3
constexpr int kFlagHeight = 24;
constexpr int kRowIndent = 28;    // rows sit under their header's text

// The name suffix, after look_.imagePrefix, of the check-mark image that both header and row cells
// show.
const QString kCheckMark = QStringLiteral("600000");

// A button that covers a cell: it draws nothing but the highlight of a press, and
// says what it does through the cell's text.
ControlButton *coveringButton(QWidget *cell)
{
    auto *button = new ControlButton(cell);
    button->setObjectName(QStringLiteral("button"));
    // Tab focus lets the keyboard reach the cell's action without a click taking focus.
    button->setFocusPolicy(Qt::TabFocus);
    button->setConfigurationUpdateHandler(platform::Button::highlightHandler(
        QStringLiteral("color_module_main_quorlith_app_on_background"), 0.08));
    return button;
}

QLabel *imageView(QWidget *cell, const QString &objectName)
{
    auto *view = new QLabel(cell);
    view->setObjectName(objectName);
    view->setAlignment(Qt::AlignCenter);
    // The image passes presses through, so a tap on it still reaches the covering button.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

QLabel *textView(QWidget *cell, int pixelSize, bool bold)
{
    auto *view = new QLabel(cell);
    view->setObjectName(QStringLiteral("label"));
    view->setTextFormat(Qt::PlainText);
    view->setFont(platform::Fonts::systemFont(pixelSize, bold));
    // Names that begin in a right-to-left script stay at the start of the line too.
    view->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

void fillCard(QWidget *cell, const QString &colorName, int radius)
{
    QPainter painter(cell);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The card is inset by the side margin, like the covering button, so the highlighted area and
    // the painted card match.
    path.addRoundedRect(QRectF(cell->rect().adjusted(kSideMargin, 0, -kSideMargin, 0)), radius, radius);
    painter.fillPath(path, Colors::color(colorName));
}

} // namespace

// ---- cells ----

LanguageHeaderCell::LanguageHeaderCell(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeaderHeight);
    label = textView(this, 17, true);
    image = imageView(this, QStringLiteral("image"));
    button = coveringButton(this);
}

void LanguageHeaderCell::setBackgroundColorName(const QString &name)
{
    background_ = name;
    update();
}

void LanguageHeaderCell::paintEvent(QPaintEvent *)
{
    fillCard(this, background_, 10);
}

void LanguageHeaderCell::resizeEvent(QResizeEvent *)
{
    const int left = kSideMargin + 16;
    // For a 375-point-wide header, checkLeft = 375 - 12 - 14 - 22 = 327, and the label runs from
    // 28 to 319 (291 wide).
    const int checkLeft = width() - kSideMargin - 14 - kCheckSide;
    label->setGeometry(left, 0, checkLeft - 8 - left, height());
    image->setGeometry(checkLeft, (height() - kCheckSide) / 2, kCheckSide, kCheckSide);
    button->setGeometry(rect().adjusted(kSideMargin, 0, -kSideMargin, 0));
}

LanguageRowCell::LanguageRowCell(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kRowHeight);
    image2 = imageView(this, QStringLiteral("image2"));
    label = textView(this, 16, false);
    image1 = imageView(this, QStringLiteral("image1"));
    button = coveringButton(this);
}

void LanguageRowCell::setBackgroundColorName(const QString &name)
{
    background_ = name;
    update();
}

void LanguageRowCell::setFlag(const QString &imageName)
{
    // A language without a flag shows none (and asks for no missing image).
    flag_ = Colors::hasImage(imageName) ? imageName : QString();
    image2->setPixmap(flag_.isEmpty() ? QPixmap() : Colors::image(flag_, QSize(kFlagWidth, kFlagHeight)));
}

void LanguageRowCell::paintEvent(QPaintEvent *)
{
    fillCard(this, background_, 0);
}

void LanguageRowCell::resizeEvent(QResizeEvent *)
{
    // The flag starts at 12 + 28 = 40 and the label at 40 + 32 + 12 = 84, so row text sits
    // indented under the header text.
    const int flagLeft = kSideMargin + kRowIndent;
    image2->setGeometry(flagLeft, (height() - kFlagHeight) / 2, kFlagWidth, kFlagHeight);
    const int labelLeft = flagLeft + kFlagWidth + 12;
    const int checkLeft = width() - kSideMargin - 14 - kCheckSide;
    label->setGeometry(labelLeft, 0, checkLeft - 8 - labelLeft, height());
    image1->setGeometry(checkLeft, (height() - kCheckSide) / 2, kCheckSide, kCheckSide);
    button->setGeometry(rect().adjusted(kSideMargin, 0, -kSideMargin, 0));
}

// ---- screen ----

LanguageChooser::LanguageChooser(const Look &look, const ChoiceSlot &slot, const QString &titleName, QWidget *parent)
    : platform::ViewController(parent), look_(look), slot_(slot)
{
    // The title exists from construction so it carries its object name at once; buildViews later
    // moves it into the bar.
    title_ = new QLabel(this);
    title_->setObjectName(titleName);
}

LanguageChooser::Views LanguageChooser::views() const
{
    return {buttonclose, title_, table};
}

void LanguageChooser::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The configuration must be set before the list loads, because chosenKey reads it for every
    // header and cell.
    mc = DudoConfig::saved();
    buildViews();
    buttonclose->addTarget(ControlButton::Event::TouchUpInside, [this](ControlButton *) { closeTapped(); });
    table->setDataSource(this);

    // The order matters: the flat lists are cleared, then filled, then grouped, and only then does
    // the list reload and read the grouped lists.
    clearLists();
    fillRowLists(readLanguages());
    sborgroups();
    table->reloadData();
    updateTitle();
}

void LanguageChooser::buildViews()
{
    Colors::bindBackground(this, look_.background);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topbar"));
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    buttonclose = new ControlButton(bar);
    buttonclose->setObjectName(QStringLiteral("buttonclose"));
    buttonclose->setFixedSize(44, 44);
    buttonclose->setCornerRadius(22);
    buttonclose->setIconSize(QSize(22, 22));
    buttonclose->setProperty("imageName", look_.closeImage);
    buttonclose->setConfigurationUpdateHandler(platform::Button::highlightHandler(look_.text, 0.12));
    Colors::onStyleChange(buttonclose, [b = buttonclose.data(), look = look_] {
        b->setIcon(Colors::icon(look.closeImage, Colors::color(look.text)));
    });
    title_->setParent(bar);
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(platform::Fonts::systemFont(20, true));
    Colors::bindTextColor(title_, look_.text);
    auto *balance = new QWidget(bar); // keeps the title in the middle
    balance->setFixedSize(44, 44);
    barLayout->addWidget(buttonclose);
    barLayout->addWidget(title_, 1);
    barLayout->addWidget(balance);
    root->addWidget(bar);

    table = new platform::SectionedList(this);
    table->setObjectName(QStringLiteral("table"));
    table->setFrameShape(QFrame::NoFrame);
    table->setSectionFooterHeight(6);
    // A little room between the bar and the first header.
    table->setContentInsets(QMargins(0, 1, 0, 0));
    table->setEndPadding(16);
    Colors::bindTextColor(table, look_.text);
    table->registerReusable(QStringLiteral("header"), [] { return new LanguageHeaderCell; });
    table->registerReusable(QStringLiteral("cell"), [] { return new LanguageRowCell; });
    root->addWidget(table, 1);
}

void LanguageChooser::clearLists()
{
    // Every list is emptied so a second load does not append to rows already held.
    for (QStringList *list : {&keylang, &keyios, &keyloc, &name, &nameen, &country, &priority, &keyflag, &name2,
                              &nameen2, &otkritost})
        list->clear();
    for (QList<QStringList> *list : {&keylang2, &keyios2, &keyloc2, &country2, &priority2, &keyflag2})
        list->clear();
}

void LanguageChooser::fillRowLists(const QList<LanguageRow> &rows)
{
    for (const LanguageRow &row : rows) {
        keylang << row.keyLang;
        keyios << row.keyIos;
        keyloc << row.keyLoc;
        name << row.name;
        nameen << row.nameEn;
        country << row.country;
        priority << row.priority;
        keyflag << row.keyFlag;
    }
}

// Groups only consecutive rows with the same English name. For English names [A, A, B] this gives
// nameen2 [A, B] and keylang2 [[k0, k1], [k2]]. If equal names are not adjacent, each run becomes
// its own group.
void LanguageChooser::sborgroups()
{
    name2.clear();
    nameen2.clear();
    for (QList<QStringList> *list : {&keylang2, &keyios2, &keyloc2, &country2, &priority2, &keyflag2})
        list->clear();

    // No row leaves no group (an empty list).
    QStringList groupKeys, groupIos, groupLocs, groupCountries, groupPriorities, groupFlags;
    const auto closeGroup = [&] {
        keylang2 << groupKeys;
        keyios2 << groupIos;
        keyloc2 << groupLocs;
        country2 << groupCountries;
        priority2 << groupPriorities;
        keyflag2 << groupFlags;
        for (QStringList *list : {&groupKeys, &groupIos, &groupLocs, &groupCountries, &groupPriorities, &groupFlags})
            list->clear();
    };
    for (int i = 0; i < keylang.size(); ++i) {
        // The i == 0 test comes first, so nameen2.last() is read only once it holds a group.
        if (i == 0 || nameen[i] != nameen2.last()) {
            if (i > 0)
                closeGroup();
            name2 << name[i];
            nameen2 << nameen[i];
        }
        groupKeys << keylang[i];
        groupIos << keyios[i];
        groupLocs << keyloc[i];
        groupCountries << country[i];
        groupPriorities << priority[i];
        groupFlags << keyflag[i];
    }
    // The last group is closed here. Without a row there is no group to close.
    if (!keylang.isEmpty())
        closeGroup();

    // Every group starts closed, and the flags are rebuilt to match the new group count.
    otkritost = QStringList(name2.size(), QStringLiteral("0"));
}

// ---- the list ----

int LanguageChooser::numberOfSections(platform::SectionedList *)
{
    return static_cast<int>(name2.size());
}

int LanguageChooser::numberOfRows(platform::SectionedList *, int section)
{
    // A closed group shows no rows. value() yields an empty default, so a section beyond the lists
    // also gives 0.
    if (otkritost.value(section) != QLatin1String("1"))
        return 0;
    return static_cast<int>(keylang2.value(section).size());
}

QWidget *LanguageChooser::headerForSection(platform::SectionedList *list, int s)
{
    // Anything else from the reuse queue gives no header.
    auto *header = qobject_cast<LanguageHeaderCell *>(list->dequeueReusable(QStringLiteral("header")));
    if (!header)
        return nullptr;
    const bool open = otkritost.value(s) == QLatin1String("1");
    header->image->setPixmap(Colors::image(look_.imagePrefix + kCheckMark, QSize(kCheckSide, kCheckSide)));
    // The check mark shows on a group's header when any of its rows holds the chosen key.
    header->image->setHidden(!keylang2.value(s).contains(chosenKey()));
    header->label->setText(name2.value(s) + QStringLiteral(" | ") + nameen2.value(s));
    // The tag is the section index, which presssheader reads back.
    header->button->setTag(s);
    // Cells are reused, so old targets are removed first; otherwise a reused header would run its
    // tap once per earlier use.
    header->button->removeAllTargets();
    header->button->addTarget(ControlButton::Event::TouchUpInside,
                              [this](ControlButton *sender) { presssheader(sender); });
    header->button->setAccessibleName(header->label->text());
    header->button->setAccessibleDescription(open ? tr("Expanded") : tr("Collapsed"));
    header->setBackgroundColorName(look_.colorPrefix
                                   + (open ? QStringLiteral("headercell_on") : QStringLiteral("headercell_off")));
    platform::animateOpacity(header, 0.5, 1.0, 0.5);
    return header;
}

QWidget *LanguageChooser::cellForRow(platform::SectionedList *list, int s, int r)
{
    auto *cell = qobject_cast<LanguageRowCell *>(list->dequeueReusable(QStringLiteral("cell")));
    if (!cell)
        return nullptr;
    const QString key = keylang2.value(s).value(r);
    cell->label->setText(country2.value(s).value(r));
    cell->image1->setPixmap(Colors::image(look_.imagePrefix + kCheckMark, QSize(kCheckSide, kCheckSide)));
    cell->setFlag(look_.imagePrefix + keyflag2.value(s).value(r));
    // The tag holds the key as an integer, and presscell turns it back to text. A key such as
    // "007" comes back as "7" and matches no row.
    cell->button->setTag(key.toInt());
    cell->button->removeAllTargets();
    cell->button->addTarget(ControlButton::Event::TouchUpInside, [this](ControlButton *sender) { presscell(sender); });
    cell->button->setAccessibleName(cell->label->text());
    const bool chosen = key == chosenKey();
    cell->image1->setHidden(!chosen);
    cell->button->setAccessibleDescription(chosen ? tr("Selected") : QString());
    cell->setBackgroundColorName(look_.colorPrefix + (chosen ? QStringLiteral("cell_on") : QStringLiteral("cell_off")));
    platform::Transition::add(cell, platform::Transition::push(platform::Transition::Direction::FromRight, 0.5)
                                        .withTiming(platform::Transition::Timing::EaseInEaseOut));
    return cell;
}

// ---- the choice ----

QString LanguageChooser::chosenKey() const
{
    // The member pointer in slot_ picks which field of languages() this screen shows and sets.
    // Without a configuration the key is empty and nothing reads as chosen.
    return mc ? mc->languages().*slot_.key : QString();
}

void LanguageChooser::choose(const QString &key, const QString &loc)
{
    // Both the in-memory field and the setting are set before the save, so the choice stands even
    // when the save fails.
    mc->languages().*slot_.key = key;
    mc->languages().*slot_.loc = loc;
    mc->settings().setSetting(slot_.keySetting, key);
    mc->settings().setSetting(slot_.locSetting, loc);
    // The choice holds for this session even when the file cannot be written.
    if (!mc->settings().saveSettings())
        qWarning("%s", slot_.unsavedWarning);
    // The notification follows the save attempt whether or not it succeeded.
    languageChosen();
}

// ---- taps ----

void LanguageChooser::presssheader(ControlButton *sender)
{
    const int g = sender->tag();
    // A tag outside the current groups is ignored.
    if (g < 0 || g >= otkritost.size())
        return;
    // Only one group is ever open. Tapping a closed header opens it and closes the rest. Tapping
    // the open one closes all.
    const bool wasClosed = otkritost[g] == QLatin1String("0");
    for (QString &open : otkritost)
        open = QStringLiteral("0");
    if (wasClosed)
        otkritost[g] = QStringLiteral("1");
    table->reloadData();
    // NotFound as the row asks for the group's header rather than one of its rows.
    table->scrollToRow(g, platform::SectionedList::NotFound, look_.headerScroll, true);
}

void LanguageChooser::presscell(ControlButton *sender)
{
    const QString k = QString::number(sender->tag());
    const qsizetype i = keylang.indexOf(k);
    // A key that does not read back from its number (a sign, leading zeros, not a
    // number) names no row: the tap chooses nothing.
    if (i < 0)
        return;
    choose(k, keyloc[i]);
    // The reload moves the check mark and the on/off colours to the new choice.
    table->reloadData();
}
