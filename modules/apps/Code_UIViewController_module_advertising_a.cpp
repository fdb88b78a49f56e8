/*
 * Runs the further-apps screen: a title with a close button, a framed feedback area that composes
 * a mail, and a list of the other apps two to a row. viewDidLoad builds the widgets, loads the
 * interface texts and fills six parallel lists, one entry per app, through readFurtherApps. The
 * list then asks cellForRow for cells, and configureRow and configureHalf copy app i into the left
 * half of row i / 2 when i is even and into the right half when it is odd. Opening or closing a
 * description flips that app's entry in otkritost and the priority of its height constraint, then
 * animates the change. Once the change has played out, the row is rebuilt from the lists so the
 * cell and the lists agree again.
 */
#include "modules/apps/Code_UIViewController_module_advertising_a.h"

#include "modules/apps/AppViews.h"
#include "modules/apps/Code_UITableViewCell_module_advertising_a.h"
#include "modules/apps/FurtherApps.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/ExternalLinks.h"
#include "platform/Fonts.h"
#include "platform/MailComposer.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using apps::AppImageView;
using apps::BorderedView;
using apps::DescriptionArea;
using apps::ImageButton;
using Cell = Code_UITableViewCell_module_advertising_a;

namespace {

const QString kSettingsFile = QStringLiteral("settings_module_advertising_a");
// Every border of the screen.
const QString kBorder = QStringLiteral("color_module_advertising_a_background");
const QString kScreen = QStringLiteral("color_module_advertising_a_screen_background");
const QString kCard = QStringLiteral("color_module_advertising_a_card");
const QString kText = QStringLiteral("color_module_advertising_a_text");
const QString kAccent = QStringLiteral("color_module_advertising_a_accent");
const QString kButtonBackground = QStringLiteral("color_module_advertising_a_button_background");

constexpr double kHalfTurn = std::numbers::pi / 2;
constexpr int kMaximumContentWidth = 760;

// Looks a key up in the bundle's Info dictionary and gives fallback when the dictionary is missing
// or the value is empty, so callers see an empty result only when fallback is empty.
QString infoValue(const QString &key, const QString &fallback)
{
    const std::optional<QVariantMap> info = platform::Bundle::dictionary(QStringLiteral("Info"));
    const QString value = info ? info->value(key).toString() : QString();
    return value.isEmpty() ? fallback : value;
}

} // namespace

Code_UIViewController_module_advertising_a::Code_UIViewController_module_advertising_a(QWidget *parent)
    : platform::ViewController(parent)
{
}

Code_UIViewController_module_advertising_a::~Code_UIViewController_module_advertising_a() = default;

Code_UIViewController_module_advertising_a::Views Code_UIViewController_module_advertising_a::views() const
{
    return {label, button, view2, label2, button2, table};
}

void Code_UIViewController_module_advertising_a::viewDidLoad()
{
    // The widgets are built first so the outlets are set before anything below uses them.
    buildLayout();
    platform::ViewController::viewDidLoad();
    mc = DudoConfig::saved();
    table->setDataSource(this);

    // Clearing first keeps a repeated load from appending every app a second time, which would
    // break the one-entry-per-app alignment of the six lists.
    keys.clear();
    images.clear();
    links.clear();
    ids.clear();
    otkritost.clear();
    locales.clear();

    const QVariantMap settings = platform::Bundle::dictionary(kSettingsFile).value_or(QVariantMap());
    localization = mc->localization_without_crypt(settings.value(QStringLiteral("bazanamelocal")).toString(),
                                                  settings.value(QStringLiteral("bazatablelocal")).toString());

    const QString ownId = infoValue(QStringLiteral("bundle_identifier"), QString());
    // The running app's own bundle identifier is passed so the list leaves that app out.
    const QList<apps::ListedApp> listed = apps::readFurtherApps(settings, ownId, mc->languages().chosenlangstring);
    for (const apps::ListedApp &app : listed) {
        keys << app.key;
        images << app.image;
        links << app.link;
        ids << app.id;
        // Every app starts closed.
        otkritost << QStringLiteral("0");
        locales << app.texts;
    }

    label->setText(localization.value(QStringLiteral("700002")));
    label2->setText(localization.value(QStringLiteral("700001")));
    // The cover button carries no text of its own, so it takes the caption as its accessible name.
    button2->setAccessibleName(label2->text());

    view2->setBorder(kBorder, 2.0);

    connect(button, &QAbstractButton::clicked, this, [this] { close_(button); });
    connect(button2, &QAbstractButton::clicked, this, [this] { mail_(button2); });

    table->reloadData();
}

// ---- the list ----

int Code_UIViewController_module_advertising_a::numberOfSections(platform::SectionedList *)
{
    return 1;
}

int Code_UIViewController_module_advertising_a::numberOfRows(platform::SectionedList *, int)
{
    // Two apps per row, rounding up: 5 apps give 3 rows.
    return apps::rowsForApps(static_cast<int>(images.size()));
}

QWidget *Code_UIViewController_module_advertising_a::cellForRow(platform::SectionedList *list, int, int row)
{
    auto *cell = list->dequeue<Cell>(Cell::kReuseIdentifier);
    if (!cell)
        return nullptr;
    configureRow(cell, row);
    return cell;
}

void Code_UIViewController_module_advertising_a::configureRow(Cell *cell, int row)
{
    // Borders and corners are set again on every use, so a reused cell looks the same whatever it
    // showed before.
    for (BorderedView *v : {cell->stack1.data(), static_cast<BorderedView *>(cell->image1.data()),
                            static_cast<BorderedView *>(cell->view12.data()), cell->stack2.data(),
                            static_cast<BorderedView *>(cell->image2.data()),
                            static_cast<BorderedView *>(cell->view22.data())}) {
        v->setBorder(kBorder, 2.0);
        v->setCornerRadius(20);
    }
    for (ImageButton *b : {cell->button11.data(), cell->button12.data(), cell->button21.data(), cell->button22.data()}) {
        b->setImageInsets(10);
        b->setCornerRadius(20);
    }

    configureHalf(cell, 2 * row, true);
    // With 5 apps, row 2 holds only app 4: 2*2+1 equals 5, so the right half is hidden but keeps
    // its space. Any other row shows apps 2*row and 2*row+1.
    if (2 * row + 1 == images.size()) {
        cell->view2->hide();
    } else {
        cell->view2->show();
        configureHalf(cell, 2 * row + 1, false);
    }

    // Taps reach the screen through the cell's signals, connected once when the cell
    // was made: a reused cell never reports a tap twice.
    for (ImageButton *arrow : {cell->button11.data(), cell->button21.data()})
        arrow->setEnabled(true);
    // The row is measured again because its halves may now hold descriptions of other lengths and
    // open states.
    cell->refreshHeight();
}

void Code_UIViewController_module_advertising_a::configureHalf(Cell *cell, int i, bool left)
{
    // Each widget of the chosen half is picked once here, so the rest of the method serves both
    // halves.
    AppImageView *image = left ? cell->image1 : cell->image2;
    QLabel *title = left ? cell->label11 : cell->label21;
    QLabel *description = left ? cell->label12 : cell->label22;
    DescriptionArea *area = left ? cell->view12 : cell->view22;
    ImageButton *arrow = left ? cell->button11 : cell->button21;
    ImageButton *link = left ? cell->button12 : cell->button22;
    apps::HeightConstraint *height = left ? cell->height1 : cell->height2;

    image->setImageName(apps::imageNameFor(images.value(i)));
    const QStringList texts = locales.value(i);
    title->setText(texts.value(0));
    description->setText(texts.value(1));
    // The area's tag is offset by 10000 so pressb1_ can find it among a cell's widgets by app
    // index; app 3 gets 10003.
    area->tag = i + 10000;

    // A closed app needs priority 1000 and an unturned arrow, and an open one needs priority 250
    // and an arrow turned by kHalfTurn. The arrow is turned only when its present angle disagrees,
    // so a reused cell's arrow is never turned twice.
    const double angle = arrow->rotation();
    if (otkritost.value(i) == QLatin1String("0")) {
        height->priority = 1000;
        if (angle != 0)
            arrow->setRotation(angle - kHalfTurn);
    } else {
        height->priority = 250;
        if (angle == 0)
            arrow->setRotation(angle + kHalfTurn);
    }
    area->setAnimatedHeight(std::nullopt);

    // The tags carry the app index to the tap handlers.
    image->tag = i;
    arrow->tag = i;
    link->tag = i;
    image->setAccessibleName(texts.value(0));
    link->setAccessibleName(texts.value(0));
    arrow->setAccessibleName(texts.value(0));
}

Cell *Code_UIViewController_module_advertising_a::cellOfRow(int row) const
{
    // Only section 0 exists; a destroyed list gives null.
    return table ? qobject_cast<Cell *>(table->cellAt(0, row)) : nullptr;
}

void Code_UIViewController_module_advertising_a::reloadRow(int row)
{
    Cell *cell = cellOfRow(row);
    if (!cell)
        return;
    configureRow(cell, row);
    table->updateRowHeights();
}

// ---- actions ----

void Code_UIViewController_module_advertising_a::close_(QObject *)
{
    dismissViewControllerAnimated(false);
}

void Code_UIViewController_module_advertising_a::pressb1_(ImageButton *sender)
{
    if (!sender)
        return;
    // For example, tag 5 is row 2, and its area is the one tagged 10005, in the right half. If the
    // row has no cell now or its areas show other apps, nothing changes.
    const int i = sender->tag;
    Cell *cell = cellOfRow(i / 2);
    DescriptionArea *area = nullptr;
    if (cell) {
        for (DescriptionArea *candidate : {cell->view12.data(), cell->view22.data()})
            if (candidate && candidate->tag == i + 10000)
                area = candidate;
    }
    if (!area || i < 0 || i >= otkritost.size())
        return;
    // The arrow stays disabled until the timer below enables it, so a second tap cannot start
    // another change mid-animation.
    sender->setEnabled(false);

    apps::HeightConstraint &constraint = area->constraint;
    const double angle = sender->rotation();
    // The present height is read before the priority changes so the animation can start from it.
    const int shownHeight = area->height();
    // Priority 1000 means closed, so any other value means this tap closes the description.
    const bool collapse = constraint.priority != 1000;
    if (collapse) {
        otkritost[i] = QStringLiteral("0");
        constraint.priority = 1000;
    } else {
        otkritost[i] = QStringLiteral("1");
        constraint.priority = 250;
    }

    if (collapse && angle != 0)
        sender->setRotation(angle - kHalfTurn, kExpandSeconds);
    else if (!collapse && angle == 0)
        sender->setRotation(angle + kHalfTurn, kExpandSeconds);

    // The cell or the list may be destroyed before the animation ends, so the callback checks the
    // guarded pointers first.
    QPointer<Cell> guardedCell(cell);
    area->animateHeightChange(shownHeight, kExpandSeconds, [this, guardedCell] {
        if (!guardedCell || !table)
            return;
        guardedCell->refreshHeight();
        table->updateRowHeights();
    });

    // When the change has played out the arrow takes taps again and the row is
    // shown anew from the lists.
    QPointer<ImageButton> arrow(sender);
    // kExpandSeconds of 1.0 gives a 1000 ms delay, matching the animation. The row is looked up
    // again by i / 2 rather than through the old cell.
    platform::MainQueue::after(this, static_cast<int>(kExpandSeconds * 1000), [this, arrow, i] {
        if (arrow)
            arrow->setEnabled(true);
        reloadRow(i / 2);
    });
}

void Code_UIViewController_module_advertising_a::pressb2_(ImageButton *sender)
{
    if (sender)
        openLink(sender->tag);
}

void Code_UIViewController_module_advertising_a::pressb2image_(AppImageView *view)
{
    if (view)
        openLink(view->tag);
}

void Code_UIViewController_module_advertising_a::openLink(int index)
{
    // An index outside links, such as a negative tag, opens nothing.
    if (index < 0 || index >= links.size())
        return;
    platform::ExternalLinks::open(QUrl(links.at(index), QUrl::StrictMode));
}

void Code_UIViewController_module_advertising_a::mail_(QObject *)
{
    if (!platform::MailComposer::canSendMail()) {
        qInfo("Feedback: this desktop has no mail client for mailto: links");
        return;
    }
    const QVariantMap settings = platform::Bundle::dictionary(kSettingsFile).value_or(QVariantMap());
    platform::MailComposer composer;
    // The recipient comes from the module settings file; the subject and body fall back to the
    // application's own name and version when Info lacks them.
    composer.setToRecipients({settings.value(QStringLiteral("feedback_address")).toString()});
    composer.setSubject(infoValue(QStringLiteral("name"), QGuiApplication::applicationDisplayName()));
    composer.setMessageBody(apps::feedbackBody(platform::Device::model(), platform::Device::systemVersion(),
                                               infoValue(QStringLiteral("version"),
                                                         QCoreApplication::applicationVersion()),
                                               infoValue(QStringLiteral("bundle_identifier"), QString())));
    if (!composer.present())
        qWarning("Feedback: the mail client could not be opened");
}

// ---- the scene ----

void Code_UIViewController_module_advertising_a::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    // column_ is set only once buildLayout has run, so resizes before viewDidLoad are ignored.
    if (!column_)
        return;
    // Keeps the content at most 760 wide and centred: a screen 1000 wide gives a column 760 wide
    // starting at x 120.
    const int w = std::min(width(), kMaximumContentWidth);
    column_->setGeometry((width() - w) / 2, 0, w, height());
}

void Code_UIViewController_module_advertising_a::buildLayout()
{
    platform::Appearance::bindBackground(this, kScreen);
    platform::Appearance::bindTextColor(this, kText);

    column_ = new QWidget(this);
    column_->setObjectName(QStringLiteral("column"));
    auto *layout = new QVBoxLayout(column_);
    layout->setContentsMargins(16, 20, 16, 0);
    layout->setSpacing(16);

    auto *header = new QHBoxLayout();
    label = new QLabel(column_);
    label->setObjectName(QStringLiteral("label"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(platform::Fonts::systemFont(30, true));
    auto *close = new ImageButton(column_);
    close->setObjectName(QStringLiteral("button"));
    close->setImage(QStringLiteral("image_module_advertising_a_close"), kText);
    close->setProperty("imageName", QStringLiteral("image_module_advertising_a_close"));
    close->setImageInsets(11);
    close->setFixedSize(44, 44);
    close->setCornerRadius(22);
    close->setBackgroundColorName(kCard);
    button = close;
    header->addWidget(label, 1);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    // The framed feedback area: the whole area is the button.
    view2 = new BorderedView(column_);
    view2->setObjectName(QStringLiteral("view2"));
    view2->setBackgroundColorName(kCard);
    view2->setCornerRadius(20);
    {
        auto *grid = new QGridLayout(view2);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *content = new QWidget(view2);
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(14, 12, 16, 12);
        row->setSpacing(12);
        auto *icon = new ImageButton(content);
        icon->setObjectName(QStringLiteral("mailicon"));
        icon->setImage(QStringLiteral("image_module_advertising_a_mail"), kAccent);
        icon->setImageInsets(10);
        icon->setFixedSize(44, 44);
        icon->setCornerRadius(14);
        icon->setBackgroundColorName(kButtonBackground);
        // The icon and chevron ignore the mouse so clicks anywhere in the area go to the cover
        // button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        label2 = new QLabel(content);
        label2->setObjectName(QStringLiteral("label2"));
        label2->setTextFormat(Qt::PlainText);
        label2->setWordWrap(true);
        label2->setFont(platform::Fonts::systemFont(18));
        auto *chevron = new ImageButton(content);
        chevron->setImage(QStringLiteral("image_module_advertising_a_arrow"), kText);
        chevron->setFixedSize(24, 24);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        row->addWidget(label2, 1);
        row->addWidget(chevron);
        grid->addWidget(content, 0, 0);
        // The cover shares grid cell 0,0 with the content and is raised above it. Ignored size
        // policies keep it from adding to the area's size, so it fills whatever space the content
        // needs.
        auto *cover = new platform::Button(view2);
        cover->setObjectName(QStringLiteral("button2"));
        cover->setCornerRadius(20);
        cover->setCursor(Qt::PointingHandCursor);
        cover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        cover->setConfigurationUpdateHandler(platform::Button::highlightHandler(kBorder, 0.5));
        grid->addWidget(cover, 0, 0);
        cover->raise();
        button2 = cover;
    }
    layout->addWidget(view2);

    table = new platform::SectionedList(column_);
    table->setObjectName(QStringLiteral("table"));
    table->setEndPadding(20);
    // The factory makes a fresh cell and routes its three tap signals to the matching handlers.
    table->registerReusable(Cell::kReuseIdentifier, [this] {
        auto *cell = new Cell();
        connect(cell, &Cell::arrowTapped, this, &Code_UIViewController_module_advertising_a::pressb1_);
        connect(cell, &Cell::linkTapped, this, &Code_UIViewController_module_advertising_a::pressb2_);
        connect(cell, &Cell::imageTapped, this, &Code_UIViewController_module_advertising_a::pressb2image_);
        return cell;
    });
    // A stretch of 1 gives the list all the height left over by the header and the feedback area.
    layout->addWidget(table, 1);
}
