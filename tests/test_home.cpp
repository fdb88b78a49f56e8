// The home screen: the first-run set-up and its repetition, the interface texts of
// every appearance, the module views pushed in with a new quote, the settings panel
// opened and closed with its deferred hide, the notification request, the store
// review, the modules it opens, and a derived screen without the home screen's views.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "main/home/HomeViews.h"
#include "main/home/ViewController.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/PropertyList.h"
#include "platform/StoreReview.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <set>
#include <type_traits>
#include <utility>

using platform::Button;
using platform::MainQueue;
using platform::Storyboard;
using platform::Transition;
using platform::Window;
using testenv::FixtureBundle;

// Lets Transition be held in a QVariant; initTestCase registers it as well.
Q_DECLARE_METATYPE(platform::Transition)

namespace {

const QString kMain = QStringLiteral("Main");
const QString kHomeId = QStringLiteral("ViewController");

using Dir = Transition::Direction;
// Half-second transitions, the ones the settings panel's rows and module views are expected to
// play.
const Transition kPushFromTop = Transition::push(Dir::FromTop, 0.5);
const Transition kPushFromBottom = Transition::push(Dir::FromBottom, 0.5);
const Transition kFlipFromTop = Transition::flip(Dir::FromTop, 0.5);

// A screen that other screens present; it only counts how often it was made.
class Probe : public platform::ViewController {
    Q_OBJECT
};

// A screen derived from the home screen whose scene has none of its views.
class BareHome : public ViewController {
    Q_OBJECT
protected:
    // Builds nothing, so none of the home screen's outlets are made and views() holds only null
    // pointers.
    void buildLayout() override {}
};

// Outside the screen its outlets are read through views() alone: the screen does not
// pass for its outlet record, no outlet is in reach by its name, and the record that
// views() returns cannot reseat them.
template <typename Screen>
concept OutletsInReachByName = requires(Screen &screen) { screen.b1 = nullptr; };
// Compile-time checks: b1 cannot be assigned through the screen, the screen does not convert to a
// HomeOutlets pointer, and views() on a const screen gives a const reference.
static_assert(!OutletsInReachByName<ViewController>);
static_assert(!std::is_convertible_v<ViewController *, home::HomeOutlets *>);
static_assert(std::is_same_v<decltype(std::declval<const ViewController &>().views()), const home::HomeOutlets &>);

// A window showing a home screen (or a derived one) made from the main storyboard.
struct Stage {
    // home is a QPointer, so it becomes null once the screen is deleted instead of dangling.
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QPointer<ViewController> home;

    // The height stays 844; the width is a parameter because the first-run defaults depend on it.
    explicit Stage(int width = 390, const QString &identifier = kHomeId)
    {
        window->resize(width, 844);
        // qobject_cast yields null if the identifier makes a screen that does not derive from
        // ViewController.
        home = qobject_cast<ViewController *>(Storyboard::instantiate(kMain, identifier));
        window->setRootViewController(home);
        window->show();
        // Lets the show and the screen's load and appearance run before the test reads anything.
        QCoreApplication::processEvents();
    }

    // The home screen is covered by another screen and uncovered again: it appears anew.
    void reappear()
    {
        // Presenting without animation and dismissing at once makes the home screen disappear and
        // appear again.
        home->presentViewController(new Probe(), false);
        home->dismissViewControllerAnimated(false);
        QCoreApplication::processEvents();
    }
};

QString document(const QString &name)
{
    return platform::Documents::filePath(name);
}

QVariantMap settingsFile()
{
    // An empty map when the file is missing or does not parse.
    return platform::PropertyList::readDictionary(document(DudoConfig::kSettingsFile)).value_or(QVariantMap());
}

int rowCount(const QString &database, const QString &table)
{
    db::Connection c = db::Connection::openDocument(database);
    db::Query q = c.query(QStringLiteral("SELECT count(*) FROM ") + table);
    // -1 when the query returns no row.
    return q.next() ? q.int32(0) : -1;
}

QStringList columnsOf(const QString &database, const QString &table)
{
    db::Connection c = db::Connection::openDocument(database);
    // The table name is bound as a parameter, and ordering by cid gives the columns in the order
    // the table declares them.
    db::Query q = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    QStringList names;
    while (q.next())
        names << q.text(0);
    return names;
}

// A small bundle: the quotes database "quotes" with table_quotes, the home screen's
// settings naming it, and module settings files naming test storyboards.
struct QuoteBundle {
    FixtureBundle bundle;

    explicit QuoteBundle(const QString &quotesTable = QStringLiteral("table_quotes"))
    {
        bundle.addMainSettings();
        // The assets of the built bundle are copied in, so the screen's colours and images resolve
        // in this small bundle.
        testenv::copyTree(testenv::builtBundle() + QStringLiteral("/assets"), bundle.path() + QStringLiteral("/assets"));
        // The home screen's settings name the database "quotes" and the table given, which may be
        // one the database does not hold.
        bundle.addPlist(QStringLiteral("settings_module_main_quorlith"),
                        {{"bazaquotesname", "quotes"}, {"bazaquotestable", quotesTable}});
        bundle.addPlist(QStringLiteral("settings_module_grammar"),
                        {{"storyboard_main", "TestGrammar"}, {"storyboard_class", "Course"}});
        // Reloaded after the bundle's contents change.
        platform::Appearance::reload();
    }

    void writeQuotes(const QList<QPair<QString, QString>> &rows)
    {
        // The old file is removed so the new database holds only the rows given here.
        QFile::remove(bundle.path() + QStringLiteral("/quotes.db"));
        QString sql = QStringLiteral("CREATE TABLE table_quotes (text TEXT, author TEXT);");
        for (const auto &[text, author] : rows)
            sql += QStringLiteral("INSERT INTO table_quotes VALUES (%1, %2);")
                       .arg(FixtureBundle::sql(text), FixtureBundle::sql(author));
        bundle.addDatabase(QStringLiteral("quotes"), sql);
    }

    void writeModule(const QString &file, const QString &storyboard, const QString &identifier)
    {
        // Writes a module settings file naming the storyboard and screen its entry should open.
        bundle.addPlist(file, {{"storyboard_main", storyboard}, {"storyboard_class", identifier}});
    }
};

} // namespace

class TestHome : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;
    std::unique_ptr<Stage> stage_;

    Stage &show(int width = 390, const QString &identifier = kHomeId)
    {
        // The new Stage is built before the old one is destroyed, so for a moment two windows
        // exist.
        stage_ = std::make_unique<Stage>(width, identifier);
        return *stage_;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Transition>();
        // Transitions finish at once, so their end states can be checked right away.
        Transition::setTimeScale(0);
    }

    void init()
    {
        // The data folder comes first, so everything that follows writes into this test's folder.
        data_ = std::make_unique<testenv::DataFolder>();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        Storyboard::clear();
        Storyboard::registerScreen<ViewController>(kMain, kHomeId);
        // BareHome is registered under the main storyboard, so a Stage can make it by identifier.
        Storyboard::registerScreen<BareHome>(kMain, QStringLiteral("BareHome"));
        // With the manual clock, deferred work runs only on advance or runPending, which lets the
        // tests step through the panel's delayed hide.
        MainQueue::setManualClock(true);
        platform::UserNotificationCenter::current()->resetForTesting();
        platform::RemoteNotifications::resetForTesting();
        platform::StoreReview::resetForTesting();
        // The review request is counted, but no prompt is shown.
        platform::StoreReview::setPromptSuppressedForTesting(true);
    }

    void cleanup()
    {
        // The screen is destroyed and its deferred deletes are flushed while the manual clock and
        // the data folder still exist.
        stage_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainQueue::setManualClock(false);
        platform::UserNotificationCenter::current()->resetForTesting();
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
        DudoConfig::resetSharedForTesting();
        // Dropped last, after everything that might still write into it.
        data_.reset();
    }

    // ---- first run ------------------------------------------------------------

    void firstRunStoresTheDefaultsOfTheWidth_data()
    {
        // The width decides the default reading size: under 400 gives "16", 400 to 699 gives "18",
        // 700 and over gives "30"; each row sits on one side of a threshold.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("size");
        QTest::newRow("399") << 399 << "16";
        QTest::newRow("400") << 400 << "18";
        QTest::newRow("699") << 699 << "18";
        QTest::newRow("700") << 700 << "30";
    }

    // The statistics database, the interface language, the reading defaults, the
    // settings file of strings only, then the marker.
    void firstRunStoresTheDefaultsOfTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, size);
        // German is the preferred language, so the stored language must be "de", not the "en" set
        // in init.
        platform::Device::setPreferredLanguageOverride(QStringLiteral("de-DE"));
        // The folder is new, so no earlier set-up has run.
        QVERIFY(!QFile::exists(document(ViewController::kFirstRunMarker)));

        Stage &s = show(width);
        QCOMPARE(s.home->width(), width);

        const QVariantMap settings = settingsFile();
        // Exactly these five keys, no more.
        QCOMPARE(QSet<QString>(settings.keyBegin(), settings.keyEnd()),
                 (QSet<QString>{"chosenlangkey", "chosenlangstring", "settingschose1", "settingschose2",
                                "settingschose3"}));
        // Every value is stored as a string, the size included.
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            QVERIFY2(it.value().typeId() == QMetaType::QString, qPrintable(it.key()));
        QCOMPARE(settings.value("settingschose1").toString(), size);
        QCOMPARE(settings.value("settingschose2").toString(), QStringLiteral("0"));
        QCOMPARE(settings.value("settingschose3").toString(), QStringLiteral("0"));
        QCOMPARE(settings.value("chosenlangstring").toString(), QStringLiteral("de"));
        QVERIFY(!settings.value("chosenlangkey").toString().isEmpty());

        // The shared object took the language from the settings.
        QCOMPARE(s.home->config()->languages().chosenlangkey, settings.value("chosenlangkey").toString());
        QCOMPARE(s.home->config()->languages().chosenlangstring, QStringLiteral("de"));

        // The marker is an empty dictionary; its mere existence records the set-up.
        const auto marker = platform::PropertyList::readDictionary(document(ViewController::kFirstRunMarker));
        QVERIFY(marker);
        QVERIFY(marker->isEmpty());

        // The reading statistics table is made with these columns in this order, and empty.
        QCOMPARE(columnsOf(ViewController::kReadingStatistics, "bazatestsstat"),
                 (QStringList{"cat1", "cat2", "cat3", "da", "net", "procent", "all", "data"}));
        QCOMPARE(rowCount(ViewController::kReadingStatistics, "bazatestsstat"), 0);
    }

    // With the marker the set-up is left alone; without it the next load runs it again
    // over the learner's settings: what they chose stays, a setting of the set-up that
    // is missing or unusable gets its default, and the reading and grammar statistics
    // stay. The language is copied at every load.
    void deletedMarkerRunsTheSetUpAgain()
    {
        show();
        // The shared configuration is kept across the later loads; the checks read the same object
        // after each show().
        DudoConfig *mc = stage_->home->config();
        {
            // The connections close at the end of the scope, before the next load opens the same
            // files.
            db::Connection reading = db::Connection::openDocument(ViewController::kReadingStatistics);
            QVERIFY(reading.exec("INSERT INTO bazatestsstat VALUES (1, 2, 3, 4, 5, 44, 9, NULL)"));
            db::Connection grammar = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
            QVERIFY(grammar.exec("INSERT INTO MegastatGrammarTable VALUES (1, 'type01', 'b', 't', 'l', 3, 1, 75)"));
        }
        mc->settings().setSetting("chosengrammarfont1_1", "26");
        mc->settings().setSetting("chosenlangkey", "19"); // French, as the interface-language screen stores it
        mc->settings().setSetting("chosenlangstring", "fr");
        mc->settings().setSetting("settingschose1", "24");
        mc->settings().setSetting("settingschose2", QString()); // missing
        // "7" names no theme, so the repeated set-up must replace it.
        mc->settings().setSetting("settingschose3", "7");       // no such theme
        QVERIFY(mc->settings().saveSettings());
        const QVariantMap chosen = settingsFile();

        // Marker present: a new load changes nothing but copies the language.
        show();
        QCOMPARE(rowCount(ViewController::kReadingStatistics, "bazatestsstat"), 1);
        QCOMPARE(settingsFile(), chosen);
        QCOMPARE(mc->languages().chosenlangkey, QStringLiteral("19"));
        QCOMPARE(mc->languages().chosenlangstring, QStringLiteral("fr"));

        QVERIFY(QFile::remove(document(ViewController::kFirstRunMarker)));
        // A width of 700 would give a size of "30", but the learner's "24" stays; only the missing
        // and unusable settings get "0".
        show(700);
        QCOMPARE(rowCount(ViewController::kReadingStatistics, "bazatestsstat"), 1);
        QVariantMap expected = chosen;
        expected.insert("settingschose2", "0");
        expected.insert("settingschose3", "0");
        QCOMPARE(settingsFile(), expected);
        QCOMPARE(mc->languages().chosenlangkey, QStringLiteral("19"));
        QCOMPARE(mc->languages().chosenlangstring, QStringLiteral("fr"));
        // The interface texts are read in French, the language the learner chose.
        QCOMPARE(mc->texts().localization_app.value("700002"), QStringLiteral("Livres"));
        QCOMPARE(rowCount(DudoConfig::kGrammarStatistics, "MegastatGrammarTable"), 1);
        QVERIFY(QFile::exists(document(ViewController::kFirstRunMarker)));
    }

    // A settings file that cannot be written leaves no marker, so the set-up is not
    // reported done and runs again at the next load.
    void unwrittenSettingsLeaveNoMarker()
    {
        // A folder in the settings file's place makes every write of it fail.
        QVERIFY(QDir().mkpath(document(DudoConfig::kSettingsFile)));
        // Registered before the load that logs the failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings file .* could not be written"));
        show();
        QVERIFY(!QFile::exists(document(ViewController::kFirstRunMarker)));
        // The language still comes from en-US, the language preferred in init, although nothing
        // was saved.
        QCOMPARE(stage_->home->config()->languages().chosenlangstring, QStringLiteral("en")); // in use all the same

        QVERIFY(QDir(document(DudoConfig::kSettingsFile)).removeRecursively());
        show();
        // Once the folder is gone the set-up can write its file and leave the marker; at width 390
        // the size is "16".
        QVERIFY(QFile::exists(document(ViewController::kFirstRunMarker)));
        QCOMPARE(settingsFile().value("settingschose1").toString(), QStringLiteral("16"));
    }

    // The set-up that runs again at every load while the settings cannot be written
    // never loses the reading statistics.
    void repeatedSetUpKeepsReadingStatistics()
    {
        QVERIFY(QDir().mkpath(document(DudoConfig::kSettingsFile)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings file .* could not be written"));
        show();
        {
            db::Connection reading = db::Connection::openDocument(ViewController::kReadingStatistics);
            QVERIFY(reading.exec("INSERT INTO bazatestsstat VALUES (1, 2, 3, 4, 5, 44, 9, NULL)"));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings file .* could not be written"));
        show();
        QVERIFY(!QFile::exists(document(ViewController::kFirstRunMarker)));
        QCOMPARE(rowCount(ViewController::kReadingStatistics, "bazatestsstat"), 1);
    }

    // A settings file that does not parse is kept under a dated name with its bytes;
    // the next load makes the default settings again, and later changes are saved.
    void damagedSettingsFileIsMovedAside()
    {
        show();
        // The length is given explicitly, so the leading NUL byte is part of the bytes written.
        const QByteArray garbage("\x00\xffnot a property list<dict>", 28);
        {
            QFile f(document(DudoConfig::kSettingsFile));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(garbage);
        }
        // The screen and the shared configuration are dropped, so the next load reads the damaged
        // file from disk.
        stage_.reset();
        DudoConfig::resetSharedForTesting();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not parse; it is kept as .*corrupt-"));
        show(700);

        // Exactly one file is set aside.
        const QStringList aside = QDir(data_->path()).entryList({DudoConfig::kSettingsFile + ".corrupt-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(data_->path() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);

        // At width 700 the new default size is "30".
        QCOMPARE(settingsFile().value("settingschose1").toString(), QStringLiteral("30"));
        DudoConfig *mc = stage_->home->config();
        mc->settings().setSetting("settingschose2", "1");
        // Saving works again once the damaged file is out of the way.
        QVERIFY(mc->settings().saveSettings());
        QCOMPARE(settingsFile().value("settingschose2").toString(), QStringLiteral("1"));
    }

    // ---- texts and appearance ---------------------------------------------------

    void captionsInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("captions"); // l1, l2, l4, l6, settingsl1, l3, l4, l5, l6
        QTest::newRow("en") << "en-US"
                            << QStringList{"Texts",    "Books",         "Grammar",   "Settings",    "Settings",
                                           "Notifications", "More apps", "Rate the app", "App language"};
        QTest::newRow("de") << "de-DE"
                            << QStringList{"Texte",        "Bücher",       "Grammatik",    "Einstellungen",
                                           "Einstellungen", "Mitteilungen", "Weitere Apps", "App bewerten",
                                           "App-Sprache"};
        QTest::newRow("ru") << "ru-RU"
                            << QStringList{"Тексты",      "Книги",            "Грамматика",
                                           "Настройки",   "Настройки",        "Уведомления",
                                           "Другие приложения", "Оценить приложение", "Язык приложения"};
        QTest::newRow("zh-Hans") << "zh-Hans-CN"
                                 << QStringList{"文章", "书籍",     "语法",       "设置",    "设置",
                                                "通知", "更多应用", "给应用评分", "应用语言"};
    }

    void captionsInTheInterfaceLanguage()
    {
        QFETCH(QString, preferred);
        QFETCH(QStringList, captions);
        platform::Device::setPreferredLanguageOverride(preferred);
        Stage &s = show();
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        // The order of the labels follows the captions' column.
        const QList<QLabel *> labels{o.l1,         o.l2,         o.l4,         o.l6,         o.settingsl1,
                                     o.settingsl3, o.settingsl4, o.settingsl5, o.settingsl6};
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(labels.at(i)->text(), captions.at(i));
        // l3 gets no caption.
        QCOMPARE(o.l3->text(), QString());
        QCOMPARE(h->config()->texts().localization_app.value("700001"), captions.first());
    }

    // The texts are read again at every appearance, in the language chosen meanwhile;
    // no label reads its text as markup.
    void textsFollowTheLanguageAtEveryAppearance()
    {
        Stage &s = show();
        QCOMPARE(s.home->views().l1->text(), QStringLiteral("Texts"));
        // Set on the shared object only, without saving, so the change has to be read at the next
        // appearance.
        s.home->config()->languages().chosenlangstring = QStringLiteral("es");
        s.reappear();
        QCOMPARE(s.home->views().l1->text(), QStringLiteral("Textos"));
        QCOMPARE(s.home->views().settingsl6->text(), QStringLiteral("Idioma de la app"));

        // Every label of the screen uses plain text.
        for (QLabel *label : s.home->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    void outletsCarryTheirNames()
    {
        Stage &s = show();
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        const QList<QPair<QObject *, const char *>> outlets{
            {o.v0, "v0"}, {o.v1, "v1"}, {o.v2, "v2"}, {o.v3, "v3"}, {o.v4, "v4"}, {o.v5, "v5"},
            {o.v6, "v6"}, {o.b1, "b1"}, {o.b2, "b2"}, {o.b3, "b3"}, {o.b4, "b4"}, {o.b6, "b6"},
            {o.l01, "l01"}, {o.l02, "l02"}, {o.l1, "l1"}, {o.l2, "l2"}, {o.l3, "l3"}, {o.l4, "l4"},
            {o.l6, "l6"}, {o.viewsettings, "viewsettings"}, {o.viewsettings1, "viewsettings1"},
            {o.viewsettings2, "viewsettings2"}, {o.viewsettings3, "viewsettings3"},
            {o.viewsettings4, "viewsettings4"}, {o.viewsettings5, "viewsettings5"},
            {o.viewsettings6, "viewsettings6"}, {o.settingsl1view, "settingsl1view"},
            {o.settingsl2view, "settingsl2view"}, {o.settingsl3view, "settingsl3view"},
            {o.settingsl4view, "settingsl4view"}, {o.settingsl5view, "settingsl5view"},
            {o.settingsl6view, "settingsl6view"}, {o.settingsl1, "settingsl1"}, {o.settingsl3, "settingsl3"},
            {o.settingsl4, "settingsl4"}, {o.settingsl5, "settingsl5"}, {o.settingsl6, "settingsl6"},
            {o.settingsb1, "settingsb1"}, {o.settingsb3, "settingsb3"}, {o.settingsb4, "settingsb4"},
            {o.settingsb5, "settingsb5"}, {o.settingsb6, "settingsb6"}, {o.settingsi1, "settingsi1"},
            {o.settingsi2, "settingsi2"}, {o.settingsi3, "settingsi3"}, {o.settingsi4, "settingsi4"},
            {o.settingsi5, "settingsi5"}, {o.settingsi6, "settingsi6"}, {o.settingsi1view, "settingsi1view"},
            {o.settingsi2view, "settingsi2view"}, {o.settingsi3view, "settingsi3view"},
            {o.settingsi4view, "settingsi4view"}, {o.settingsi5view, "settingsi5view"},
            {o.settingsi6view, "settingsi6view"}};
        // Each outlet is non-null, carries its name, and is the object findChild returns for that
        // name.
        for (const auto &[object, name] : outlets) {
            QVERIFY2(object, name);
            QCOMPARE(object->objectName(), QString::fromLatin1(name));
            QCOMPARE(h->findChild<QObject *>(QString::fromLatin1(name)), object);
        }
    }

    // Hidden as the screen is about to appear, pushed in from their sides after it
    // appeared; v3 and the panel stay hidden.
    void moduleViewsArePushedInAtEveryAppearance()
    {
        Stage &s = show();
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        // Called directly after the appearance from show, so every module view must be hidden
        // again.
        h->viewWillAppear(false);
        // data() turns each QPointer into the plain widget pointer the list needs.
        for (QWidget *v : {o.v0.data(), o.v1.data(), o.v2.data(), o.v3.data(), o.v4.data(), o.v5.data(), o.v6.data()})
            QVERIFY2(v->isHidden(), qPrintable(v->objectName()));

        h->viewDidAppear(false);
        const QList<QPair<QWidget *, Transition>> pushed{
            {o.v0, Transition::push(Dir::FromBottom, 1.0)}, {o.v1, Transition::push(Dir::FromLeft, 1.0)},
            {o.v2, Transition::push(Dir::FromRight, 1.0)},  {o.v4, Transition::push(Dir::FromTop, 1.0)},
            {o.v5, Transition::push(Dir::FromTop, 1.0)},    {o.v6, Transition::push(Dir::FromTop, 1.0)}};
        for (const auto &[view, transition] : pushed) {
            QVERIFY2(view->isVisible(), qPrintable(view->objectName()));
            QVERIFY2(Transition::lastPlayed(view) == transition, qPrintable(view->objectName()));
        }
        // v3 and the panel are not among the views pushed in.
        QVERIFY(o.v3->isHidden());
        QVERIFY(o.viewsettings->isHidden());
    }

    void buttonHandlersHighlight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("colour");
        // The main buttons and the panel's close button highlight in the on-background colour, the
        // other panel entries in the background colour.
        const QString onBackground = "color_module_main_quorlith_app_on_background";
        const QString background = "color_module_main_quorlith_app_background";
        for (const char *b : {"b1", "b2", "b3", "b4", "b6", "settingsb1"})
            QTest::newRow(b) << b << onBackground;
        for (const char *b : {"settingsb3", "settingsb4", "settingsb5", "settingsb6"})
            QTest::newRow(b) << b << background;
    }

    void buttonHandlersHighlight()
    {
        QFETCH(QString, button);
        QFETCH(QString, colour);
        Stage &s = show();
        auto *b = s.home->findChild<Button *>(button);
        QVERIFY(b);
        QVERIFY(b->hasConfigurationUpdateHandler());
        // setDown and updateConfiguration stand in for a press; the release that follows must
        // bring back full opacity and no background.
        b->setDown(true);
        b->updateConfiguration();
        QCOMPARE(b->alpha(), 0.5);
        QCOMPARE(b->backgroundColorName(), colour);
        b->setDown(false);
        b->updateConfiguration();
        QCOMPARE(b->alpha(), 1.0);
        QCOMPARE(b->backgroundColorName(), QString());
    }

    // ---- the quote ------------------------------------------------------------

    // A new quote at every appearance: the query runs each time (a changed table
    // shows at once), and its order is random.
    void quoteIsDrawnAnewAtEveryAppearance()
    {
        QuoteBundle q;
        // One row, so the first quote is certain.
        q.writeQuotes({{"First quote", "First Author"}});
        Stage &s = show();
        QCOMPARE(s.home->views().l01->text(), QStringLiteral("First quote"));
        QCOMPARE(s.home->views().l02->text(), QStringLiteral("First Author"));

        // The table changes while the screen exists; the next appearance has to run the query
        // again to show it.
        q.writeQuotes({{"Second quote", "Second Author"}});
        s.reappear();
        QCOMPARE(s.home->views().l01->text(), QStringLiteral("Second quote"));
        QCOMPARE(s.home->views().l02->text(), QStringLiteral("Second Author"));

        q.writeQuotes({{"One", "A"}, {"Two", "B"}});
        std::set<QString> seen;
        // Up to 40 appearances, stopping once both rows were seen. If each draw picks either row
        // with equal chance, missing one of them in all 40 has a chance of 2 × 0.5^40, about
        // 1.8e-12.
        for (int i = 0; i < 40 && seen.size() < 2; ++i) {
            s.reappear();
            seen.insert(s.home->views().l01->text() + QLatin1Char('/') + s.home->views().l02->text());
        }
        QCOMPARE(seen, (std::set<QString>{"One/A", "Two/B"}));
    }

    void quoteIsKeptWhenNoneIsDrawn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("database");
        QTest::newRow("no rows") << "table_quotes" << true;
        QTest::newRow("no such table") << "table_other" << true;
        // No database file is written in this row.
        QTest::newRow("no database") << "table_quotes" << false;
        // Spliced into the statement this name would read a quote of its own.
        QTest::newRow("name that is no identifier")
            << "table_quotes] UNION SELECT 'injected' AS text, 'x' AS author --" << true;
    }

    void quoteIsKeptWhenNoneIsDrawn()
    {
        QFETCH(QString, table);
        QFETCH(bool, database);
        QuoteBundle q(table);
        if (database)
            q.writeQuotes({});
        Stage &s = show();
        // Set after the first appearance; nothing later may replace these texts.
        s.home->views().l01->setText(QStringLiteral("Kept"));
        s.home->views().l02->setText(QStringLiteral("Kept Author"));
        s.reappear();
        // showanimation is called directly as well, beyond the one the reappearance runs.
        s.home->showanimation();
        QCOMPARE(s.home->views().l01->text(), QStringLiteral("Kept"));
        QCOMPARE(s.home->views().l02->text(), QStringLiteral("Kept Author"));
    }

    // ---- the settings panel ---------------------------------------------------

    void panelOpensAndCloses()
    {
        QuoteBundle q;
        q.writeQuotes({{"Quote", "Author"}});
        Stage &s = show();
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        const QList<QWidget *> rows{o.viewsettings1, o.viewsettings2, o.viewsettings3,
                                    o.viewsettings4, o.viewsettings5, o.viewsettings6};
        const QList<QWidget *> modules{o.v0, o.v1, o.v2, o.v4, o.v5, o.v6};

        // b6 opens the panel.
        o.b6->click();
        QVERIFY(o.viewsettings->isVisible());
        for (QWidget *row : rows)
            QVERIFY2(row->isVisible(), qPrintable(row->objectName()));
        for (QWidget *v : modules)
            QVERIFY2(v->isHidden(), qPrintable(v->objectName()));
        // Laid out as it first opens (the closed panel is not laid out at start-up):
        // the rows one below the other inside it, the title wide enough for its text.
        int below = 0;
        // Each row has a height, starts at or below the previous row's bottom, and lies inside the
        // panel.
        for (QWidget *row : rows) {
            QVERIFY2(row->height() > 0 && row->y() >= below, qPrintable(row->objectName()));
            QVERIFY2(o.viewsettings->rect().contains(row->geometry()), qPrintable(row->objectName()));
            below = row->geometry().bottom();
        }
        // The title label is at least as wide as its text needs.
        QVERIFY(o.settingsl1->width() >= o.settingsl1->sizeHint().width());
        const QList<Transition> opening{kPushFromTop, kPushFromTop, kFlipFromTop,
                                        kFlipFromTop, kPushFromBottom, kPushFromBottom};
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(Transition::lastPlayed(rows.at(i)) == opening.at(i), qPrintable(rows.at(i)->objectName()));
        // v0, v1 and v2 leave towards the top; v4, v5 and v6 towards the bottom.
        for (int i = 0; i < modules.size(); ++i)
            QVERIFY2(Transition::lastPlayed(modules.at(i)) == (i < 3 ? kPushFromTop : kPushFromBottom),
                     qPrintable(modules.at(i)->objectName()));
        // Opening the panel defers nothing.
        QCOMPARE(MainQueue::pendingCount(), 0);

        // A stale text, so the close's new quote shows.
        o.l01->setText(QStringLiteral("old"));
        o.settingsb1->click();
        QVERIFY(o.viewsettings->isHidden());
        for (QWidget *row : rows)
            QVERIFY2(row->isHidden(), qPrintable(row->objectName()));
        for (QWidget *v : modules)
            QVERIFY2(v->isVisible(), qPrintable(v->objectName()));
        QCOMPARE(Transition::lastPlayed(o.v0), Transition::push(Dir::FromBottom, 1.0));
        // The close draws a new quote.
        QCOMPARE(o.l01->text(), QStringLiteral("Quote")); // a new quote as the panel closes
        const QList<Transition> closing{kPushFromTop, kPushFromTop, kPushFromTop,
                                        kFlipFromTop, kPushFromBottom, kPushFromBottom};
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(Transition::lastPlayed(rows.at(i)) == closing.at(i), qPrintable(rows.at(i)->objectName()));

        // The deferred hide comes 0.5 s after the close began.
        QCOMPARE(MainQueue::pendingCount(), 1);
        // At 499 ms the hide has not run; one more millisecond runs it, so its delay is exactly
        // 500 ms.
        MainQueue::advance(499);
        QCOMPARE(MainQueue::pendingCount(), 1);
        MainQueue::advance(1);
        QCOMPARE(MainQueue::pendingCount(), 0);
        QVERIFY(o.viewsettings->isHidden());
        // The module views stay shown after the deferred hide.
        for (QWidget *v : modules)
            QVERIFY(v->isVisible());

        // And the panel opens again.
        o.b6->click();
        QVERIFY(o.viewsettings->isVisible());
    }

    // Opened again within the half second, the panel stays open when the close's
    // deferred hide runs, so the screen keeps its buttons.
    void panelReopenedBeforeTheDeferredHide()
    {
        Stage &s = show();
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        o.b6->click();
        o.settingsb1->click();
        // 200 ms into the half second the close started.
        MainQueue::advance(200);
        o.b6->click();
        QVERIFY(o.viewsettings->isVisible());
        // The reopening leaves the close's deferred hide queued.
        QCOMPARE(MainQueue::pendingCount(), 1); // not cancelled by the reopening

        // 200 + 300 ms reaches the hide's 500 ms, and it runs.
        MainQueue::advance(300);
        QCOMPARE(MainQueue::pendingCount(), 0);
        QVERIFY(o.viewsettings->isVisible());
        for (QWidget *row : {o.viewsettings1.data(), o.viewsettings2.data(), o.viewsettings3.data(),
                             o.viewsettings4.data(), o.viewsettings5.data(), o.viewsettings6.data()})
            QVERIFY2(row->isVisible(), qPrintable(row->objectName()));
        // The panel's close button still takes taps after the stale hide.
        QVERIFY(o.settingsb1->acceptsTaps());
        for (QWidget *v : {o.v0.data(), o.v1.data(), o.v2.data(), o.v4.data(), o.v5.data(), o.v6.data()})
            QVERIFY(v->isHidden());

        o.settingsb1->click();
        QVERIFY(o.viewsettings->isHidden());
        // After a normal close the open button takes taps again.
        QVERIFY(o.b6->acceptsTaps());
    }

    // A screen closed before the deferred hide runs takes it along.
    void deferredHideEndsWithTheScreen()
    {
        show();
        stage_->home->views().b6->click();
        stage_->home->views().settingsb1->click();
        QCOMPARE(MainQueue::pendingCount(), 1);
        // The screen is destroyed and its deferred deletion carried out before the hide would run.
        stage_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // At the hide's deadline nothing is left pending.
        MainQueue::advance(500);
        QCOMPARE(MainQueue::pendingCount(), 0);
    }

    // ---- panel entries --------------------------------------------------------

    void notificationRequestLeadsToTheRegistration_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("registrations");
        // A granted and a denied prompt both lead to one registration; a centre error leads to
        // none and shows no prompt.
        QTest::newRow("granted") << "granted" << 1;
        QTest::newRow("denied") << "denied" << 1;
        QTest::newRow("error") << "error" << 0;
    }

    void notificationRequestLeadsToTheRegistration()
    {
        QFETCH(QString, answer);
        QFETCH(int, registrations);
        auto *center = platform::UserNotificationCenter::current();
        // Either the centre fails at once or the responder answers the prompt.
        if (answer == QLatin1String("error"))
            center->setForcedErrorForTesting(QStringLiteral("not available"));
        else
            center->setPromptResponderForTesting([answer] { return answer == QLatin1String("granted"); });

        Stage &s = show();
        s.home->views().settingsb3->click();
        // The tap makes the home screen the centre's delegate.
        QCOMPARE(center->delegate(), s.home.data());
        QCoreApplication::processEvents(); // the centre's answer
        // The registration is queued on the main queue and runs only when the queue is run.
        QCOMPARE(platform::RemoteNotifications::registrationCount(), 0); // queued, not yet run
        MainQueue::runPending();
        QCOMPARE(platform::RemoteNotifications::registrationCount(), registrations);
        QCOMPARE(center->promptCount(), answer == QLatin1String("error") ? 0 : 1);
    }

    void storeReviewIsRequested()
    {
        Stage &s = show();
        s.home->views().settingsb5->click();
        QCOMPARE(platform::StoreReview::requestCount(), 1);
        // The review request opens no screen over the home screen.
        QVERIFY(!s.home->presentedViewController());
    }

    // ---- modules --------------------------------------------------------------

    void librariesOpenTheReadingLibrary_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("chose1");
        QTest::addColumn<bool>("registered");
        QTest::newRow("texts") << "b1" << 0 << true;
        QTest::newRow("books") << "b2" << 1 << true;
        QTest::newRow("texts, no library yet") << "b1" << 0 << false;
        QTest::newRow("books, no library yet") << "b2" << 1 << false;
    }

    void librariesOpenTheReadingLibrary()
    {
        QFETCH(QString, button);
        QFETCH(int, chose1);
        QFETCH(bool, registered);
        // The library is registered under the main storyboard only in the "registered" rows.
        if (registered)
            Storyboard::registerScreen<Probe>(kMain, QStringLiteral("ViewController1_5"));
        // The library comes from the home screen's own storyboard, not another one.
        Storyboard::registerScreen<Probe>(QStringLiteral("Other"), QStringLiteral("ViewController1_5"));
        Stage &s = show();
        // 7 is set first, so the tap's write of 0 or 1 is seen.
        s.home->config()->readingSelection().chose1 = 7;
        s.home->findChild<Button *>(button)->click();
        QCOMPARE(s.home->config()->readingSelection().chose1, chose1);
        auto *shown = qobject_cast<Probe *>(s.home->presentedViewController());
        // A screen opens only when the main storyboard holds the library.
        QCOMPARE(shown != nullptr, registered);
        if (shown) {
            QCOMPARE(shown->storyboardName(), kMain);
            QCOMPARE(shown->modalPresentationStyle(), platform::ModalPresentationStyle::FullScreen);
            QVERIFY(shown->isVisible());
        }
    }

    void grammarOpensFromItsSettings_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("course registered") << true;
        QTest::newRow("no course yet") << false;
    }

    void grammarOpensFromItsSettings()
    {
        QFETCH(bool, registered);
        // Comes with settings_module_grammar naming TestGrammar and Course.
        QuoteBundle q; // settings_module_grammar names TestGrammar / Course
        if (registered)
            Storyboard::registerScreen<Probe>(QStringLiteral("TestGrammar"), QStringLiteral("Course"));
        Stage &s = show();
        s.home->views().b4->click();
        auto *shown = s.home->presentedViewController();
        QCOMPARE(shown != nullptr, registered);
        if (shown) {
            QCOMPARE(shown->storyboardName(), QStringLiteral("TestGrammar"));
            QCOMPARE(shown->storyboardIdentifier(), QStringLiteral("Course"));
        }
        // b3 has no action.
        if (shown)
            s.home->dismissViewControllerAnimated(false);
        s.home->views().b3->click();
        QVERIFY(!s.home->presentedViewController());
    }

    void sideModulesReadTheirSettingsAtTheTap_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("further apps") << "settingsb4" << "settings_module_advertising_a";
        QTest::newRow("interface language") << "settingsb6" << "settings_module_localization_app";
    }

    void sideModulesReadTheirSettingsAtTheTap()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QuoteBundle q;
        // Two screens, so a changed settings file shows in which of them opens.
        Storyboard::registerScreen<Probe>(QStringLiteral("Side"), QStringLiteral("First"));
        Storyboard::registerScreen<Probe>(QStringLiteral("Side"), QStringLiteral("Second"));
        Stage &s = show();
        auto *entry = s.home->findChild<Button *>(button);
        // The panel is opened first, since these entries belong to it.
        s.home->views().b6->click();

        // No settings file: nothing opens.
        entry->click();
        // Nothing is presented until a settings file exists.
        QVERIFY(!s.home->presentedViewController());

        q.writeModule(file, QStringLiteral("Side"), QStringLiteral("First"));
        entry->click();
        QVERIFY(s.home->presentedViewController());
        QCOMPARE(s.home->presentedViewController()->storyboardIdentifier(), QStringLiteral("First"));
        s.home->dismissViewControllerAnimated(false);

        // Changed after the screen loaded: the tap reads the file anew.
        q.writeModule(file, QStringLiteral("Side"), QStringLiteral("Second"));
        // The file is read again at every tap, so the second screen opens.
        entry->click();
        QVERIFY(s.home->presentedViewController());
        QCOMPARE(s.home->presentedViewController()->storyboardIdentifier(), QStringLiteral("Second"));
        s.home->dismissViewControllerAnimated(false);

        // A screen the storyboard does not hold: nothing opens.
        q.writeModule(file, QStringLiteral("Side"), QStringLiteral("Missing"));
        // The storyboard holds no "Missing", so nothing opens.
        entry->click();
        QVERIFY(!s.home->presentedViewController());
    }

    // ---- as a base class ------------------------------------------------------

    // A derived screen without the home screen's views runs its load (with the
    // first-run set-up), appearance and panel steps without a crash.
    void derivedScreenWithoutOutlets()
    {
        // The identifier registered for BareHome in init.
        Stage &s = show(390, QStringLiteral("BareHome"));
        ViewController *h = s.home;
        const home::HomeOutlets &o = h->views();
        QVERIFY(qobject_cast<BareHome *>(h));
        QVERIFY(h->isViewLoaded());
        // The screen loaded and appeared although none of its views exist.
        QVERIFY(h->isAppeared());
        // Every outlet is null.
        QVERIFY(!o.v0 && !o.b1 && !o.l01 && !o.viewsettings && !o.settingsb1);
        QVERIFY(h->findChildren<QLabel *>().isEmpty());
        // The screen uses the shared saved configuration.
        QCOMPARE(h->config(), DudoConfig::saved());
        // The first-run set-up ran for the derived screen too and left its marker.
        QVERIFY(QFile::exists(document(ViewController::kFirstRunMarker)));
        QCOMPARE(h->config()->languages().chosenlangstring, QStringLiteral("en"));
        QCOMPARE(h->config()->texts().localization_app.value("700002"), QStringLiteral("Books"));

        s.reappear();
        h->showanimation();
        // Pointers to the action handlers, each called with a null sender on the screen that has
        // no views.
        for (auto action : {&ViewController::b1_, &ViewController::b2_, &ViewController::b3_, &ViewController::b4_,
                            &ViewController::b6_, &ViewController::settingsb1_, &ViewController::settingsb4_,
                            &ViewController::settingsb6_})
            (h->*action)(nullptr);
        // 1000 ms is past any deferred hide a close could have queued.
        MainQueue::advance(1000);
        QVERIFY(!h->presentedViewController());
    }
};

// Makes the application object and runs every slot of TestHome.
QTEST_MAIN(TestHome)
#include "test_home.moc"
