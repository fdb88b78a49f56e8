#include "grammar/course/ViewControllerNewSuperGrammar.h"

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Fonts.h"
#include "platform/MainQueue.h"
#include "platform/Transition.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using grammar::CourseButton;
using Colors = platform::Appearance;

namespace {

constexpr double kPi = 3.14159265358979323846;

const QString kStatisticsFile = QStringLiteral("DudoStatGrammarName.db");
const QString kImageLanguage = QStringLiteral("image_grammar_language");
const QString kImageSettings = QStringLiteral("image_grammar_settings");
const QString kBackground = QStringLiteral("color_module_grammar_system_background_app");
const QString kText = QStringLiteral("color_module_grammar_system_text");
const QString kTextSecondary = QStringLiteral("color_module_grammar_system_text_secondary");
const QString kAccent = QStringLiteral("color_module_grammar_system_accent");
const QString kPanel = QStringLiteral("color_module_grammar_system_header_background");
const QString kPanelButton = QStringLiteral("color_module_grammar_system_panel_button");
const QString kSearchBackground = QStringLiteral("color_module_grammar_system_search_background");

// The placeholder of an exercise in a page text: 18 "@", "_", key, "_", unused, "_", 18 "@".
const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression re(
        QStringLiteral("@@@@@@@@@@@@@@@@@@_(.*?)_(.*?)_@@@@@@@@@@@@@@@@@@"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isIdentifier(const QString &name)
{
    return DudoConfig::isSafeIdentifier(name);
}

// type05 -> Type05
QString capitalised(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString plain(const QString &decrypted)
{
    return decrypted.isNull() ? QStringLiteral("") : decrypted;
}

QString statusImage(const QString &status)
{
    switch (status.toInt()) {
    case 0:
        return QStringLiteral("image_grammar_status_start");
    case 1:
        return QStringLiteral("image_grammar_status_select");
    default:
        return QStringLiteral("image_grammar_status_finish");
    }
}

QUrl bundleBaseUrl()
{
    return QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/'));
}

void animateOpacity(QWidget *widget, double from, double to, double seconds)
{
    const int ms = static_cast<int>(std::lround(seconds * 1000 * platform::Transition::timeScale()));
    if (ms <= 0) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, effect] {
        if (widget->graphicsEffect() == effect)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start();
}

} // namespace

ViewControllerNewSuperGrammar::ViewControllerNewSuperGrammar(QWidget *parent) : platform::ViewController(parent) {}

ViewControllerNewSuperGrammar::~ViewControllerNewSuperGrammar()
{
    if (table)
        table->setDataSource(nullptr);
}

QString ViewControllerNewSuperGrammar::localizedText(const QString &key) const
{
    return mc ? mc->localization_grammar.value(key, QStringLiteral("")) : QStringLiteral("");
}

bool ViewControllerNewSuperGrammar::isPageShown() const
{
    return webview && !webview->isHidden();
}

// ---- views ----

void ViewControllerNewSuperGrammar::buildViews()
{
    Colors::bindBackground(this, kBackground);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top bar.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topbar"));
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    back = new CourseButton(bar);
    back->setObjectName(QStringLiteral("back"));
    back->setFixedSize(44, 44);
    back->setCornerRadius(22);
    back->setImage(QStringLiteral("image_grammar_back"), kText);
    back->setImageSize(QSize(24, 24));
    lable = new QLabel(bar);
    lable->setObjectName(QStringLiteral("lable"));
    lable->setTextFormat(Qt::PlainText);
    lable->setAlignment(Qt::AlignCenter);
    lable->setFont(platform::Fonts::systemFont(20, true));
    Colors::bindTextColor(lable, kText);
    langandsettings = new CourseButton(bar);
    langandsettings->setObjectName(QStringLiteral("langandsettings"));
    langandsettings->setFixedSize(44, 44);
    langandsettings->setCornerRadius(22);
    langandsettings->setImage(kImageLanguage, kAccent);
    langandsettings->setImageSize(QSize(26, 26));
    barLayout->addWidget(back);
    barLayout->addWidget(lable, 1);
    barLayout->addWidget(langandsettings);
    root->addWidget(bar);

    // Search bar.
    searchbar = new QLineEdit(this);
    searchbar->setObjectName(QStringLiteral("searchbar"));
    searchbar->setClearButtonEnabled(true);
    searchbar->setFocusPolicy(Qt::ClickFocus); // the keyboard comes with a tap, not at start
    searchbar->setFixedHeight(40);
    searchbar->setFont(platform::Fonts::systemFont(16));
    QAction *searchIcon = searchbar->addAction(QIcon(), QLineEdit::LeadingPosition);
    Colors::onStyleChange(searchbar, [bar = searchbar, searchIcon] {
        searchIcon->setIcon(Colors::icon(QStringLiteral("image_grammar_search"), Colors::color(kTextSecondary)));
        bar->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 12px; padding: 0 8px;"
                                          " background: %1; color: %2; }")
                               .arg(Colors::color(kSearchBackground).name(QColor::HexArgb),
                                    Colors::color(kText).name(QColor::HexArgb)));
    });
    auto *searchRow = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 2, 12, 8);
    searchLayout->addWidget(searchbar);
    searchRow->setObjectName(QStringLiteral("searchrow"));
    root->addWidget(searchRow);
    searchbar->installEventFilter(this);

    // The list and the page share the rest of the screen.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QGridLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    table = new platform::SectionedList(body);
    table->setObjectName(QStringLiteral("table"));
    table->registerReusable(QStringLiteral("header"), [] { return new TableViewHeaderNewSuperGrammar; });
    table->registerReusable(QStringLiteral("cell"), [] { return new TableViewCellNewSuperGrammar; });
    table->registerReusable(QStringLiteral("level3"), [] { return new TableViewLevel3NewSuperGrammar; });
    webview = new grammar::GrammarWebView(body);
    webview->setObjectName(QStringLiteral("webview"));
    webview->hide();
    bodyLayout->addWidget(table, 0, 0);
    bodyLayout->addWidget(webview, 0, 0);
    root->addWidget(body, 1);

    // The settings panel floats over the page.
    settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("settings"));
    settings->setAttribute(Qt::WA_StyledBackground);
    Colors::onStyleChange(settings, [panel = settings] {
        panel->setStyleSheet(QStringLiteral("#settings { background: %1; border-radius: 16px; border: 1px solid %2; }")
                                 .arg(Colors::color(kPanel).name(QColor::HexArgb),
                                      Colors::color(QStringLiteral("color_module_grammar_system_separator"))
                                          .name(QColor::HexArgb)));
    });
    auto *grid = new QGridLayout(settings);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(8);
    const auto makeSettingsButton = [this](const QString &name, const QString &title, int row, int column,
                                           QGridLayout *into) {
        auto *b = new platform::Button(title, settings);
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
    settingsb1 = makeSettingsButton(QStringLiteral("settingsb1"), QStringLiteral("A−"), 0, 0, grid);
    settingsb2 = makeSettingsButton(QStringLiteral("settingsb2"), QString(), 0, 1, grid);
    settingsb3 = makeSettingsButton(QStringLiteral("settingsb3"), QStringLiteral("A+"), 0, 2, grid);
    settingsb4 = makeSettingsButton(QStringLiteral("settingsb4"), QString(), 1, 0, grid);
    settingsb5 = makeSettingsButton(QStringLiteral("settingsb5"), QString(), 1, 1, grid);
    settingsb6 = makeSettingsButton(QStringLiteral("settingsb6"), QString(), 1, 2, grid);
    settingsb1->setFont(platform::Fonts::systemFont(17, true));
    settingsb3->setFont(platform::Fonts::systemFont(21, true));
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    settings->hide();
}

void ViewControllerNewSuperGrammar::layoutSettingsPanel()
{
    if (!settings)
        return;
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
    if (watched == searchbar) {
        if (observesKeyboard_ && event->type() == QEvent::FocusIn) {
            keyboardWillShow(KeyboardNotification{});
        } else if (observesKeyboard_ && event->type() == QEvent::FocusOut) {
            keyboardWillHide(KeyboardNotification{});
        }
    }
    return platform::ViewController::eventFilter(watched, event);
}

// ---- lifecycle ----

void ViewControllerNewSuperGrammar::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    poiskcount = 0;
    currentclicklevel = -1;
    currentsection = -1;
    currentrow = -1;
    currenttrueindex = -1;
    mc = DudoConfig::saved();
    buildViews();
    table->setDataSource(this);
    // Rings and statistics carry colours of the style they were made in.
    connect(Colors::instance(), &Colors::styleChanged, this, [this] {
        if (table && !table->isHidden())
            table->reloadData();
    });
    connect(searchbar, &QLineEdit::textChanged, this, &ViewControllerNewSuperGrammar::searchBarTextDidChange);
    connect(searchbar, &QLineEdit::returnPressed, this, &ViewControllerNewSuperGrammar::searchBarSearchButtonClicked);
    webview->setNavigationDecider([this](const QUrl &url) { return decidePolicyForNavigation(url); });

    mc->chosenlangkey = mc->setting(QStringLiteral("chosenlangkey"));
    mc->chosenlangstring = mc->setting(QStringLiteral("chosenlangstring"));
    mc->chosengrammarlangkey = mc->setting(QStringLiteral("chosengrammarlangkey"));
    mc->chosengrammarlangstring = mc->setting(QStringLiteral("chosengrammarlangstring"));
    if (mc->chosengrammarlangkey.isNull())
        mc->firstsborgrammarlangandsettings(width());
    mc->chosengrammarlangkey2 = mc->setting(QStringLiteral("chosengrammarlangkey2"));
    mc->chosengrammarlangstring2 = mc->setting(QStringLiteral("chosengrammarlangstring2"));
    mc->chosengrammarlangkey3 = mc->setting(QStringLiteral("chosengrammarlangkey3"));
    mc->chosengrammarlangstring3 = mc->setting(QStringLiteral("chosengrammarlangstring3"));
    templangkey = mc->chosengrammarlangkey;

    const QVariantMap &module = mc->settings_module_grammar;
    mc->localization_grammar = mc->localizationwithbase(module.value(QStringLiteral("bazalocalizationname")).toString(),
                                                        module.value(QStringLiteral("bazalocalizationtable")).toString());
    mc->grammarlangs.clear();

    connect(back, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::backTapped);
    connect(langandsettings, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::langandsettingsTapped);
    lable->setText(localizedText(QStringLiteral("700001")));

    supersbor();

    settings->hide();
    settingsb4->setText(QStringLiteral("Noto Sans"));
    settingsb5->setText(QStringLiteral("Roboto"));
    settingsb6->setText(QStringLiteral("Open Sans"));
    settingsb4->setFont(platform::Fonts::font(QStringLiteral("Noto Sans"), 15));
    settingsb5->setFont(platform::Fonts::font(QStringLiteral("Roboto"), 15));
    settingsb6->setFont(platform::Fonts::font(QStringLiteral("Open Sans"), 15));
    connect(settingsb1, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::fontmin);
    connect(settingsb2, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::theme);
    connect(settingsb3, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::fontmax);
    connect(settingsb4, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font1);
    connect(settingsb5, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font2);
    connect(settingsb6, &QAbstractButton::clicked, this, &ViewControllerNewSuperGrammar::font3);

    table->setSectionFooterHeight(2);
    // A phone's list pads its end by itself and a bottom inset of -22 takes part of that
    // back; this list pads its end with exactly the room wanted, and the insets stay 0.
    table->setEndPadding(12);
    table->setContentInsets(QMargins());

    const int w = width();
    settingschose1shag = 2;
    if (w <= 399) {
        settingschose1max = 22;
        settingschose1min = 14;
        settingschose1koef = 2;
    } else if (w <= 699) {
        settingschose1max = 26;
        settingschose1min = 16;
        settingschose1koef = 2;
    } else {
        settingschose1max = 34;
        settingschose1min = 22;
        settingschose1koef = 1;
    }
    table->reloadData();
    layoutSettingsPanel();
}

void ViewControllerNewSuperGrammar::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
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
    chosefont();
    chosetheme();
    if (isPageShown())
        sbordata();

    if (templangkey.isNull() || templangkey != mc->chosengrammarlangkey) {
        supersbor();
        table->reloadData();
        templangkey = mc->chosengrammarlangkey;
    }

    computeStatistics();
    table->reloadData();
}

// ---- content ----

void ViewControllerNewSuperGrammar::supersbor()
{
    baseslocalkeys1.clear();
    bases1.clear();
    links1.clear();
    allkeyslangs1.clear();
    tableslocalkeys1.clear();
    tablestitles1.clear();
    tablessubtitles1.clear();
    tablesdata1.clear();
    tableskeylang1.clear();
    truetitles2.clear();
    truetitles2keys.clear();
    truesubtitles2.clear();
    truesubtitles2keys.clear();
    keystats2.clear();
    types2.clear();
    baseexercises2.clear();
    tables2.clear();
    exercises2.clear();
    locales2.clear();
    otkritost1.clear();
    otkritost2.clear();
    stat1.clear();
    stat1all.clear();
    stat2.clear();

    const QVariantMap &module = mc->settings_module_grammar;
    const QString assetsName = module.value(QStringLiteral("bazaassetsname")).toString();
    const QString sectionsTable = module.value(QStringLiteral("bazaassetstable1")).toString();
    const QString languagesTable = module.value(QStringLiteral("bazaassetstable2")).toString();
    const QString catalogTable = module.value(QStringLiteral("bazaassetstable3")).toString();

    db::Connection assets = db::Connection::openResource(assetsName);
    if (isIdentifier(sectionsTable)) {
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + sectionsTable
                                      + QStringLiteral("] ORDER BY [sorting]"));
        while (rows.next()) {
            bases1 << rows.text(QStringLiteral("base"));
            baseslocalkeys1 << rows.text(QStringLiteral("key_localization"));
            links1 << rows.text(QStringLiteral("links"));
        }
    }
    if (isIdentifier(languagesTable)) {
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + languagesTable + QStringLiteral("]"));
        while (rows.next())
            allkeyslangs1 << rows.text(QStringLiteral("key_lang"));
    }
    mc->grammarlangs = allkeyslangs1;

    // The language of each section: slot 1, else slot 2, else slot 3.
    const QStringList languageSlots = {mc->chosengrammarlangkey, mc->chosengrammarlangkey2, mc->chosengrammarlangkey3};
    for (const QString &sectionKey : std::as_const(baseslocalkeys1)) {
        bool found = false;
        if (isIdentifier(languagesTable)) {
            const QString sql = QStringLiteral("SELECT * FROM [") + languagesTable
                + QStringLiteral("] WHERE [key_localization] = ? AND [key_lang] = ?");
            for (const QString &slot : languageSlots) {
                if (slot.isNull())
                    continue; // an empty slot finds nothing
                db::Query rows = assets.query(sql, {sectionKey, slot});
                if (!rows.next())
                    continue;
                tableslocalkeys1 << rows.text(QStringLiteral("key_localization"));
                tablestitles1 << rows.text(QStringLiteral("table_titles"));
                tablessubtitles1 << rows.text(QStringLiteral("table_subtitles"));
                tablesdata1 << rows.text(QStringLiteral("table_data"));
                tableskeylang1 << rows.text(QStringLiteral("key_lang"));
                found = true;
                break;
            }
        }
        if (!found) {
            // Keeps every later section on its own tables; this one shows no topics.
            tableslocalkeys1 << QString();
            tablestitles1 << QString();
            tablessubtitles1 << QString();
            tablesdata1 << QString();
            tableskeylang1 << QString();
        }
    }

    // Topics and subtopics.
    for (int s = 0; s < bases1.size(); ++s) {
        QStringList titles;
        QStringList titleKeys;
        QList<QStringList> subtitles;
        QList<QStringList> subtitleKeys;
        const QString &titlesTable = tablestitles1[s];
        const QString &subtitlesTable = tablessubtitles1[s];
        if (isIdentifier(bases1[s]) && isIdentifier(titlesTable)) {
            db::Connection section = db::Connection::openResource(bases1[s]);
            db::Query rows = section.query(QStringLiteral("SELECT * FROM [") + titlesTable
                                           + QStringLiteral("] ORDER BY [open_sorting]"));
            const int titleColumn = rows.columnIndex(QStringLiteral("title"));
            const int keyColumn = rows.columnIndex(QStringLiteral("open_grammar_number_title"));
            while (rows.next()) {
                titles << plain(mc->Decrypt(rows.text(titleColumn)));
                titleKeys << rows.text(keyColumn);
            }
            // Every subtopic of the section in one pass, in order within its topic.
            QHash<QString, QPair<QStringList, QStringList>> byTopic;
            if (isIdentifier(subtitlesTable)) {
                db::Query sub = section.query(QStringLiteral("SELECT * FROM [") + subtitlesTable
                                              + QStringLiteral("] ORDER BY [open_sorting]"));
                const int parentColumn = sub.columnIndex(QStringLiteral("open_grammar_number_title"));
                const int textColumn = sub.columnIndex(QStringLiteral("subtitle"));
                const int subKeyColumn = sub.columnIndex(QStringLiteral("open_grammar_number_data"));
                while (sub.next()) {
                    auto &entry = byTopic[sub.text(parentColumn)];
                    entry.first << plain(mc->Decrypt(sub.text(textColumn)));
                    entry.second << sub.text(subKeyColumn);
                }
            }
            for (const QString &topicKey : std::as_const(titleKeys)) {
                const auto entry = byTopic.value(topicKey);
                subtitles << entry.first;
                subtitleKeys << entry.second;
            }
        }
        truetitles2 << titles;
        truetitles2keys << titleKeys;
        truesubtitles2 << subtitles;
        truesubtitles2keys << subtitleKeys;
    }

    // The exercise catalogue of each section.
    for (int s = 0; s < bases1.size(); ++s) {
        QStringList keys, types, bases, tables, exercises, locales;
        if (isIdentifier(catalogTable)) {
            db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + catalogTable
                                              + QStringLiteral("] WHERE [base] = ?"),
                                          {bases1[s]});
            while (rows.next()) {
                keys << rows.text(QStringLiteral("key_stat"));
                types << rows.text(QStringLiteral("key_lang"));
                bases << rows.text(QStringLiteral("base_exercise"));
                tables << rows.text(QStringLiteral("table"));
                exercises << rows.text(QStringLiteral("exercise"));
                locales << rows.text(QStringLiteral("key_localization"));
            }
        }
        keystats2 << keys;
        types2 << types;
        baseexercises2 << bases;
        tables2 << tables;
        exercises2 << exercises;
        locales2 << locales;
    }
    assets.close();

    // Leaf statuses; a leaf met for the first time gets its row with status 0.
    db::Connection stats = db::Connection::openDocument(kStatisticsFile);
    const bool inTransaction = stats.exec(QStringLiteral("BEGIN"));
    const QString lookup = QStringLiteral("SELECT [truelink], [checktable] FROM [MegastatGrammarTableCheck] "
                                          "WHERE [keylang] IS ? AND [base] IS ?");
    const QString insert = QStringLiteral("INSERT INTO [MegastatGrammarTableCheck] VALUES (?, ?, ?, ?)");
    for (int s = 0; s < bases1.size(); ++s) {
        const QString &kl = tableskeylang1[s];
        const QString &b = bases1[s];
        // The section's stored statuses by leaf key (the first row of a key counts).
        QHash<QString, QString> stored;
        {
            db::Query rows = stats.query(lookup, {kl, b});
            while (rows.next()) {
                const QString leaf = rows.text(0);
                if (!stored.contains(leaf))
                    stored.insert(leaf, rows.text(1));
            }
        }
        const auto statusOfKey = [&](const QString &key) {
            const auto it = stored.constFind(key);
            if (it != stored.constEnd())
                return it.value();
            stats.exec(insert, {kl, b, key, QStringLiteral("0")});
            stored.insert(key, QStringLiteral("0"));
            return QStringLiteral("0");
        };
        otkritost1 << QStringLiteral("0");
        QStringList open;
        QList<QStringList> statuses;
        int sum = 0;
        int leaves = 0;
        for (int i = 0; i < truetitles2keys[s].size(); ++i) {
            open << QStringLiteral("0");
            QStringList topicStatuses;
            if (!truesubtitles2keys[s][i].isEmpty()) {
                for (const QString &key : std::as_const(truesubtitles2keys[s][i]))
                    topicStatuses << statusOfKey(key);
            } else {
                topicStatuses << statusOfKey(truetitles2keys[s][i]);
            }
            for (const QString &status : std::as_const(topicStatuses))
                sum += status.toInt();
            leaves += static_cast<int>(topicStatuses.size());
            statuses << topicStatuses;
        }
        otkritost2 << open;
        stat2 << statuses;
        stat1 << QString::number(sum);
        stat1all << QString::number(2 * leaves);
    }
    if (inTransaction)
        stats.exec(QStringLiteral("COMMIT"));
}

void ViewControllerNewSuperGrammar::computeStatistics()
{
    statda.clear();
    statnet.clear();
    statprocent.clear();
    db::Connection stats = db::Connection::openDocument(kStatisticsFile);
    for (int s = 0; s < bases1.size(); ++s) {
        const QString &kl = tableskeylang1[s];
        const QString &b = bases1[s];
        // The rows whose base begins with the section's base, compared as text, less
        // those that belong to a section whose base is longer and begins the same way
        // (sec1 and sec10): every row counts for the one section of the longest base
        // it begins with.
        QString sql = QStringLiteral("SELECT SUM([da]), SUM([net]), SUM([procent]) FROM [MegastatGrammarTable] "
                                     "WHERE [keylang] IS ? AND substr([base], 1, ?) = ?");
        QVariantList params = {kl, static_cast<int>(b.size()), b};
        for (const QString &other : std::as_const(bases1)) {
            if (other.size() > b.size() && other.startsWith(b)) {
                sql += QStringLiteral(" AND substr([base], 1, ?) IS NOT ?");
                params << static_cast<int>(other.size()) << other;
            }
        }
        db::Query row = stats.query(sql, params);
        QString da = QStringLiteral("0");
        QString net = QStringLiteral("0");
        int p = 0;
        // The sums always give a row; none means the statistics could not be read, and
        // this section and those after it show no statistics rather than zeros.
        if (!row.next())
            break;
        if (!row.text(0).isNull())
            da = row.text(0);
        if (!row.text(1).isNull())
            net = row.text(1);
        p = row.int32(2);
        const int n = s < keystats2.size() ? static_cast<int>(keystats2[s].size()) : 0;
        statda << da;
        statnet << net;
        statprocent << QString::number(n == 0 ? 100 : p / n);
    }
}

// ---- top bar ----

void ViewControllerNewSuperGrammar::backTapped()
{
    if (isPageShown()) {
        webview->hide();
        webview->loadHTMLString(QStringLiteral("<html><body style=\"background-color: ") + colorstring01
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
    if (searchbar->hasFocus()) {
        searchbar->clearFocus();
        return;
    }
    dismissViewControllerAnimated(false);
}

void ViewControllerNewSuperGrammar::langandsettingsTapped()
{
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
    Q_UNUSED(text);
    poiskcount = 0;
    searchandscroll();
}

void ViewControllerNewSuperGrammar::searchBarSearchButtonClicked()
{
    poiskcount += 1;
    searchandscroll();
}

void ViewControllerNewSuperGrammar::searchandscroll()
{
    for (int s = 0; s < otkritost1.size(); ++s) {
        otkritost1[s] = QStringLiteral("0");
        otkritost2[s] = QStringList(truetitles2[s].size(), QStringLiteral("0"));
    }
    const QString text = searchbar ? searchbar->text() : QString();
    if (!text.isEmpty()) {
        const QString q = text.toLower();
        for (;;) {
            int hit = 0;
            for (int s = 0; s < truetitles2.size(); ++s) {
                for (int i = 0; i < truetitles2[s].size(); ++i) {
                    if (truetitles2[s][i].toLower().contains(q)) {
                        if (hit == poiskcount) {
                            otkritost1[s] = QStringLiteral("1");
                            table->reloadData();
                            table->scrollToRow(s, i, platform::SectionedList::ScrollPosition::Top, true);
                            return;
                        }
                        ++hit;
                    }
                    for (int k = 0; k < truesubtitles2[s][i].size(); ++k) {
                        if (!truesubtitles2[s][i][k].toLower().contains(q))
                            continue;
                        if (hit == poiskcount) {
                            otkritost1[s] = QStringLiteral("1");
                            otkritost2[s][i] = QStringLiteral("1");
                            table->reloadData();
                            table->scrollToRow(s, i + k + 1, platform::SectionedList::ScrollPosition::Top, true);
                            return;
                        }
                        ++hit;
                    }
                }
            }
            if (poiskcount == 0)
                break;
            poiskcount = 0; // past the last hit: back to the first
        }
    }
    for (QString &open : otkritost1)
        open = QStringLiteral("0");
    table->reloadData();
    // A course without sections has nowhere to scroll.
    if (table->numberOfSections() > 0)
        table->scrollToRow(0, platform::SectionedList::NotFound, platform::SectionedList::ScrollPosition::Top, true);
}

// ---- keyboard ----

void ViewControllerNewSuperGrammar::keyboardWillShow(const KeyboardNotification &notification)
{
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

// ---- table ----

int ViewControllerNewSuperGrammar::numberOfSectionsInTableView() const
{
    return static_cast<int>(truetitles2.size());
}

int ViewControllerNewSuperGrammar::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= truetitles2.size() || section >= otkritost1.size())
        return 0;
    if (otkritost1[section] == QLatin1String("0"))
        return 0;
    int rows = 0;
    for (int i = 0; i < truetitles2[section].size(); ++i) {
        rows += 1;
        if (otkritost2[section].value(i) != QLatin1String("0"))
            rows += static_cast<int>(truesubtitles2[section][i].size());
    }
    return rows;
}

ViewControllerNewSuperGrammar::RowPlace ViewControllerNewSuperGrammar::placeOfRow(int section, int row) const
{
    RowPlace place;
    if (section < 0 || section >= truetitles2.size())
        return place;
    int h = 0;
    for (int i = 0; i < truetitles2[section].size(); ++i) {
        const int v = otkritost2[section].value(i) != QLatin1String("0")
            ? static_cast<int>(truesubtitles2[section][i].size())
            : 0;
        if (row < h + v + 1) {
            place.topic = i;
            place.subtopic = row == h ? -1 : row - h - 1;
            return place;
        }
        h += v + 1;
    }
    return place;
}

ViewControllerNewSuperGrammar::RowPlace ViewControllerNewSuperGrammar::selectRowOf(CourseButton *sender)
{
    const int s = sender->tag / 1000;
    const int r = sender->tag % 1000;
    if (s < 0 || s >= truetitles2.size())
        return {};
    currentsection = s;
    currentrow = r;
    const RowPlace place = placeOfRow(s, r);
    if (place.topic >= 0)
        currenttrueindex = place.topic;
    return place;
}

bool ViewControllerNewSuperGrammar::isLeafTopic(int section, int topic) const
{
    return truesubtitles2[section][topic].isEmpty();
}

QString ViewControllerNewSuperGrammar::leafKeyOf(int section, const RowPlace &place) const
{
    return place.subtopic < 0 ? truetitles2keys[section][place.topic]
                              : truesubtitles2keys[section][place.topic][place.subtopic];
}

int ViewControllerNewSuperGrammar::statusOf(int section, const RowPlace &place) const
{
    const QStringList &statuses = stat2[section][place.topic];
    const int index = place.subtopic < 0 ? 0 : place.subtopic;
    return statuses.value(index).toInt();
}

void ViewControllerNewSuperGrammar::setStatus(int section, const RowPlace &place, int status)
{
    QStringList &statuses = stat2[section][place.topic];
    const int index = place.subtopic < 0 ? 0 : place.subtopic;
    if (index < statuses.size())
        statuses[index] = QString::number(status);
}

void ViewControllerNewSuperGrammar::writeStatus(int section, const QString &leafKey, int status)
{
    db::Connection stats = db::Connection::openDocument(kStatisticsFile);
    stats.exec(QStringLiteral("UPDATE [MegastatGrammarTableCheck] SET [checktable] = ? "
                              "WHERE [keylang] IS ? AND [base] IS ? AND [truelink] IS ?"),
               {status, tableskeylang1[section], bases1[section], leafKey});
}

void ViewControllerNewSuperGrammar::applyStatusImage(CourseButton *button, const QString &status)
{
    button->setImage(statusImage(status));
}

QWidget *ViewControllerNewSuperGrammar::viewForHeaderInSection(int s)
{
    auto *header = table->dequeue<TableViewHeaderNewSuperGrammar>(QStringLiteral("header"));
    if (!header)
        return nullptr;
    const int done = stat1.value(s).toInt();
    const int all = stat1all.value(s).toInt();
    const int o = all == 0 ? 0 : done * 100 / all;

    header->view1->setCornerRadius(TableViewHeaderNewSuperGrammar::kRingSide / 2.0);
    // Earlier rings of a reused header go: only the current one shows.
    header->view1->removeStrokes();
    animateLinesWithColor(Colors::color(QStringLiteral("color_module_grammar_system_loading")), 2,
                          QPointF(20, 0), 1 - o / 100.0,
                          {curvePoints(QPointF(0, 0), QPointF(0, 0)), curvePoints(QPointF(0, 0), QPointF(0, 0))},
                          2.0, header->view1);

    header->label1->setText(QString::number(o) + QStringLiteral("%"));
    header->label2->setText(localizedText(baseslocalkeys1.value(s)));
    header->label3->setText(localizedText(QStringLiteral("700011")));

    if (s < statprocent.size()) {
        const QString trueColor = Colors::color(QStringLiteral("color_module_grammar_system_stat_true")).name();
        const QString falseColor = Colors::color(QStringLiteral("color_module_grammar_system_stat_false")).name();
        header->label3stat->setText(
            QStringLiteral("<div style=\"line-height: 4px; -qt-line-height-type: line-distance;\">%1<br>"
                           "<span style=\"color: %2; font-weight: 600;\">%3</span> / "
                           "<span style=\"color: %4; font-weight: 600;\">%5</span><br>%6%</div>")
                .arg(localizedText(QStringLiteral("700010")).toHtmlEscaped(), trueColor,
                     statda.value(s).toHtmlEscaped(), falseColor, statnet.value(s).toHtmlEscaped(),
                     statprocent.value(s).toHtmlEscaped()));
    } else {
        header->label3stat->setText(QString());
    }

    // Only http and https links open; the button is hidden for anything else.
    const QUrl link(links1.value(s));
    const QString scheme = link.scheme().toLower();
    const bool linkOpens = link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    header->button3->setVisible(linkOpens);
    header->label3->setVisible(linkOpens);
    header->button3->setImage(QStringLiteral("image_grammar_link"), QStringLiteral("color_module_grammar_system_accent"));

    for (CourseButton *b : {header->button, header->button2, header->button3}) {
        b->removeAllActions();
        b->tag = s;
        connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
    }
    connect(header->button, &QAbstractButton::clicked, this, [this, b = header->button] { select0(b); });
    connect(header->button2, &QAbstractButton::clicked, this, [this, b = header->button2] { select0(b); });
    connect(header->button3, &QAbstractButton::clicked, this, [this, b = header->button3] { selectpractice(b); });

    const bool open = otkritost1.value(s) != QLatin1String("0");
    header->button2->setRotation(open ? kPi / 2 : 0);
    if (currentclicklevel == 0 && currentsection == s)
        header->button2->addRotationAnimation(open ? 0 : kPi / 2, open ? kPi / 2 : 0, 0.2);

    animateOpacity(header, 0.5, 1.0, 0.5);
    return header;
}

QWidget *ViewControllerNewSuperGrammar::cellForRowAtIndexPath(int s, int r)
{
    const RowPlace place = placeOfRow(s, r);
    if (place.topic < 0)
        return nullptr;
    const int i = place.topic;
    const int tag = s * 1000 + r;

    if (place.subtopic < 0) {
        auto *cell = table->dequeue<TableViewCellNewSuperGrammar>(QStringLiteral("cell"));
        if (!cell)
            return nullptr;
        cell->label->setText(truetitles2[s][i]);
        for (CourseButton *b : {cell->button1, cell->button2, cell->button3}) {
            b->removeAllActions();
            b->tag = tag;
        }
        if (!isLeafTopic(s, i)) {
            cell->button1->hide();
            cell->button3->show();
            connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select1(b); });
            connect(cell->button3, &QAbstractButton::clicked, this, [this, b = cell->button3] { select1(b); });
            const bool open = otkritost2[s].value(i) != QLatin1String("0");
            cell->button3->setRotation(open ? kPi / 2 : 0);
            if (currentclicklevel == 1 && currentsection == s && currentrow == r)
                cell->button3->addRotationAnimation(open ? 0 : kPi / 2, open ? kPi / 2 : 0, 0.2);
        } else {
            cell->button1->show();
            cell->button3->hide();
            cell->button3->setRotation(0);
            connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select2(b); });
            connect(cell->button3, &QAbstractButton::clicked, this, [this, b = cell->button3] { select2(b); });
            applyStatusImage(cell->button1, stat2[s][i].value(0));
            connect(cell->button1, &QAbstractButton::clicked, this, [this, b = cell->button1] { selectstat2(b); });
        }
        for (CourseButton *b : {cell->button1, cell->button2, cell->button3})
            connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
        return cell;
    }

    const int k = place.subtopic;
    auto *cell = table->dequeue<TableViewLevel3NewSuperGrammar>(QStringLiteral("level3"));
    if (!cell)
        return nullptr;
    cell->label->setText(truesubtitles2[s][i][k]);
    for (CourseButton *b : {cell->button1, cell->button2}) {
        b->removeAllActions();
        b->tag = tag;
        connect(b, &QAbstractButton::pressed, this, [this, b] { select0animation(b); });
    }
    connect(cell->button2, &QAbstractButton::clicked, this, [this, b = cell->button2] { select3(b); });
    applyStatusImage(cell->button1, stat2[s][i].value(k));
    connect(cell->button1, &QAbstractButton::clicked, this, [this, b = cell->button1] { selectstat3(b); });
    return cell;
}

int ViewControllerNewSuperGrammar::numberOfSections(platform::SectionedList *)
{
    return numberOfSectionsInTableView();
}

int ViewControllerNewSuperGrammar::numberOfRows(platform::SectionedList *, int section)
{
    return numberOfRowsInSection(section);
}

QWidget *ViewControllerNewSuperGrammar::headerForSection(platform::SectionedList *, int section)
{
    return viewForHeaderInSection(section);
}

QWidget *ViewControllerNewSuperGrammar::cellForRow(platform::SectionedList *, int section, int row)
{
    return cellForRowAtIndexPath(section, row);
}

// ---- taps ----

void ViewControllerNewSuperGrammar::select0(CourseButton *sender)
{
    const int s = sender->tag;
    if (s < 0 || s >= otkritost1.size())
        return;
    currentclicklevel = 0;
    currentsection = s;
    if (otkritost1[s] == QLatin1String("0")) {
        for (QString &open : otkritost1)
            open = QStringLiteral("0");
        otkritost1[s] = QStringLiteral("1");
    } else {
        otkritost1[s] = QStringLiteral("0");
    }
    table->reloadData();
    table->scrollToRow(s, platform::SectionedList::NotFound, platform::SectionedList::ScrollPosition::Top, true);
}

void ViewControllerNewSuperGrammar::select0animation(CourseButton *sender)
{
    sender->flashBackground(Colors::color(kBackground), 0.5);
}

void ViewControllerNewSuperGrammar::selectpractice(CourseButton *sender)
{
    const QUrl link(links1.value(sender->tag));
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(link);
}

void ViewControllerNewSuperGrammar::select1(CourseButton *sender)
{
    currentclicklevel = 1;
    select3(sender);
}

void ViewControllerNewSuperGrammar::select2(CourseButton *sender)
{
    currentclicklevel = 2;
    select3(sender);
}

void ViewControllerNewSuperGrammar::select3(CourseButton *sender)
{
    const RowPlace place = selectRowOf(sender);
    if (place.topic < 0)
        return;
    const int s = currentsection;
    const int i = place.topic;

    if (place.subtopic < 0 && !isLeafTopic(s, i)) {
        if (otkritost2[s][i] == QLatin1String("0")) {
            for (QString &open : otkritost2[s])
                open = QStringLiteral("0");
            otkritost2[s][i] = QStringLiteral("1");
        } else {
            otkritost2[s][i] = QStringLiteral("0");
        }
        table->reloadData();
        return;
    }

    const QString key = leafKeyOf(s, place);
    if (statusOf(s, place) == 0) {
        setStatus(s, place, 1);
        writeStatus(s, key, 1);
        stat1[s] = QString::number(stat1[s].toInt() + 1);
        table->reloadData();
    }

    if (!isIdentifier(bases1[s]) || !isIdentifier(tablesdata1[s]))
        return;
    bool found = false;
    {
        db::Connection section = db::Connection::openResource(bases1[s]);
        db::Query page = section.query(QStringLiteral("SELECT * FROM [") + tablesdata1[s]
                                           + QStringLiteral("] WHERE [open_grammar_number_data] = ?"),
                                       {key});
        if (page.next()) {
            data = plain(mc->Decrypt(page.text(QStringLiteral("data"))));
            found = true;
        }
    }
    // A leaf without a page stays in the list.
    if (found)
        sbordata();
}

void ViewControllerNewSuperGrammar::selectstat2(CourseButton *sender)
{
    selectstat3(sender);
}

void ViewControllerNewSuperGrammar::selectstat3(CourseButton *sender)
{
    const RowPlace place = selectRowOf(sender);
    if (place.topic < 0)
        return;
    const int s = currentsection;
    if (place.subtopic < 0 && !isLeafTopic(s, place.topic))
        return; // a topic with subtopics has no status of its own
    const QString key = leafKeyOf(s, place);
    const int old = statusOf(s, place);
    const int now = old == 2 ? 0 : 2;
    setStatus(s, place, now);
    stat1[s] = QString::number(stat1[s].toInt() + now - old);
    writeStatus(s, key, now);
    table->reloadData();
}

// ---- the page ----

void ViewControllerNewSuperGrammar::sbordata()
{
    const int s = currentsection;
    if (s < 0 || s >= keystats2.size())
        return;
    data2 = data;

    // The placeholders, last first, so the earlier ones keep their places.
    QList<QRegularExpressionMatch> matches;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(data2);
    while (it.hasNext())
        matches << it.next();

    const QString &kl = tableskeylang1[s];
    // The statistics rows of every exercise the page names, read in one query: those of
    // the section's language in the exercise databases the page's buttons name.
    struct Row {
        QString da, net, procent;
    };
    QHash<QString, Row> rows; // type | base | table | link -> the first row stored
    {
        QStringList bases;
        for (const QRegularExpressionMatch &m : std::as_const(matches)) {
            const int n = static_cast<int>(keystats2[s].indexOf(m.captured(1)));
            if (n >= 0 && !bases.contains(baseexercises2[s][n]))
                bases << baseexercises2[s][n];
        }
        if (!bases.isEmpty()) {
            QString sql = QStringLiteral("SELECT [type], [base], [tablename], [link], [da], [net], [procent] "
                                         "FROM [MegastatGrammarTable] WHERE [keylang] IS ? AND [base] IN (");
            QVariantList params = {kl};
            for (const QString &b : std::as_const(bases)) {
                sql += params.size() == 1 ? QStringLiteral("?") : QStringLiteral(", ?");
                params << b;
            }
            sql += QStringLiteral(")");
            db::Connection stats = db::Connection::openDocument(kStatisticsFile);
            db::Query query = stats.query(sql, params);
            while (query.next()) {
                const QString id = query.text(0) + QLatin1Char('|') + query.text(1) + QLatin1Char('|') + query.text(2)
                    + QLatin1Char('|') + query.text(3);
                if (!rows.contains(id))
                    rows.insert(id, Row{query.text(4), query.text(5), query.text(6)});
            }
        }
    }

    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const QString key = m->captured(1);
        const int n = static_cast<int>(keystats2[s].indexOf(key));
        if (n < 0) {
            data2.replace(m->capturedStart(0), m->capturedLength(0), QString(50, QLatin1Char(' ')));
            continue;
        }
        const QString type = types2[s][n];
        const QString base = baseexercises2[s][n];
        const QString tableName = tables2[s][n];
        const QString exercise = exercises2[s][n];
        const QString title = localizedText(locales2[s][n]);

        // The row is looked up by the type in capitalised form (type05: Type05).
        QString statistics;
        const auto row = rows.constFind(capitalised(type) + QLatin1Char('|') + base + QLatin1Char('|') + tableName
                                        + QLatin1Char('|') + exercise);
        if (row != rows.constEnd()) {
            statistics = QStringLiteral("<br>( <font style=\"color:") + colorbutton04 + QStringLiteral(";\">")
                + row->da + QStringLiteral("</font> / <font style=\"color:") + colorbutton05 + QStringLiteral(";\">")
                + row->net + QStringLiteral("</font>      ") + row->procent + QStringLiteral("% )");
        }
        const QString button = QStringLiteral("<div style = \"text-align: center;\"> <button onclick=\"location.href='")
            + type + QStringLiteral("://") + base + QStringLiteral("/") + tableName + QStringLiteral("/") + exercise
            + QStringLiteral("/") + kl + QStringLiteral("'\" type=\"button\"><b>") + title + QStringLiteral("</b> ")
            + statistics + QStringLiteral("</button></div>");
        data2.replace(m->capturedStart(0), m->capturedLength(0), button);
    }

    data2.replace(colortrue1, colortrue2, Qt::CaseInsensitive);
    data2.replace(colorfalse1, colorfalse2, Qt::CaseInsensitive);
    data2.replace(colorreserv1, colorreserv2, Qt::CaseInsensitive);

    QString document;
    document.reserve(data2.size() + 1024);
    document += QStringLiteral("<html><head>");
    document += QStringLiteral("<style type=\"text/css\">*{-webkit-user-select: none; } body{color: ");
    document += colorstring02;
    document += QStringLiteral("; background-color: ");
    document += colorstring01;
    document += QStringLiteral("; bordercolor: ");
    document += colorstring03;
    document += QStringLiteral("; font-family: ");
    document += truefontname;
    document += QStringLiteral(";font-size: ");
    document += fontsize;
    document += QStringLiteral("px;} ");
    document += QStringLiteral("button{border-radius:10px; background-color: ");
    document += colorbutton01;
    document += QStringLiteral("; border: 2px solid ");
    document += colorbutton02;
    document += QStringLiteral("; color: ");
    document += colorbutton03;
    document += QStringLiteral("; padding: 10px 15px;font-size: ");
    document += fontsize;
    document += QStringLiteral("px;} ");
    document += QStringLiteral("table{font-size:100%;} ol{padding-left:80px;}");
    document += QStringLiteral("</style> ");
    document += truefontlink;
    document += QStringLiteral("</head>");
    document += QStringLiteral("<body>");
    document += data2;
    document += QStringLiteral("</body></html>");
    data2 = document;

    // A page rebuilt in place (new statistics, font or colours) keeps its scroll position.
    const bool samePage = isPageShown() && shownPage_ == data;
    webview->setPageBackground(Colors::parseHex(colorstring01));
    webview->loadHTMLString(data2, bundleBaseUrl(), samePage);
    shownPage_ = data;
    webview->show();
    langandsettings->setImage(kImageSettings, kAccent);
    table->hide();
    searchbar->hide();
    searchbar->parentWidget()->hide(); // the bar's row
    searchbar->clearFocus();
    layoutSettingsPanel();
}

bool ViewControllerNewSuperGrammar::decidePolicyForNavigation(const QUrl &url)
{
    const QString u = url.toString();
    if (!u.startsWith(QLatin1String("type")))
        return true;

    static const QRegularExpression linkPattern(QStringLiteral("(.*?)://(.*?)/(.*?)/(.*?)/(.*)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = linkPattern.globalMatch(u);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString typeText = m.captured(1);
        const QString base = m.captured(2);
        const QString tableName = m.captured(3);
        const QString link = m.captured(4);
        const QString keylang = m.captured(5);
        // Every part names a file, a table or a row: only content identifiers go on, so
        // no part can leave the bundle or stand for more than a name.
        if (!DudoConfig::isContentIdentifier(typeText) || !DudoConfig::isContentIdentifier(base)
            || !DudoConfig::isContentIdentifier(tableName) || !DudoConfig::isContentIdentifier(link)
            || !DudoConfig::isContentIdentifier(keylang))
            continue;
        const QString type = capitalised(typeText);

        // The title is the text of the button that carries this link, found as text.
        QString title;
        const QRegularExpression titlePattern(QRegularExpression::escape(u) + QStringLiteral(".*?>.*?>(.+?)<"),
                                              QRegularExpression::CaseInsensitiveOption);
        QRegularExpressionMatchIterator titles = titlePattern.globalMatch(data2);
        while (titles.hasNext())
            title = titles.next().captured(1);

        mc->keylang = keylang;
        mc->type = type;
        mc->title = title;
        mc->base = base;
        mc->table = tableName;
        mc->link = link;

        ViewController *exercise = instantiateFromOwnStoryboard(QStringLiteral("ViewControllerNewSuperGrammar") + type);
        if (exercise) {
            exercise->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
            presentViewController(exercise, false);
        } else {
            platform::MainQueue::async(this, [this] { showNotice(); });
        }
    }
    return false;
}

void ViewControllerNewSuperGrammar::showNotice()
{
    auto *label = new QLabel(QStringLiteral("In development"), this);
    label->setObjectName(QStringLiteral("notice"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::Fonts::systemFont(18, true));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 10px; }")
                             .arg(Colors::color(QStringLiteral("color_module_grammar_system_text")).name(QColor::HexArgb),
                                  Colors::color(kBackground).name(QColor::HexArgb)));
    label->setGeometry(0, 0, width() / 2, 100);
    label->move((width() - label->width()) / 2, (height() - label->height()) / 2);
    label->show();
    label->raise();
    notice_ = label;

    auto *effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(1.0);
    label->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", label);
    fade->setObjectName(QStringLiteral("fade"));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(3000);
    // The phone's ease-out timing.
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    fade->setEasingCurve(easeOut);
    connect(fade, &QPropertyAnimation::finished, label, &QObject::deleteLater);
    fade->start();
}

// ---- settings ----

void ViewControllerNewSuperGrammar::saveAndRebuild()
{
    mc->saveSettings();
    chosefont();
    sbordata();
}

void ViewControllerNewSuperGrammar::fontmin()
{
    const int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    const int smaller = size - settingschose1shag;
    mc->setSetting(QStringLiteral("chosengrammarfont1_1"),
                   QString::number(smaller < settingschose1min ? settingschose1min : smaller));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::fontmax()
{
    const int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    const int larger = size + settingschose1shag;
    mc->setSetting(QStringLiteral("chosengrammarfont1_1"),
                   QString::number(larger > settingschose1max ? settingschose1max : larger));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font1()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("0"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font2()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("1"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::font3()
{
    mc->setSetting(QStringLiteral("chosengrammarfont2_1"), QStringLiteral("2"));
    saveAndRebuild();
}

void ViewControllerNewSuperGrammar::theme()
{
    using Style = Colors::Style;
    Colors::setOverride(Colors::override() == Style::Dark ? Style::Light : Style::Dark);
    chosetheme();
    sbordata();
}

void ViewControllerNewSuperGrammar::chosefont()
{
    // A stored size that is missing or not a number takes the band's default; one from
    // another band (a window of another width) is kept within this band's limits.
    int size = mc->setting(QStringLiteral("chosengrammarfont1_1")).toInt();
    if (size <= 0)
        size = settingschose1max;
    size = std::clamp(size, std::min(settingschose1min, settingschose1max), settingschose1max);
    fontsize = QString::number(size * settingschose1koef);

    const QString family = mc->setting(QStringLiteral("chosengrammarfont2_1"));
    QString query;
    if (family == QLatin1String("0")) {
        truefontname = QStringLiteral("Noto Sans");
        query = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    } else if (family == QLatin1String("1")) {
        truefontname = QStringLiteral("Roboto");
        query = QStringLiteral("/css2?family=Roboto&display=swap");
    } else {
        truefontname = QStringLiteral("Open Sans");
        query = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    }
    truefontlink = QStringLiteral("<style>@import url('") + grammar::webFontBaseAddress() + query
        + QStringLiteral("');</style>");

    // The panel marks the family in use.
    if (settingsb4) {
        const QList<platform::Button *> families = {settingsb4, settingsb5, settingsb6};
        const int chosen = family == QLatin1String("0") ? 0 : family == QLatin1String("1") ? 1 : 2;
        for (int i = 0; i < families.size(); ++i)
            families[i]->setBorder(i == chosen ? kAccent : QString(), i == chosen ? 2 : 0);
    }
}

void ViewControllerNewSuperGrammar::chosetheme()
{
    const bool dark = Colors::override() == Colors::Style::Dark;
    settingsb2->setText(localizedText(dark ? QStringLiteral("700002") : QStringLiteral("700003")));
    const auto hex = [](const char *name) { return hexStringFromColor(Colors::color(QString::fromLatin1(name))); };
    colorstring01 = hex("color_module_grammar_html_background");
    colorstring02 = hex("color_module_grammar_html_text");
    colorstring03 = hex("color_module_grammar_html_table_border");
    colorbutton01 = hex("color_module_grammar_html_button_background");
    colorbutton02 = hex("color_module_grammar_html_button_border");
    colorbutton03 = hex("color_module_grammar_html_button_title");
    colorbutton04 = hex("color_module_grammar_html_button_stat_true");
    colorbutton05 = hex("color_module_grammar_html_button_stat_false");
    colortrue1 = hex("color_module_grammar_html_text_true_original");
    colortrue2 = hex("color_module_grammar_html_text_true_custom");
    colorfalse1 = hex("color_module_grammar_html_text_false_original");
    colorfalse2 = hex("color_module_grammar_html_text_false_custom");
    colorreserv1 = hex("color_module_grammar_html_text_reserve_original");
    colorreserv2 = hex("color_module_grammar_html_text_reserve_custom");
}

QString ViewControllerNewSuperGrammar::hexStringFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const auto component = [](double value) {
        return static_cast<long>(std::lround(static_cast<float>(value * 255)));
    };
    return QString::asprintf("#%02lX%02lX%02lX%02lX", component(rgb.redF()), component(rgb.greenF()),
                             component(rgb.blueF()), component(rgb.alphaF()));
}
