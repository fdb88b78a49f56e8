/*
 * Builds the course screen's widget tree and the fading notice. buildCourseViews stacks a top bar,
 * a search row and a body in a vertical layout. The list and the web view share the body's single
 * grid cell. The settings panel is created hidden with a 3×2 grid of buttons. Colours are looked
 * up by name through platform::Appearance; the search bar and settings panel restyle themselves
 * through onStyleChange handlers. showFadingNotice centres a label, then fades it out with an
 * opacity effect and deletes it.
 */
#include "grammar/course/CourseLayout.h"

#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Button.h"
#include "platform/Fonts.h"
#include "platform/SectionedList.h"
#include "platform/Transition.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace grammar {

// These four names are exported through the header for use outside this file.
const QString kCourseImageLanguage = QStringLiteral("image_grammar_language");
const QString kCourseImageSettings = QStringLiteral("image_grammar_settings");
const QString kCourseBackground = QStringLiteral("color_module_grammar_system_background_app");
const QString kCourseAccent = QStringLiteral("color_module_grammar_system_accent");

namespace {

using Colors = platform::Appearance;

// References to the exported strings, so the short names and the exported names always denote the
// same objects.
const QString &kImageLanguage = kCourseImageLanguage;
const QString &kBackground = kCourseBackground;
const QString &kAccent = kCourseAccent;
const QString kText = QStringLiteral("color_module_grammar_system_text");
const QString kTextSecondary = QStringLiteral("color_module_grammar_system_text_secondary");
const QString kPanel = QStringLiteral("color_module_grammar_system_header_background");
const QString kPanelButton = QStringLiteral("color_module_grammar_system_panel_button");
const QString kSearchBackground = QStringLiteral("color_module_grammar_system_search_background");

} // namespace

CourseViews buildCourseViews(QWidget *screen)
{
    CourseViews v;
    Colors::bindBackground(screen, kBackground);

    auto *root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top bar.
    auto *bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("topbar"));
    // A bar 56 high with margins of 4 above and below leaves 48 for the 44-high buttons.
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    v.back = new CourseButton(bar);
    v.back->setObjectName(QStringLiteral("back"));
    v.back->setFixedSize(44, 44);
    // A radius of half the 44 side makes the button round.
    v.back->setCornerRadius(22);
    v.back->setImage(QStringLiteral("image_grammar_back"), kText);
    v.back->setImageSize(QSize(24, 24));
    v.lable = new QLabel(bar);
    v.lable->setObjectName(QStringLiteral("lable"));
    v.lable->setTextFormat(Qt::PlainText);
    v.lable->setAlignment(Qt::AlignCenter);
    v.lable->setFont(platform::Fonts::systemFont(20, true));
    Colors::bindTextColor(v.lable, kText);
    v.langandsettings = new CourseButton(bar);
    v.langandsettings->setObjectName(QStringLiteral("langandsettings"));
    v.langandsettings->setFixedSize(44, 44);
    v.langandsettings->setCornerRadius(22);
    v.langandsettings->setImage(kImageLanguage, kAccent);
    v.langandsettings->setImageSize(QSize(26, 26));
    barLayout->addWidget(v.back);
    // Stretch 1 gives the title all the width left between the two buttons.
    barLayout->addWidget(v.lable, 1);
    barLayout->addWidget(v.langandsettings);
    root->addWidget(bar);

    // Search bar.
    v.searchbar = new QLineEdit(screen);
    v.searchbar->setObjectName(QStringLiteral("searchbar"));
    v.searchbar->setClearButtonEnabled(true);
    v.searchbar->setFocusPolicy(Qt::ClickFocus); // the keyboard comes with a tap, not at start
    v.searchbar->setFixedHeight(40);
    v.searchbar->setFont(platform::Fonts::systemFont(16));
    // The action starts with an empty icon; the style handler sets and recolours it together with
    // the style sheet.
    QAction *searchIcon = v.searchbar->addAction(QIcon(), QLineEdit::LeadingPosition);
    Colors::onStyleChange(v.searchbar, [bar = v.searchbar, searchIcon] {
        searchIcon->setIcon(Colors::icon(QStringLiteral("image_grammar_search"), Colors::color(kTextSecondary)));
        bar->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 12px; padding: 0 8px;"
                                          " background: %1; color: %2; }")
                               .arg(Colors::color(kSearchBackground).name(QColor::HexArgb),
                                    Colors::color(kText).name(QColor::HexArgb)));
    });
    auto *searchRow = new QWidget(screen);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 2, 12, 8);
    searchLayout->addWidget(v.searchbar);
    searchRow->setObjectName(QStringLiteral("searchrow"));
    root->addWidget(searchRow);
    // Events of the search bar go to screen's eventFilter.
    v.searchbar->installEventFilter(screen);

    // The list and the page share the rest of the screen.
    auto *body = new QWidget(screen);
    auto *bodyLayout = new QGridLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    v.table = new platform::SectionedList(body);
    v.table->setObjectName(QStringLiteral("table"));
    v.table->registerReusable(QStringLiteral("header"), [] { return new TableViewHeaderNewSuperGrammar; });
    v.table->registerReusable(QStringLiteral("cell"), [] { return new TableViewCellNewSuperGrammar; });
    v.table->registerReusable(QStringLiteral("level3"), [] { return new TableViewLevel3NewSuperGrammar; });
    v.webview = new grammar::GrammarWebView(body);
    v.webview->setObjectName(QStringLiteral("webview"));
    v.webview->hide();
    bodyLayout->addWidget(v.table, 0, 0);
    // Both widgets sit in cell (0, 0), so they overlap. With the web view hidden the list shows,
    // and switching their visibility swaps which one fills the body.
    bodyLayout->addWidget(v.webview, 0, 0);
    // Stretch 1 gives the body all the height below the two fixed bars.
    root->addWidget(body, 1);

    // The settings panel floats over the page.
    v.settings = new QWidget(screen);
    v.settings->setObjectName(QStringLiteral("settings"));
    // A plain QWidget paints a style-sheet background only with this attribute.
    v.settings->setAttribute(Qt::WA_StyledBackground);
    Colors::onStyleChange(v.settings, [panel = v.settings] {
        // The #settings selector matches only the panel's object name, so its border and radius do
        // not pass to the buttons inside it.
        panel->setStyleSheet(QStringLiteral("#settings { background: %1; border-radius: 16px; border: 1px solid %2; }")
                                 .arg(Colors::color(kPanel).name(QColor::HexArgb),
                                      Colors::color(QStringLiteral("color_module_grammar_system_separator"))
                                          .name(QColor::HexArgb)));
    });
    auto *grid = new QGridLayout(v.settings);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(8);
    // Each button is parented to the panel and placed at the given cell of into. While pressed it
    // drops to 0.55 alpha.
    const auto makeSettingsButton = [&v](const QString &name, const QString &title, int row, int column,
                                           QGridLayout *into) {
        auto *b = new platform::Button(title, v.settings);
        b->setObjectName(name);
        b->setBackgroundColorName(kPanelButton);
        b->setTitleColorName(kText);
        b->setCornerRadius(10);
        b->setFixedHeight(40);
        b->setFont(platform::Fonts::systemFont(15, true));
        b->setConfigurationUpdateHandler([](platform::Button *button) {
            button->setAlpha(button->state() == platform::Button::State::Highlighted ? 0.55 : 1.0);
        });
        into->addWidget(b, row, column);
        return b;
    };
    v.settingsb1 = makeSettingsButton(QStringLiteral("settingsb1"), QStringLiteral("A−"), 0, 0, grid);
    // settingsb2 and settingsb4 to settingsb6 get no title here.
    v.settingsb2 = makeSettingsButton(QStringLiteral("settingsb2"), QString(), 0, 1, grid);
    v.settingsb3 = makeSettingsButton(QStringLiteral("settingsb3"), QStringLiteral("A+"), 0, 2, grid);
    v.settingsb4 = makeSettingsButton(QStringLiteral("settingsb4"), QString(), 1, 0, grid);
    v.settingsb5 = makeSettingsButton(QStringLiteral("settingsb5"), QString(), 1, 1, grid);
    v.settingsb6 = makeSettingsButton(QStringLiteral("settingsb6"), QString(), 1, 2, grid);
    // These fonts replace the 15-point font the maker set, making the smaller-A and larger-A
    // buttons differ in size.
    v.settingsb1->setFont(platform::Fonts::systemFont(17, true));
    v.settingsb3->setFont(platform::Fonts::systemFont(21, true));
    // The middle column gets 3 of every 7 stretch units. For example, 660 of free width splits
    // into about 189, 283 and 189.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    v.settings->hide();
    return v;
}

QLabel *showFadingNotice(QWidget *screen, const QString &text)
{
    auto *label = new QLabel(text, screen);
    label->setObjectName(QStringLiteral("notice"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::Fonts::systemFont(18, true));
    // The colours are read once at creation, so a notice keeps them even if the appearance changes
    // while it shows.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 10px; }")
                             .arg(Colors::color(QStringLiteral("color_module_grammar_system_text")).name(QColor::HexArgb),
                                  Colors::color(kBackground).name(QColor::HexArgb)));
    // For a 400×800 screen the label is 200×100 and is moved to (100, 350).
    label->setGeometry(0, 0, screen->width() / 2, 100);
    label->move((screen->width() - label->width()) / 2, (screen->height() - label->height()) / 2);
    label->show();
    // Raised so it draws above the list, web view and panel.
    label->raise();

    auto *effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(1.0);
    label->setGraphicsEffect(effect);
    // The animation is a child of the label, so it goes when the label goes.
    auto *fade = new QPropertyAnimation(effect, "opacity", label);
    fade->setObjectName(QStringLiteral("fade"));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(3000);
    // The phone's ease-out timing.
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // Control points (0, 0) and (0.58, 1): opacity drops quickly at first and eases into 0 near
    // the end of the 3000 ms.
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    fade->setEasingCurve(easeOut);
    // The label deletes itself when the fade ends, so the returned pointer must not be kept beyond
    // that.
    QObject::connect(fade, &QPropertyAnimation::finished, label, &QObject::deleteLater);
    fade->start();
    return label;
}

} // namespace grammar
