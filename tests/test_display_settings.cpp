// The display settings of the reading and grammar screens: the one table of width
// bands and default sizes, the size rule for drawing and stepping, family and
// colour-theme choices, and what is written to the learner's settings.

#include "platform/DisplaySettings.h"

#include <QMap>
#include <QtTest>

using platform::DisplaySettings;

namespace {

// Settings kept in memory; saveSettings() counts the writes and can fail.
class MemoryStore : public platform::SettingsStore {
public:
    QMap<QString, QString> values;
    int saves = 0;
    bool writable = true;

    QString setting(const QString &key) const override { return values.value(key); }
    void setSetting(const QString &key, const QString &value) override { values.insert(key, value); }
    bool saveSettings() const override
    {
        ++const_cast<MemoryStore *>(this)->saves;
        return writable;
    }
};

const DisplaySettings::Keys kKeys{QStringLiteral("size"), QStringLiteral("family"), QStringLiteral("theme"),
                                  DisplaySettings::SizeDefault::Grammar};
const DisplaySettings::Keys kReadingKeys{QStringLiteral("size"), QStringLiteral("family"), QStringLiteral("theme"),
                                         DisplaySettings::SizeDefault::Reading};

} // namespace

class DisplaySettingsTest : public QObject {
    Q_OBJECT

private slots:
    void bands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("readingDefault");
        QTest::addColumn<int>("grammarDefault");
        QTest::addColumn<int>("statReduction");
        QTest::addColumn<int>("pageScale");
        QTest::newRow("0") << 0 << 14 << 22 << 16 << 22 << 2 << 2;
        QTest::newRow("399") << 399 << 14 << 22 << 16 << 22 << 2 << 2;
        QTest::newRow("400") << 400 << 16 << 26 << 18 << 26 << 4 << 2;
        QTest::newRow("699") << 699 << 16 << 26 << 18 << 26 << 4 << 2;
        QTest::newRow("700") << 700 << 22 << 34 << 30 << 34 << 6 << 1;
        QTest::newRow("2000") << 2000 << 22 << 34 << 30 << 34 << 6 << 1;
    }
    void bands()
    {
        QFETCH(int, width);
        const DisplaySettings::FontBand band = DisplaySettings::fontBand(width);
        QTEST(band.min, "min");
        QTEST(band.max, "max");
        QCOMPARE(band.step, 2);
        QTEST(band.defaultSize(DisplaySettings::SizeDefault::Reading), "readingDefault");
        QTEST(band.defaultSize(DisplaySettings::SizeDefault::Grammar), "grammarDefault");
        QTEST(band.statLineReduction, "statReduction");
        QTEST(band.pageScale, "pageScale");
    }

    // A stored size is drawn as stored, inside the band or not; only a missing or
    // unreadable one takes the default. Each button steps from the size drawn and
    // clamps only at its own end, so a size outside the band moves one step toward it
    // with the button that points there and goes to the band's edge with the other.
    // Each case gives the size drawn before the tap and the size stored after it.
    void sizeDrawnAndStepped_data()
    {
        QTest::addColumn<bool>("reading"); // whose default: the reading or the grammar one
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored"); // null: no value
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("after");
        QTest::newRow("in band, smaller") << false << 500 << "20" << -1 << 20 << "18";
        QTest::newRow("in band, larger") << false << 500 << "20" << +1 << 20 << "22";
        QTest::newRow("at max, larger stays") << false << 500 << "26" << +1 << 26 << "26";
        QTest::newRow("at min, smaller stays") << false << 500 << "16" << -1 << 16 << "16";
        QTest::newRow("odd size near max") << false << 500 << "25" << +1 << 25 << "26";
        QTest::newRow("odd size near min") << false << 500 << "17" << -1 << 17 << "16";
        QTest::newRow("above the band, smaller moves toward it") << false << 390 << "34" << -1 << 34 << "32";
        QTest::newRow("above the band, larger goes to its top") << false << 390 << "34" << +1 << 34 << "22";
        QTest::newRow("below the band, larger moves toward it") << false << 800 << "14" << +1 << 14 << "16";
        QTest::newRow("below the band, smaller goes to its bottom") << false << 800 << "14" << -1 << 14 << "22";
        QTest::newRow("far above the band, no overflow") << false << 500 << "2147483647" << +1 << 2147483647 << "26";
        QTest::newRow("missing, larger") << false << 500 << QString() << +1 << 26 << "26";
        QTest::newRow("missing, smaller") << false << 500 << QString() << -1 << 26 << "24";
        QTest::newRow("empty, narrow") << false << 390 << "" << -1 << 22 << "20";
        QTest::newRow("not a number") << false << 500 << "big" << -1 << 26 << "24";
        QTest::newRow("not a whole number") << false << 500 << "20.5" << +1 << 26 << "26";
        QTest::newRow("too large to read") << false << 500 << "99999999999" << -1 << 26 << "24";
        QTest::newRow("zero") << false << 800 << "0" << -1 << 34 << "32";
        QTest::newRow("negative") << false << 800 << "-4" << +1 << 34 << "34";
        QTest::newRow("spaces around") << false << 500 << " 20 " << +1 << 20 << "22";
        // The reading screens' defaults: 16, 18, 30.
        QTest::newRow("reading, missing, narrow") << true << 390 << QString() << +1 << 16 << "18";
        QTest::newRow("reading, missing, medium") << true << 500 << QString() << -1 << 18 << "16";
        QTest::newRow("reading, unreadable, wide") << true << 800 << "x" << +1 << 30 << "32";
        QTest::newRow("reading, stored wins") << true << 800 << "24" << -1 << 24 << "22";
    }
    void sizeDrawnAndStepped()
    {
        QFETCH(bool, reading);
        QFETCH(int, width);
        QFETCH(QString, stored);
        QFETCH(int, direction);
        MemoryStore store;
        if (!stored.isNull())
            store.values.insert(QStringLiteral("size"), stored);
        DisplaySettings display(&store, reading ? kReadingKeys : kKeys, width);
        QTEST(display.fontSize(), "drawn");
        QVERIFY(display.stepFontSize(direction));
        QTEST(store.values.value(QStringLiteral("size")), "after");
        QCOMPARE(store.saves, 1); // written even when the size stays
        QFETCH(QString, after);
        QCOMPARE(display.fontSize(), after.toInt());
        QCOMPARE(display.statLineSize(), after.toInt() - display.band().statLineReduction);
    }

    void choices_data()
    {
        QTest::addColumn<QString>("stored"); // null: no value
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("familyName");
        QTest::addColumn<int>("theme");
        QTest::newRow("0") << "0" << 0 << "Noto Sans" << 0;
        QTest::newRow("1") << "1" << 1 << "Roboto" << 1;
        QTest::newRow("2") << "2" << 2 << "Open Sans" << 2;
        QTest::newRow("3") << "3" << 2 << "Open Sans" << 3;
        QTest::newRow("7") << "7" << 2 << "Open Sans" << 3;
        QTest::newRow("01") << "01" << 2 << "Open Sans" << 3;
        QTest::newRow("empty") << "" << 2 << "Open Sans" << 3;
        QTest::newRow("missing") << QString() << 2 << "Open Sans" << 3;
    }
    void choices()
    {
        QFETCH(QString, stored);
        MemoryStore store;
        if (!stored.isNull()) {
            store.values.insert(QStringLiteral("family"), stored);
            store.values.insert(QStringLiteral("theme"), stored);
        }
        const DisplaySettings display(&store, kKeys, 500);
        QTEST(display.fontChoice(), "family");
        QTEST(display.fontFamily(), "familyName");
        QTEST(display.colourTheme(), "theme");
    }

    void choicesAreStoredAndWritten()
    {
        MemoryStore store;
        DisplaySettings display(&store, kKeys, 500);
        QVERIFY(display.setFontChoice(1));
        QVERIFY(display.setColourTheme(3));
        QCOMPARE(store.values.value(QStringLiteral("family")), QStringLiteral("1"));
        QCOMPARE(store.values.value(QStringLiteral("theme")), QStringLiteral("3"));
        QCOMPARE(store.saves, 2);
        QCOMPARE(display.fontFamily(), QStringLiteral("Roboto"));

        // A failed write is reported; the choice holds for this run.
        store.writable = false;
        QVERIFY(!display.setFontChoice(0));
        QVERIFY(!display.stepFontSize(-1));
        QCOMPARE(display.fontChoice(), 0);
        QCOMPARE(display.fontSize(), 24);
    }

    void noThemeKeyStoresNoTheme()
    {
        MemoryStore store;
        DisplaySettings display(&store, {QStringLiteral("size"), QStringLiteral("family"), {}}, 500);
        QVERIFY(!display.setColourTheme(1));
        QVERIFY(store.values.isEmpty());
        QCOMPARE(store.saves, 0);
    }
};

QTEST_GUILESS_MAIN(DisplaySettingsTest)
#include "test_display_settings.moc"
