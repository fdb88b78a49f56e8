// The reading library and the drill with its settings panel, on a small bundle of
// their own: the statistics of books and chapters, the accordion, the row that opens
// the drill; the drill's gaps, choices, counts, resume, reload and end; the panel's
// sizes, families, themes and its close button.
//
// With QUORLITH_SCREENSHOTS=<folder> set, the last test also saves the library, the
// drill and the settings panel drawn from the application's own content.

#include "app/DudoConfig.h"
#include "app/ReadingStatistics.h"
#include "db/Database.h"
#include "main/home/ViewController.h"
#include "main/reading/DrillText.h"
#include "main/reading/ViewController1_5.h"
#include "main/reading/ViewController2.h"
#include "platform/ActivityIndicator.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/ControlButton.h"
#include "platform/Device.h"
#include "platform/HtmlImport.h"
#include "platform/Label.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/RotatingButton.h"
#include "platform/StackView.h"
#include "platform/Storyboard.h"
#include "platform/StyledTextArchive.h"
#include "platform/TextView.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QtTest>

#include <numbers>

using platform::ControlButton;
using platform::MainQueue;
using platform::StyledText;
using platform::Window;
using testenv::FixtureBundle;
namespace DrillText = reading::DrillText;

namespace {

// Storyboard name under which init registers the three screens and from which every test
// instantiates them.
const QString kMain = QStringLiteral("Main");

// Encrypts a plain fixture string and turns the result into an SQL value that goes straight into
// the VALUES lists below.
QString enc(const QString &plain)
{
    return FixtureBundle::sql(FixtureBundle::encrypt(plain));
}

QString tenSentences()
{
    QString html = QStringLiteral("<p>");
    for (const char *noun : {"cat", "dog", "cow", "hen", "pig", "fox", "bee", "bat", "rat", "yak"})
        html += QStringLiteral("I saw a %1. ").arg(QLatin1String(noun));
    return html.trimmed() + QStringLiteral("</p>");
}

// Books: "Book One" (chapters 101, 102, 103), "Book Two" (201, 202 whose title has no
// translation at all, 203), "Book Three" (301 to 304), "Empty Book" (none). Chapter
// 101 has ten gaps of the group a / an, 102 none, 103 no text.
struct ReadingBundle {
    // The fixture folder that the screens read their settings, plists and databases from, for one
    // test.
    FixtureBundle bundle;

    // Writes a small bundle of its own. It holds the main settings, the built assets copied over
    // so that images and colours resolve, a module plist that maps each setting key to the
    // fixture's database and table names, a books database, and a cut-words database.
    ReadingBundle()
    {
        bundle.addMainSettings();
        testenv::copyTree(testenv::builtBundle() + QStringLiteral("/assets"), bundle.path() + QStringLiteral("/assets"));
        // bazacuttable is left empty; choicesComeFromEveryTableOfTheCutWords expects words from
        // more_cut as well as table_cut, so no single table is chosen.
        bundle.addPlist(QStringLiteral("settings_module_main_quorlith"),
                        {{"bazabooks", "books"}, {"bazabookstabletitles", "titles"}, {"bazabookstablesubtitles", "subtitles"},
                         {"bazabookstableautors", "autors"}, {"bazabookstabledata", "data"}, {"bazatexts", "texts"},
                         {"bazatextstabletitles", "titles"}, {"bazatextstablesubtitles", "subtitles"},
                         {"bazatextstabledata", "data"}, {"bazacutname", "cut"}, {"bazacuttable", ""}});
        // The titles table has only an English and a German column, so a French interface has no
        // column to read and falls back to English, as titlesInTheInterfaceLanguage expects.
        QString books = QStringLiteral(
            "CREATE TABLE titles (open_sorting INTEGER, open_book_number_title INTEGER, open_book_number_autor INTEGER,"
            " title_en TEXT, title_de TEXT);"
            "CREATE TABLE autors (open_sorting INTEGER, open_book_number_autor INTEGER, title_en TEXT);"
            "CREATE TABLE subtitles (open_sorting INTEGER, open_book_number_title INTEGER, open_book_number_data INTEGER,"
            " subtitle_en TEXT);"
            "CREATE TABLE data (open_book_number_data INTEGER, text_en TEXT);");
        // Each tuple is key, English title and German title. Only Book Two has a German one; an
        // empty German title is stored as NULL.
        const QList<std::tuple<int, QString, QString>> titles{
            {1, "Book One", ""}, {2, "Book Two", "Buch Zwei"}, {3, "Book Three", ""}, {4, "Empty Book", ""}};
        for (const auto &[key, en, de] : titles) {
            // One key fills the sorting, the title number and the author number, so book 1 sorts
            // first and links to author 1. The two-argument arg fills %2 and %3 together.
            books += QStringLiteral("INSERT INTO titles VALUES (%1, %1, %1, %2, %3);")
                         .arg(key)
                         .arg(enc(en), de.isEmpty() ? QStringLiteral("NULL") : enc(de));
            // Authors listed out of order: each book still shows its own.
            books += QStringLiteral("INSERT INTO autors VALUES (%1, %2, %3);").arg(10 - key).arg(key).arg(enc(QStringLiteral("Author %1").arg(key)));
        }
        // Shared by the chapter lambda, which inserts one subtitle row per call with the next
        // sorting value, so chapters list in the order written here (101 gets 1, 304 gets 10).
        int sorting = 0;
        auto chapter = [&](int book, int id, const QString &title) {
            books += QStringLiteral("INSERT INTO subtitles VALUES (%1, %2, %3, %4);").arg(++sorting).arg(book).arg(id).arg(enc(title));
        };
        chapter(1, 101, "One");
        chapter(1, 102, "Two");
        chapter(1, 103, "Three");
        chapter(2, 201, "Alpha");
        // libraryStatistics expects 202 to be left out of Book Two's chapter list, though its
        // statistics row still counts.
        chapter(2, 202, "$*$*$*$*");
        chapter(2, 203, "Gamma");
        // Book Three gets chapters 301 to 304, titled "Part 1" to "Part 4"; none of them has a
        // data row, so each opens without a text.
        for (int i = 1; i <= 4; ++i)
            chapter(3, 300 + i, QStringLiteral("Part %1").arg(i));
        // Only 101, 102 and 201 have texts. 101 holds ten "a" gaps, 102 holds no cut word ("cats"
        // is not "a"), and 201 holds "in", a word of more_cut.
        books += QStringLiteral("INSERT INTO data VALUES (101, %1);").arg(enc(tenSentences()));
        books += QStringLiteral("INSERT INTO data VALUES (102, %1);").arg(enc("<p>Nothing here but cats.</p>"));
        books += QStringLiteral("INSERT INTO data VALUES (201, %1);").arg(enc("<p>We sat in the sun.</p>"));
        bundle.addDatabase(QStringLiteral("books"), books);
        // table_cut holds one group of two words (a, an) with three NULL cells; more_cut holds one
        // group of five prepositions.
        bundle.addDatabase(QStringLiteral("cut"),
                           QStringLiteral("CREATE TABLE table_cut (answer_01 TEXT, answer_02 TEXT, answer_03 TEXT,"
                                          " answer_04 TEXT, answer_05 TEXT);"
                                          "INSERT INTO table_cut VALUES ('a', 'an', NULL, NULL, NULL);"
                                          "CREATE TABLE more_cut (answer_01 TEXT, answer_02 TEXT, answer_03 TEXT,"
                                          " answer_04 TEXT, answer_05 TEXT);"
                                          "INSERT INTO more_cut VALUES ('in', 'on', 'at', 'to', 'by');"));
        // Appearance is reloaded once the copied assets are in place.
        platform::Appearance::reload();
    }
};

// The choice buttons the learner could tap, in button order: those visible within the drill and
// enabled. A wrong choice once tapped is hidden, so it drops out of this list.
QList<ControlButton *> shownChoices(ViewController2 *drill)
{
    QList<ControlButton *> out;
    for (ControlButton *b : {drill->views().button1, drill->views().button2, drill->views().button3})
        if (b->isVisibleTo(drill) && b->isEnabled())
            out << b;
    return out;
}

// The first shown button whose text is, or for right false is not, the drill's current right word.
// With the group a / an, choice(drill, false) gives the "an" button. It returns nullptr when no
// such button is shown, e.g. after the last gap.
ControlButton *choice(ViewController2 *drill, bool right)
{
    for (ControlButton *b : shownChoices(drill))
        if ((b->text() == drill->rightWord()) == right)
            return b;
    return nullptr;
}

// A null button is recorded as a failure by QVERIFY instead of being dereferenced; otherwise the
// tap sends the event that a finger lifted inside the button would send.
void tap(ControlButton *b)
{
    QVERIFY(b);
    b->sendActions(ControlButton::Event::TouchUpInside);
}

// The words already filled into gaps, taken from the values of the TagTrueKey runs in the order
// runsOf lists them.
QStringList filledWords(const StyledText &text)
{
    QStringList out;
    for (const auto &[range, value] : text.runsOf(DrillText::TagTrueKey))
        out << value.toString();
    return out;
}

} // namespace

class TestReadingScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;
    // Rebuilt by init for every test, and dropped by cleanup only after the window and the shared
    // configuration are gone.
    std::unique_ptr<ReadingBundle> bundle_;
    // Holds the one window on screen; assigning a new one destroys the previous window and the
    // screens in it, which openDrill and openLibrary rely on.
    std::unique_ptr<Window> window_;

    // The shared configuration, with a settings file created on first use holding font size 16 and
    // the first family and theme. Tests that set a setting first call this, so their value
    // replaces the default and is not replaced by it.
    DudoConfig *config()
    {
        DudoConfig *mc = DudoConfig::saved();
        if (!mc->settings().exist())
            mc->settings().replace(
                SettingsDictionary{{"settingschose1", "16"}, {"settingschose2", "0"}, {"settingschose3", "0"}});
        return mc;
    }

    // Opens chapter's drill as a window's root at the given width and 700 high. The width picks
    // the font size band in sizesDrawnAndStepped. Running the manual main queue afterwards lets
    // the queued build of the gaps finish before the drill is returned.
    ViewController2 *openDrill(int chapter, int width = 390)
    {
        DudoConfig *mc = config();
        // The selection is books (1), book chapter / 100, the chapter id and a title: 304 gives
        // {1, 3, 304, "Chapter 304"}.
        mc->readingSelection() = {1, chapter / 100, chapter, QStringLiteral("Chapter %1").arg(chapter)};
        window_ = std::make_unique<Window>();
        window_->resize(width, 700);
        auto *drill = qobject_cast<ViewController2 *>(platform::Storyboard::instantiate(kMain, QStringLiteral("ViewController2")));
        window_->setRootViewController(drill);
        window_->show();
        MainQueue::runPending();
        return drill;
    }

    // The library shown over the home screen, as the home screen opens it.
    ViewController1_5 *openLibrary(int chose1 = 1)
    {
        // Called only for its side effect: the settings file exists before the home screen loads.
        config();
        window_ = std::make_unique<Window>();
        window_->resize(390, 844);
        auto *home = qobject_cast<ViewController *>(platform::Storyboard::instantiate(kMain, QStringLiteral("ViewController")));
        window_->setRootViewController(home);
        window_->show();
        // b1_ opens the texts and b2_ the books. The library comes back as the home screen's
        // presented controller, or nullptr if none was presented.
        chose1 == 0 ? home->b1_(nullptr) : home->b2_(nullptr);
        return qobject_cast<ViewController1_5 *>(home->presentedViewController());
    }

    // The statistics key for a book chapter, built the same way openDrill builds its selection:
    // 203 gives {1, 2, 203}.
    static ReadingStatistics::ChapterKey bookChapter(int id) { return {1, id / 100, id}; }

    // What the library's section headers show: their titles, or their authors' names.
    static QStringList headerTexts(ViewController1_5 *library, bool authors = false)
    {
        QStringList texts;
        for (int s = 0; s < library->views().table->numberOfSections(); ++s) {
            auto *header = qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(s));
            texts << (authors ? header->label2->text() : header->label->text());
        }
        return texts;
    }

private slots:
    // With a time scale of 0, transitions finish at once, so the tests can check presented and
    // dismissed screens right after a tap.
    void initTestCase()
    {
        platform::Transition::setTimeScale(0);
    }

    // Each test starts from a fresh data folder and bundle, an English interface, a reset shared
    // configuration and a storyboard holding only the three reading screens. The manual clock
    // makes queued work wait for MainQueue::runPending. The random source is seeded with 7 so the
    // choice order repeats, and the statistics table is created before any screen reads it.
    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        bundle_ = std::make_unique<ReadingBundle>();
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        platform::Storyboard::clear();
        platform::Storyboard::registerScreen<ViewController>(kMain, QStringLiteral("ViewController"));
        platform::Storyboard::registerScreen<ViewController1_5>(kMain, QStringLiteral("ViewController1_5"));
        platform::Storyboard::registerScreen<ViewController2>(kMain, QStringLiteral("ViewController2"));
        MainQueue::setManualClock(true);
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(7));
        ReadingStatistics().createTable();
    }

    // Undoes init in reverse order. The window goes first, and deferred deletes are flushed so its
    // screens are destroyed while the configuration and bundle they read still exist.
    void cleanup()
    {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainQueue::setManualClock(false);
        platform::Random::setSource(nullptr);
        platform::Device::setPreferredLanguageOverride(QString());
        DudoConfig::resetSharedForTesting();
        bundle_.reset();
        data_.reset();
    }

    // ---- the library -----------------------------------------------------------------

    void libraryStatistics()
    {
        ReadingStatistics stats;
        stats.addChapter(bookChapter(101), {5, 1, 100, 10, {}});
        stats.addChapter(bookChapter(102), {3, 1, 50, 6, {}});
        stats.addChapter(bookChapter(201), {2, 0, 60, 5, {}});
        stats.addChapter(bookChapter(203), {1, 2, 30, 5, {}});
        stats.addChapter(bookChapter(202), {4, 0, 90, 5, {}}); // stored, but not listed

        ViewController1_5 *library = openLibrary();
        QVERIFY(library);
        QCOMPARE(headerTexts(library), (QStringList{"Book One", "Book Two", "Book Three", "Empty Book"}));
        QCOMPARE(headerTexts(library, true), (QStringList{"Author 1", "Author 2", "Author 3", "Author 4"}));
        QList<int> listed; // 202 has no title in any language
        for (const reading::LibraryChapter &chapter : library->library()[1].chapters)
            listed << chapter.keyword2;
        QCOMPARE(listed, (QList<int>{201, 203}));
        const auto header = [library](int s) {
            return qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(s));
        };
        QCOMPARE(header(0)->label3->text(), QStringLiteral("50%\n8 / 2")); // (100 + 50 + 0) / 3
        QCOMPARE(header(1)->label3->text(), QStringLiteral("90%\n7 / 2")); // (60 + 30 + 90) / 2 listed
        QCOMPARE(header(2)->label3->text(), QStringLiteral("0%\n0 / 0"));
        QCOMPARE(header(3)->label3->text(), QStringLiteral("0%\n0 / 0")); // no chapters: no division by zero
        // Although the authors were inserted in reverse sorting order, each header shows the
        // author linked to its own book.
        QCOMPARE(header(1)->label2->text(), QStringLiteral("Author 2"));

        // '50%\n3 / 1': the right count green, the wrong count red, all bold 17.
        const StyledText line = ViewController1_5::showstatwithda("3", "1", "50");
        // In "50%\n3 / 1" the '3' sits at 4 and the '1' at 8 (5, 0, %, newline, 3, space, /,
        // space, 1), so only those two characters are coloured.
        QCOMPARE(line.runsOf(StyledText::ColorKey),
                 (QList<QPair<platform::TextRange, QVariant>>{{{4, 1}, DrillText::Green}, {{8, 1}, DrillText::Red}}));
        for (qsizetype i = 0; i < line.length(); ++i) {
            const QFont f = line.attribute(StyledText::FontKey, i).value<QFont>();
            QVERIFY(f.bold() && f.pixelSize() == 17);
        }

        // Opening section 0 lists its three chapters. Each row shows that chapter's own procent
        // and da / net, and 103 has no row, so it shows zeros.
        library->presssheader(header(0)->button);
        QCOMPARE(library->views().table->numberOfRows(0), 3);
        const auto row = [library](int s, int r) {
            return qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(s, r))->label2->text();
        };
        QCOMPARE(row(0, 0), QStringLiteral("100%\n5 / 1"));
        QCOMPARE(row(0, 1), QStringLiteral("50%\n3 / 1"));
        QCOMPARE(row(0, 2), QStringLiteral("0%\n0 / 0"));
        // The empty book opens to no rows, without failing.
        library->presssheader(header(3)->button);
        QCOMPARE(library->views().table->numberOfRows(3), 0);
    }

    // A library that has only loaded its view, without a window or an appearance, lists the
    // chapters of an open section but leaves the header and row statistics lines empty. owner
    // deletes it at the end, since no window holds it.
    void statisticsLinesStayEmptyUntilTheFirstPass()
    {
        config();
        DudoConfig::saved()->readingSelection().chose1 = 1;
        auto *library = qobject_cast<ViewController1_5 *>(platform::Storyboard::instantiate(kMain, QStringLiteral("ViewController1_5")));
        std::unique_ptr<ViewController1_5> owner(library);
        library->loadViewIfNeeded();
        // readingSelection().chose1 = 1 above makes this the books library, whose first section
        // has three chapters.
        library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->button);
        QCOMPARE(library->views().table->numberOfRows(0), 3);
        QCOMPARE(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->label3->text(), QString());
        QCOMPARE(qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0))->label2->text(), QString());
    }

    // Each header tap returns the row counts of all four sections. Opening one section closes any
    // other, and tapping the open one closes it.
    void accordionOpensOneSectionAtATime()
    {
        ViewController1_5 *library = openLibrary();
        const auto tapHeader = [library](int s) {
            library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(s))->button);
            QStringList rows;
            for (int i = 0; i < library->views().table->numberOfSections(); ++i)
                rows << QString::number(library->views().table->numberOfRows(i));
            return rows.join(QLatin1Char(' '));
        };
        QCOMPARE(tapHeader(0), QStringLiteral("3 0 0 0"));
        QCOMPARE(tapHeader(1), QStringLiteral("0 2 0 0"));
        QCOMPARE(tapHeader(1), QStringLiteral("0 0 0 0"));
        QCOMPARE(tapHeader(2), QStringLiteral("0 0 4 0"));

        // Row 3 of section 2 carries the tag 2003 and opens that chapter's drill.
        auto *cell = qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(2, 3));
        // The tag sent with the row opens chapter 304, the fourth of book 3, as the selection
        // check below shows.
        QCOMPARE(cell->button->tag(), 2003);
        QCOMPARE(cell->label->text(), QStringLiteral("Part 4"));
        tap(cell->button);
        DudoConfig *mc = DudoConfig::saved();
        const ReadingSelection &chosen = mc->readingSelection();
        QCOMPARE((QList<int>{chosen.chose1, chosen.chose2, chosen.chose3}), (QList<int>{1, 3, 304}));
        QCOMPARE(chosen.chose4, QStringLiteral("Part 4"));
        auto *drill = qobject_cast<ViewController2 *>(library->presentedViewController());
        QVERIFY(drill);
        QCOMPARE(drill->views().labeltop->text(), QStringLiteral("Part 4"));
        // Chapter 304 has no data row, so the build leaves the text view empty.
        MainQueue::runPending();
        QCOMPARE(drill->views().texviewmain->text(), QString()); // a chapter without a text
        // The section stays open under the drill.
        tap(drill->views().buttonclose);
        QCOMPARE(library->openSection(), 2);
        QCOMPARE(library->views().table->numberOfRows(2), 4);
    }

    // A header tap only brings its header into view: a header in view stays where it
    // is, one cut off at the bottom comes up just far enough to show whole.
    void headerTapOnlyBringsItsHeaderIntoView()
    {
        ViewController1_5 *library = openLibrary();
        platform::SectionedList *list = library->views().table;
        const auto tapHeader = [library, list](int s) {
            library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(list->headerView(s))->button);
        };
        // A window in which header 2 is cut off at the bottom of the list.
        const QRect third = list->rectForHeader(2);
        const int outside = window_->height() - list->viewport()->height();
        window_->resize(window_->width(), outside + third.top() + third.height() / 2);
        // Lets the resize reach the layout before the viewport height is read.
        QCoreApplication::processEvents();
        const int viewHeight = list->viewport()->height();
        QCOMPARE(viewHeight, third.top() + third.height() / 2);
        QCOMPARE(list->contentOffset(), 0);

        // Header 1 is already whole in view, so opening and closing it leave the offset at 0.
        tapHeader(1); // opens, in view below the first
        QCOMPARE(library->openSection(), 1);
        QVERIFY(list->rectForHeader(1).top() > 0);
        QCOMPARE(list->contentOffset(), 0);
        tapHeader(1); // closes
        QCOMPARE(library->openSection(), -1);
        QCOMPARE(list->contentOffset(), 0);

        // QRect::bottom is top + height - 1, hence the + 1: the header's last pixel row becomes
        // the viewport's last one.
        tapHeader(2); // opens, cut off: its bottom comes to the list's bottom
        QCOMPARE(library->openSection(), 2);
        // The content must reach past that offset, so the expected offset below is not cut short
        // by the end of the list.
        QVERIFY(list->contentHeight() > list->rectForHeader(2).top() + viewHeight);
        QCOMPARE(list->contentOffset(), list->rectForHeader(2).bottom() + 1 - viewHeight);
    }

    // Opens chapter 101 from the library and answers one gap wrong and then right. After the drill
    // closes, the library shows the new counts without being reopened: the cell shows 10% (1 of 10
    // gaps), and the header shows 10 / 3 chapters, which integer division rounds to 3%.
    void aDrillsResultShowsOnReturn()
    {
        ViewController1_5 *library = openLibrary();
        library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->button);
        tap(qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0))->button);
        auto *drill = qobject_cast<ViewController2 *>(library->presentedViewController());
        MainQueue::runPending();
        tap(choice(drill, false));
        tap(choice(drill, true));
        tap(drill->views().buttonclose);
        QCOMPARE(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->label3->text(),
                 QStringLiteral("3%\n1 / 1")); // 10 / 3 chapters
        QCOMPARE(qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0))->label2->text(),
                 QStringLiteral("10%\n1 / 1"));
    }

    // German shows Book Two's German title and English for the three NULL ones. French has no
    // column at all, so every title is English.
    void titlesInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("German where translated") << "de" << QStringList{"Book One", "Buch Zwei", "Book Three", "Empty Book"};
        QTest::newRow("no column for the language") << "fr" << QStringList{"Book One", "Book Two", "Book Three", "Empty Book"};
    }
    void titlesInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        DudoConfig *mc = config();
        // The language is set in the settings; after the library opens, the shared configuration
        // must hold it, so the language is taken from the settings as the screens load.
        mc->settings().setSetting(QStringLiteral("chosenlangstring"), language);
        // An empty firtsun.plist is written into the data folder before the home screen opens.
        platform::PropertyList::writeDictionaryAtomically({}, QDir(data_->path()).filePath(QStringLiteral("firtsun.plist")));
        ViewController1_5 *library = openLibrary();
        QCOMPARE(mc->languages().chosenlangstring, language);
        QTEST(headerTexts(library), "titles");
    }

    // The library takes from the shared object only what it shares with the home
    // screen: the interface language from the settings as it loads, and the interface
    // texts at every appearance. The first-run set-up stays with the home screen: the
    // library neither writes its marker nor touches the settings.
    void libraryTakesTheLanguageAndTextsOnly()
    {
        // Uses the built bundle, so the interface texts come from the application's own content
        // ("Bücher" in German).
        platform::Bundle::setRoot(testenv::builtBundle());
        DudoConfig *mc = DudoConfig::saved();
        const SettingsDictionary settings{{"chosenlangkey", "23"}, {"chosenlangstring", "de"}};
        mc->settings().replace(settings);
        mc->readingSelection().chose1 = 1;
        window_ = std::make_unique<Window>();
        window_->resize(390, 844);
        auto *root = new platform::ViewController();
        window_->setRootViewController(root);
        window_->show();
        auto *library = qobject_cast<ViewController1_5 *>(
            platform::Storyboard::instantiate(kMain, QStringLiteral("ViewController1_5")));
        QVERIFY(library);
        // The library is presented over a bare controller, without the home screen, to show what
        // it does on its own.
        root->presentViewController(library, false);
        QVERIFY(library->isAppeared());

        QCOMPARE(mc->languages().chosenlangkey, QStringLiteral("23"));
        QCOMPARE(mc->languages().chosenlangstring, QStringLiteral("de"));
        QCOMPARE(library->views().labeltop->text(), QStringLiteral("Bücher"));
        // No first-run marker was written, and the settings file still holds exactly what replace
        // wrote.
        QVERIFY(!QFile::exists(QDir(data_->path()).filePath(QStringLiteral("firtsun.plist"))));
        QCOMPARE(*mc->settings().SettingsChangedNew(), settings);

        // Covered and shown again: the texts follow the language in use.
        mc->languages().chosenlangstring = QStringLiteral("fr");
        // Covering the library and dismissing the cover makes it appear again; the title then
        // follows the in-memory language, now French, without any reload of the settings.
        library->presentViewController(new platform::ViewController(), false);
        library->dismissViewControllerAnimated(false);
        QCOMPARE(library->views().labeltop->text(), QStringLiteral("Livres"));
    }

    // ---- the drill -------------------------------------------------------------------

    void tenGapsWithTwoWrongChoices()
    {
        ViewController2 *drill = openDrill(101);
        QVERIFY(!drill->views().indicator->isVisible());
        QCOMPARE(drill->counts().all, 10);
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("0%     0 / 0"));
        // The stored row: all gaps open, counters 0.
        auto row = ReadingStatistics().chapter(bookChapter(101));
        QVERIFY(row);
        QCOMPARE(row->all, 10);
        QVERIFY(platform::StyledTextArchive::unarchive(row->data));
        // The current gap is shown in brackets and the other open gaps as plain underscores.
        QVERIFY(drill->drillText().text().startsWith(QStringLiteral("I saw [___] cat. I saw ___ dog.")));

        // Two words in the group: two choices, the third button hidden and disabled.
        QCOMPARE(shownChoices(drill).size(), 2);
        QVERIFY(drill->views().button3->isHidden());
        QVERIFY(!drill->views().button3->isEnabled());

        for (int gap = 1; gap <= 10; ++gap) {
            if (gap <= 2) {
                ControlButton *wrong = choice(drill, false);
                tap(wrong);
                QVERIFY(wrong->isHidden());
                QCOMPARE(ReadingStatistics().chapter(bookChapter(101))->net, gap);
                // At gap 2, one right answer has been given so far, so procent is still 10.
                QCOMPARE(drill->counts().procent, (gap - 1) * 10); // a wrong choice keeps procent
            }
            tap(choice(drill, true));
            if (gap == 7) {
                QCOMPARE(drill->counts().procent, 70);
                // In "70%     7 / 2" the '7' is at 8 (three characters and five spaces before it)
                // and the '2' at 12, which is where green and red are checked next.
                QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("70%     7 / 2"));
                const StyledText line = drill->views().labelbottom->styledText();
                QCOMPARE(line.colorName(8), DrillText::Green);
                QCOMPARE(line.colorName(12), DrillText::Red);
                row = ReadingStatistics().chapter(bookChapter(101));
                QCOMPARE((QList<int>{row->da, row->net, row->procent, row->all}), (QList<int>{7, 2, 70, 10}));
            }
        }
        QCOMPARE(drill->counts().procent, 100);
        QVERIFY(shownChoices(drill).isEmpty());
        // With every gap filled, the button area collapses to zero height. The text then reads
        // exactly as the imported chapter, since each gap holds its right word.
        QCOMPARE(drill->buttonsHeight(), 0.0);
        QCOMPARE(drill->views().texviewmain->text(), platform::importHtml(tenSentences().toUtf8()).text());
        QCOMPARE(ReadingStatistics().chapter(bookChapter(101))->procent, 100);
    }

    // One wrong and three right answers are stored. The reopened drill takes the counts, the text
    // and the current gap from the stored row, even under another random seed.
    void resumeWhereTheLearnerLeft()
    {
        ViewController2 *drill = openDrill(101);
        tap(choice(drill, false));
        for (int i = 0; i < 3; ++i)
            tap(choice(drill, true));
        const StyledText before = drill->drillText();
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Another random order of the cut words does not change the stored gaps.
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(99));
        drill = openDrill(101);
        QCOMPARE(drill->counts().da, 3);
        QCOMPARE(drill->counts().net, 1);
        QCOMPARE(drill->counts().procent, 30);
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("30%     3 / 1"));
        QCOMPARE(drill->drillText().text(), before.text());
        QCOMPARE(filledWords(drill->drillText()), (QStringList{"a", "a", "a"}));
        QCOMPARE(drill->drillText().colorName(6), DrillText::Green);
        // The fourth gap is current, with its choices.
        QCOMPARE(drill->drillText().text().indexOf(DrillText::CurrentGap), before.text().indexOf(DrillText::CurrentGap));
        QCOMPARE(drill->currentGap().location, before.text().indexOf(DrillText::CurrentGap));
        QCOMPARE(shownChoices(drill).size(), 2);
    }

    // A chapter finished and reopened has no open gap and no choices. Reload shows the buttons
    // (height 100) and the activity indicator at once, and the rebuilt drill then comes only with
    // runPending: ten open gaps, zero counts, and the same single stored row, reset rather than
    // duplicated.
    void reloadAFinishedChapter()
    {
        ViewController2 *drill = openDrill(101);
        for (int i = 0; i < 10; ++i)
            tap(choice(drill, true));
        QCOMPARE(drill->buttonsHeight(), 0.0);
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        drill = openDrill(101); // opens finished
        QCOMPARE(drill->counts().procent, 100);
        QVERIFY(shownChoices(drill).isEmpty());
        QVERIFY(!DrillText::firstGap(drill->drillText()));

        tap(drill->views().buttonreload);
        QCOMPARE(drill->buttonsHeight(), 100.0);
        QVERIFY(drill->views().indicator->isVisible()); // the build is queued
        MainQueue::runPending();
        QVERIFY(!drill->views().indicator->isVisible());
        QCOMPARE((QList<int>{drill->counts().da, drill->counts().net, drill->counts().procent, drill->counts().all}), (QList<int>{0, 0, 0, 10}));
        QCOMPARE(drill->drillText().text().count(QStringLiteral("___")), 10);
        QVERIFY(filledWords(drill->drillText()).isEmpty());
        QCOMPARE(shownChoices(drill).size(), 2);
        QCOMPARE(ReadingStatistics().chapterRowCount(bookChapter(101)), 1);
        QCOMPARE(ReadingStatistics().chapter(bookChapter(101))->procent, 0);
    }

    // 102 has a text but no cut word in it, and keeps one row. 103 has no text, and no row is
    // stored for it.
    void chaptersWithoutGaps_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("no cut word in it") << 102 << "Nothing here but cats." << 1;
        QTest::newRow("no text at all: no row stored") << 103 << "" << 0;
    }
    void chaptersWithoutGaps()
    {
        QFETCH(int, chapter);
        ViewController2 *drill = openDrill(chapter);
        QTEST(drill->views().texviewmain->text(), "text");
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("0%     0 / 0"));
        QVERIFY(shownChoices(drill).isEmpty());
        QCOMPARE(drill->buttonsHeight(), 0.0);
        QTEST(ReadingStatistics().chapterRowCount(bookChapter(chapter)), "rows");
    }

    // The stored counts (40%, 4 / 2) are still shown when the archived text cannot be read, but
    // there is no text and there are no choices until reload rebuilds the ten gaps.
    void anUnreadableStoredTextCountsAsNone()
    {
        ReadingStatistics().addChapter(bookChapter(101), {4, 2, 40, 10, QByteArray("not an archive")});
        ViewController2 *drill = openDrill(101);
        QCOMPARE(drill->views().texviewmain->text(), QString());
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("40%     4 / 2"));
        QVERIFY(shownChoices(drill).isEmpty());
        tap(drill->views().buttonreload);
        MainQueue::runPending();
        QCOMPARE(drill->counts().all, 10);
        QCOMPARE(shownChoices(drill).size(), 2);
    }

    // The chapter's row is lost after the build: deleted, or its file set aside as
    // damaged (a read meets the damage, the next write's open moves it aside). The
    // next choice stores the row again, whole, and the drill resumes from it.
    void aChoiceStoresTheRowItFindsMissing_data()
    {
        QTest::addColumn<bool>("setAside");
        QTest::newRow("row deleted") << false;
        QTest::newRow("file set aside") << true;
    }
    // failOnWarning turns any "Reading drill:" warning into a failure, so storing the missing row
    // again must go through without logging one.
    void aChoiceStoresTheRowItFindsMissing()
    {
        QFETCH(bool, setAside);
        ViewController2 *drill = openDrill(101);
        QCOMPARE(ReadingStatistics().chapterRowCount(bookChapter(101)), 1);
        const QString path = platform::Documents::filePath(ReadingStatistics::kFileName);
        if (setAside) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 300 copies of a 17-byte phrase: 5100 bytes that are no database, which makes the
            // next read report -1 rows.
            file.write(QByteArray("no database here ").repeated(300));
            file.close();
            QCOMPARE(ReadingStatistics().chapterRowCount(bookChapter(101)), -1);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was damaged; it is kept as"));
        } else {
            db::Connection c(path, db::Mode::ReadWriteCreate);
            QVERIFY(c.exec(QStringLiteral("DELETE FROM bazatestsstat")));
        }
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^Reading drill:")));

        // A wrong choice: the counts, and the text the drill shows.
        tap(choice(drill, false));
        // The wrong choice alone must have written a whole row: the counts {0, 1, 0, 10} and an
        // archive of the text on screen.
        auto row = ReadingStatistics().chapter(bookChapter(101));
        QVERIFY(row);
        QCOMPARE((QList<int>{row->da, row->net, row->procent, row->all}), (QList<int>{0, 1, 0, 10}));
        const auto text = platform::StyledTextArchive::unarchive(row->data);
        QVERIFY(text);
        QCOMPARE(text->text(), drill->drillText().text());

        // A right choice updates the row made.
        tap(choice(drill, true));
        row = ReadingStatistics().chapter(bookChapter(101));
        QCOMPARE((QList<int>{row->da, row->net, row->procent, row->all}), (QList<int>{1, 1, 10, 10}));
        QCOMPARE(ReadingStatistics().chapterRowCount(bookChapter(101)), 1);

        // Reopening resumes from the row made again: one right, one wrong and one filled "a".
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drill = openDrill(101);
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("10%     1 / 1"));
        QCOMPARE(filledWords(drill->drillText()), QStringList{"a"});
    }

    // Writes that fail (the table is gone) each leave one line in the log. The
    // drill goes on with what it shows; a reset whose row cannot be deleted leaves the
    // drill as it is, since the stored row still holds its progress.
    void failedWritesAreLoggedOnce()
    {
        // Dropping the table makes every statistics write fail from here on.
        const QString path = platform::Documents::filePath(ReadingStatistics::kFileName);
        {
            db::Connection c(path, db::Mode::ReadWriteCreate);
            QVERIFY(c.exec(QStringLiteral("DROP TABLE bazatestsstat")));
        }
        // Each of the four messages is allowed once over the open, the two taps and the reload. A
        // second one of any kind would not be ignored and would fail the test through
        // failOnWarning.
        QTest::ignoreMessage(QtWarningMsg, "Reading drill: the chapter's row was not stored");
        QTest::ignoreMessage(QtWarningMsg, "Reading drill: the counts were not stored");
        QTest::ignoreMessage(QtWarningMsg, "Reading drill: the progress was not stored");
        QTest::ignoreMessage(QtWarningMsg, "Reading drill: the chapter could not be reset");
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^Reading drill:")));

        ViewController2 *drill = openDrill(101);
        QCOMPARE(drill->counts().all, 10);
        tap(choice(drill, false));
        tap(choice(drill, true));
        QCOMPARE(drill->views().labelbottom->text(), QStringLiteral("10%     1 / 1"));
        const QString shown = drill->drillText().text();

        // The reset fails, so the drill keeps its counts, its text and its filled word, and still
        // offers the two choices of the current gap.
        tap(drill->views().buttonreload);
        MainQueue::runPending();
        QCOMPARE((QList<int>{drill->counts().da, drill->counts().net, drill->counts().procent}), (QList<int>{1, 1, 10}));
        QCOMPARE(drill->drillText().text(), shown);
        QCOMPARE(filledWords(drill->drillText()), QStringList{"a"});
        QCOMPARE(shownChoices(drill).size(), 2);
    }

    // A stored text with two gaps, for "the" and "a", is opened in a bundle where only "a" is a
    // cut word. The gap for "the" is shown filled, so the drill has one gap, and the stored all
    // goes from 2 to 1.
    void aGapWhoseWordHasNoGroupIsShownFilled()
    {
        // A text stored with other cut words: "the" is in no group of this bundle.
        reading::DrillStyle style{QFont(), QFont(), QString()};
        StyledText text(QStringLiteral("We sat in the sun."));
        const int all = DrillText::build(text, {"the", "in"}, style);
        QCOMPARE(all, 1); // "in the": the second is revealed
        StyledText other(QStringLiteral("We saw the sun and a moon."));
        QCOMPARE(DrillText::build(other, {"the", "a"}, style), 2);
        ReadingStatistics().addChapter(bookChapter(201), {0, 0, 0, 2, platform::StyledTextArchive::archive(other)});
        ViewController2 *drill = openDrill(201);
        QCOMPARE(drill->counts().all, 1);
        QCOMPARE(drill->rightWord(), QStringLiteral("a"));
        QCOMPARE(filledWords(drill->drillText()), QStringList{"the"});
        tap(choice(drill, true));
        QCOMPARE(drill->counts().procent, 100);
        QCOMPARE(ReadingStatistics().chapter(bookChapter(201))->all, 1);
    }

    // Built fresh, 201 has one gap, for "in". It is a word of more_cut, whose group of five fills
    // all three buttons.
    void choicesComeFromEveryTableOfTheCutWords()
    {
        ViewController2 *drill = openDrill(201); // "We sat in the sun."
        QCOMPARE(drill->counts().all, 1);
        QCOMPARE(drill->rightWord(), QStringLiteral("in"));
        QCOMPARE(shownChoices(drill).size(), 3);
        QVERIFY(!drill->views().button3->isHidden());
    }

    // ---- the settings panel ---------------------------------------------------------------

    // The size drawn is the stored one, also outside this width's band; a missing or
    // unreadable one is the reading default of the band (16, 18, 30). The buttons
    // step from the size drawn, each clamping only at its own end.
    void sizesDrawnAndStepped_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored"); // null: none stored
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("statReduction");
        QTest::newRow("390: larger at the top") << 390 << "22" << 1 << 22 << "22" << 2;
        QTest::newRow("390: smaller at the bottom") << 390 << "14" << -1 << 14 << "14" << 2;
        QTest::newRow("390: a step") << 390 << "16" << 1 << 16 << "18" << 2;
        QTest::newRow("500: larger at the top") << 500 << "26" << 1 << 26 << "26" << 4;
        QTest::newRow("700: smaller at the bottom") << 700 << "22" << -1 << 22 << "22" << 6;
        QTest::newRow("700: a step down") << 700 << "30" << -1 << 30 << "28" << 6;
        QTest::newRow("390: a wide 34, smaller moves toward the band") << 390 << "34" << -1 << 34 << "32" << 2;
        QTest::newRow("390: a wide 34, larger goes to the top") << 390 << "34" << 1 << 34 << "22" << 2;
        QTest::newRow("700: a narrow 14, larger moves toward the band") << 700 << "14" << 1 << 14 << "16" << 6;
        QTest::newRow("700: a narrow 14, smaller goes to the bottom") << 700 << "14" << -1 << 14 << "22" << 6;
        QTest::newRow("390: none stored, the reading default") << 390 << QString() << 1 << 16 << "18" << 2;
        QTest::newRow("500: none stored, the reading default") << 500 << QString() << -1 << 18 << "16" << 4;
        QTest::newRow("700: unreadable, the reading default") << 700 << "big" << 1 << 30 << "32" << 6;
    }
    // A null stored value writes an empty size over the config() default of 16, which is read as
    // none stored.
    void sizesDrawnAndStepped()
    {
        QFETCH(int, width);
        QFETCH(QString, stored);
        QFETCH(int, direction);
        DudoConfig *mc = config();
        if (stored.isNull())
            mc->settings().setSetting(QStringLiteral("settingschose1"), QString());
        else
            mc->settings().setSetting(QStringLiteral("settingschose1"), stored);
        ViewController2 *drill = openDrill(101, width);
        QTEST(drill->textFont().pixelSize(), "drawn");
        QFETCH(int, drawn);
        // The statistics line is drawn smaller than the text by a set amount for each width: 2 at
        // 390, 4 at 500 and 6 at 700.
        QTEST(drawn - drill->views().labelbottom->font().pixelSize(), "statReduction");
        // settingsb1 steps the size down and settingsb2 steps it up. The new size must reach both
        // the in-memory setting and the settings file.
        tap(direction < 0 ? drill->views().settingsb1 : drill->views().settingsb2);
        QTEST(mc->settings().setting(QStringLiteral("settingschose1")), "after");
        const auto file = platform::PropertyList::readDictionary(mc->settings().filePathSettingsChangedNew());
        QVERIFY(file);
        QTEST(file->value(QStringLiteral("settingschose1")).toString(), "after");
        QFETCH(QString, after);
        QCOMPARE(drill->textFont().pixelSize(), after.toInt());
        QTEST(drill->textFont().pixelSize() - drill->views().labelbottom->font().pixelSize(), "statReduction");
        // The text takes the new size, its gaps in bold.
        const QFont gapFont = drill->drillText().attribute(StyledText::FontKey, drill->currentGap().location).value<QFont>();
        QCOMPARE(gapFont.pixelSize(), after.toInt());
        QVERIFY(gapFont.bold());
    }

    // A choice whose settings file cannot be written holds for this run and is
    // logged once per tap.
    void unwrittenChoiceIsLoggedOnce()
    {
        // Every write of the settings file fails while the folder is there, yet each choice still
        // takes effect in memory: size 16 to 18, the family to Roboto and the theme to the second
        // one. Each tap must log its own message once, and failOnWarning(".*") fails on any other
        // warning.
        DudoConfig *mc = config();
        ViewController2 *drill = openDrill(101);
        // A folder in the settings file's place makes every write of it fail.
        QVERIFY(QDir().mkpath(mc->settings().filePathSettingsChangedNew()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QTest::ignoreMessage(QtWarningMsg, "ViewController2: the font size was not saved");
        tap(drill->views().settingsb2);
        QCOMPARE(mc->settings().setting(QStringLiteral("settingschose1")), QStringLiteral("18"));
        QCOMPARE(drill->textFont().pixelSize(), 18);
        QTest::ignoreMessage(QtWarningMsg, "ViewController2: the font family was not saved");
        tap(drill->views().settingsb4);
        QCOMPARE(drill->fontName(), QStringLiteral("Roboto"));
        QTest::ignoreMessage(QtWarningMsg, "ViewController2: the colour theme was not saved");
        tap(drill->views().settingsb7);
        QCOMPARE(drill->textColor(), QStringLiteral("color_module_main_quorlith_system_settings_text2"));
    }

    // Family and theme buttons are outlined yellow when chosen and in the plain outline colour
    // otherwise. Choosing settingsb4 stores family "1" (Roboto), and choosing settingsb8 stores
    // theme "2", shown as theme 3. The drill text is redrawn in the new look: open gaps yellow and
    // bold, filled ones green and bold, the rest plain in the theme colour. The archived copy
    // keeps its old fonts.
    void familyAndThemeOutlines()
    {
        DudoConfig *mc = config();
        mc->settings().setSetting(QStringLiteral("settingschose3"), QStringLiteral("7"));
        ViewController2 *drill = openDrill(101);
        // A stored theme "7" is theme 4.
        QCOMPARE(drill->textColor(), QStringLiteral("color_module_main_quorlith_system_settings_text4"));
        QCOMPARE(drill->backgroundColor(), QStringLiteral("color_module_main_quorlith_system_settings_background4"));
        QCOMPARE(drill->views().settingsb9->borderColorName(), DrillText::Yellow);
        tap(choice(drill, true)); // one filled gap

        tap(drill->views().settingsb4);
        QCOMPARE(mc->settings().setting(QStringLiteral("settingschose2")), QStringLiteral("1"));
        QCOMPARE(drill->fontName(), QStringLiteral("Roboto"));
        QCOMPARE(drill->views().settingsb4->borderColorName(), DrillText::Yellow);
        QCOMPARE(drill->views().settingsb3->borderColorName(), QStringLiteral("color_module_main_quorlith_app_on_background"));
        QCOMPARE(drill->views().settingsb5->borderColorName(), QStringLiteral("color_module_main_quorlith_app_on_background"));

        tap(drill->views().settingsb8);
        QCOMPARE(mc->settings().setting(QStringLiteral("settingschose3")), QStringLiteral("2"));
        QCOMPARE(drill->textColor(), QStringLiteral("color_module_main_quorlith_system_settings_text3"));
        QCOMPARE(drill->views().settingsb8->borderColorName(), DrillText::Yellow);
        QCOMPARE(drill->views().settingsb9->borderColorName(), QStringLiteral("color_module_main_quorlith_app_on_background"));
        QCOMPARE(drill->views().viewmain->palette().color(QPalette::Window),
                 platform::Appearance::color(QStringLiteral("color_module_main_quorlith_system_settings_background3")));

        // Open gaps yellow and bold, filled ones green and bold, the rest in the theme's
        // colour, all in the new family.
        const StyledText &text = drill->drillText();
        for (qsizetype i = 0; i < text.length(); ++i) {
            const auto attributes = text.attributes(i);
            const QFont f = attributes.value(StyledText::FontKey).value<QFont>();
            QCOMPARE(f.family(), QStringLiteral("Roboto"));
            if (attributes.contains(DrillText::TagKey))
                QVERIFY(f.bold() && text.colorName(i) == DrillText::Yellow);
            else if (attributes.contains(DrillText::TagTrueKey))
                QVERIFY(f.bold() && text.colorName(i) == DrillText::Green);
            else
                QVERIFY(!f.bold() && text.colorName(i) == drill->textColor());
        }
        // The stored copy is not rewritten by a new look.
        const auto row = ReadingStatistics().chapter(bookChapter(101));
        const StyledText stored = *platform::StyledTextArchive::unarchive(row->data);
        QCOMPARE(stored.text(), text.text());
        QVERIFY(stored.attribute(StyledText::FontKey, 0).value<QFont>().family() != QStringLiteral("Roboto"));
    }

    // The first tap on close only hides an open settings panel and turns the settings button back
    // from 0.99 pi to 0, leaving the drill presented. The second tap dismisses the drill.
    void closeButtonClosesThePanelFirst()
    {
        ViewController1_5 *library = openLibrary();
        library->views().table->reloadData();
        library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->button);
        auto *cell = qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0));
        tap(cell->button);
        auto *drill = qobject_cast<ViewController2 *>(library->presentedViewController());
        QVERIFY(drill);
        MainQueue::runPending();
        QVERIFY(drill->views().settingsview->isHidden());
        emit drill->views().buttonsettings->clicked();
        QVERIFY(!drill->views().settingsview->isHidden());
        QVERIFY(!drill->views().settingsview2->isHidden());
        QCOMPARE(drill->views().buttonsettings->rotation(), 0.99 * std::numbers::pi);
        QCOMPARE(drill->views().settingsview2stack->distribution(), platform::StackView::Distribution::FillEqually);
        tap(drill->views().buttonclose);
        QVERIFY(drill->views().settingsview->isHidden());
        QCOMPARE(drill->views().buttonsettings->rotation(), 0.0);
        QCOMPARE(library->presentedViewController(), drill);
        tap(drill->views().buttonclose);
        QVERIFY(!library->presentedViewController());
    }

    // ---- screenshots from the application's own content ---------------------------------

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("QUORLITH_SCREENSHOTS names no folder");
        QDir().mkpath(folder);
        bundle_.reset();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        DudoConfig::resetSharedForTesting();
        const auto save = [&](const QString &name) {
            QCoreApplication::processEvents();
            QVERIFY(window_->grab().save(QDir(folder).filePath(name)));
        };

        // The libraries, the first section open, with some drilled chapters.
        ReadingStatistics stats;
        // Keys are {chose1, book, chapter}: two drilled texts in the first text section and one
        // drilled book chapter, so the open first sections show statistics.
        stats.addChapter({0, 1, 11}, {31, 4, 100, 31, {}});
        stats.addChapter({0, 1, 12}, {12, 3, 40, 30, {}});
        stats.addChapter({1, 1, 101}, {20, 2, 55, 36, {}});
        for (int chose1 : {0, 1}) {
            ViewController1_5 *library = openLibrary(chose1);
            library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->button);
            // Scrolled back to the top, since opening a header may move the list.
            library->views().table->setContentOffset(0, false);
            save(chose1 ? QStringLiteral("reading-library-books.png") : QStringLiteral("reading-library-texts.png"));
        }

        // The drill of the second chapter of the first book: a gap selected, then the end.
        ViewController1_5 *library = openLibrary(1);
        library->presssheader(qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0))->button);
        // Row 1 of section 0 is the second chapter of the first book. Six right answers and one
        // wrong one leave a gap selected with a choice already removed.
        tap(qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 1))->button);
        auto *drill = qobject_cast<ViewController2 *>(library->presentedViewController());
        QVERIFY(drill);
        MainQueue::runPending();
        for (int i = 0; i < 6; ++i)
            tap(choice(drill, true));
        tap(choice(drill, false));
        save(QStringLiteral("reading-drill-gap.png"));
        // settingsb6 to settingsb9 are themes 1 to 4. The panel is opened again whenever it is
        // found hidden before a theme tap, and theme 1 is chosen again before the panel closes.
        for (int theme = 0; theme < 4; ++theme) {
            QList<ControlButton *> themes{drill->views().settingsb6, drill->views().settingsb7, drill->views().settingsb8, drill->views().settingsb9};
            if (drill->views().settingsview->isHidden())
                emit drill->views().buttonsettings->clicked();
            tap(themes[theme]);
            save(QStringLiteral("reading-settings-theme%1.png").arg(theme + 1));
        }
        tap(drill->views().settingsb6);
        tap(drill->views().settingsclose);
        // Answers every remaining gap; choice returns nullptr once no button is shown, which ends
        // the loop at the finished text.
        while (ControlButton *right = choice(drill, true))
            tap(right);
        save(QStringLiteral("reading-drill-end.png"));
    }
};

QTEST_MAIN(TestReadingScreens)
#include "test_reading_screens.moc"
