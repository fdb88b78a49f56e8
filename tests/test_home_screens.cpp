// The home screen as the learner sees it: at phone and tablet widths, in light and
// dark, in languages with long captions, and with the longest quote of the content,
// every text has the room it needs and no two views overlap.
//
// With QUORLITH_SCREENSHOTS=<folder> set, the screen and its open settings panel are
// also saved there as home-{light,dark}-{390,768}.png and
// home-settings-{light,dark}-{390,768}.png, drawn at twice the pixel density.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "main/home/ViewController.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/MainQueue.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <memory>

using platform::Appearance;
using platform::Transition;
using platform::Window;

namespace {

// The storyboard and screen names under which `initTestCase` registers `ViewController`;
// `showHome` must ask for the same pair, or `instantiate` yields nothing usable.
const QString kMain = QStringLiteral("Main");
const QString kHome = QStringLiteral("ViewController");

// The window owns the shown screen, and `home` is a `QPointer`, so it reads null rather than
// dangling once the controller is destroyed.
struct Shown {
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QPointer<ViewController> home;
};

// The home screen, loaded and shown in a window of the given size, its module views
// pushed in (transitions are instant).
std::unique_ptr<Shown> showHome(QSize size)
{
    auto shown = std::make_unique<Shown>();
    shown->window->resize(size);
    // `qobject_cast` gives null when the storyboard hands back something that is not a
    // `ViewController`; `layoutFits` checks for that before using it.
    shown->home = qobject_cast<ViewController *>(platform::Storyboard::instantiate(kMain, kHome));
    shown->window->setRootViewController(shown->home);
    shown->window->show();
    // Lets the show and the first layout run before the caller measures anything; with the
    // transition time scale at 0, the pushed module views are already in place.
    QCoreApplication::processEvents();
    return shown;
}

QString longestQuote(QString *author)
{
    // Reads the quotes resource of the bundle set in `initTestCase`. Ordering by text length and
    // keeping one row picks the single longest quote.
    db::Connection quotes = db::Connection::openResource(QStringLiteral("basesql_module_main_quorlith_quotes"));
    db::Query row =
        quotes.query(QStringLiteral("SELECT text, author FROM table_quotes ORDER BY length(text) DESC LIMIT 1"));
    // With no rows the result is an empty string and `*author` is left untouched.
    if (!row.next())
        return {};
    *author = row.text(QStringLiteral("author"));
    return row.text(QStringLiteral("text"));
}

// The rectangle of a widget in the coordinates of `top`.
QRect rectIn(const QWidget *w, const QWidget *top)
{
    // Only the origin is mapped and the size is kept, so the rectangle assumes the widget is not
    // scaled on its way to `top`.
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// Every visible label has the room its text needs, inside the screen.
void checkLabels(ViewController *home)
{
    // The screen's own rect starts at (0,0), the same frame `rectIn` maps into, so the two compare
    // directly.
    const QRect screen = home->rect();
    const auto labels = home->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // `isVisibleTo(home)` also counts a label hidden by any ancestor below `home`; empty
        // labels need no room.
        if (!label->isVisibleTo(home) || label->text().isEmpty())
            continue;
        const QString what = label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
        const QRect r = rectIn(label, home);
        QVERIFY2(screen.contains(r), qPrintable(what + QStringLiteral(" lies outside the screen")));
        const QFontMetrics fm(label->font());
        // A wrapping label must be as tall as its text needs at its width; a one-line label must
        // be as wide as its text. For example, a 100-wide label whose text advances 120 fails.
        if (label->wordWrap()) {
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(what + QStringLiteral(" is cut: %1 < %2").arg(label->height())
                                          .arg(label->heightForWidth(label->width()))));
        } else {
            QVERIFY2(label->width() >= fm.horizontalAdvance(label->text()),
                     qPrintable(what + QStringLiteral(" is cut off at the side")));
        }
        // Each word fits on a line of its own.
        for (const QString &word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(fm.horizontalAdvance(word) <= label->width(), qPrintable(what + QStringLiteral(" word ") + word));
    }
}

// The given sibling views, where visible, do not overlap each other.
void checkApart(ViewController *home, const QList<QWidget *> &views)
{
    // Each unordered pair is checked once (j starts past i): six views give 15 pairs.
    for (int i = 0; i < views.size(); ++i) {
        for (int j = i + 1; j < views.size(); ++j) {
            QWidget *a = views.at(i);
            QWidget *b = views.at(j);
            // Null entries and views hidden under `home` are skipped, so optional module views do
            // not fail the check.
            if (!a || !b || !a->isVisibleTo(home) || !b->isVisibleTo(home))
                continue;
            // `QRect::intersects` is false for rects that only touch, so views placed edge to edge
            // pass.
            QVERIFY2(!rectIn(a, home).intersects(rectIn(b, home)),
                     qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
        }
    }
}

} // namespace

class TestHomeScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;

    void freshStart(const QString &language)
    {
        // The old data folder goes before the new one is made, and the shared configuration is
        // reset, so each screen loads as on a first start in `language`.
        data_.reset();
        data_ = std::make_unique<testenv::DataFolder>();
        platform::Device::setPreferredLanguageOverride(language);
        DudoConfig::resetSharedForTesting();
    }

private slots:
    void initTestCase()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Storyboard::clear();
        platform::Storyboard::registerScreen<ViewController>(kMain, kHome);
        // A time scale of 0 makes every transition finish at once, so measurements never catch a
        // view mid-animation.
        Transition::setTimeScale(0);
        platform::MainQueue::setManualClock(true);
    }

    void cleanupTestCase()
    {
        // Puts back every override the cases set, so nothing leaks into tests run after this
        // class.
        Appearance::setOverride(Appearance::Style::Unspecified);
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
        DudoConfig::resetSharedForTesting();
        data_.reset();
    }

    void layoutFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        // Four sizes times six languages make 24 rows, tagged for example "390x844 de-DE".
        for (const QSize size : {QSize(360, 640), QSize(390, 844), QSize(768, 1024), QSize(1280, 800)}) {
            for (const char *language : {"en-US", "de-DE", "ru-RU", "uk-UA", "tr-TR", "ja-JP"}) {
                const QString tag = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(language);
                QTest::newRow(qPrintable(tag)) << size << QString::fromLatin1(language);
            }
        }
    }

    // With the longest quote, the home screen and its panel fit, in every language.
    void layoutFits()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        freshStart(language);
        auto shown = showHome(size);
        ViewController *home = shown->home;
        QVERIFY(home);
        const home::HomeOutlets &o = home->views();
        QVERIFY(!o.l1->text().isEmpty());

        QString author;
        const QString quote = longestQuote(&author);
        // The quote must split into at least 30 space-separated words, so the check really
        // exercises wrapping; content holding only short quotes fails here.
        QVERIFY(quote.split(QLatin1Char(' ')).size() >= 30);
        o.l01->setText(quote);
        o.l02->setText(author);
        QCoreApplication::processEvents();

        checkLabels(home);
        // A `QVERIFY2` inside `checkLabels` returns only from that helper, so the test checks for
        // a failure itself before going on.
        if (QTest::currentTestFailed())
            return;
        checkApart(home, {o.v0, o.v1, o.v2, o.v4, o.v5, o.v6});

        // After clicking `b6` the settings panel must be visible, and its labels and six sections
        // are then held to the same rules.
        o.b6->click();
        QCoreApplication::processEvents();
        QVERIFY(o.viewsettings->isVisible());
        checkLabels(home);
        checkApart(home, {o.viewsettings1, o.viewsettings2, o.viewsettings3, o.viewsettings4,
                          o.viewsettings5, o.viewsettings6});
        // `bottom()` is y + height − 1, so a panel flush with the screen's lower edge still
        // passes.
        QVERIFY(rectIn(o.viewsettings6, home).bottom() <= home->height());
    }

    // Switching between light and dark repaints the open screen at once: its
    // background, its cards and its texts.
    void followsLightAndDarkAtOnce()
    {
        freshStart(QStringLiteral("en-US"));
        Appearance::setOverride(Appearance::Style::Light);
        auto shown = showHome(QSize(390, 844));
        ViewController *home = shown->home;
        // Grabs the whole screen at each call and scales the logical point to device pixels: at
        // ratio 2, point (2, 842) reads pixel (4, 1684).
        const auto pixel = [home](QWidget *w, QPoint p) {
            return home->grab().toImage().pixelColor(w->mapTo(home, p) * home->devicePixelRatioF());
        };
        const QString background = QStringLiteral("color_module_main_quorlith_app_background");
        const QString card = QStringLiteral("color_module_main_quorlith_app_module_background");
        // Light, then dark, then light again checks the switch in both directions on the same open
        // screen.
        for (const Appearance::Style style : {Appearance::Style::Light, Appearance::Style::Dark,
                                              Appearance::Style::Light}) {
            Appearance::setOverride(style);
            QCoreApplication::processEvents();
            // The point 2 in from the bottom-left corner must show the background colour, and the
            // point 3 below the middle of `v4`'s top edge the card colour.
            QCOMPARE(pixel(home, QPoint(2, home->height() - 2)), Appearance::color(background, style));
            QCOMPARE(pixel(home->views().v4, QPoint(home->views().v4->width() / 2, 3)), Appearance::color(card, style));
            QCOMPARE(home->views().l1->palette().color(QPalette::WindowText),
                     Appearance::color(QStringLiteral("color_module_main_quorlith_app_text"), style));
        }
        Appearance::setOverride(Appearance::Style::Unspecified);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QSize>("size");
        for (const char *style : {"light", "dark"})
            for (const QSize size : {QSize(390, 844), QSize(768, 1024)})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(style)).arg(size.width())))
                    << QString::fromLatin1(style) << size;
    }

    void screenshots()
    {
        // Skipped unless the folder is set; each row then writes two files, the screen and the
        // screen with its panel open.
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("QUORLITH_SCREENSHOTS is not set");
        QFETCH(QString, style);
        QFETCH(QSize, size);
        QVERIFY(QDir().mkpath(folder));

        freshStart(QStringLiteral("en-US"));
        // Any style other than "dark" draws in light.
        Appearance::setOverride(style == QLatin1String("dark") ? Appearance::Style::Dark : Appearance::Style::Light);
        auto shown = showHome(size);
        ViewController *home = shown->home;
        // A quote of middling length, the same in every picture.
        home->views().l01->setText(
            QStringLiteral("Our chief want in life is somebody who shall make us do what we can."));
        home->views().l02->setText(QStringLiteral("Ralph Waldo Emerson"));
        QCoreApplication::processEvents();

        const QString suffix = QStringLiteral("%1-%2.png").arg(style).arg(size.width());
        // The window is grabbed, not just the controller, so the saved picture holds everything
        // the window shows.
        QVERIFY(shown->window->grab().save(QDir(folder).filePath(QStringLiteral("home-") + suffix)));

        home->views().b6->click();
        QCoreApplication::processEvents();
        QVERIFY(shown->window->grab().save(QDir(folder).filePath(QStringLiteral("home-settings-") + suffix)));
    }
};

int main(int argc, char **argv)
{
    // Screenshots are drawn at twice the density, as on a phone.
    if (qEnvironmentVariableIsSet("QUORLITH_SCREENSHOTS") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHomeScreens test;
    // A hand-written `main` in place of the test macro, so that the environment is set before the
    // application is constructed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_home_screens.moc"
