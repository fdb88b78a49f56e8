// The legal text screen: its three texts in the device's language with the English
// fallback where the device's language has no value, the HTML text in the screen's
// font and colour with its emphasis kept, and the marker written at every accept.
// With QUORLITH_SCREENSHOTS=<folder> set, the screen is saved there as
// legal-text-{light,dark}.png.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "modules/legal/Code_UIViewController_module_legacy.h"
#include "modules/legal/LegalText.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Fonts.h"
#include "platform/PropertyList.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using platform::Window;
using testenv::FixtureBundle;
using Screen = Code_UIViewController_module_legacy;

namespace {

// The screen made from its storyboard, shown over a plain screen.
struct Stage {
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QPointer<platform::ViewController> below = new platform::ViewController();
    QPointer<Screen> screen;

    Stage()
    {
        window->resize(390, 844);
        window->setRootViewController(below);
        window->show();
        screen = qobject_cast<Screen *>(platform::Storyboard::instantiateInitial(QStringLiteral("Legacy")));
        below->presentViewController(screen, false);
        QCoreApplication::processEvents();
    }
};

QString marker()
{
    return platform::Documents::filePath(Screen::kAcceptedMarker);
}

} // namespace

class TestLegalText : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;
    std::unique_ptr<FixtureBundle> bundle_;

    // Rows in keyword order: the title, the text and the button, with English, German
    // (an empty title, no text) and Chinese cells.
    void writeTexts(const QString &html = QStringLiteral("<p>Terms</p>"))
    {
        bundle_ = std::make_unique<FixtureBundle>();
        bundle_->addMainSettings();
        bundle_->addDatabase(
            QStringLiteral("basesql_module_legacy_ios_localization"),
            QStringLiteral("CREATE TABLE table_module_legacy_ios_localization (keyword TEXT, en TEXT, de TEXT, zh TEXT);"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('3_button', 'Accept', 'Akzeptieren', '接受');"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('1_title', 'Terms of Use', '', '使用条款');"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('2_text', %1, NULL, '<p>条款</p>');")
                .arg(FixtureBundle::sql(html)));
    }

    void start(const QString &device)
    {
        platform::Device::setPreferredLanguageOverride(device);
        DudoConfig::resetSharedForTesting();
    }

private slots:
    void initTestCase()
    {
        platform::Transition::setTimeScale(0);
        resources::registerStoryboards();
    }

    void init() { data_ = std::make_unique<testenv::DataFolder>(); }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Device::setPreferredLanguageOverride(QString());
        bundle_.reset();
        platform::Bundle::setRoot(QString());
        platform::Appearance::reload();
        DudoConfig::resetSharedForTesting();
        data_.reset();
    }

    // The device's two letters pick the column (not the interface language, not the
    // script); only a missing value falls back to English, an empty one stays empty.
    void textsFollowTheDeviceLanguage_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::newRow("English") << "en-GB" << "Terms of Use" << "Terms" << "Accept";
        QTest::newRow("German: empty title, no text") << "de-AT" << "" << "Terms" << "Akzeptieren";
        QTest::newRow("no such column") << "fr-FR" << "Terms of Use" << "Terms" << "Accept";
        QTest::newRow("Simplified Chinese") << "zh-Hans-CN" << "使用条款" << "条款" << "接受";
        QTest::newRow("Traditional Chinese reads zh too") << "zh-Hant-TW" << "使用条款" << "条款" << "接受";
    }

    void textsFollowTheDeviceLanguage()
    {
        QFETCH(QString, device);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, button);
        writeTexts();
        start(device);
        // The interface language plays no part.
        DudoConfig::saved()->languages().chosenlangstring = QStringLiteral("ru");
        Stage s;
        QCOMPARE(s.screen->views().label->text(), title);
        QCOMPARE(s.screen->views().text->toPlainText(), text);
        QCOMPARE(s.screen->views().button->text(), button);
    }

    // The text's own fonts and colours give way to the screen's; bold and structure stay.
    void htmlKeepsEmphasisInTheScreensFont()
    {
        writeTexts(QStringLiteral("<h1>Head</h1><p><b>Bold</b> plain <span style=\"color:#ff0000; "
                                  "font-family:Courier; font-size:40px\">red</span></p>"));
        start(QStringLiteral("en-US"));
        Stage s;
        QTextDocument *doc = s.screen->views().text->document();
        QCOMPARE(doc->blockCount(), 2);
        const QColor expected = platform::Appearance::color(QStringLiteral("color_module_legacy_text"));
        const QString family = platform::Fonts::systemFont(18).family();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                const QString what = it.fragment().text();
                QCOMPARE(f.foreground().color(), expected);
                QCOMPARE(f.font().pixelSize(), 18);
                QVERIFY2(f.font().families().value(0) == family, qPrintable(what));
                QCOMPARE(f.font().bold(), what == QLatin1String("Bold") || what == QLatin1String("Head"));
            }
        }
    }

    // Every accept writes the empty marker anew and returns to the screen below.
    void acceptWritesTheMarkerEveryTime()
    {
        writeTexts();
        start(QStringLiteral("en-US"));
        QVERIFY(!QFile::exists(marker()));
        for (int visit = 0; visit < 2; ++visit) {
            Stage s;
            s.screen->views().button->click();
            QCOMPARE(s.window->topViewController(), s.below.data());
            const auto written = platform::PropertyList::readDictionary(marker());
            QVERIFY(written);
            QVERIFY(written->isEmpty());
            // Something else in the file is replaced at the next accept.
            QVERIFY(platform::PropertyList::writeDictionaryAtomically({{"x", "1"}}, marker()));
        }
        Stage s;
        s.screen->views().button->click();
        QVERIFY(platform::PropertyList::readDictionary(marker())->isEmpty());
    }

    // The built texts: every language column has all three texts, and the text is
    // HTML that the view takes in.
    void builtTextsAreComplete()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        db::Connection c = db::Connection::openResource(QStringLiteral("basesql_module_legacy_ios_localization"));
        db::Query q = c.query(QStringLiteral("SELECT name FROM pragma_table_info('table_module_legacy_ios_localization')"));
        QStringList languages;
        while (q.next())
            if (q.text(0) != QLatin1String("keyword"))
                languages << q.text(0);
        QVERIFY(languages.size() >= 6);
        for (const QString &language : std::as_const(languages)) {
            const QStringList texts = LegalText::readTexts(language);
            QCOMPARE(texts.size(), 3);
            for (const QString &t : texts)
                QVERIFY2(!t.trimmed().isEmpty(), qPrintable(language));
            QVERIFY2(texts.at(1).startsWith(QLatin1String("<p>")), qPrintable(language));
        }
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("device");
        QTest::newRow("light") << "light" << "en-US";
        QTest::newRow("dark") << "dark" << "de-DE";
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("QUORLITH_SCREENSHOTS is not set");
        QFETCH(QString, style);
        QFETCH(QString, device);
        QVERIFY(QDir().mkpath(folder));
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        start(device);
        platform::Appearance::setOverride(style == QLatin1String("dark") ? platform::Appearance::Style::Dark
                                                                          : platform::Appearance::Style::Light);
        Stage s;
        QVERIFY(s.window->grab().save(QDir(folder).filePath(QStringLiteral("legal-text-%1.png").arg(style))));
        platform::Appearance::setOverride(platform::Appearance::Style::Unspecified);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUORLITH_SCREENSHOTS") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestLegalText test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_legal_text.moc"
