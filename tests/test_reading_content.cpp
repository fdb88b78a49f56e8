// The application's reading content as the library and the drill read it: every book
// and text with its chapters and title in every interface language, every author, and
// every chapter a drill with gaps whose words all have choices.

#include "app/DudoConfig.h"
#include "main/reading/DrillText.h"
#include "main/reading/ReadingContent.h"
#include "platform/Bundle.h"
#include "platform/HtmlImport.h"
#include "support/TestEnv.h"

#include <QSet>
#include <QtTest>

namespace DrillText = reading::DrillText;

namespace {

// Reads the interface language codes from the source tree's languages.yaml. It takes the text
// between the first '[' and the next ']', splits it on commas and trims each part. A file that
// cannot be opened gives an empty list, and the size check in librariesInEveryLanguage then fails.
QStringList interfaceLanguages()
{
    QFile file(QStringLiteral(QUORLITH_SOURCE_DIR "/content/languages.yaml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QLatin1Char('['));
    const qsizetype end = text.indexOf(QLatin1Char(']'), start);
    QStringList codes;
    // mid(start + 1, end - start - 1) leaves out both brackets: with '[' at 0 and ']' at 7, it
    // takes the six characters from 1 to 6, so "[en, de]" gives "en" and "de".
    for (const QString &code : text.mid(start + 1, end - start - 1).split(QLatin1Char(',')))
        codes << code.trimmed();
    return codes;
}

} // namespace

class ReadingContentTest : public QObject {
    Q_OBJECT

private slots:
    // Points the bundle at the built application content, then resets the shared configuration
    // after the root is set, so the tests start from a fresh shared object.
    void initTestCase()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        DudoConfig::resetSharedForTesting();
    }
    // Undoes initTestCase: the shared configuration is reset and the bundle root is cleared to an
    // empty path.
    void cleanupTestCase()
    {
        DudoConfig::resetSharedForTesting();
        platform::Bundle::setRoot(QString());
    }

    // One row per library. chose1 1 lists books, expected as 2 sections of at least 3 chapters
    // each; chose1 0 lists texts, as 4 sections of at least 2 chapters each.
    void librariesInEveryLanguage_data()
    {
        QTest::addColumn<int>("chose1");
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("leastChapters");
        QTest::newRow("books") << 1 << 2 << 3;
        QTest::newRow("texts") << 0 << 4 << 2;
    }
    void librariesInEveryLanguage()
    {
        QFETCH(int, chose1);
        QFETCH(int, sections);
        QFETCH(int, leastChapters);
        DudoConfig *mc = DudoConfig::saved();
        const reading::LibraryNames names = reading::LibraryNames::of(mc->settings_module_main(), chose1);
        const QStringList languages = interfaceLanguages();
        // More than ten codes guards against a yaml that could not be read or was parsed into one
        // entry, either of which would let the language loop below check almost nothing.
        QVERIFY(languages.size() > 10);
        mc->languages().chosenlangstring = QStringLiteral("en");
        const reading::Library english = reading::loadLibrary(names, *mc);
        QCOMPARE(english.size(), sections);
        // Reduces a library to the chapter ids (keyword2) of each section, in list order, so two
        // languages can be compared for the same sections and chapters without their titles.
        const auto listed = [](const reading::Library &library) {
            QList<QList<int>> ids;
            for (const reading::LibraryEntry &entry : library) {
                QList<int> chapters;
                for (const reading::LibraryChapter &chapter : entry.chapters)
                    chapters << chapter.keyword2;
                ids << chapters;
            }
            return ids;
        };
        for (const reading::LibraryEntry &entry : english)
            QVERIFY(entry.chapters.size() >= leastChapters);
        for (const QString &code : languages) {
            mc->languages().chosenlangstring = code;
            const reading::Library library = reading::loadLibrary(names, *mc);
            // This comparison runs first, so library has as many sections as english, and indexing
            // both by s below stays in range.
            QCOMPARE(listed(library), listed(english));
            for (int s = 0; s < sections; ++s) {
                const QString where = code + QLatin1Char(' ') + english[s].title;
                QVERIFY2(!library[s].title.isEmpty(), qPrintable(where));
                // Translated, not the English title, except where a name is written the
                // same way in the language's own script.
                if (code != QLatin1String("en") && chose1 == 0)
                    QVERIFY2(library[s].title != english[s].title, qPrintable(where));
                // Books must show an author under each title in every language; value(s) gives an
                // empty entry instead of an out-of-range access.
                if (chose1 != 0)
                    QVERIFY2(!library.value(s).titledop.isEmpty(), qPrintable(where + QStringLiteral(" author")));
            }
        }
        // English is restored so the shared configuration does not carry the loop's last language
        // into the next data row or test.
        mc->languages().chosenlangstring = QStringLiteral("en");
        // Text pictures exist for every text.
        if (chose1 == 0)
            for (const reading::LibraryEntry &entry : english)
                QVERIFY2(QFile::exists(testenv::builtBundle() + QStringLiteral("/assets/images/") + entry.image + QStringLiteral(".svg")),
                         qPrintable(entry.image));
    }

    // Checks the cut words and every chapter of both libraries: each group holds 2 to 5 words,
    // each chapter has an HTML text of more than 100 space-separated words, building gives at
    // least 10 gaps, and every gap's word has at least two choices that include itself.
    void everyChapterIsADrill()
    {
        DudoConfig *mc = DudoConfig::saved();
        const QVariantMap &module = mc->settings_module_main();
        const reading::CutWords cut = reading::loadCutWords(module.value(QStringLiteral("bazacutname")).toString(),
                                                            module.value(QStringLiteral("bazacuttable")).toString());
        QVERIFY(cut.groupCount() >= 150);
        // A group is one index c taken across all columns, and an empty cell means one word fewer:
        // a group filled in two of five columns counts 2.
        for (int c = 0; c < cut.groupCount(); ++c) {
            int words = 0;
            for (const QStringList &column : cut.columns)
                words += column[c].isEmpty() ? 0 : 1;
            QVERIFY(words >= 2 && words <= 5);
        }
        // Fonts and colour are left at their defaults, since only the gaps and their tags are
        // checked here.
        reading::DrillStyle style{QFont(), QFont(), QString()};
        for (int chose1 : {0, 1}) {
            const reading::LibraryNames names = reading::LibraryNames::of(mc->settings_module_main(), chose1);
            const reading::Library library = reading::loadLibrary(names, *mc);
            for (const reading::LibraryEntry &entry : library) {
                for (const reading::LibraryChapter &chapter : entry.chapters) {
                    const QString id = QString::number(chapter.keyword2);
                    const auto html = reading::chapterHtml(names, chapter.keyword2, *mc);
                    QVERIFY2(html && !html->isEmpty(), qPrintable(id));
                    platform::StyledText text = platform::importHtml(html->toUtf8());
                    QVERIFY2(text.text().split(QLatin1Char(' ')).size() > 100, qPrintable(id));
                    const int all = DrillText::build(text, cut.all, style);
                    QVERIFY2(all >= 10, qPrintable(id));
                    // Each gap is one TagKey run, so the run count must equal the number that
                    // build returned.
                    QCOMPARE(text.runsOf(DrillText::TagKey).size(), all);
                    for (const auto &[range, word] : text.runsOf(DrillText::TagKey)) {
                        // The gap's own word is read from the Tag2Key attribute at the start of
                        // its run, and its choices must offer that word.
                        const auto gap = text.attribute(DrillText::Tag2Key, range.location).toString();
                        const auto choices = DrillText::choices(gap, cut);
                        QVERIFY2(choices && choices->contains(gap) && choices->size() >= 2,
                                 qPrintable(id + QLatin1Char(' ') + gap));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(ReadingContentTest)
#include "test_reading_content.moc"
