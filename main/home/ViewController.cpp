#include "main/home/ViewController.h"

#include "app/DisplayKeys.h"
#include "app/DudoConfig.h"
#include "app/HomeContent.h"
#include "app/HomeFirstRun.h"
#include "app/MainInterface.h"
#include "main/home/HomeViews.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Fonts.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/StoreReview.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QTextDocument>

#include <cmath>

using platform::Appearance;
using platform::Button;
using platform::MainQueue;
using platform::Transition;
using home::ImageView;
using home::RoundedView;

namespace {

// Colours and images of the asset catalogue.
const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");
const QString kText = QStringLiteral("color_module_main_quorlith_app_text");
const QString kTextSecondary = QStringLiteral("color_module_main_quorlith_app_text_secondary");
const QString kAccent = QStringLiteral("color_module_main_quorlith_app_accent");
const QString kAccentSoft = QStringLiteral("color_module_main_quorlith_app_accent_soft");
const QString kModuleBackground = QStringLiteral("color_module_main_quorlith_app_module_background");
const QString kPanelBackground = QStringLiteral("color_module_main_quorlith_app_panel_background");
const QString kQuoteBackground = QStringLiteral("color_module_main_quorlith_app_quote_background");
const QString kQuoteText = QStringLiteral("color_module_main_quorlith_app_quote_text");
const QString kQuoteAuthor = QStringLiteral("color_module_main_quorlith_app_quote_author");
const QString kTexts = QStringLiteral("color_module_main_quorlith_app_texts");
const QString kTextsSoft = QStringLiteral("color_module_main_quorlith_app_texts_soft");
const QString kBooks = QStringLiteral("color_module_main_quorlith_app_books");
const QString kBooksSoft = QStringLiteral("color_module_main_quorlith_app_books_soft");
const QString kGrammar = QStringLiteral("color_module_main_quorlith_app_grammar");
const QString kGrammarSoft = QStringLiteral("color_module_main_quorlith_app_grammar_soft");

QString image(const char *suffix)
{
    return QStringLiteral("image_module_main_quorlith_app_") + QLatin1String(suffix);
}

// The quote's largest and smallest font sizes (the largest for the narrowest band).
constexpr int kQuotePixelSize = 23;
constexpr int kQuoteSmallestPixelSize = 13;

// A corner radius that makes a button round whatever its size (the radius drawn is
// at most half the shorter side).
constexpr double kRound = 1000;

// The widest the screen's content grows; wider windows centre it.
constexpr int kMaximumContentWidth = 600;

// The screen's sizes follow the width bands of the display settings: 0 narrow,
// 1 medium, 2 wide.
int bandOf(int width)
{
    return int(platform::DisplaySettings::widthBand(width));
}

double scaleOf(int band)
{
    static const double scales[] = {1.0, 1.08, 1.22};
    return scales[std::clamp(band, 0, 2)];
}

QLabel *makeLabel(QWidget *parent, const QString &objectName, const QString &colorName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText); // content text is never markup
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Appearance::bindTextColor(label, colorName);
    return label;
}

QWidget *makeView(QWidget *parent, const QString &objectName)
{
    auto *view = new QWidget(parent);
    view->setObjectName(objectName);
    return view;
}

RoundedView *makeCard(QWidget *parent, const QString &objectName, const QString &colorName, double radius)
{
    auto *card = new RoundedView(colorName, radius, parent);
    card->setObjectName(objectName);
    return card;
}

// A text of the bundle's Info list, or `fallback` where the list has none.
QString infoText(const std::optional<QVariantMap> &info, const QString &key, const QString &fallback)
{
    const QString text = info ? info->value(key).toString() : QString();
    return text.isEmpty() ? fallback : text;
}

// A view's space stays in the layout while it is hidden, so that the screen does not
// reflow as its views are pushed in and out.
void keepPlace(QWidget *view)
{
    QSizePolicy policy = view->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    view->setSizePolicy(policy);
}

// A button that covers its card: the card's content lies in the same grid cell below
// it. The card's corner radius carries over to the highlight.
Button *coverButton(QWidget *card, QWidget *content, const QString &objectName, double radius)
{
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(content, 0, 0);
    auto *button = new Button(card);
    button->setObjectName(objectName);
    button->setCornerRadius(radius);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setCursor(Qt::PointingHandCursor);
    grid->addWidget(button, 0, 0);
    button->raise();
    return button;
}

// An icon in a round or rounded tile of a soft colour.
RoundedView *iconTile(QWidget *parent, const QString &objectName, const QString &tileColor, const QString &imageName,
                      const QString &tint, ImageView **imageOut, const QString &imageObjectName = QString())
{
    auto *tile = makeCard(parent, objectName, tileColor, 0);
    auto *layout = new QGridLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *img = new ImageView(imageName, QSize(24, 24), tint, tile);
    if (!imageObjectName.isEmpty())
        img->setObjectName(imageObjectName);
    layout->addWidget(img, 0, 0, Qt::AlignCenter);
    if (imageOut)
        *imageOut = img;
    return tile;
}

void setShown(QWidget *view, bool shown)
{
    if (view)
        view->setVisible(shown);
}

void addTransition(QWidget *view, const Transition &t)
{
    if (view)
        Transition::add(view, t);
}

void setLabelText(QLabel *label, const TextDictionary &texts, const QString &key)
{
    if (label)
        label->setText(texts.value(key, QStringLiteral("")));
}

// The buttons' two highlight handlers: highlighted, alpha 0.5 over the named colour;
// normal, alpha 1.0 and a clear background.
const QString kOnBackground = QStringLiteral("color_module_main_quorlith_app_on_background");

Button::Handler onBackgroundHandler()
{
    return Button::highlightHandler(kOnBackground);
}

Button::Handler backgroundHandler()
{
    return Button::highlightHandler(kBackground);
}

void giveHandler(Button *button, const Button::Handler &handler)
{
    if (button)
        button->setConfigurationUpdateHandler(handler);
}

} // namespace

ViewController::ViewController(QWidget *parent) : platform::ViewController(parent) {}

ViewController::~ViewController() = default;

// ---- appearance --------------------------------------------------------------

void ViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    showanimation();
}

void ViewController::showanimation()
{
    const Transition a = Transition::push(Transition::Direction::FromLeft, 1.0);
    const Transition b = Transition::push(Transition::Direction::FromRight, 1.0);
    const Transition c = Transition::push(Transition::Direction::FromTop, 1.0);
    const Transition d = Transition::push(Transition::Direction::FromBottom, 1.0);

    addTransition(v0, d);
    addTransition(v1, a);
    addTransition(v2, b);
    addTransition(v4, c);
    addTransition(v5, c);
    addTransition(v6, c);

    for (QWidget *v : {v0.data(), v1.data(), v2.data(), v4.data(), v5.data(), v6.data()})
        setShown(v, true);

    for (QWidget *v : {viewsettings.data(), viewsettings1.data(), viewsettings2.data(), viewsettings3.data(),
                       viewsettings4.data(), viewsettings5.data(), viewsettings6.data()})
        setShown(v, false);

    drawQuote();
}

// With no quote drawn the labels keep their texts.
void ViewController::drawQuote()
{
    if (!mc)
        return;
    const std::optional<home::Quote> quote = home::randomQuote(mc->settings_module_main);
    if (!quote)
        return;
    if (l01)
        l01->setText(quote->text);
    if (l02)
        l02->setText(quote->author);
}

// ---- load -------------------------------------------------------------------

void ViewController::viewDidLoad()
{
    buildLayout();
    platform::ViewController::viewDidLoad();
    mc = DudoConfig::saved();
    if (HomeFirstRun::isDue(*mc))
        HomeFirstRun::run(*mc, width());
    MainInterface::takeChosenLanguage(*mc);
    wireButtons();
}

void ViewController::wireButtons()
{
    const auto wire = [this](Button *button, void (ViewController::*action)(QObject *)) {
        if (!button)
            return;
        QPointer<Button> sender(button);
        connect(button, &QAbstractButton::clicked, this, [this, sender, action] { (this->*action)(sender.data()); });
    };
    wire(b1, &ViewController::b1_);
    wire(b2, &ViewController::b2_);
    wire(b3, &ViewController::b3_);
    wire(b4, &ViewController::b4_);
    wire(b6, &ViewController::b6_);
    wire(settingsb1, &ViewController::settingsb1_);
    wire(settingsb3, &ViewController::settingsb3_);
    wire(settingsb4, &ViewController::settingsb4_);
    wire(settingsb5, &ViewController::settingsb5_);
    wire(settingsb6, &ViewController::settingsb6_);
}

void ViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (!mc)
        mc = DudoConfig::saved();

    MainInterface::loadTexts(*mc);
    const TextDictionary &texts = mc->localization_app;

    setLabelText(l1, texts, QStringLiteral("700001"));
    setLabelText(l2, texts, QStringLiteral("700002"));
    setLabelText(l4, texts, QStringLiteral("700003"));
    setLabelText(l6, texts, QStringLiteral("700008"));

    for (Button *b : {b1.data(), b2.data(), b3.data(), b4.data(), b6.data()})
        giveHandler(b, onBackgroundHandler());

    for (QWidget *v : {v0.data(), v1.data(), v2.data(), v3.data(), v4.data(), v5.data(), v6.data()})
        setShown(v, false);

    setLabelText(settingsl1, texts, QStringLiteral("700008"));
    setLabelText(settingsl3, texts, QStringLiteral("700007"));
    setLabelText(settingsl4, texts, QStringLiteral("700004"));
    setLabelText(settingsl5, texts, QStringLiteral("700006"));
    setLabelText(settingsl6, texts, QStringLiteral("700009"));

    giveHandler(settingsb1, onBackgroundHandler());
    for (Button *b : {settingsb3.data(), settingsb4.data(), settingsb5.data(), settingsb6.data()})
        giveHandler(b, backgroundHandler());

    // The buttons read their captions aloud to assistive technology.
    const auto name = [](Button *button, QLabel *caption) {
        if (button && caption)
            button->setAccessibleName(caption->text());
    };
    name(b1, l1);
    name(b2, l2);
    name(b4, l4);
    name(b6, l6);
    name(settingsb1, settingsl1);
    name(settingsb3, settingsl3);
    name(settingsb4, settingsl4);
    name(settingsb5, settingsl5);
    name(settingsb6, settingsl6);

    fitHeader();
}

// ---- actions ----------------------------------------------------------------

void ViewController::b1_(QObject *)
{
    openLibrary(0);
}

void ViewController::b2_(QObject *)
{
    openLibrary(1);
}

// The reading library of texts (0) or books (1), from this screen's own storyboard.
void ViewController::openLibrary(int chose1)
{
    if (mc)
        mc->chose1 = chose1;
    platform::ViewController *library = instantiateFromOwnStoryboard(QStringLiteral("ViewController1_5"));
    if (!library) {
        qInfo("Home: the reading library is not part of this build");
        return;
    }
    library->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    presentViewController(library, false);
}

void ViewController::b3_(QObject *) {}

void ViewController::b4_(QObject *)
{
    if (!mc)
        return;
    presentFromStoryboard(mc->settings_module_grammar.value(QStringLiteral("storyboard_main")).toString(),
                          mc->settings_module_grammar.value(QStringLiteral("storyboard_class")).toString());
}

void ViewController::settingsb4_(QObject *)
{
    openModule(QStringLiteral("settings_module_advertising_a"));
}

void ViewController::settingsb6_(QObject *)
{
    openModule(QStringLiteral("settings_module_localization_app"));
}

void ViewController::openModule(const QString &moduleSettingsFile)
{
    // Read at every tap: the module's settings file names its storyboard and screen.
    const std::optional<QVariantMap> module = platform::Bundle::dictionary(moduleSettingsFile);
    if (!module) {
        qInfo("Home: no module settings file %s", qPrintable(moduleSettingsFile));
        return;
    }
    presentFromStoryboard(module->value(QStringLiteral("storyboard_main")).toString(),
                          module->value(QStringLiteral("storyboard_class")).toString());
}

void ViewController::presentFromStoryboard(const QString &storyboard, const QString &identifier)
{
    platform::ViewController *screen = platform::Storyboard::instantiate(storyboard, identifier);
    if (!screen) {
        // A module that is not part of this build: the tap does nothing.
        qInfo("Home: storyboard \"%s\" has no screen \"%s\"", qPrintable(storyboard), qPrintable(identifier));
        return;
    }
    screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    presentViewController(screen, false);
}

void ViewController::settingsb1_(QObject *sender)
{
    b6_(sender);
}

void ViewController::b6_(QObject *)
{
    const Transition p = Transition::push(Transition::Direction::FromTop, 0.5);
    const Transition q = Transition::push(Transition::Direction::FromBottom, 0.5);
    const Transition r = Transition::flip(Transition::Direction::FromTop, 0.5);

    const bool closed = viewsettings && viewsettings->isHidden();
    addTransition(viewsettings1, p);

    if (closed) {
        ++panelOpenings_;
        // The panel itself first: its rows' transitions play only inside a visible
        // panel. It has no transition of its own, so its showing is not animated.
        setShown(viewsettings, true);
        setShown(viewsettings1, true);
        addTransition(viewsettings2, p);
        setShown(viewsettings2, true);
        addTransition(viewsettings3, r);
        setShown(viewsettings3, true);
        addTransition(viewsettings4, r);
        setShown(viewsettings4, true);
        addTransition(viewsettings5, q);
        setShown(viewsettings5, true);
        addTransition(viewsettings6, q);
        setShown(viewsettings6, true);

        for (QWidget *v : {v0.data(), v1.data(), v2.data()}) {
            addTransition(v, p);
            setShown(v, false);
        }
        for (QWidget *v : {v4.data(), v5.data(), v6.data()}) {
            addTransition(v, q);
            setShown(v, false);
        }
        return;
    }

    addTransition(viewsettings2, p);
    addTransition(viewsettings3, p);
    addTransition(viewsettings4, r);
    addTransition(viewsettings5, q);
    addTransition(viewsettings6, q);
    showanimation();

    // Half a second after the panel starts to close its views are hidden (again). A
    // panel opened anew in the meantime is left open: hiding it would leave the
    // screen without a single button, the module views being hidden by the opening.
    const quint64 opening = panelOpenings_;
    MainQueue::after(this, 500, [this, opening] {
        if (panelOpenings_ != opening)
            return;
        for (QWidget *v : {viewsettings1.data(), viewsettings2.data(), viewsettings3.data(), viewsettings4.data(),
                           viewsettings5.data(), viewsettings6.data(), viewsettings.data()})
            setShown(v, false);
    });
}

void ViewController::settingsb3_(QObject *)
{
    using platform::UserNotificationCenter;
    UserNotificationCenter *center = UserNotificationCenter::current();
    center->setDelegate(this);
    const int options = UserNotificationCenter::Badge | UserNotificationCenter::Sound | UserNotificationCenter::Alert;
    center->requestAuthorization(options, [](bool, const QString &error) {
        // Granted or not: only an error stops the registration.
        if (!error.isEmpty())
            return;
        MainQueue::async(nullptr, [] { platform::RemoteNotifications::registerForRemoteNotifications(); });
    });
}

void ViewController::settingsb5_(QObject *)
{
    platform::StoreReview::requestReview(window());
}

// ---- the scene --------------------------------------------------------------

void ViewController::style(QWidget *widget, Styled::Kind kind, int base)
{
    styled_.push_back(Styled{widget, kind, base});
}

void ViewController::applyMetrics()
{
    const int band = bandOf(width());
    if (column_) {
        const int margin = band == 0 ? 20 : band == 1 ? 24 : 32;
        const int columnWidth = std::min(width(), kMaximumContentWidth + 2 * margin);
        column_->setGeometry((width() - columnWidth) / 2, 0, columnWidth, height());
        if (auto *layout = column_->layout())
            layout->setContentsMargins(margin, band == 2 ? 40 : 16, margin, band == 2 ? 40 : 24);
    }
    if (band != band_) {
        band_ = band;
        applyBandSizes();
    }
    fitHeader();
}

// On a narrow screen with a long caption of the settings button, the header shows
// the logo without the application's name.
void ViewController::fitHeader()
{
    if (!appName_ || !v5 || !v6 || !column_ || !column_->layout())
        return;
    const QMargins margins = column_->layout()->contentsMargins();
    const int available = column_->width() - margins.left() - margins.right();
    const int spacing = v5->layout() ? v5->layout()->spacing() : 0;
    int logo = 0;
    if (auto *img = v5->findChild<ImageView *>())
        logo = img->sizeHint().width();
    const int needed = logo + spacing + appName_->sizeHint().width() + 12 + v6->sizeHint().width();
    appName_->setVisible(needed <= available);
}

void ViewController::applyBandSizes()
{
    const int band = band_;
    const double scale = scaleOf(band);
    for (const Styled &s : styled_) {
        if (!s.widget)
            continue;
        const int size = int(std::lround(s.base * scale));
        switch (s.kind) {
        case Styled::Font:
        case Styled::BoldFont:
            s.widget->setFont(platform::Fonts::font(platform::Fonts::NotoSans, size, s.kind == Styled::BoldFont));
            break;
        case Styled::MinimumHeight:
            s.widget->setMinimumHeight(size);
            break;
        case Styled::Square:
            s.widget->setFixedSize(size, size);
            break;
        case Styled::Image:
            if (auto *img = qobject_cast<ImageView *>(s.widget.data()))
                img->setImageSize(QSize(size, size));
            break;
        }
    }
}

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's layouts come on as it is first shown, before it is painted; parents'
    // layouts come before their children's in this order.
    if (watched == viewsettings.data() && event->type() == QEvent::Show) {
        viewsettings->removeEventFilter(this);
        const QList<QLayout *> layouts = viewsettings->findChildren<QLayout *>();
        for (QLayout *layout : layouts)
            layout->setEnabled(true);
        for (QLayout *layout : layouts)
            layout->activate();
    }
    // The quote card is laid out anew when its size or its texts change.
    if (watched == v0.data() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fitQuote();
    return platform::ViewController::eventFilter(watched, event);
}

// Gives the quote the largest font, up to the band's size, at which the whole quote
// fits into the card with its mark and its author, so a long quote on a small screen
// is drawn smaller rather than cut.
void ViewController::fitQuote()
{
    if (!v0 || !l01 || !v0->layout())
        return;
    const QMargins margins = v0->layout()->contentsMargins();
    const int textWidth = v0->width() - margins.left() - margins.right();
    if (textWidth <= 0 || v0->height() <= 0)
        return;
    int fixed = margins.top() + margins.bottom();
    for (QLayoutItem *item : {v0->layout()->itemAt(1), v0->layout()->itemAt(2), v0->layout()->itemAt(4),
                              v0->layout()->itemAt(5)}) {
        if (item)
            fixed += item->hasHeightForWidth() ? item->heightForWidth(textWidth) : item->sizeHint().height();
    }
    const int available = v0->height() - fixed;

    const int largest = int(std::lround(kQuotePixelSize * scaleOf(bandOf(width()))));
    int chosen = kQuoteSmallestPixelSize;
    // Measured the way the label lays out wrapped plain text.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setPlainText(l01->text());
    for (int px = largest; px >= kQuoteSmallestPixelSize; --px) {
        document.setDefaultFont(platform::Fonts::font(platform::Fonts::NotoSans, px));
        document.setTextWidth(textWidth);
        if (std::ceil(document.size().height()) <= available) {
            chosen = px;
            break;
        }
    }
    if (l01->font().pixelSize() != chosen)
        l01->setFont(platform::Fonts::font(platform::Fonts::NotoSans, chosen));
}

void ViewController::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    applyMetrics();
}

void ViewController::buildLayout()
{
    platform::Appearance::bindBackground(this, kBackground);
    platform::Appearance::bindTextColor(this, kText);
    // The header and the settings panel both show the application's name: one read.
    const std::optional<QVariantMap> info = platform::Bundle::dictionary(QStringLiteral("Info"));

    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("column"));
    column_ = column;
    auto *stage = new QGridLayout(column);
    stage->setSpacing(0);

    // --- the module views ---
    auto *modules = makeView(column, QStringLiteral("modules"));
    auto *modulesLayout = new QVBoxLayout(modules);
    modulesLayout->setContentsMargins(0, 0, 0, 0);
    modulesLayout->setSpacing(16);

    // v5: the application's name.
    v5 = makeView(modules, QStringLiteral("v5"));
    {
        auto *row = new QHBoxLayout(v5);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto *logo = new ImageView(image("logo"), QSize(34, 34), QString(), v5);
        logo->setObjectName(QStringLiteral("logo"));
        style(logo, Styled::Image, 34);
        auto *name = makeLabel(v5, QStringLiteral("appname"), kText);
        name->setWordWrap(false);
        appName_ = name;
        name->setText(infoText(info, QStringLiteral("name"),
                               QGuiApplication::applicationDisplayName()));
        style(name, Styled::BoldFont, 21);
        row->addWidget(logo);
        row->addWidget(name);
    }

    // v6: the settings button.
    RoundedView *pill = makeCard(modules, QStringLiteral("v6"), kModuleBackground, 0);
    pill->setRelativeRadius(0.5);
    v6 = pill;
    {
        auto *content = makeView(v6, QStringLiteral("v6content"));
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(14, 8, 16, 8);
        row->setSpacing(8);
        auto *gear = new ImageView(image("settings"), QSize(20, 20), kAccent, content);
        gear->setObjectName(QStringLiteral("i6"));
        style(gear, Styled::Image, 20);
        l6 = makeLabel(content, QStringLiteral("l6"), kText);
        l6->setWordWrap(false);
        style(l6, Styled::BoldFont, 15);
        row->addWidget(gear);
        row->addWidget(l6);
        b6 = coverButton(v6, content, QStringLiteral("b6"), kRound);
        style(v6, Styled::MinimumHeight, 44);
    }

    auto *header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(v5);
    header->addStretch(1);
    header->addWidget(v6);
    modulesLayout->addLayout(header);

    // v0: the quote.
    v0 = makeCard(modules, QStringLiteral("v0"), kQuoteBackground, 24);
    {
        auto *layout = new QVBoxLayout(v0);
        layout->setContentsMargins(24, 22, 24, 22);
        layout->setSpacing(0);
        auto *mark = new ImageView(image("quote"), QSize(30, 30), kAccent, v0);
        mark->setObjectName(QStringLiteral("quotemark"));
        style(mark, Styled::Image, 30);
        // The quote's font is chosen by fitQuote(): as large as the card allows.
        l01 = makeLabel(v0, QStringLiteral("l01"), kQuoteText);
        l01->setFont(platform::Fonts::font(platform::Fonts::NotoSans, kQuotePixelSize));
        l02 = makeLabel(v0, QStringLiteral("l02"), kQuoteAuthor);
        style(l02, Styled::BoldFont, 15);
        auto *rule = makeCard(v0, QStringLiteral("quoterule"), kQuoteAuthor, 1);
        rule->setFixedSize(20, 2);

        auto *author = new QHBoxLayout();
        author->setSpacing(10);
        author->addWidget(rule, 0, Qt::AlignVCenter);
        author->addWidget(l02, 1);

        layout->addStretch(1);
        layout->addWidget(mark, 0, Qt::AlignLeft);
        layout->addSpacing(10);
        layout->addWidget(l01);
        layout->addSpacing(16);
        layout->addLayout(author);
        layout->addStretch(1);
    }
    modulesLayout->addWidget(v0, 1);
    v0->installEventFilter(this);

    // v1, v2 (and v3, never shown): the libraries.
    const auto libraryTile = [&](const QString &n, const QString &colorName, const QString &softName,
                                 const char *imageName, QPointer<QLabel> &caption, QPointer<Button> &button) {
        auto *tile = makeCard(modules, QStringLiteral("v") + n, kModuleBackground, 22);
        auto *content = makeView(tile, QStringLiteral("v%1content").arg(n));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(18, 18, 18, 16);
        layout->setSpacing(12);
        auto *icon = iconTile(content, QStringLiteral("i") + n, softName, image(imageName), colorName, nullptr);
        icon->setRelativeRadius(0.5);
        style(icon, Styled::Square, 50);
        if (auto *img = icon->findChild<ImageView *>())
            style(img, Styled::Image, 26);
        caption = makeLabel(content, QStringLiteral("l") + n, kText);
        style(caption, Styled::BoldFont, 17);
        layout->addWidget(icon, 0, Qt::AlignLeft);
        layout->addStretch(1);
        layout->addWidget(caption);
        button = coverButton(tile, content, QStringLiteral("b") + n, 22);
        style(tile, Styled::MinimumHeight, 128);
        return tile;
    };
    v1 = libraryTile(QStringLiteral("1"), kTexts, kTextsSoft, "texts", l1, b1);
    v2 = libraryTile(QStringLiteral("2"), kBooks, kBooksSoft, "books", l2, b2);
    v3 = libraryTile(QStringLiteral("3"), kAccent, kAccentSoft, "quote", l3, b3);
    v3->hide();

    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(16);
    tiles->addWidget(v1, 1);
    tiles->addWidget(v2, 1);
    tiles->addWidget(v3, 1);
    modulesLayout->addLayout(tiles);

    // v4: the grammar course.
    v4 = makeCard(modules, QStringLiteral("v4"), kModuleBackground, 22);
    {
        auto *content = makeView(v4, QStringLiteral("v4content"));
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(18, 14, 18, 14);
        row->setSpacing(14);
        auto *icon = iconTile(content, QStringLiteral("i4"), kGrammarSoft, image("grammar"), kGrammar, nullptr);
        icon->setRelativeRadius(0.5);
        style(icon, Styled::Square, 50);
        if (auto *img = icon->findChild<ImageView *>())
            style(img, Styled::Image, 26);
        l4 = makeLabel(content, QStringLiteral("l4"), kText);
        style(l4, Styled::BoldFont, 17);
        auto *chevron = new ImageView(image("chevron"), QSize(20, 20), kTextSecondary, content);
        chevron->setObjectName(QStringLiteral("chevron4"));
        row->addWidget(icon);
        row->addWidget(l4, 1);
        row->addWidget(chevron);
        b4 = coverButton(v4, content, QStringLiteral("b4"), 22);
        style(v4, Styled::MinimumHeight, 82);
    }
    modulesLayout->addWidget(v4);

    for (QWidget *v : {v0.data(), v1.data(), v2.data(), v4.data(), v5.data(), v6.data()})
        keepPlace(v);

    // --- the settings panel ---
    viewsettings = makeView(column, QStringLiteral("viewsettings"));
    auto *panel = new QVBoxLayout(viewsettings);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(12);

    // Row 1: the title and the close button.
    viewsettings1 = makeView(viewsettings, QStringLiteral("viewsettings1"));
    {
        auto *row = new QHBoxLayout(viewsettings1);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        settingsl1view = makeView(viewsettings1, QStringLiteral("settingsl1view"));
        auto *titleBox = new QVBoxLayout(settingsl1view);
        titleBox->setContentsMargins(0, 0, 0, 0);
        settingsl1 = makeLabel(settingsl1view, QStringLiteral("settingsl1"), kText);
        style(settingsl1, Styled::BoldFont, 28);
        titleBox->addWidget(settingsl1);

        ImageView *closeIcon = nullptr;
        auto *closeTile =
            iconTile(viewsettings1, QStringLiteral("settingsi1view"), kModuleBackground, image("settings_close"),
                     kText, &closeIcon, QStringLiteral("settingsi1"));
        closeTile->setRelativeRadius(0.5);
        style(closeTile, Styled::Square, 44);
        style(closeIcon, Styled::Image, 20);
        settingsi1view = closeTile;
        settingsi1 = closeIcon;
        // The close button covers the round tile, above its icon.
        settingsb1 = new Button(closeTile);
        settingsb1->setObjectName(QStringLiteral("settingsb1"));
        settingsb1->setCornerRadius(kRound);
        settingsb1->setCursor(Qt::PointingHandCursor);
        settingsb1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        static_cast<QGridLayout *>(closeTile->layout())->addWidget(settingsb1, 0, 0);
        settingsb1->raise();

        row->addWidget(settingsl1view, 1, Qt::AlignVCenter);
        row->addWidget(closeTile, 0, Qt::AlignVCenter);
        style(viewsettings1, Styled::MinimumHeight, 56);
    }
    panel->addWidget(viewsettings1);

    // Row 2: the application, with its name and version.
    viewsettings2 = makeCard(viewsettings, QStringLiteral("viewsettings2"), kPanelBackground, 18);
    {
        auto *row = new QHBoxLayout(viewsettings2);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        ImageView *logo = nullptr;
        auto *logoTile = iconTile(viewsettings2, QStringLiteral("settingsi2view"), QString(), image("logo"), QString(),
                                  &logo, QStringLiteral("settingsi2"));
        style(logoTile, Styled::Square, 48);
        style(logo, Styled::Image, 48);
        settingsi2view = logoTile;
        settingsi2 = logo;
        settingsl2view = makeView(viewsettings2, QStringLiteral("settingsl2view"));
        auto *texts = new QVBoxLayout(settingsl2view);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        auto *name = makeLabel(settingsl2view, QStringLiteral("settingsappname"), kText);
        name->setText(infoText(info, QStringLiteral("name"), QGuiApplication::applicationDisplayName()));
        style(name, Styled::BoldFont, 17);
        auto *version = makeLabel(settingsl2view, QStringLiteral("settingsappversion"), kTextSecondary);
        version->setText(infoText(info, QStringLiteral("version"), QCoreApplication::applicationVersion()));
        style(version, Styled::Font, 14);
        texts->addWidget(name);
        texts->addWidget(version);
        row->addWidget(logoTile, 0, Qt::AlignVCenter);
        row->addWidget(settingsl2view, 1, Qt::AlignVCenter);
        style(viewsettings2, Styled::MinimumHeight, 76);
    }
    panel->addWidget(viewsettings2);
    panel->addSpacing(8);

    // Rows 3 to 6: the entries.
    const auto entry = [&](int n, const QString &tileColor, const QString &tint, const char *imageName,
                           QPointer<QWidget> &rowOut, QPointer<QWidget> &labelView, QPointer<QLabel> &caption,
                           QPointer<Button> &button, QPointer<QWidget> &iconView, QPointer<ImageView> &icon) {
        const QString num = QString::number(n);
        auto *row = makeCard(viewsettings, QStringLiteral("viewsettings") + num, kPanelBackground, 16);
        auto *content = makeView(row, QStringLiteral("viewsettings%1content").arg(n));
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(14, 10, 16, 10);
        layout->setSpacing(14);
        ImageView *img = nullptr;
        auto *tile = iconTile(content, QStringLiteral("settingsi%1view").arg(n), tileColor, image(imageName), tint,
                              &img, QStringLiteral("settingsi") + num);
        tile->setRelativeRadius(0.28);
        style(tile, Styled::Square, 36);
        style(img, Styled::Image, 20);
        labelView = makeView(content, QStringLiteral("settingsl%1view").arg(n));
        auto *labelBox = new QVBoxLayout(labelView);
        labelBox->setContentsMargins(0, 0, 0, 0);
        caption = makeLabel(labelView, QStringLiteral("settingsl") + num, kText);
        style(caption, Styled::Font, 17);
        labelBox->addWidget(caption);
        auto *chevron = new ImageView(image("chevron"), QSize(18, 18), kTextSecondary, content);
        chevron->setObjectName(QStringLiteral("settingschevron") + num);
        layout->addWidget(tile, 0, Qt::AlignVCenter);
        layout->addWidget(labelView, 1, Qt::AlignVCenter);
        layout->addWidget(chevron, 0, Qt::AlignVCenter);
        button = coverButton(row, content, QStringLiteral("settingsb") + num, 16);
        style(row, Styled::MinimumHeight, 60);
        rowOut = row;
        iconView = tile;
        icon = img;
        panel->addWidget(row);
    };
    entry(3, kAccentSoft, kAccent, "settings_notifications", viewsettings3, settingsl3view, settingsl3, settingsb3,
          settingsi3view, settingsi3);
    entry(4, kGrammarSoft, kGrammar, "settings_apps", viewsettings4, settingsl4view, settingsl4, settingsb4,
          settingsi4view, settingsi4);
    entry(5, kBooksSoft, kBooks, "settings_review", viewsettings5, settingsl5view, settingsl5, settingsb5,
          settingsi5view, settingsi5);
    entry(6, kTextsSoft, kTexts, "settings_language", viewsettings6, settingsl6view, settingsl6, settingsb6,
          settingsi6view, settingsi6);
    panel->addStretch(1);

    // The panel's rows keep their places while hidden; the closed panel itself takes
    // none, and its layouts stay off until it is first shown (a grab of a module view
    // for its transition sends the pending resize events through the whole window),
    // so the panel's texts are neither measured nor their fonts loaded at start-up.
    for (QWidget *v : {viewsettings1.data(), viewsettings2.data(), viewsettings3.data(), viewsettings4.data(),
                       viewsettings5.data(), viewsettings6.data()})
        keepPlace(v);
    for (QWidget *v : {viewsettings.data(), viewsettings1.data(), viewsettings2.data(), viewsettings3.data(),
                       viewsettings4.data(), viewsettings5.data(), viewsettings6.data()})
        v->hide();
    for (QLayout *layout : viewsettings->findChildren<QLayout *>())
        layout->setEnabled(false);
    viewsettings->installEventFilter(this);

    // The panel lies over the module views, in the same place.
    stage->addWidget(modules, 0, 0);
    stage->addWidget(viewsettings, 0, 0);
    viewsettings->raise();

    applyMetrics();
}
