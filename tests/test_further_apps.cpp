// The further-apps screen: the list read in display order without the application's
// own entry, two apps to a row with an odd last app alone, texts in the interface
// language with the English fallback, descriptions opened and closed by their arrow
// (a tap during the change ignored), links that open only web addresses, and the
// feedback mail with its fields. With QUORLITH_SCREENSHOTS=<folder> set, the screen
// is saved there as further-apps-{light,dark}.png and further-apps-light-768.png.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "modules/apps/AppViews.h"
#include "modules/apps/Code_UITableViewCell_module_advertising_a.h"
#include "modules/apps/Code_UIViewController_module_advertising_a.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/ExternalLinks.h"
#include "platform/MailComposer.h"
#include "platform/MainQueue.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <memory>

using platform::MainQueue;
using platform::Window;
using testenv::FixtureBundle;
using Screen = Code_UIViewController_module_advertising_a;
using Cell = Code_UITableViewCell_module_advertising_a;

namespace {

// Equals the bundle_identifier written to the Info plist, so an app row with this id counts as the
// application itself and is left out of the list.
const QString kOwnId = QStringLiteral("org.test.own");

// Rows default to a web link and the image name "pic". Tests override link or image for single
// apps.
struct App {
    QString key;
    QString id;
    QString link = QStringLiteral("https://example.org/");
    QString image = QStringLiteral("pic");
};

// A bundle with the module's settings, its interface texts and a further-apps
// database of the given apps, each titled "Title <key>" and described
// "About <key>" in English (the German cells are given per test).
struct AppsBundle {
    FixtureBundle bundle;

    // Info supplies the name used as the mail subject, the id and the version that go into the
    // mail body. The module settings name the storyboard, the texts database and table, the apps
    // database with its two tables, and the feedback address. The two text rows hold the screen's
    // title and feedback-button texts in English and German.
    AppsBundle()
    {
        bundle.addMainSettings();
        bundle.addPlist(QStringLiteral("Info"), {{"name", "Quorlith Test"},
                                                 {"bundle_identifier", kOwnId},
                                                 {"version", "1.2.3"}});
        bundle.addPlist(QStringLiteral("settings_module_advertising_a"),
                        {{"storyboard_main", "Advertising"},
                         {"storyboard_class", "Code_UIViewController_module_advertising_a"},
                         {"bazanamelocal", "texts"},
                         {"bazatablelocal", "t_texts"},
                         {"bazaname", "apps"},
                         {"bazatable1", "t_apps"},
                         {"bazatable2", "t_apps_texts"},
                         {"feedback_address", "feedback@example.org"}});
        bundle.addDatabase(QStringLiteral("texts"),
                           QStringLiteral("CREATE TABLE t_texts (open_key_localization TEXT, en TEXT, de TEXT);"
                                          "INSERT INTO t_texts VALUES ('700001', 'Send feedback', 'Feedback senden');"
                                          "INSERT INTO t_texts VALUES ('700002', 'More apps', 'Weitere Apps');"));
        // The built bundle's assets are copied in so that image names can be checked. Appearance
        // is reloaded only after they are in place.
        testenv::copyTree(testenv::builtBundle() + QStringLiteral("/assets"), bundle.path() + QStringLiteral("/assets"));
        platform::Appearance::reload();
    }

    // The apps in the order given; sorting_apps runs backwards so that the order
    // must come from it, not from the rows' order.
    void writeApps(const QList<App> &apps, const QString &extraTextSql = QString())
    {
        // Removes an apps.db left by an earlier call before the new database is written.
        QFile::remove(bundle.path() + QStringLiteral("/apps.db"));
        QString sql = QStringLiteral(
            "CREATE TABLE t_apps (open_key_localization TEXT, image TEXT, link TEXT, id TEXT, sorting_apps INTEGER);"
            "CREATE TABLE t_apps_texts (open_key_localization TEXT, sorting_type INTEGER, en TEXT, de TEXT);");
        // Inserts from the last app to the first while storing sorting_apps = n. For apps a, b, c
        // the rows go in as c(2), b(1), a(0), so showing a, b, c proves the order came from
        // sorting_apps.
        for (qsizetype n = apps.size() - 1; n >= 0; --n) {
            const App &a = apps.at(n);
            // The number n is filled in by a second arg call because %5 takes an integer, not a
            // quoted string.
            sql += QStringLiteral("INSERT INTO t_apps VALUES (%1, %2, %3, %4, %5);")
                       .arg(FixtureBundle::sql(a.key), FixtureBundle::sql(a.image), FixtureBundle::sql(a.link),
                            FixtureBundle::sql(a.id))
                       .arg(n);
            // Description first: the texts' order comes from sorting_type.
            sql += QStringLiteral("INSERT INTO t_apps_texts VALUES (%1, 2, %2, NULL);")
                       .arg(FixtureBundle::sql(a.key), FixtureBundle::sql(QStringLiteral("About ") + a.key));
            // The title has sorting_type 1 and the description 2. The German cell stays NULL
            // unless extraTextSql changes it.
            sql += QStringLiteral("INSERT INTO t_apps_texts VALUES (%1, 1, %2, NULL);")
                       .arg(FixtureBundle::sql(a.key), FixtureBundle::sql(QStringLiteral("Title ") + a.key));
        }
        // extraTextSql runs after all inserts, so it can update rows already written, as
        // textsFallBackToEnglish does with the German description.
        bundle.addDatabase(QStringLiteral("apps"), sql + extraTextSql);
    }
};

// The key "own" gets kOwnId; every other key k gets "org.test.k".
QList<App> appsNamed(const QStringList &keys)
{
    QList<App> apps;
    for (const QString &k : keys)
        apps << App{k, k == QLatin1String("own") ? kOwnId : QStringLiteral("org.test.") + k};
    return apps;
}

// A window that shows the screen.
struct Stage {
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QPointer<Screen> screen;

    // The default size is the phone size used by the layout checks. processEvents lets the window
    // lay out the table before a test reads cells or rects.
    explicit Stage(QSize size = QSize(390, 844))
    {
        window->resize(size);
        screen = qobject_cast<Screen *>(platform::Storyboard::instantiate(
            QStringLiteral("Advertising"), QStringLiteral("Code_UIViewController_module_advertising_a")));
        window->setRootViewController(screen);
        window->show();
        QCoreApplication::processEvents();
    }

    // Cells are read from section 0. qobject_cast gives null if the table returns no Cell for that
    // row.
    Cell *cell(int row) const { return qobject_cast<Cell *>(screen->views().table->cellAt(0, row)); }
    // Titles shown, row by row: "left|right" ("left|" where the right half is hidden).
    QStringList shownTitles() const
    {
        // For apps a, b, c this gives "Title a|Title b" and "Title c|".
        QStringList rows;
        for (int r = 0; r < screen->views().table->numberOfRows(0); ++r) {
            Cell *c = cell(r);
            rows << c->label11->text() + QLatin1Char('|') + (c->view2->isHidden() ? QString() : c->label21->text());
        }
        return rows;
    }
};

// While alive, it replaces the opener with a recorder that accepts every URL, and its destructor
// restores the default. Declared before a Stage, it outlives that Stage's screen.
struct Opened {
    QList<QUrl> urls;
    Opened()
    {
        platform::ExternalLinks::setOpenerForTesting([this](const QUrl &url) {
            urls << url;
            return true;
        });
    }
    ~Opened() { platform::ExternalLinks::setOpenerForTesting({}); }
};

} // namespace

class TestFurtherApps : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;
    // Both are made fresh in init and released in cleanup, bundle_ before data_.
    std::unique_ptr<AppsBundle> bundle_;

    // Acts on whatever shared config exists now, so it is called after each resetSharedForTesting.
    void chooseLanguage(const QString &code) { DudoConfig::saved()->languages().chosenlangstring = code; }

private slots:
    void initTestCase()
    {
        // Done once per run. Registering the storyboards is what lets Stage and the other tests
        // instantiate the Advertising screen by name.
        platform::Transition::setTimeScale(0);
        resources::registerStoryboards();
    }

    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        bundle_ = std::make_unique<AppsBundle>();
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        chooseLanguage(QStringLiteral("en"));
        // With the manual clock, timed work on the main queue runs only when a test calls
        // MainQueue::advance, which makes the arrow timing exact.
        MainQueue::setManualClock(true);
    }

    void cleanup()
    {
        // Deferred deletes are flushed first, so screens scheduled for deletion go away while the
        // bundle and config they read still exist. The rest undoes init in reverse, clearing the
        // bundle root after the fixture bundle is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainQueue::setManualClock(false);
        platform::MailComposer::setCanSendMailForTesting(std::nullopt);
        platform::Device::setPreferredLanguageOverride(QString());
        bundle_.reset();
        platform::Bundle::setRoot(QString());
        DudoConfig::resetSharedForTesting();
        data_.reset();
    }

    // ---- the list ----

    void listPairsAppsWithoutTheOwnEntry_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("rows");
        // The own entry is dropped before pairing, so a, own, b, c pairs as "a|b" and "c|" rather
        // than leaving a gap.
        QTest::newRow("even") << QStringList{"a", "b", "c", "d"} << QStringList{"Title a|Title b", "Title c|Title d"};
        QTest::newRow("odd: the last right half hidden")
            << QStringList{"a", "b", "c"} << QStringList{"Title a|Title b", "Title c|"};
        QTest::newRow("own entry left out and not counted")
            << QStringList{"a", "own", "b", "c"} << QStringList{"Title a|Title b", "Title c|"};
        QTest::newRow("own entry last") << QStringList{"a", "b", "own"} << QStringList{"Title a|Title b"};
        QTest::newRow("only the own entry") << QStringList{"own"} << QStringList{};
        QTest::newRow("one app") << QStringList{"a"} << QStringList{"Title a|"};
    }

    void listPairsAppsWithoutTheOwnEntry()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, rows);
        bundle_->writeApps(appsNamed(keys));
        Stage s;
        QCOMPARE(s.shownTitles(), rows);
        QVERIFY(!s.screen->appIds().contains(kOwnId));
        // Every listed app starts closed, with one "0" per app id.
        QCOMPARE(s.screen->openStates(), QStringList(s.screen->appIds().size(), QStringLiteral("0")));
        // Tags name the apps by their place in the list.
        if (!rows.isEmpty()) {
            // The left app of row r has tag 2r, its place in the list. With rows "a|b" and "c|",
            // the last row is 1 and its left button has tag 2, the index of c.
            Cell *last = s.cell(static_cast<int>(rows.size()) - 1);
            QCOMPARE(last->button11->tag, 2 * (static_cast<int>(rows.size()) - 1));
            QCOMPARE(last->view12->tag, last->button11->tag + 10000);
        }
        QCOMPARE(s.screen->views().label->text(), QStringLiteral("More apps"));
        QCOMPARE(s.screen->views().label2->text(), QStringLiteral("Send feedback"));
    }

    void missingListGivesAnEmptyScreen_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::newRow("no database") << "nowhere" << "t_apps";
        QTest::newRow("no table") << "apps" << "t_none";
        // A table name containing a closing bracket and a UNION must still give an empty list, not
        // extra rows.
        QTest::newRow("a name that would change the statement") << "apps" << "t_apps] UNION SELECT 1,2,3,4,5 --";
    }

    void missingListGivesAnEmptyScreen()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        bundle_->writeApps(appsNamed({"a", "b"}));
        // Copies the current module settings and replaces only the database and table names,
        // writing the plist again before the screen is made.
        auto settings = platform::Bundle::dictionary(QStringLiteral("settings_module_advertising_a")).value();
        settings.insert(QStringLiteral("bazaname"), database);
        settings.insert(QStringLiteral("bazatable1"), table);
        bundle_->bundle.addPlist(QStringLiteral("settings_module_advertising_a"), settings);
        Stage s;
        QCOMPARE(s.screen->views().table->numberOfRows(0), 0);
        QVERIFY(s.screen->appKeys().isEmpty());
        // Even without an app list, the screen's own texts still come from the texts database.
        QCOMPARE(s.screen->views().label->text(), QStringLiteral("More apps"));
    }

    // The cell of the chosen language, or English where it is NULL, empty or missing;
    // the screen's own texts follow the same rule.
    void textsFallBackToEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("germanDescription"); // "<null>" for NULL
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("screenTitle");
        QTest::newRow("translated") << "de" << "Über a" << "Title a" << "Über a" << "Weitere Apps";
        QTest::newRow("NULL cell") << "de" << "<null>" << "Title a" << "About a" << "Weitere Apps";
        QTest::newRow("empty cell") << "de" << "" << "Title a" << "About a" << "Weitere Apps";
        // (The screen's own texts have a column for every interface language.)
        QTest::newRow("no such column") << "fr" << "Über a" << "Title a" << "About a" << "";
        QTest::newRow("English chosen") << "en" << "Über a" << "Title a" << "About a" << "More apps";
    }

    void textsFallBackToEnglish()
    {
        QFETCH(QString, language);
        QFETCH(QString, germanDescription);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, screenTitle);
        // The "<null>" marker becomes a bare SQL NULL. Any other value, the empty string included,
        // is quoted with FixtureBundle::sql.
        const QString cell = germanDescription == QLatin1String("<null>") ? QStringLiteral("NULL")
                                                                          : FixtureBundle::sql(germanDescription);
        // sorting_type 2 selects the description rows, so only the German description changes.
        bundle_->writeApps(appsNamed({"a"}),
                           QStringLiteral("UPDATE t_apps_texts SET de = %1 WHERE sorting_type = 2;").arg(cell));
        chooseLanguage(language);
        Stage s;
        QCOMPARE(s.cell(0)->label11->text(), title);
        QCOMPARE(s.cell(0)->label12->text(), description);
        // An empty expected screen title skips this check, which only the "fr" row uses.
        if (!screenTitle.isEmpty())
            QCOMPARE(s.screen->views().label->text(), screenTitle);
    }

    // ---- opening and closing a description ----

    // The right-hand app of the second row: its arrow turns a quarter and its area
    // opens to the description's height; a tap during the second of the change does
    // nothing; afterwards the arrow takes taps again and closes it.
    void arrowOpensAndClosesTheDescription()
    {
        // Five apps give rows "a|b", "c|d" and "e|". Row 1's right app is d, index 3, hence the
        // tag 3 and openStates index 3.
        bundle_->writeApps(appsNamed({"a", "b", "c", "d", "e"}));
        Stage s;
        Cell *row1 = s.cell(1);
        auto *arrow = row1->button21.data();
        QCOMPARE(arrow->tag, 3);
        // Heights and positions are taken while everything is closed, to measure how much the row
        // grows.
        const int rowHeight = s.screen->views().table->rectForRow(0, 1).height();
        const int nextRowTop = s.screen->views().table->rectForRow(0, 2).top();
        QCOMPARE(row1->view22->height(), 0);

        // The state flips and the arrow turns at once, and the arrow stays disabled while the
        // change runs. processEvents then lets the new height take effect.
        arrow->click();
        QCOMPARE(s.screen->openStates(), (QStringList{"0", "0", "0", "1", "0"}));
        QVERIFY(!arrow->isEnabled());
        QCOMPARE(row1->height2->priority, 250);
        QCOMPARE(arrow->rotation(), std::numbers::pi / 2);
        QCoreApplication::processEvents();
        const int open = row1->view22->height();
        // The open area must be taller than the description label alone for its width.
        QVERIFY2(open > row1->label22->heightForWidth(row1->label22->width()),
                 qPrintable(QString::number(open)));
        QVERIFY(s.screen->views().table->rectForRow(0, 1).height() > rowHeight);
        // The next row moves down by exactly the amount row 1 grew, so rows do not overlap.
        QCOMPARE(s.screen->views().table->rectForRow(0, 2).top() - nextRowTop,
                 s.screen->views().table->rectForRow(0, 1).height() - rowHeight);
        // The other apps stay closed.
        QCOMPARE(row1->view12->height(), 0);
        QCOMPARE(s.cell(0)->view22->height(), 0);

        arrow->click(); // during the change: ignored
        QCOMPARE(s.screen->openStates().at(3), QStringLiteral("1"));
        // On the manual clock the change lasts 1000 ms: at 999 the arrow is still disabled and a
        // tap is ignored, and at 1000 it takes taps again.
        MainQueue::advance(999);
        QVERIFY(!arrow->isEnabled());
        arrow->click();
        QCOMPARE(s.screen->openStates().at(3), QStringLiteral("1"));
        MainQueue::advance(1);
        QVERIFY(arrow->isEnabled());
        // The reloaded row shows the app open still.
        QCOMPARE(s.cell(1)->button21->rotation(), std::numbers::pi / 2);
        QCOMPARE(s.cell(1)->view22->height(), open);

        // Closing also turns the arrow back at once; the height only returns to 0 after the change
        // and its layout pass.
        arrow->click();
        QCOMPARE(s.screen->openStates().at(3), QStringLiteral("0"));
        QCOMPARE(arrow->rotation(), 0.0);
        MainQueue::advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(s.cell(1)->view22->height(), 0);
        QCOMPARE(s.screen->views().table->rectForRow(0, 1).height(), rowHeight);
        QCOMPARE(s.cell(1)->button21->rotation(), 0.0);
    }

    // A screen opened again starts with every app closed.
    void everyOpeningStartsClosed()
    {
        bundle_->writeApps(appsNamed({"a", "b"}));
        {
            Stage s;
            // button11 is the left app's arrow in row 0, so index 0 opens.
            s.cell(0)->button11->click();
            MainQueue::advance(1000);
            QCOMPARE(s.screen->openStates().at(0), QStringLiteral("1"));
        }
        // Flushing deferred deletes makes sure the first screen is gone before the second is
        // built, so nothing is carried over through it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Stage again;
        QCOMPARE(again.screen->openStates(), (QStringList{"0", "0"}));
        QCOMPARE(again.cell(0)->button11->rotation(), 0.0);
    }

    // ---- links ----

    void linksOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/app?x=1&y=2" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("another scheme") << "ftp://example.org/" << false;
        QTest::newRow("no scheme") << "example.org/app" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Both the link button and the picture open the app's own link, once per tap.
    void linksOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QList<App> apps = appsNamed({"a", "b"});
        // apps[1] is b, the right-hand app of row 0. Its link button and picture are button22 and
        // image2, while button12 is a's link button.
        apps[1].link = link;
        bundle_->writeApps(apps);
        Opened opened;
        Stage s;
        s.screen->views().table->reloadData(); // a reused cell must not report a tap twice
        Cell *c = s.cell(0);
        c->button22->click();
        QTest::mouseClick(c->image2, Qt::LeftButton);
        // Two taps give two URLs, both the given link, when it is accepted, and none when it is
        // refused.
        QCOMPARE(opened.urls.size(), opens ? 2 : 0);
        for (const QUrl &url : std::as_const(opened.urls))
            QCOMPARE(url, QUrl(link));
        c->button12->click();
        // a's link button then opens a's default web link in every row, giving 3 or 1 URLs in
        // total.
        QCOMPARE(opened.urls.size(), opens ? 3 : 1);
        QCOMPARE(opened.urls.last(), QUrl(QStringLiteral("https://example.org/")));
    }

    // An image name is only a name: anything else shows no image.
    void imageNamesAreChecked_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shown");
        // An accepted name is shown with the "image_module_advertising_" prefix. A path, a
        // separator or upper case leaves no image.
        QTest::newRow("plain") << "pic_2" << "image_module_advertising_pic_2";
        QTest::newRow("path") << "../../../etc/x" << "";
        QTest::newRow("separator") << "a/b" << "";
        QTest::newRow("upper case") << "Pic" << "";
    }

    void imageNamesAreChecked()
    {
        QFETCH(QString, image);
        QFETCH(QString, shown);
        QList<App> apps = appsNamed({"a"});
        apps[0].image = image;
        bundle_->writeApps(apps);
        Stage s;
        QCOMPARE(s.cell(0)->image1->imageName(), shown);
    }

    // ---- the feedback mail ----

    void feedbackMailCarriesTheDeviceAndVersion()
    {
        bundle_->writeApps(appsNamed({"a"}));
        // The mail check is fixed to true, so tapping button2 goes straight to building the mail.
        platform::MailComposer::setCanSendMailForTesting(true);
        Opened opened;
        Stage s;
        s.screen->views().button2->click();
        QCOMPARE(opened.urls.size(), 1);
        const QUrl mail = opened.urls.first();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("feedback@example.org"));
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Quorlith Test"));
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        // The body is two empty lines followed by model, system, version and id, every line ending
        // in CRLF. Version and id come from the Info plist written by AppsBundle.
        const QString expected = QStringLiteral("\r\n\r\nmodel: %1\r\nsystem: %2\r\nversion: 1.2.3\r\nid: org.test.own")
                                     .arg(platform::Device::model(), platform::Device::systemVersion());
        QCOMPARE(body, expected);
        QVERIFY(!platform::Device::model().isEmpty());
    }

    // With no mail client reported, tapping the feedback button must hand nothing to the opener.
    void noMailClientMeansNoMail()
    {
        bundle_->writeApps(appsNamed({"a"}));
        platform::MailComposer::setCanSendMailForTesting(false);
        Opened opened;
        Stage s;
        s.screen->views().button2->click();
        QVERIFY(opened.urls.isEmpty());
    }

    // The close button returns to the screen below.
    void closeDismisses()
    {
        bundle_->writeApps(appsNamed({"a"}));
        Window window;
        auto *below = new platform::ViewController();
        window.setRootViewController(below);
        window.show();
        auto *screen = platform::Storyboard::instantiate(QStringLiteral("Advertising"),
                                                         QStringLiteral("Code_UIViewController_module_advertising_a"));
        // Presented without animation, so the top controller changes at once and the test needs no
        // clock advance.
        below->presentViewController(screen, false);
        QCOMPARE(window.topViewController(), screen);
        qobject_cast<Screen *>(screen)->views().button->click();
        QCOMPARE(window.topViewController(), below);
    }

    // ---- the content ----

    // Every app of the built list has a title and a description in English, a web
    // homepage, a picture of its own, and is not this application; in every language
    // of the list each word of a title or description fits its place at phone width.
    void builtListIsComplete()
    {
        // The fixture bundle is released and the root switched to the built bundle, so the checks
        // run on the real settings, texts and apps.
        bundle_.reset();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        const auto settings = platform::Bundle::dictionary(QStringLiteral("settings_module_advertising_a"));
        // The configured feedback address must pass isPlainAddress.
        QVERIFY(platform::MailComposer::isPlainAddress(settings->value("feedback_address").toString()));
        // The settings file names the screen the home screen's panel opens.
        std::unique_ptr<platform::ViewController> opened(platform::Storyboard::instantiate(
            settings->value("storyboard_main").toString(), settings->value("storyboard_class").toString()));
        QVERIFY(qobject_cast<Screen *>(opened.get()));
        const QString own = platform::Bundle::dictionary(QStringLiteral("Info"))->value("bundle_identifier").toString();

        QStringList languages;
        {
            db::Connection apps = db::Connection::openResource(settings->value("bazaname").toString());
            db::Query columns = apps.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                           {settings->value("bazatable2")});
            while (columns.next())
                languages << columns.text(0);
        }
        languages.removeOne(QStringLiteral("open_key_localization"));
        languages.removeOne(QStringLiteral("sorting_type"));
        QVERIFY(languages.contains(QStringLiteral("en")));

        for (const QString &language : std::as_const(languages)) {
            // Each language gets a fresh config and a fresh screen, so no language's texts linger
            // into the next.
            DudoConfig::resetSharedForTesting();
            chooseLanguage(language);
            Stage s;
            const int apps = static_cast<int>(s.screen->appLinks().size());
            QVERIFY(apps >= 4);
            for (int i = 0; i < apps; ++i) {
                const QString what = language + QLatin1Char(' ') + s.screen->appKeys().at(i);
                QVERIFY2(platform::ExternalLinks::isWebAddress(QUrl(s.screen->appLinks().at(i))), qPrintable(what));
                // Beyond being a web address, each homepage must use https specifically.
                QCOMPARE(QUrl(s.screen->appLinks().at(i)).scheme(), QStringLiteral("https"));
                QVERIFY2(platform::Appearance::hasImage(QStringLiteral("image_module_advertising_")
                                                        + s.screen->appImages().at(i)),
                         qPrintable(what));
                QCOMPARE(s.screen->appTexts().at(i).size(), 2);
                QVERIFY2(!s.screen->appTexts().at(i).at(0).isEmpty() && !s.screen->appTexts().at(i).at(1).isEmpty(),
                         qPrintable(what));
                QVERIFY(s.screen->appIds().at(i) != own);
            }
            for (int r = 0; r < s.screen->views().table->numberOfRows(0); ++r) {
                Cell *c = s.cell(r);
                for (QLabel *label : {c->label11.data(), c->label12.data(), c->label21.data(), c->label22.data()}) {
                    // Hidden labels, such as the right half of an odd last row, are skipped.
                    if (!label->isVisibleTo(s.screen))
                        continue;
                    const QFontMetrics fm(label->font());
                    // Every piece between two places where a line may end fits on a
                    // line of its own (a soft hyphen shows as a hyphen at the end).
                    const QString text = label->text();
                    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
                    qsizetype start = 0;
                    while (lines.toNextBoundary() >= 0) {
                        QString piece = text.mid(start, lines.position() - start).trimmed();
                        start = lines.position();
                        if (piece.endsWith(QChar(0x00AD)))
                            piece.back() = QLatin1Char('-');
                        piece.remove(QChar(0x00AD));
                        QVERIFY2(fm.horizontalAdvance(piece) <= label->width(),
                                 qPrintable(language + QStringLiteral(": \"") + piece
                                            + QStringLiteral("\" does not fit")));
                    }
                }
            }
        }
    }

    // ---- screenshots ----

    void screenshots_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light") << "light" << "en" << QSize(390, 844);
        // The dark shot uses German, so the saved images also show the translated texts.
        QTest::newRow("dark") << "dark" << "de" << QSize(390, 844);
        QTest::newRow("light-768") << "light" << "en" << QSize(768, 1024);
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("QUORLITH_SCREENSHOTS is not set");
        QFETCH(QString, style);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QVERIFY(QDir().mkpath(folder));
        bundle_.reset();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        DudoConfig::resetSharedForTesting();
        chooseLanguage(language);
        platform::Appearance::setOverride(style == QLatin1String("dark") ? platform::Appearance::Style::Dark
                                                                          : platform::Appearance::Style::Light);
        Stage s(size);
        // The first row's right-hand description is opened and its change completed before the
        // grab.
        s.cell(0)->button21->click();
        MainQueue::advance(1000);
        QCoreApplication::processEvents();
        // The 390-wide shots are named by style alone and others get the width, e.g. "light-768".
        const QString name = size.width() == 390 ? style : style + QLatin1Char('-') + QString::number(size.width());
        QVERIFY(s.window->grab().save(QDir(folder).filePath(QStringLiteral("further-apps-%1.png").arg(name))));
        platform::Appearance::setOverride(platform::Appearance::Style::Unspecified);
    }
};

int main(int argc, char **argv)
{
    // When saving screenshots, the scale factor defaults to 2 unless already set. It is set before
    // QApplication is created, and QApplication is needed because the screen uses widgets.
    if (qEnvironmentVariableIsSet("QUORLITH_SCREENSHOTS") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestFurtherApps test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_further_apps.moc"
