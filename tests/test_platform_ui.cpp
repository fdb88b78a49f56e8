#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Fonts.h"
#include "platform/Notifications.h"
#include "platform/SectionedList.h"
#include "platform/StoreReview.h"
#include "platform/Transition.h"
#include "support/TestEnv.h"

#include <QDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using platform::Appearance;
using platform::Button;
using platform::Transition;
using Style = platform::Appearance::Style;
using Dir = platform::Transition::Direction;

Q_DECLARE_METATYPE(platform::Transition::Direction)

namespace {

const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");
const QString kOnBackground = QStringLiteral("color_module_main_quorlith_app_on_background");

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// colors.json text: name -> (light, dark); an empty value is left out.
QByteArray colorsJson(const QMap<QString, std::pair<const char *, const char *>> &colours)
{
    QJsonObject root;
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        QJsonObject entry;
        if (*it->first)
            entry.insert(QStringLiteral("light"), QString::fromLatin1(it->first));
        if (*it->second)
            entry.insert(QStringLiteral("dark"), QString::fromLatin1(it->second));
        root.insert(it.key(), entry);
    }
    return QJsonDocument(root).toJson();
}

// A parent filled with one colour holding a child filled with another, shown.
struct Stage {
    QWidget parent;
    QWidget *view = nullptr;

    Stage()
    {
        parent.resize(200, 100);
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::blue);
        parent.setPalette(p);
        view = new QWidget(&parent);
        view->setGeometry(50, 20, 100, 60);
        view->setAutoFillBackground(true);
        QPalette v = view->palette();
        v.setColor(QPalette::Window, Qt::red);
        view->setPalette(v);
        parent.show();
    }

    // The colour at the middle of the view's rect as the screen shows it.
    QColor centre()
    {
        return parent.grab().toImage().pixelColor(view->geometry().center());
    }
};

// Sections of one 50-pixel header each and no rows.
class Headers : public platform::SectionedListDataSource {
public:
    int numberOfSections(platform::SectionedList *) override { return 20; }
    int numberOfRows(platform::SectionedList *, int) override { return 0; }
    QWidget *headerForSection(platform::SectionedList *list, int) override
    {
        return list->dequeueReusable(QStringLiteral("header"));
    }
    QWidget *cellForRow(platform::SectionedList *, int, int) override { return nullptr; }
};

} // namespace

Q_DECLARE_METATYPE(platform::SectionedList::ScrollPosition)

class PlatformUiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::FixtureBundle> bundle_;

private slots:
    void initTestCase()
    {
        bundle_ = std::make_unique<testenv::FixtureBundle>();
        const QString assets = bundle_->path() + QStringLiteral("/assets");
        writeFile(assets + QStringLiteral("/colors.json"),
                  colorsJson({{kBackground, {"#F0F0F0", "#101010"}},
                              {kOnBackground, {"#202020", "#E0E0E0"}},
                              {QStringLiteral("test_translucent"), {"#11223380", "#445566CC"}},
                              {QStringLiteral("test_single"), {"#123456", ""}}}));
        // Fills the whole picture with currentColor; the dark variant is pure blue.
        writeFile(assets + QStringLiteral("/images/test_square.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                  "<rect width='10' height='10' fill='currentColor'/></svg>");
        writeFile(assets + QStringLiteral("/images/test_square.dark.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                  "<rect width='10' height='10' fill='#0000FF'/></svg>");
        QImage png(4, 4, QImage::Format_ARGB32);
        png.fill(Qt::green);
        QVERIFY(png.save(assets + QStringLiteral("/images/test_png.png")));
        Appearance::reload();
    }

    void init()
    {
        platform::Bundle::setRoot(bundle_->path());
        Transition::setTimeScale(0);
        Appearance::setOverride(Style::Unspecified);
        platform::UserNotificationCenter::current()->resetForTesting();
        platform::RemoteNotifications::resetForTesting();
        platform::StoreReview::resetForTesting();
    }

    void cleanupTestCase()
    {
        Appearance::setOverride(Style::Unspecified);
        bundle_.reset();
    }

    // --- Transitions -------------------------------------------------------------

    void transitionAttachReplaceAndPlay()
    {
        QWidget parent;
        auto *view = new QWidget(&parent);
        view->hide();
        QVERIFY(!Transition::pending(view));

        Transition::add(view, Transition::push(Dir::FromLeft, 1.0));
        Transition::add(view, Transition::flip(Dir::FromTop, 0.5)); // replaces the push
        const auto pending = Transition::pending(view);
        QVERIFY(pending);
        QCOMPARE(pending->type(), Transition::Type::Flip);
        QCOMPARE(pending->direction(), Dir::FromTop);
        QCOMPARE(pending->duration(), 0.5);
        QVERIFY(!Transition::lastPlayed(view));

        view->show();
        QVERIFY(!Transition::pending(view));
        QCOMPARE(Transition::lastPlayed(view), Transition::flip(Dir::FromTop, 0.5));

        // The next change without a new transition plays nothing more.
        view->hide();
        QCOMPARE(Transition::lastPlayed(view), Transition::flip(Dir::FromTop, 0.5));
        QVERIFY(Transition::push(Dir::FromTop, 0.5) != Transition::flip(Dir::FromTop, 0.5));
    }

    void transitionEndEffectsAreImmediate_data()
    {
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<Dir>("direction");
        QTest::addColumn<double>("scale");
        QTest::newRow("show push left, instant") << true << false << Dir::FromLeft << 0.0;
        QTest::newRow("hide push bottom, instant") << false << false << Dir::FromBottom << 0.0;
        QTest::newRow("show flip top, animated") << true << true << Dir::FromTop << 1.0;
        QTest::newRow("hide flip top, animated") << false << true << Dir::FromTop << 1.0;
        QTest::newRow("show push right, animated") << true << false << Dir::FromRight << 1.0;
        QTest::newRow("hide push top, animated") << false << false << Dir::FromTop << 1.0;
    }

    void transitionEndEffectsAreImmediate()
    {
        QFETCH(bool, startHidden);
        QFETCH(bool, flip);
        QFETCH(Dir, direction);
        QFETCH(double, scale);
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        stage.view->setVisible(!startHidden);
        const QRect geometry = stage.view->geometry();
        Transition::setTimeScale(scale);

        const Transition t = flip ? Transition::flip(direction, 0.2) : Transition::push(direction, 0.2);
        Transition::add(stage.view, t);
        stage.view->setVisible(startHidden);

        QCOMPARE(stage.view->isVisible(), startHidden);
        QCOMPARE(stage.view->isHidden(), !startHidden);
        QCOMPARE(stage.view->geometry(), geometry);
        QCOMPARE(Transition::lastPlayed(stage.view), t);
        QCOMPARE(Transition::isAnimating(stage.view), scale > 0);
        // The animation ends by itself and leaves nothing behind.
        QTRY_VERIFY_WITH_TIMEOUT(!Transition::isAnimating(stage.view), 3000);
        QVERIFY(stage.view->mask().isEmpty());
        QCOMPARE(stage.parent.findChildren<QWidget *>().size(), 1);
        QCOMPARE(stage.centre(), startHidden ? QColor(Qt::red) : QColor(Qt::blue));
        QCOMPARE(stage.view->geometry(), geometry);
    }

    // The snapshot stands in for the widget: a push in from the left starts with the
    // content outside the rect, a push out starts with the content still in place.
    void transitionSnapshotsCoverTheChange()
    {
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        Transition::setTimeScale(1.0);
        stage.view->hide();
        Transition::add(stage.view, Transition::push(Dir::FromLeft, 30.0));
        stage.view->show();
        QVERIFY(Transition::isAnimating(stage.view));
        QCOMPARE(stage.centre(), QColor(Qt::blue)); // the content has not come in yet
        Transition::forget(stage.view);
        QVERIFY(!Transition::isAnimating(stage.view));
        QCOMPARE(stage.centre(), QColor(Qt::red));

        Transition::add(stage.view, Transition::push(Dir::FromLeft, 30.0));
        stage.view->hide();
        QVERIFY(stage.view->isHidden());
        QCOMPARE(stage.centre(), QColor(Qt::red)); // the old content is leaving
        // Showing it again without a transition ends the animation at once.
        stage.view->show();
        QVERIFY(!Transition::isAnimating(stage.view));
        QVERIFY(stage.view->mask().isEmpty());
        QCOMPARE(stage.centre(), QColor(Qt::red));
    }

    // A transition whose widget does not change before the event loop runs again
    // plays on the current content if the widget is visible, and is dropped if hidden.
    void transitionWithoutChangeEndsWithThePass()
    {
        Stage stage;
        QWidget *hidden = new QWidget(&stage.parent);
        hidden->hide();
        const Transition t = Transition::push(Dir::FromRight, 0.5);

        Transition::add(stage.view, t);
        stage.view->show(); // already shown: no change
        Transition::add(hidden, t);
        hidden->hide();
        QVERIFY(Transition::pending(stage.view));
        QVERIFY(!Transition::lastPlayed(stage.view));

        QTRY_VERIFY(!Transition::pending(stage.view));
        QCOMPARE(Transition::lastPlayed(stage.view), t);
        QTRY_VERIFY(!Transition::pending(hidden));
        QVERIFY(!Transition::lastPlayed(hidden));

        // A widget destroyed with a transition attached leaves nothing to play.
        Transition::add(hidden, t);
        delete hidden;
        QCoreApplication::processEvents();
    }

    // --- Appearance --------------------------------------------------------------

    void namedColoursFollowTheOverride()
    {
        QWidget panel;
        auto *label = new QLabel(QStringLiteral("quote"), &panel);
        Appearance::bindBackground(&panel, kBackground);
        Appearance::bindTextColor(label, kOnBackground);
        QVERIFY(panel.autoFillBackground());
        QSignalSpy changed(Appearance::instance(), &Appearance::styleChanged);

        const bool systemDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        QCOMPARE(Appearance::effectiveStyle(), systemDark ? Style::Dark : Style::Light);

        Appearance::setOverride(Style::Light);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));

        changed.clear();
        Appearance::setOverride(Style::Dark);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Appearance::override(), Style::Dark);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0x10, 0x10, 0x10));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xE0, 0xE0, 0xE0));
        Appearance::setOverride(Style::Dark);
        QCOMPARE(changed.count(), 1); // no change, no signal

        // A later binding of the same role replaces the earlier one.
        Appearance::bindBackground(&panel, kOnBackground);
        Appearance::setOverride(Style::Light);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
        Appearance::bindBackground(&panel, QString());
        QVERIFY(!panel.autoFillBackground());
        Appearance::setOverride(Style::Dark);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));

        // Bound widgets that are gone are forgotten.
        delete label;
        Appearance::setOverride(Style::Light);
        QCOMPARE(Appearance::color(kOnBackground, Style::Dark), QColor(0xE0, 0xE0, 0xE0));
    }

    // Without an override the system palette decides, and a change of it restyles.
    void systemPaletteDecidesWithoutOverride()
    {
        const QPalette original = QApplication::palette();
        QWidget panel;
        Appearance::bindBackground(&panel, kBackground);
        QSignalSpy changed(Appearance::instance(), &Appearance::styleChanged);

        QPalette light = original;
        light.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(light);
        changed.clear();
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(0x22, 0x22, 0x22));
        QApplication::setPalette(dark);
        QCOMPARE(Appearance::effectiveStyle(), Style::Dark);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0x10, 0x10, 0x10));

        // An override outranks the system.
        Appearance::setOverride(Style::Light);
        QCOMPARE(changed.count(), 2);
        QApplication::setPalette(light);
        QApplication::setPalette(dark);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

        Appearance::setOverride(Style::Unspecified);
        QCOMPARE(Appearance::effectiveStyle(), Style::Dark);
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(0x10, 0x10, 0x10));
        QApplication::setPalette(original);
    }

    void colourValues()
    {
        // #RRGGBBAA carries the alpha last; one value serves both styles.
        QCOMPARE(Appearance::color(QStringLiteral("test_translucent"), Style::Light), QColor(0x11, 0x22, 0x33, 0x80));
        QCOMPARE(Appearance::color(QStringLiteral("test_translucent"), Style::Dark), QColor(0x44, 0x55, 0x66, 0xCC));
        QCOMPARE(Appearance::color(QStringLiteral("test_single"), Style::Dark), QColor(0x12, 0x34, 0x56));
        QVERIFY(!Appearance::parseHex(QStringLiteral("#12345")).isValid());
        QVERIFY(!Appearance::parseHex(QStringLiteral("123456")).isValid());
        QVERIFY(!Appearance::parseHex(QStringLiteral("#12345G")).isValid());

        // An unknown name: a visible fallback and a single warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no_such_colour")));
        QCOMPARE(Appearance::color(QStringLiteral("no_such_colour")), Appearance::fallbackColor());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no_such_colour")));
        QCOMPARE(Appearance::color(QStringLiteral("no_such_colour")), Appearance::fallbackColor());
        QVERIFY(!Appearance::hasColor(QStringLiteral("no_such_colour")));

        // Another bundle, another catalogue.
        {
            testenv::FixtureBundle other;
            writeFile(other.path() + QStringLiteral("/assets/colors.json"),
                      colorsJson({{kBackground, {"#010203", "#040506"}}}));
            QCOMPARE(Appearance::color(kBackground, Style::Light), QColor(1, 2, 3));
        }
        platform::Bundle::setRoot(bundle_->path());
        QCOMPARE(Appearance::color(kBackground, Style::Light), QColor(0xF0, 0xF0, 0xF0));
    }

    void namedImages()
    {
        const QPixmap tinted = Appearance::image(QStringLiteral("test_square"), QSize(20, 10), Qt::red, 2.0);
        QCOMPARE(tinted.size(), QSize(40, 20)); // drawn at the pixel ratio, sharp
        QCOMPARE(tinted.devicePixelRatio(), 2.0);
        QCOMPARE(tinted.toImage().pixelColor(20, 10), QColor(Qt::red));
        QCOMPARE(Appearance::image(QStringLiteral("test_square"), QSize(8, 8), {}, 1.0).toImage().pixelColor(4, 4),
                 QColor(Qt::black));
        QCOMPARE(Appearance::image(QStringLiteral("test_png"), QSize(8, 8), {}, 1.0).toImage().pixelColor(4, 4),
                 QColor(Qt::green));

        Appearance::setOverride(Style::Dark);
        QCOMPARE(Appearance::image(QStringLiteral("test_square"), QSize(8, 8), Qt::red, 1.0).toImage().pixelColor(4, 4),
                 QColor(Qt::blue));
        const QIcon icon = Appearance::icon(QStringLiteral("test_square"));
        QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8), QColor(Qt::blue));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no_such_image")));
        QVERIFY(Appearance::image(QStringLiteral("no_such_image"), QSize(8, 8)).isNull());
        QVERIFY(!Appearance::hasImage(QStringLiteral("../colors")));
    }

    // The application's own catalogue: the home screen's colours exist in both styles
    // and read well against each other, and every image renders.
    void builtCatalogueServesTheHomeScreen()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        const auto luminance = [](const QColor &c) {
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        for (const Style style : {Style::Light, Style::Dark}) {
            const QColor back = Appearance::color(kBackground, style);
            QVERIFY(Appearance::hasColor(kBackground) && Appearance::hasColor(kOnBackground));
            for (const QString &text : {kOnBackground, QStringLiteral("color_module_main_quorlith_app_text"),
                                        QStringLiteral("color_module_main_quorlith_app_quote_text")}) {
                const double a = luminance(Appearance::color(text, style));
                const double b = luminance(back);
                const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
                QVERIFY2(contrast >= 7.0, qPrintable(text + QStringLiteral(" contrast %1").arg(contrast)));
            }
        }
        QVERIFY(Appearance::color(kBackground, Style::Light) != Appearance::color(kBackground, Style::Dark));

        const QDir images(testenv::builtBundle() + QStringLiteral("/assets/images"));
        const QStringList files = images.entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            const QString name = file.chopped(4);
            const QImage img = Appearance::image(name, QSize(24, 24), Qt::black, 2.0).toImage();
            QVERIFY2(!img.isNull(), qPrintable(name));
            bool painted = false;
            for (int y = 0; y < img.height() && !painted; ++y)
                for (int x = 0; x < img.width() && !painted; ++x)
                    painted = img.pixelColor(x, y).alpha() > 0;
            QVERIFY2(painted, qPrintable(name));
        }
    }

    // --- Button ------------------------------------------------------------------

    void buttonHandlerFollowsState()
    {
        QWidget window;
        window.resize(200, 100);
        auto *button = new Button(QStringLiteral("Books"), &window);
        button->setGeometry(10, 10, 100, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<Button::State> seen;
        const Button::Handler home = Button::highlightHandler(kOnBackground);
        button->setConfigurationUpdateHandler([&](Button *b) {
            seen << b->state();
            home(b);
        });
        QCOMPARE(seen, QList<Button::State>{Button::State::Normal}); // runs at once
        QCOMPARE(button->text(), QStringLiteral("Books"));

        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(seen.last(), Button::State::Highlighted);
        QCOMPARE(button->alpha(), 0.5);
        QCOMPARE(button->backgroundColorName(), kOnBackground);

        // Leaving while held is no longer highlighted; coming back is.
        QMouseEvent out(QEvent::MouseMove, QPointF(150, 20), button->mapToGlobal(QPointF(150, 20)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &out);
        QCOMPARE(seen.last(), Button::State::Normal);
        QCOMPARE(button->alpha(), 1.0);
        QMouseEvent back(QEvent::MouseMove, QPointF(50, 20), button->mapToGlobal(QPointF(50, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &back);
        QCOMPARE(seen.last(), Button::State::Highlighted);

        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(seen.last(), Button::State::Normal);
        QCOMPARE(button->alpha(), 1.0);
        QVERIFY(button->backgroundColorName().isEmpty());
        const qsizetype runs = seen.size();

        button->setEnabled(false);
        QCOMPARE(seen.size(), runs + 1);
        QCOMPARE(seen.last(), Button::State::Disabled);
        QCOMPARE(button->alpha(), 1.0); // the disabled state changes nothing

        // Another colour, another highlight.
        button->setEnabled(true);
        button->setConfigurationUpdateHandler(Button::highlightHandler(kBackground));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(button->backgroundColorName(), kBackground);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));
    }

    void nearlyTransparentButtonTakesNoTaps_data()
    {
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("clickable");
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("0.009") << 0.009 << false;
        QTest::newRow("0.01") << 0.01 << true;
        QTest::newRow("0.5") << 0.5 << true;
        QTest::newRow("1") << 1.0 << true;
    }

    void nearlyTransparentButtonTakesNoTaps()
    {
        QFETCH(double, alpha);
        QFETCH(bool, clickable);
        QWidget window;
        window.resize(200, 100);
        auto *beneath = new QPushButton(QStringLiteral("beneath"), &window);
        beneath->setGeometry(10, 10, 100, 40);
        auto *button = new Button(QStringLiteral("top"), &window);
        button->setGeometry(10, 10, 100, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QSignalSpy beneathClicked(beneath, &QAbstractButton::clicked);

        button->setAlpha(0.0); // passing through zero and back restores taps
        button->setAlpha(alpha);
        QCOMPARE(button->acceptsTaps(), clickable);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30)); // hit-tested
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 20));                // straight to it
        QCOMPARE(clicked.count(), clickable ? 2 : 0);
        QCOMPARE(beneathClicked.count(), clickable ? 0 : 1);
    }

    // A button laid over a card with neither title nor icon measures nothing; once it
    // has a title (or when a layout may use its hint) it measures as a push button.
    void emptyCoverButtonMeasuresNothing_data()
    {
        QTest::addColumn<bool>("ignored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("empty");
        QTest::newRow("cover, no title") << true << QString() << true;
        QTest::newRow("cover, titled") << true << QStringLiteral("Start") << false;
        QTest::newRow("laid out, no title") << false << QString() << false;
        QTest::newRow("laid out, titled") << false << QStringLiteral("Start") << false;
    }

    void emptyCoverButtonMeasuresNothing()
    {
        QFETCH(bool, ignored);
        QFETCH(QString, title);
        QFETCH(bool, empty);
        const QSizePolicy::Policy policy = ignored ? QSizePolicy::Ignored : QSizePolicy::Preferred;
        Button button;
        QPushButton plain;
        for (QPushButton *b : {static_cast<QPushButton *>(&button), &plain}) {
            b->setAutoDefault(false);
            b->setSizePolicy(policy, policy);
        }
        QCOMPARE(button.sizeHint(), ignored ? QSize(0, 0) : plain.sizeHint());
        // A title given later is measured.
        button.setText(title);
        plain.setText(title);
        QCOMPARE(button.sizeHint().isEmpty(), empty);
        if (!empty) {
            QCOMPARE(button.sizeHint(), plain.sizeHint());
            QCOMPARE(button.minimumSizeHint(), plain.minimumSizeHint());
        }
        // Over a card, the card measures as its content alone either way.
        QWidget card;
        auto *grid = new QGridLayout(&card);
        auto *content = new QLabel(QStringLiteral("Content"), &card);
        grid->addWidget(content, 0, 0);
        const QSize alone = card.sizeHint();
        if (ignored) {
            button.setParent(&card);
            grid->addWidget(&button, 0, 0);
            QCOMPARE(card.sizeHint(), alone);
            grid->removeWidget(&button);
            button.setParent(nullptr);
        }
    }

    // --- Fonts -------------------------------------------------------------------

    void fontFamiliesResolve_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("family");
        QTest::newRow("choice 0") << "0" << "Noto Sans";
        QTest::newRow("choice 1") << "1" << "Roboto";
        QTest::newRow("choice 2") << "2" << "Open Sans";
        QTest::newRow("choice x") << "x" << "Open Sans";
        QTest::newRow("empty") << "" << "Open Sans";
        QTest::newRow("choice 01") << "01" << "Open Sans";
        QTest::newRow("by name") << "roboto" << "Roboto";
        QTest::newRow("by name, Noto") << "Noto Sans" << "Noto Sans";
    }

    void fontFamiliesResolve()
    {
        QFETCH(QString, request);
        QFETCH(QString, family);
        const QFont font = platform::Fonts::font(request, 17, true);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), 17);
        QVERIFY(font.bold());
        QCOMPARE(QFontInfo(font).family(), family); // installed, no substitute
        QVERIFY(platform::Fonts::isAvailable(family));
        if (request.size() <= 2)
            QCOMPARE(platform::Fonts::familyForChoice(request), family);
    }

    // --- Notifications and store review -------------------------------------------

    void notificationPermissionIsAskedOnce()
    {
        testenv::DataFolder data;
        auto *center = platform::UserNotificationCenter::current();
        int asked = 0;
        center->setPromptResponderForTesting([&] {
            ++asked;
            return false;
        });
        using Answer = std::pair<bool, QString>;
        QList<Answer> answers;
        const auto record = [&](bool granted, const QString &error) { answers << Answer(granted, error); };

        center->requestAuthorization(7, record);
        QVERIFY(answers.isEmpty()); // never synchronous
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers[0], Answer(false, QString())); // denied is no error
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(data.path() + QStringLiteral("/notification_permission.plist")));
        QCOMPARE(center->storedAnswer(), std::optional<bool>(false));

        center->requestAuthorization(7, record);
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers[1], Answer(false, QString()));
        QCOMPARE(asked, 1); // remembered

        // A forced error completes with it and stores nothing.
        testenv::DataFolder fresh;
        center->setForcedErrorForTesting(QStringLiteral("unavailable"));
        center->requestAuthorization(7, record);
        QTRY_COMPARE(answers.size(), 3);
        QCOMPARE(answers[2], Answer(false, QStringLiteral("unavailable")));
        QVERIFY(!center->storedAnswer());

        platform::RemoteNotifications::registerForRemoteNotifications();
        QCOMPARE(platform::RemoteNotifications::registrationCount(), 1);
    }

    void notificationDialogAnswersEveryWaitingRequest()
    {
        testenv::DataFolder data;
        QWidget screen;
        screen.show();
        auto *center = platform::UserNotificationCenter::current();
        center->setDelegate(&screen);
        QList<bool> answers;
        center->requestAuthorization(7, [&](bool granted, const QString &) { answers << granted; });
        center->requestAuthorization(7, [&](bool granted, const QString &) { answers << granted; });
        QDialog *prompt = center->activePrompt();
        QVERIFY(prompt);
        QCOMPARE(center->promptCount(), 1);
        QCOMPARE(prompt->parentWidget(), &screen);
        auto *allow = prompt->findChild<QPushButton *>(QStringLiteral("allow"));
        QVERIFY(allow);
        QCOMPARE(allow->text(), QStringLiteral("Allow"));
        QCOMPARE(prompt->findChild<QPushButton *>(QStringLiteral("dontAllow"))->text(), QStringLiteral("Don't Allow"));
        // Every wrapped line of the message fits: the label is as tall as its width needs.
        QTRY_VERIFY(prompt->isVisible());
        for (QLabel *label : prompt->findChildren<QLabel *>()) {
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        allow->click();
        QTRY_COMPARE(answers, (QList<bool>{true, true}));
        QCOMPARE(center->storedAnswer(), std::optional<bool>(true));
        QTRY_VERIFY(!center->activePrompt());
    }

    void storeReviewShowsOncePerRun()
    {
        QWidget screen;
        screen.show();
        platform::StoreReview::setPromptSuppressedForTesting(true);
        for (int i = 0; i < 3; ++i)
            platform::StoreReview::requestReview(&screen);
        QCOMPARE(platform::StoreReview::requestCount(), 3);
        QCOMPARE(platform::StoreReview::promptCount(), 1);
        QVERIFY(!platform::StoreReview::activePrompt());

        platform::StoreReview::resetForTesting();
        platform::StoreReview::requestReview(&screen);
        QDialog *prompt = platform::StoreReview::activePrompt();
        QVERIFY(prompt);
        QCOMPARE(prompt->parentWidget(), &screen);
        const auto labels = prompt->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == QStringLiteral("Enjoying Quorlith?"); }));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(prompt->findChild<QPushButton *>(QStringLiteral("star%1").arg(i)));
        // The prompt fits the narrowest phone-wide window.
        QVERIFY2(prompt->sizeHint().width() <= 360, qPrintable(QString::number(prompt->sizeHint().width())));
        platform::StoreReview::requestReview(&screen);
        QCOMPARE(platform::StoreReview::promptCount(), 1);
        prompt->findChild<QPushButton *>(QStringLiteral("notNow"))->click();
        QTRY_VERIFY(!platform::StoreReview::activePrompt());
    }

    void sectionedListScrollsAHeaderIntoView_data()
    {
        using Position = platform::SectionedList::ScrollPosition;
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("section");
        QTest::addColumn<Position>("position");
        QTest::addColumn<int>("offset");
        // The viewport is 200 high; section s spans 50 s to 50 s + 49.
        QTest::newRow("top") << 0 << 6 << Position::Top << 300;
        QTest::newRow("middle") << 0 << 6 << Position::Middle << 224;
        QTest::newRow("bottom") << 0 << 6 << Position::Bottom << 150;
        QTest::newRow("none, in view: stays") << 100 << 3 << Position::None << 100;
        QTest::newRow("none, below: comes up to the bottom") << 0 << 6 << Position::None << 150;
        QTest::newRow("none, above: comes down to the top") << 400 << 2 << Position::None << 100;
        QTest::newRow("none, partly above") << 120 << 2 << Position::None << 100;
    }

    void sectionedListScrollsAHeaderIntoView()
    {
        QFETCH(int, from);
        QFETCH(int, section);
        QFETCH(platform::SectionedList::ScrollPosition, position);
        QFETCH(int, offset);
        platform::SectionedList list;
        list.setFrameShape(QFrame::NoFrame);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.resize(300, 200);
        list.registerReusable(QStringLiteral("header"), [] {
            auto *w = new QWidget;
            w->setFixedHeight(50);
            return w;
        });
        Headers source;
        list.setDataSource(&source);
        list.show();
        list.reloadData();
        QCOMPARE(list.viewport()->height(), 200);
        list.setContentOffset(from, false);
        list.scrollToRow(section, platform::SectionedList::NotFound, position, false);
        QCOMPARE(list.contentOffset(), offset);
    }
};

QTEST_MAIN(PlatformUiTest)
#include "test_platform_ui.moc"
