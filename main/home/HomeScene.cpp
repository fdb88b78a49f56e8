/*
 * Builds the home screen's widget tree once: a column whose single-cell grid stacks the module
 * views (header, quote card, library tiles, grammar row) under the settings panel and its six
 * rows. SceneBuilder privately inherits HomeOutlets and fills those pointers as it builds, while
 * style() records each widget with a kind and base size instead of sizing it. build() returns the
 * outlets, the column, the name label and the recorded list together in a HomeScene. The screen
 * widget gets colour bindings and becomes the event filter of the quote card and the panel.
 */
#include "main/home/HomeScene.h"

#include "main/home/HomeViews.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace home {

using platform::Appearance;
using platform::Button;

// It lies outside the unnamed namespace, so unlike the names below it has external linkage and can
// be named from other files.
const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");

namespace {

// Colours and images of the asset catalogue.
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

// Example: image("logo") gives "image_module_main_quorlith_app_logo".
QString image(const char *suffix)
{
    return QStringLiteral("image_module_main_quorlith_app_") + QLatin1String(suffix);
}

// A corner radius that makes a button round whatever its size (the radius drawn is
// at most half the shorter side).
constexpr double kRound = 1000;

// Every label wraps by default; the header name and the pill label turn wrapping off. Because a
// label is transparent to the mouse, a press on it goes to what lies under it.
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
    // Example: with no Info list, or with a "version" key holding an empty string, the version
    // label falls back to applicationVersion().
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
    // The card must have no layout yet: this grid becomes its layout and holds both widgets in
    // cell 0,0.
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(content, 0, 0);
    auto *button = new Button(card);
    button->setObjectName(objectName);
    button->setCornerRadius(radius);
    // With the Ignored size policy the button adds nothing to the card's size hint; it only fills
    // the cell that the content sizes.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setCursor(Qt::PointingHandCursor);
    grid->addWidget(button, 0, 0);
    // The content was added first, so raising the button puts it on top, where it receives the
    // presses.
    button->raise();
    return button;
}

// An icon in a round or rounded tile of a soft colour.
RoundedView *iconTile(QWidget *parent, const QString &objectName, const QString &tileColor, const QString &imageName,
                      const QString &tint, ImageView **imageOut, const QString &imageObjectName = QString())
{
    // The radius is 0 here; callers that want a round or rounded tile set a relative radius
    // afterwards.
    auto *tile = makeCard(parent, objectName, tileColor, 0);
    auto *layout = new QGridLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    // The 24 by 24 size is only a start; the callers here then record an Image style entry with
    // their own base size.
    auto *img = new ImageView(imageName, QSize(24, 24), tint, tile);
    if (!imageObjectName.isEmpty())
        img->setObjectName(imageObjectName);
    layout->addWidget(img, 0, 0, Qt::AlignCenter);
    // imageOut may be null when the caller finds the image later with findChild.
    if (imageOut)
        *imageOut = img;
    return tile;
}

// Builds the scene into its own outlets, then hands them over with the column and the
// band sizes.
class SceneBuilder : private HomeOutlets {
public:
    explicit SceneBuilder(QWidget *screen) : screen_(screen) {}
    HomeScene build();

private:
    // Only records the entry: nothing is resized or restyled here, and the list keeps the order of
    // the calls.
    void style(QWidget *widget, Styled::Kind kind, int base) { styled_.push_back(Styled{widget, kind, base}); }

    QWidget *screen_;
    QPointer<QWidget> column_;
    QPointer<QLabel> appName_;
    std::vector<Styled> styled_;
};

HomeScene SceneBuilder::build()
{
    platform::Appearance::bindBackground(screen_, kBackground);
    platform::Appearance::bindTextColor(screen_, kText);
    // The header and the settings panel both show the application's name: one read.
    const std::optional<QVariantMap> info = platform::Bundle::dictionary(QStringLiteral("Info"));

    auto *column = new QWidget(screen_);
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
        // The name stays on one line beside the logo.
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
    // A relative radius of 0.5 rounds the short ends fully, which gives a pill.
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

    // The stretch between them holds the name at the left edge and the settings pill at the right.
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
        // This label gets no style() entry, unlike the author label.
        l01->setFont(platform::Fonts::font(platform::Fonts::NotoSans, kQuotePixelSize));
        l02 = makeLabel(v0, QStringLiteral("l02"), kQuoteAuthor);
        style(l02, Styled::BoldFont, 15);
        // A 20 by 2 card in the author colour makes a short rule before the author's name.
        auto *rule = makeCard(v0, QStringLiteral("quoterule"), kQuoteAuthor, 1);
        rule->setFixedSize(20, 2);

        auto *author = new QHBoxLayout();
        author->setSpacing(10);
        author->addWidget(rule, 0, Qt::AlignVCenter);
        author->addWidget(l02, 1);

        // The stretches above and below centre the mark, the quote and the author vertically in
        // the card.
        layout->addStretch(1);
        layout->addWidget(mark, 0, Qt::AlignLeft);
        layout->addSpacing(10);
        layout->addWidget(l01);
        layout->addSpacing(16);
        layout->addLayout(author);
        layout->addStretch(1);
    }
    // With stretch factor 1, the quote card takes the height the other module views leave free.
    modulesLayout->addWidget(v0, 1);
    // The screen widget receives the card's events first.
    v0->installEventFilter(screen_);

    // v1, v2 (and v3, never shown): the libraries.
    const auto libraryTile = [&](const QString &n, const QString &colorName, const QString &softName,
                                 const char *imageName, QPointer<QLabel> &caption, QPointer<Button> &button) {
        // n names every part: for example, n = 1 gives v1, v1content, i1, l1 and b1. caption and
        // button are written into the outlets through the references.
        auto *tile = makeCard(modules, QStringLiteral("v") + n, kModuleBackground, 22);
        auto *content = makeView(tile, QStringLiteral("v%1content").arg(n));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(18, 18, 18, 16);
        layout->setSpacing(12);
        auto *icon = iconTile(content, QStringLiteral("i") + n, softName, image(imageName), colorName, nullptr);
        icon->setRelativeRadius(0.5);
        // The square icon tile has base size 50, and its image 26.
        style(icon, Styled::Square, 50);
        // iconTile was given no out-pointer, so the image is found inside the tile; if none is
        // found, only the tile is styled.
        if (auto *img = icon->findChild<ImageView *>())
            style(img, Styled::Image, 26);
        caption = makeLabel(content, QStringLiteral("l") + n, kText);
        style(caption, Styled::BoldFont, 17);
        layout->addWidget(icon, 0, Qt::AlignLeft);
        layout->addStretch(1);
        layout->addWidget(caption);
        // The radius is 22, the tile card's own, so the press highlight follows its corners.
        button = coverButton(tile, content, QStringLiteral("b") + n, 22);
        style(tile, Styled::MinimumHeight, 128);
        return tile;
    };
    v1 = libraryTile(QStringLiteral("1"), kTexts, kTextsSoft, "texts", l1, b1);
    v2 = libraryTile(QStringLiteral("2"), kBooks, kBooksSoft, "books", l2, b2);
    // v3 is built like the others but hidden at once and never made to keep its place, so it takes
    // no room in the row.
    v3 = libraryTile(QStringLiteral("3"), kAccent, kAccentSoft, "quote", l3, b3);
    v3->hide();

    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(16);
    // With equal stretch, the visible tiles share the row's width evenly.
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
        // Stretch 1 on the caption pushes the chevron to the right edge.
        row->addWidget(l4, 1);
        row->addWidget(chevron);
        b4 = coverButton(v4, content, QStringLiteral("b4"), 22);
        style(v4, Styled::MinimumHeight, 82);
    }
    modulesLayout->addWidget(v4);

    // v3 is left out: it stays hidden and takes no space.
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
        // The title label sits in its own view, settingsl1view, which takes the row's spare width.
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
        // The cast relies on iconTile always giving its tile a QGridLayout.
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
        // Unlike the other tiles, this one gets an empty tile colour and tint; the tile and the
        // logo both have base size 48.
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
        // Same text as the header name, from the Info list read once above.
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
    // These 8 come on top of the panel's spacing of 12 and set the entries apart from the two rows
    // above.
    panel->addSpacing(8);

    // Rows 3 to 6: the entries.
    const auto entry = [&](int n, const QString &tileColor, const QString &tint, const char *imageName,
                           QPointer<QWidget> &rowOut, QPointer<QWidget> &labelView, QPointer<QLabel> &caption,
                           QPointer<Button> &button, QPointer<QWidget> &iconView, QPointer<ImageView> &icon) {
        // Example: n = 4 makes viewsettings4, settingsi4view, settingsi4, settingsl4view,
        // settingsl4 and settingsb4, stores them in the referenced outlets and appends the row to
        // the panel.
        const QString num = QString::number(n);
        auto *row = makeCard(viewsettings, QStringLiteral("viewsettings") + num, kPanelBackground, 16);
        auto *content = makeView(row, QStringLiteral("viewsettings%1content").arg(n));
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(14, 10, 16, 10);
        layout->setSpacing(14);
        ImageView *img = nullptr;
        auto *tile = iconTile(content, QStringLiteral("settingsi%1view").arg(n), tileColor, image(imageName), tint,
                              &img, QStringLiteral("settingsi") + num);
        // At 0.28 of the shorter side the tile is a rounded square, not a circle like the header
        // tiles.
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
        // Radius 16 matches the row card, so the press highlight follows its corners.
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
    // The stretch keeps the rows at the top of the panel.
    panel->addStretch(1);

    // The panel's rows keep their places while hidden; the closed panel itself takes
    // none, and its layouts stay off until it is first shown (a grab of a module view
    // for its transition sends the pending resize events through the whole window),
    // so the panel's texts are neither measured nor their fonts loaded at start-up.
    for (QWidget *v : {viewsettings1.data(), viewsettings2.data(), viewsettings3.data(), viewsettings4.data(),
                       viewsettings5.data(), viewsettings6.data()})
        keepPlace(v);
    // All seven are hidden, the panel included; the settings toggle shows them again.
    for (QWidget *v : {viewsettings.data(), viewsettings1.data(), viewsettings2.data(), viewsettings3.data(),
                       viewsettings4.data(), viewsettings5.data(), viewsettings6.data()})
        v->hide();
    // findChildren searches recursively, so the rows' and tiles' layouts are switched off along
    // with the panel's own.
    for (QLayout *layout : viewsettings->findChildren<QLayout *>())
        layout->setEnabled(false);
    viewsettings->installEventFilter(screen_);

    // The panel lies over the module views, in the same place.
    stage->addWidget(modules, 0, 0);
    stage->addWidget(viewsettings, 0, 0);
    // Raised so that, when shown, the panel lies above the module views and takes the presses.
    viewsettings->raise();

    // The cast copies the builder's own outlets into the scene; styled_ is moved, not copied.
    return HomeScene{static_cast<const HomeOutlets &>(*this), column_, appName_, std::move(styled_)};
}

} // namespace

HomeScene buildHomeScene(QWidget *screen)
{
    // The builder is a temporary: its outlets are copied into the returned scene before it is
    // destroyed.
    return SceneBuilder(screen).build();
}

} // namespace home
