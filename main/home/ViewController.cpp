#include "main/home/ViewController.h"

#include "app/DisplayKeys.h"
#include "app/DudoConfig.h"
#include "app/HomeContent.h"
#include "app/HomeFirstRun.h"
#include "app/MainInterface.h"
#include "main/home/HomeNavigation.h"
#include "main/home/HomeRequests.h"
#include "main/home/HomeViews.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using platform::Button;
using home::ImageView;
using home::kBackground;
using home::kQuotePixelSize;
using home::kQuoteSmallestPixelSize;

namespace {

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
    home::pushInModules(*this);
    drawQuote();
}

// With no quote drawn the labels keep their texts.
void ViewController::drawQuote()
{
    if (!mc)
        return;
    const std::optional<home::Quote> quote = home::randomQuote(mc->settings_module_main());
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
    const TextDictionary &texts = mc->texts().localization_app;

    setLabelText(l1, texts, QStringLiteral("700001"));
    setLabelText(l2, texts, QStringLiteral("700002"));
    setLabelText(l4, texts, QStringLiteral("700003"));
    setLabelText(l6, texts, QStringLiteral("700008"));

    for (Button *b : {b1.data(), b2.data(), b3.data(), b4.data(), b6.data()})
        giveHandler(b, onBackgroundHandler());

    home::hideModules(*this);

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
    home::openLibrary(this, mc, 0);
}

void ViewController::b2_(QObject *)
{
    home::openLibrary(this, mc, 1);
}

void ViewController::b3_(QObject *) {}

void ViewController::b4_(QObject *)
{
    if (!mc)
        return;
    home::openGrammar(this, *mc);
}

void ViewController::settingsb4_(QObject *)
{
    home::openModule(this, QStringLiteral("settings_module_advertising_a"));
}

void ViewController::settingsb6_(QObject *)
{
    home::openModule(this, QStringLiteral("settings_module_localization_app"));
}

void ViewController::settingsb1_(QObject *sender)
{
    b6_(sender);
}

void ViewController::b6_(QObject *)
{
    panel_.toggle(this, *this, [this] { showanimation(); });
}

void ViewController::settingsb3_(QObject *)
{
    home::requestNotificationPermission(this);
}

void ViewController::settingsb5_(QObject *)
{
    home::requestStoreReview(window());
}

// ---- the scene --------------------------------------------------------------

void ViewController::buildLayout()
{
    home::HomeScene scene = home::buildHomeScene(this);
    static_cast<home::HomeOutlets &>(*this) = scene.outlets;
    column_ = scene.column;
    appName_ = scene.appName;
    styled_ = std::move(scene.styled);
    applyMetrics();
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
