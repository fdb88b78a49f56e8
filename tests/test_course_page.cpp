// The theory page without a window: the exercise link's text form, and the page built
// from a page text, a section's catalogue, the stored figures and the style.

#include "grammar/course/CoursePage.h"
#include "grammar/course/ExerciseLink.h"

#include <QRegularExpression>
#include <QtTest>

using grammar::CourseExercise;
using grammar::CoursePage;
using grammar::ExerciseFigures;
using grammar::ExerciseLink;
using grammar::PageStyle;

namespace {

// Tests the text form of ExerciseLink and how CoursePage turns a page text into an HTML document.
// CoursePage::placeholders finds each @-framed placeholder and placeholderKeys gives their keys.
// linksOn matches those keys against a section's catalogue and the language to build links, and
// figuresByLink pairs stored figures with those links. build writes one button per known
// placeholder with its title and statistics line, swaps written colours and wraps the result
// through document with the style. The anonymous-namespace helpers supply a catalogue, a title
// lookup and a full style, and read buttons, attribute values and the body back out of the
// produced markup.
QString placeholder(const QString &key, const QString &second = QStringLiteral("x"))
{
    return QStringLiteral("@@@@@@@@@@@@@@@@@@_%1_%2_@@@@@@@@@@@@@@@@@@").arg(key, second);
}

const QList<CourseExercise> kCatalogue = {
    {QStringLiteral("k1"), QStringLiteral("type05"), QStringLiteral("sec_ex"), QStringLiteral("tbl5"),
     QStringLiteral("ex_one"), QStringLiteral("t1")},
    {QStringLiteral("k2"), QStringLiteral("type01"), QStringLiteral("sec_ex"), QStringLiteral("tbl1"),
     QStringLiteral("ex_two"), QStringLiteral("t2")},
    {QStringLiteral("k3"), QStringLiteral("type09"), QStringLiteral("other_ex"), QStringLiteral("tbl9"),
     QStringLiteral("ex_three"), QStringLiteral("missing")},
};

// QHash::value returns an empty QString for a key it lacks, so any title key but t1 and t2 gives
// an empty title.
QString titleOf(const QString &key)
{
    static const QHash<QString, QString> texts = {{QStringLiteral("t1"), QStringLiteral("Fill the gaps")},
                                                  {QStringLiteral("t2"), QStringLiteral("Choose the word")}};
    return texts.value(key); // "missing" has no text
}

// Every field holds a distinct value so documentCarriesStyleAndBody can tell where each lands:
// colorstring01 to 03 become the body's background, text and border colours, colorbutton01 to 03
// the button's background, border and text, colorbutton04 and 05 colour the two counts of a
// statistics line, and colortrue1, colorfalse1 and colorreserv1 are the written colours exchanged
// for their paired second colour.
PageStyle style()
{
    PageStyle s;
    s.colorstring01 = QStringLiteral("#FFFFFFFF");
    s.colorstring02 = QStringLiteral("#111111FF");
    s.colorstring03 = QStringLiteral("#222222FF");
    s.colorbutton01 = QStringLiteral("#B01FFFFF");
    s.colorbutton02 = QStringLiteral("#B02FFFFF");
    s.colorbutton03 = QStringLiteral("#B03FFFFF");
    s.colorbutton04 = QStringLiteral("#00AA00FF");
    s.colorbutton05 = QStringLiteral("#AA0000FF");
    s.colortrue1 = QStringLiteral("#2E7D32FF");
    s.colortrue2 = QStringLiteral("#81C784FF");
    s.colorfalse1 = QStringLiteral("#C62828FF");
    s.colorfalse2 = QStringLiteral("#E57373FF");
    s.colorreserv1 = QStringLiteral("#1565C0FF");
    s.colorreserv2 = QStringLiteral("#64B5F6FF");
    s.truefontname = QStringLiteral("Roboto");
    s.fontsize = QStringLiteral("44");
    s.truefontlink = QStringLiteral("<style>@import url('x');</style>");
    return s;
}

// One button as the page shows it: its link, its bold title (as text) and what follows.
struct Button {
    QString link;
    QString title;
    // Raw markup after the title's closing </b> and a space, up to </button>; empty when the
    // button has no statistics line.
    QString rest;
};

// Decodes one level of HTML escaping as a browser would; &amp; goes last so that an escaped
// "&amp;lt;" becomes "&lt;" and not "<", which the ampersand and written-entity rows rely on.
QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The script every button runs: it reads the link from the button's attribute.
const QString kOnClick = QStringLiteral("location.href = this.dataset.link");

// The pattern fixes the attribute order and the exact onclick script, so a button whose link or
// title broke out of its place would not match and the count checks would fail; the link may hold
// no raw quote or angle bracket, the title no markup, and rest stops at the first </button>, with
// only link and title unescaped.
QList<Button> buttonsOf(const QString &html)
{
    static const QRegularExpression re(QStringLiteral(
        "<button data-link=\"([^\"<>]*)\" onclick=\"location\\.href = this\\.dataset\\.link\" "
        "type=\"button\"><b>([^<>]*)</b> (.*?)</button>"));
    QList<Button> buttons;
    QRegularExpressionMatchIterator it = re.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        buttons << Button{unescaped(m.captured(1)), unescaped(m.captured(2)), m.captured(3)};
    }
    return buttons;
}

// The value of every attribute of that name in the markup, as the browser decodes it.
QStringList attributeValues(const QString &html, const QString &name)
{
    QStringList values;
    // The leading space keeps a name from matching the tail of a longer attribute, so link would
    // not pick up data-link; the name goes into the pattern as it stands.
    const QRegularExpression re(QStringLiteral(" %1=\"([^\"]*)\"").arg(name));
    QRegularExpressionMatchIterator it = re.globalMatch(html);
    while (it.hasNext())
        values << unescaped(it.next().captured(1));
    return values;
}

QString bodyOf(const QString &document)
{
    // Takes the text after the first <body> up to the next </body>; with no <body> the result is
    // empty.
    return document.section(QStringLiteral("<body>"), 1).section(QStringLiteral("</body>"), 0, 0);
}

} // namespace

class TestCoursePage : public QObject {
    Q_OBJECT

private slots:
    void linkTextRoundTrips();
    void badLinkTexts_data();
    void badLinkTexts();
    void placeholdersBecomeButtonsInTextOrder();
    void placeholderBoundaries_data();
    void placeholderBoundaries();
    void figuresMakeTheStatisticsLine();
    void titlesAreEscapedAndKeptByLink_data();
    void titlesAreEscapedAndKeptByLink();
    void titleKeyWithoutTextGivesEmptyTitle();
    void linkWithQuotesStaysData_data();
    void linkWithQuotesStaysData();
    void writtenColoursAreExchanged();
    void documentCarriesStyleAndBody();
};

void TestCoursePage::linkTextRoundTrips()
{
    const ExerciseLink link{QStringLiteral("type05"), QStringLiteral("sec_ex"), QStringLiteral("tbl5"),
                            QStringLiteral("ex_one"), QStringLiteral("12")};
    QCOMPARE(link.toString(), QStringLiteral("type05://sec_ex/tbl5/ex_one/12"));
    QCOMPARE(ExerciseLink::parse(link.toString()), std::optional<ExerciseLink>(link));
    QCOMPARE(link.screenType(), QStringLiteral("Type05"));
    QCOMPARE(ExerciseLink::capitalised(QStringLiteral("tYPE12")), QStringLiteral("Type12"));
}

// Each row breaks one rule and parse must refuse it: all four parts after the scheme must be
// present and non-empty, with no dot, upper case letter, quote, parent folder or extra part, and a
// text ending in a line break is refused too.
void TestCoursePage::badLinkTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("dot in a part") << "type05://sec_ex/tbl.5/ex_one/1";
    QTest::newRow("upper case in a part") << "type05://sec_ex/tbl5/Ex_one/1";
    QTest::newRow("parent folder") << "type05://sec_ex/../ex_one/1";
    QTest::newRow("extra part") << "type05://sec_ex/tbl5/ex_one/1/2";
    QTest::newRow("empty part") << "type05://sec_ex//ex_one/1";
    QTest::newRow("quote") << "type05://sec_ex/tbl5/ex'one/1";
    QTest::newRow("too few parts") << "type05://sec_ex/tbl5";
    QTest::newRow("no scheme") << "sec_ex/tbl5/ex_one/1/2";
    QTest::newRow("line break") << "type05://sec_ex/tbl5/ex_one/1\n";
}

void TestCoursePage::badLinkTexts()
{
    QFETCH(QString, text);
    QVERIFY(!ExerciseLink::parse(text));
}

// Where a placeholder begins and ends: its key ends at the first "_", the whole at the
// first "_" that 18 "@" follow, and a line break ends the search on that line.
void TestCoursePage::placeholderBoundaries_data()
{
    const QString at(18, u'@');
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // key@start-end

    // 18 @, the 11 characters of _k1_type01_ and 18 @ make 47, so the placeholder spans 0-47 with
    // the end one past its last character.
    QTest::newRow("plain") << at + "_k1_type01_" + at << QStringList{"k1@0-47"};
    // The extra leading @ is skipped and the extra trailing one left out, giving 1-48 out of 49
    // characters.
    QTest::newRow("19 @ on each side") << "@" + at + "_k1_type01_" + at + "@" << QStringList{"k1@1-48"};
    QTest::newRow("underscore in the unused part") << at + "_k1_type_01_" + at << QStringList{"k1@0-48"};
    QTest::newRow("empty key") << at + "__x_" + at << QStringList{"@0-40"};
    QTest::newRow("empty unused part") << at + "_k1__" + at << QStringList{"k1@0-41"};
    // The run after k1 closes the first placeholder at 42; what follows begins with _k2 and has no
    // opening run, so nothing more is found.
    QTest::newRow("closing run shared, second left without an opening")
        << at + "_k1_x_" + at + "_k2_y_" + at << QStringList{"k1@0-42"};
    // The line break in k1 stops that search; the k2 placeholder starts after 18 @, _k1\n_x_, 18 @
    // and a space, at 44, and its 42 characters end at 86.
    QTest::newRow("line break in the first key") << at + "_k1\n_x_" + at + " " + at + "_k2_y_" + at
                                                 << QStringList{"k2@44-86"};
    QTest::newRow("line break before the first closing") << at + "_k1_x\n_" + at + " " + at + "_k2_y_" + at
                                                         << QStringList{"k2@44-86"};
    // The 17 @ do not close k1, so it ends at the last run: 18 + 6 + 17 + 1 + 18 + 6 + 18 = 84,
    // taking the second placeholder into its unused part.
    QTest::newRow("closing one @ short: the next closing ends it")
        << at + "_k1_x_" + QString(17, u'@') + " " + at + "_k2_y_" + at << QStringList{"k1@0-84"};
    QTest::newRow("none") << QString("no placeholders, @ and _ alone") << QStringList{};
}

// Each found placeholder is written as key@start-end and the whole list is compared in order.
void TestCoursePage::placeholderBoundaries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QStringList got;
    for (const CoursePage::Placeholder &p : CoursePage::placeholders(text))
        got << QStringLiteral("%1@%2-%3").arg(p.key).arg(p.start).arg(p.end);
    QCOMPARE(got, found);
}

void TestCoursePage::placeholdersBecomeButtonsInTextOrder()
{
    // Two known keys, an unknown one between them, the first again at the end; the
    // placeholder's key is matched case-insensitively in its markers only.
    const QString text = QStringLiteral("<p>a</p>") + placeholder(QStringLiteral("k2")) + QStringLiteral("<p>b</p>")
        + placeholder(QStringLiteral("nope")) + QStringLiteral("<p>c</p>") + placeholder(QStringLiteral("k1"))
        + QStringLiteral("|") + placeholder(QStringLiteral("k2"), QStringLiteral("y")).toUpper().replace(
            QStringLiteral("_K2_"), QStringLiteral("_k2_"));
    // placeholderKeys lists every key in text order, the unknown nope included, while linksOn
    // keeps only the three the catalogue knows.
    QCOMPARE(CoursePage::placeholderKeys(text), (QStringList{"k2", "nope", "k1", "k2"}));
    // The language 1 becomes the last part of each link.
    const auto links = CoursePage::linksOn(text, kCatalogue, QStringLiteral("1"));
    QCOMPARE(links.size(), 3);
    QCOMPARE(links[1].toString(), QStringLiteral("type05://sec_ex/tbl5/ex_one/1"));

    const CoursePage::Built built = CoursePage::build(text, kCatalogue, QStringLiteral("1"), titleOf, {}, style());
    const QString body = bodyOf(built.document);
    const QList<Button> buttons = buttonsOf(body);
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0].link, QStringLiteral("type01://sec_ex/tbl1/ex_two/1"));
    QCOMPARE(buttons[0].title, QStringLiteral("Choose the word"));
    QCOMPARE(buttons[1].link, QStringLiteral("type05://sec_ex/tbl5/ex_one/1"));
    QCOMPARE(buttons[1].title, QStringLiteral("Fill the gaps"));
    QCOMPARE(buttons[2].link, buttons[0].link);
    // The unknown placeholder leaves a run of 50 spaces between its neighbours instead of a
    // button.
    QVERIFY(body.contains(QStringLiteral("<p>b</p>") + QString(50, QLatin1Char(' ')) + QStringLiteral("<p>c</p>")));
    // No @ remains, so every placeholder, known or not, is taken out of the text.
    QVERIFY(!body.contains(QLatin1Char('@')));
    // Never done: no statistics line.
    QCOMPARE(buttons[1].rest, QString());
    // built.titles maps each link on the page to its title; k3's link is absent because no
    // placeholder names k3.
    QCOMPARE(built.titles.value(QStringLiteral("type05://sec_ex/tbl5/ex_one/1")), QStringLiteral("Fill the gaps"));
    QVERIFY(!built.titles.contains(QStringLiteral("type09://other_ex/tbl9/ex_three/1")));
}

void TestCoursePage::figuresMakeTheStatisticsLine()
{
    const QString text = placeholder(QStringLiteral("k1")) + placeholder(QStringLiteral("k2"));
    const QHash<QString, ExerciseFigures> figures = {
        {QStringLiteral("type05://sec_ex/tbl5/ex_one/7"), {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("75")}},
        // another language's figures are not this page's
        {QStringLiteral("type01://sec_ex/tbl1/ex_two/8"), {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")}}};
    const auto built = CoursePage::build(text, kCatalogue, QStringLiteral("7"), titleOf, figures, style());
    const QList<Button> buttons = buttonsOf(built.document);
    QCOMPARE(buttons.size(), 2);
    // The first figure is shown in colorbutton04, the second in colorbutton05 and the third with a
    // % sign, so 3, 1 and 75 give this line; k2's figures sit under the /8 link and leave its
    // button bare.
    QCOMPARE(buttons[0].rest, QStringLiteral("<br>( <font style=\"color:#00AA00FF;\">3</font> / "
                                             "<font style=\"color:#AA0000FF;\">1</font>      75% )"));
    QCOMPARE(buttons[1].rest, QString());

    // The store answers for the links' keys in their order; a never-done exercise has none.
    const auto links = CoursePage::linksOn(text, kCatalogue, QStringLiteral("7"));
    // statisticsKey orders language, screen type with a capital first letter, base, table and
    // exercise.
    QCOMPARE(links[0].statisticsKey(), (GrammarStatistics::ExerciseKey{"7", "Type05", "sec_ex", "tbl5", "ex_one"}));
    // figuresByLink pairs the i-th result with the i-th link, skips nullopt and turns the numbers
    // into strings, so only k1's entry with 75 remains; an empty result list gives no entries.
    const auto byLink = CoursePage::figuresByLink(links, {GrammarStatistics::Figures{3, 1, 75}, std::nullopt});
    QCOMPARE(byLink.size(), 1);
    QCOMPARE(byLink.value(QStringLiteral("type05://sec_ex/tbl5/ex_one/7")).procent, QStringLiteral("75"));
    QCOMPARE(CoursePage::figuresByLink(links, {}).size(), 0);
}

void TestCoursePage::titlesAreEscapedAndKeptByLink_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("apostrophe") << "Don't or doesn't";
    QTest::newRow("less than") << "a < b, <b>not bold</b>";
    QTest::newRow("ampersand") << "Rock & roll &amp; more";
    QTest::newRow("quote") << "The \"so\" clause";
    QTest::newRow("at both ends, side by side") << "<Mind the gap>&'\"";
}

void TestCoursePage::titlesAreEscapedAndKeptByLink()
{
    QFETCH(QString, title);
    // Every title key gets the same title, so both buttons must show it unchanged after decoding.
    const auto textOf = [&](const QString &) { return title; };
    const auto built = CoursePage::build(placeholder(QStringLiteral("k1")) + placeholder(QStringLiteral("k2")),
                                         kCatalogue, QStringLiteral("1"), textOf, {}, style());
    const QList<Button> buttons = buttonsOf(built.document);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0].title, title);
    QCOMPARE(buttons[1].title, title);
    // Exactly two <b> tags mean a title's own <b> was escaped, while built.titles keeps the title
    // unescaped.
    QCOMPARE(built.document.count(QStringLiteral("<b>")), 2);
    QCOMPARE(built.titles.value(QStringLiteral("type01://sec_ex/tbl1/ex_two/1")), title);
}

void TestCoursePage::titleKeyWithoutTextGivesEmptyTitle()
{
    const QHash<QString, ExerciseFigures> figures = {
        {QStringLiteral("type09://other_ex/tbl9/ex_three/1"), {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("100")}}};
    const auto built = CoursePage::build(placeholder(QStringLiteral("k3")), kCatalogue, QStringLiteral("1"), titleOf,
                                         figures, style());
    const QList<Button> buttons = buttonsOf(built.document);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0].title, QString());
    // value returns ? only when the link is absent, so an empty result shows the link is stored
    // with an empty title rather than left out.
    const QString title = built.titles.value(QStringLiteral("type09://other_ex/tbl9/ex_three/1"), QStringLiteral("?"));
    QVERIFY(title.isEmpty());
}

// A catalogue whose link parts hold quotes and markup: the link reaches the page as the
// button's attribute value and nowhere else, so the click's script is the same for
// every button and the browser hands the link over as it stands.
void TestCoursePage::linkWithQuotesStaysData_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("exercise");
    QTest::newRow("apostrophe ends the script's string") << "sec_ex" << "one';document.title='owned";
    QTest::newRow("quote ends the attribute") << "sec_ex" << "one\" onmouseover=\"alert(1)";
    QTest::newRow("both, in two parts") << "sec'ex" << "x\";alert('y";
    QTest::newRow("a written entity stays text") << "sec_ex" << "a&#39;b&quot;c";
    QTest::newRow("markup") << "sec_ex" << "</button><script>alert(1)</script>";
}

void TestCoursePage::linkWithQuotesStaysData()
{
    QFETCH(QString, base);
    QFETCH(QString, exercise);
    const QList<CourseExercise> catalogue = {{QStringLiteral("k1"), QStringLiteral("type05"), base,
                                              QStringLiteral("tbl5"), exercise, QStringLiteral("t1")}};
    // toString puts the parts together as given, quotes and markup included, so this is the exact
    // text the button must carry.
    const QString link = ExerciseLink{QStringLiteral("type05"), base, QStringLiteral("tbl5"), exercise,
                                      QStringLiteral("1")}.toString();
    const auto built = CoursePage::build(QStringLiteral("<p>a</p>") + placeholder(QStringLiteral("k1")), catalogue,
                                         QStringLiteral("1"), titleOf, {}, style());
    const QString body = bodyOf(built.document);
    const QList<Button> buttons = buttonsOf(body);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0].link, link);
    QCOMPARE(buttons[0].title, QStringLiteral("Fill the gaps"));
    // data-link decoding back to the link and onclick to the fixed script show no quote left its
    // attribute; one <button and no <script show no markup reached the body.
    QCOMPARE(attributeValues(body, QStringLiteral("data-link")), QStringList{link});
    QCOMPARE(attributeValues(body, QStringLiteral("onclick")), QStringList{kOnClick});
    QCOMPARE(body.count(QStringLiteral("<button")), 1);
    QVERIFY(!body.contains(QStringLiteral("<script")));
    QCOMPARE(built.titles.value(link), QStringLiteral("Fill the gaps"));
    // Such a link is no exercise: the course refuses it when the page follows it.
    QVERIFY(!ExerciseLink::parse(link));
}

void TestCoursePage::writtenColoursAreExchanged()
{
    const QString text = QStringLiteral("<i style=\"color:#2e7d32ff\">a</i><i style=\"color:#C62828FF\">b</i>"
                                        "<i style=\"color:#1565c0ff\">c</i><i style=\"color:#123456FF\">d</i>");
    // Written colours match in any case, #2e7d32ff included, and become the second colour of their
    // pair; #123456FF is no style colour and stays.
    const QString body = bodyOf(CoursePage::build(text, kCatalogue, QStringLiteral("1"), titleOf, {}, style()).document);
    QCOMPARE(body, QStringLiteral("<i style=\"color:#81C784FF\">a</i><i style=\"color:#E57373FF\">b</i>"
                                  "<i style=\"color:#64B5F6FF\">c</i><i style=\"color:#123456FF\">d</i>"));

    // A style without written colours leaves the text as it is.
    PageStyle plain = style();
    plain.colortrue1.clear();
    plain.colorfalse1.clear();
    plain.colorreserv1.clear();
    // With the three written colours cleared, build finds nothing to exchange and the body equals
    // the text.
    QCOMPARE(bodyOf(CoursePage::build(text, kCatalogue, QStringLiteral("1"), titleOf, {}, plain).document), text);

    // Back to back, after a stray "#", and cut short at the end; a written colour given
    // by name is matched in any case too.
    const QString edges = QStringLiteral("##2E7D32FF#2e7d32ff #2E7D32");
    // The stray # is kept and the run after it replaced, both back-to-back runs change, and
    // #2E7D32 without FF stays because it is shorter than the colour.
    QCOMPARE(bodyOf(CoursePage::build(edges, kCatalogue, QStringLiteral("1"), titleOf, {}, style()).document),
             QStringLiteral("##81C784FF#81C784FF #2E7D32"));
    PageStyle named = style();
    named.colortrue1 = QStringLiteral("green");
    // The named colour green is found as GREEN and green alike and both become colortrue2.
    QCOMPARE(bodyOf(CoursePage::build(QStringLiteral("GREEN or green"), kCatalogue, QStringLiteral("1"), titleOf, {},
                                      named)
                        .document),
             QStringLiteral("#81C784FF or #81C784FF"));
}

void TestCoursePage::documentCarriesStyleAndBody()
{
    // The head opens with a style block that turns off text selection, the body and button rules
    // take the colours and font with px added to fontsize, truefontlink follows the closing
    // </style> as it stands, and the page text goes between <body> and </body>.
    const QString document = CoursePage::document(QStringLiteral("<p>x</p>"), style());
    QVERIFY(document.startsWith(QStringLiteral("<html><head><style type=\"text/css\">*{-webkit-user-select: none; }")));
    QVERIFY(document.endsWith(QStringLiteral("</head><body><p>x</p></body></html>")));
    QVERIFY(document.contains(QStringLiteral("body{color: #111111FF; background-color: #FFFFFFFF; "
                                             "bordercolor: #222222FF; font-family: Roboto;font-size: 44px;}")));
    QVERIFY(document.contains(QStringLiteral("button{border-radius:10px; background-color: #B01FFFFF; "
                                             "border: 2px solid #B02FFFFF; color: #B03FFFFF; padding: 10px 15px;"
                                             "font-size: 44px;}")));
    QVERIFY(document.contains(QStringLiteral("</style> <style>@import url('x');</style></head>")));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCoursePage)
#include "test_course_page.moc"
