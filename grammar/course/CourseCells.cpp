/*
 * Builds the course list's widgets: a section header card, two kinds of row beneath it, and the
 * methods that fill them with what the course shows. Each widget places its children by hand in
 * resizeEvent from fixed numbers and paints its own background in paintEvent. The colours are
 * looked up by name from Appearance at paint time, so a style change only needs the update() that
 * each constructor hooks up. Both row kinds share a base class driven by a Metrics record. The
 * subtopic row adds a guide line through the paintOverBackground hook, and the topic row adds a
 * chevron button. Chevrons are turned by setting the resting rotation and, when animated, adding a
 * rotation animation over it.
 */
#include "grammar/course/CourseCells.h"

#include "platform/Appearance.h"
#include "platform/ExternalLinks.h"
#include "platform/Fonts.h"
#include "platform/ProgressRing.h"

#include <QPainter>
#include <QPainterPath>

using grammar::CourseButton;
using platform::Appearance;

namespace {

// Names of colours, not colours: each is resolved through Appearance where it is used.
const QString kHeaderBackground = QStringLiteral("color_module_grammar_system_header_background");
const QString kCellBackground = QStringLiteral("color_module_grammar_system_cell_background");
const QString kSubcellBackground = QStringLiteral("color_module_grammar_system_subcell_background");
const QString kSeparator = QStringLiteral("color_module_grammar_system_separator");
const QString kText = QStringLiteral("color_module_grammar_system_text");
const QString kTextSecondary = QStringLiteral("color_module_grammar_system_text_secondary");
const QString kAccent = QStringLiteral("color_module_grammar_system_accent");
const QString kShadow = QStringLiteral("color_module_grammar_system_shadow");

// Outer margins of the section card and of the rows beneath it.
constexpr int kCardMargin = 12;
constexpr int kRowMargin = 20;

// Labels pass mouse events through, so a press on a label reaches the button lying beneath it.
// Their colour follows the named colour through bindTextColor.
QLabel *makeLabel(QWidget *parent, const QFont &font, const QString &colorName, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Appearance::bindTextColor(label, colorName);
    return label;
}

CourseButton *makeButton(QWidget *parent)
{
    auto *button = new CourseButton(parent);
    button->setFlat(true);
    return button;
}

} // namespace

// ---- section header ----

TableViewHeaderNewSuperGrammar::TableViewHeaderNewSuperGrammar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("header"));
    // The card geometry below depends on this height: the card is 104 - 6 - 2 = 96 px high.
    setFixedHeight(104);

    // The card-wide button lies beneath everything else.
    button = makeButton(this);
    button->setObjectName(QStringLiteral("button"));
    button->setCornerRadius(16);

    view1 = new platform::ProgressRing(this);
    view1->setObjectName(QStringLiteral("view1"));
    // An outset of 3 on each side is why the ring is kRingSide + 6 wide.
    view1->setOutset(3);
    view1->setFixedSize(kRingSide + 6, kRingSide + 6);
    // Presses fall through to the card-wide button beneath.
    view1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Appearance::onStyleChange(view1, [ring = view1] {
        ring->setTrackColor(Appearance::color(QStringLiteral("color_module_grammar_system_loading_track")));
    });

    label1 = makeLabel(this, platform::Fonts::systemFont(11, true), kText, Qt::AlignCenter);
    label1->setObjectName(QStringLiteral("label1"));

    label2 = makeLabel(this, platform::Fonts::systemFont(17, true), kText, Qt::AlignLeft | Qt::AlignVCenter);
    label2->setObjectName(QStringLiteral("label2"));
    label2->setWordWrap(true);

    // Rich text, so showStatistics can colour the counts; the texts put in are escaped there.
    label3stat = new QLabel(this);
    label3stat->setObjectName(QStringLiteral("label3stat"));
    label3stat->setTextFormat(Qt::RichText);
    label3stat->setFont(platform::Fonts::systemFont(12));
    label3stat->setAlignment(Qt::AlignCenter);
    label3stat->setAttribute(Qt::WA_TransparentForMouseEvents);
    Appearance::bindTextColor(label3stat, kTextSecondary);

    button3 = makeButton(this);
    button3->setObjectName(QStringLiteral("button3"));
    button3->setCornerRadius(12);
    button3->setImageSize(QSize(14, 14));

    label3 = makeLabel(this, platform::Fonts::systemFont(13, true), kAccent, Qt::AlignLeft | Qt::AlignVCenter);
    label3->setObjectName(QStringLiteral("label3"));

    button2 = makeButton(this);
    button2->setObjectName(QStringLiteral("button2"));
    button2->setImage(QStringLiteral("image_grammar_chevron"), kTextSecondary);
    button2->setImageSize(QSize(18, 18));
    button2->setCornerRadius(14);
    button2->setFixedSize(32, 32);

    // The card's colours are read in paintEvent, so a repaint is all a style change needs.
    Appearance::onStyleChange(this, [this] { update(); });
}

void TableViewHeaderNewSuperGrammar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TableViewHeaderNewSuperGrammar::layoutViews()
{
    // The card is inset 12 px at the sides, 6 at the top and 2 at the bottom, the same insets
    // paintEvent uses. For a 375 × 104 header, the card starts at (12, 6) and is 351 × 96.
    const QRect card = rect().adjusted(kCardMargin, 6, -kCardMargin, -2);
    button->setGeometry(card);

    const int ringSize = view1->width();
    // The ring is centred vertically, 12 px from the card's left. label1 covers the same square,
    // so its text sits inside the ring.
    const QPoint ringTopLeft(card.left() + 12, card.top() + (card.height() - ringSize) / 2);
    view1->move(ringTopLeft);
    label1->setGeometry(QRect(ringTopLeft, QSize(ringSize, ringSize)));

    // The chevron sits 8 px in from the card's right edge, centred vertically. With the example
    // card, right() is 362, so x = 362 - 8 - 32 = 322 and y = 6 + (96 - 32) / 2 = 38.
    button2->move(card.right() - 8 - button2->width(), card.top() + (card.height() - button2->height()) / 2);

    const int statWidth = 78;
    // The statistics column is 78 px wide and ends 4 px left of the chevron: from x 240 to 318 in
    // the example.
    const int statRight = button2->x() - 4;
    label3stat->setGeometry(statRight - statWidth, card.top() + 8, statWidth, card.height() - 16);

    // The title column starts 12 px after the ring and ends 8 px before the statistics. max(0, …)
    // keeps its width from going negative on a narrow header.
    const int textLeft = card.left() + 12 + ringSize + 12;
    const int textRight = label3stat->x() - 8;
    label2->setGeometry(textLeft, card.top() + 10, std::max(0, textRight - textLeft), 46);

    // The link: its image and caption together make the button.
    const int captionWidth = label3->fontMetrics().horizontalAdvance(label3->text());
    // The button is as wide as its parts need: a 6 px lead, the 14 px image, a 6 px gap, the
    // caption and a 10 px tail. It is never wider than the text column plus the 6 px it reaches
    // left. A 60 px caption gives 96.
    const int linkWidth = std::min(std::max(0, textRight - textLeft + 6), 6 + 14 + 6 + captionWidth + 10);
    button3->setGeometry(textLeft - 6, card.bottom() - 34, linkWidth, 26);
    // The caption starts 24 px into the button (textLeft - 6 + 24), after the lead and the image,
    // and takes the rest of the width.
    label3->setGeometry(textLeft + 18, card.bottom() - 34, std::max(0, linkWidth - 24), 26);
    // The image sits at the button's left, not in its middle.
    button3->setImageOffset(QPoint(-(linkWidth / 2) + 6 + 7, 0));
}

void TableViewHeaderNewSuperGrammar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // These are the same insets as in layoutViews. The shadow is the card shape moved down 1.5 px
    // and painted first, so only its lower edge shows.
    const QRectF card = QRectF(rect()).adjusted(kCardMargin, 6, -kCardMargin, -2);
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 1.5), 16, 16);
    painter.fillPath(shadow, Appearance::color(kShadow));
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    painter.fillPath(shape, Appearance::color(kHeaderBackground));
}

// ---- the rows beneath a section ----

CourseRowNewSuperGrammar::CourseRowNewSuperGrammar(const QString &objectName, const Metrics &metrics, QWidget *parent)
    : QWidget(parent), metrics_(metrics)
{
    setObjectName(objectName);
    // button2 is created first, so it lies beneath the status button and the label; resizeEvent
    // stretches it over the whole row.
    button2 = makeButton(this);
    button2->setObjectName(QStringLiteral("button2"));

    button1 = makeButton(this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->setFixedSize(metrics.statusSide, metrics.statusSide);
    button1->setImageSize(QSize(metrics.statusImageSide, metrics.statusImageSide));
    // A radius of half the side turns the status button into a circle.
    button1->setCornerRadius(metrics.statusSide / 2);

    label = makeLabel(this, platform::Fonts::systemFont(metrics.fontSize), kText, Qt::AlignLeft | Qt::AlignVCenter);
    label->setObjectName(QStringLiteral("label"));
    label->setWordWrap(true);

    Appearance::onStyleChange(this, [this] { update(); });
}

QRect CourseRowNewSuperGrammar::rowRect() const
{
    return rect().adjusted(kRowMargin, 0, -kRowMargin, 0);
}

QRect CourseRowNewSuperGrammar::labelRect(int width) const
{
    // The label starts 6 px after the status button and ends labelRightInset before the right
    // margin; callers set the height. For a topic row 375 px wide, left is 20 + 12 + 36 + 6 = 74
    // and right is 375 - 20 - 44 = 311, so the width is 237.
    const int left = kRowMargin + metrics_.statusLeft + metrics_.statusSide + 6;
    const int right = width - kRowMargin - metrics_.labelRightInset;
    return QRect(left, 0, std::max(0, right - left), 0);
}

int CourseRowNewSuperGrammar::heightForWidth(int width) const
{
    // The wrapped text's height plus padding, never below the minimum. A topic row whose text
    // needs 40 px gets max(54, 40 + 24) = 64.
    const int textHeight = label->heightForWidth(labelRect(width).width());
    return std::max(metrics_.minimumHeight, textHeight + metrics_.textPadding);
}

void CourseRowNewSuperGrammar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect row = rowRect();
    button2->setGeometry(row);
    // The status button sits statusLeft into the row, centred vertically.
    button1->move(row.left() + metrics_.statusLeft, (height() - button1->height()) / 2);
    QRect text = labelRect(width());
    text.setTop(0);
    text.setHeight(height());
    label->setGeometry(text);
}

void CourseRowNewSuperGrammar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect row = rowRect();
    // The background is painted first, then the subclass hook, then the separator on top of both.
    painter.fillRect(row, Appearance::color(metrics_.background));
    paintOverBackground(painter, row);
    // A 1 px separator along the bottom, from the label's left to 8 px short of the row's right
    // edge, so it never runs under the status button. With the example, that is 354 - 74 - 8 = 272
    // px.
    painter.fillRect(QRect(labelRect(width()).left(), height() - 1, row.right() - labelRect(width()).left() - 8, 1),
                     Appearance::color(kSeparator));
}

// By default nothing is drawn over the background.
void CourseRowNewSuperGrammar::paintOverBackground(QPainter &, const QRect &) const {}

// ---- topic row ----

TableViewCellNewSuperGrammar::TableViewCellNewSuperGrammar(QWidget *parent)
    : CourseRowNewSuperGrammar(QStringLiteral("cell"),
                               {.statusLeft = 12,
                                .statusSide = 36,
                                .statusImageSide = 24,
                                .fontSize = 16,
                                .labelRightInset = 8 + 32 + 4, // the chevron and its gaps
                                .minimumHeight = 54,
                                .textPadding = 24,
                                .background = kCellBackground},
                               parent)
{
    button3 = makeButton(this);
    button3->setObjectName(QStringLiteral("button3"));
    // The 32 px width and the 8 px inset used in resizeEvent match the 8 + 32 + 4 of
    // labelRightInset, so the label stops before the chevron.
    button3->setFixedSize(32, 32);
    button3->setImage(QStringLiteral("image_grammar_chevron"), kTextSecondary);
    button3->setImageSize(QSize(16, 16));
    button3->setCornerRadius(16);
}

void TableViewCellNewSuperGrammar::resizeEvent(QResizeEvent *event)
{
    CourseRowNewSuperGrammar::resizeEvent(event);
    const QRect row = rowRect();
    button3->move(row.right() - 8 - button3->width(), (height() - button3->height()) / 2);
}

// ---- subtopic row ----

TableViewLevel3NewSuperGrammar::TableViewLevel3NewSuperGrammar(QWidget *parent)
    : CourseRowNewSuperGrammar(QStringLiteral("level3"),
                               {.statusLeft = 44,
                                .statusSide = 32,
                                .statusImageSide = 20,
                                .fontSize = 15,
                                .labelRightInset = 16,
                                .minimumHeight = 46,
                                .textPadding = 20,
                                .background = kSubcellBackground},
                               parent)
{
}

void TableViewLevel3NewSuperGrammar::paintOverBackground(QPainter &painter, const QRect &row) const
{
    // A guide line joins the subtopics to their topic.
    painter.fillRect(QRect(row.left() + 12 + 17, 0, 2, height()), Appearance::color(kSeparator));
}

// ---- what the course shows in the cells ----

namespace {
constexpr double kQuarterTurn = 3.14159265358979323846 / 2;

void turnChevron(grammar::CourseButton *chevron, bool open, bool animated)
{
    // The resting angle is set first, so the final angle shows once the animation ends. The
    // animation runs from the opposite angle over 0.2 s.
    chevron->setRotation(open ? kQuarterTurn : 0);
    if (animated)
        chevron->addRotationAnimation(open ? 0 : kQuarterTurn, open ? kQuarterTurn : 0, 0.2);
}
} // namespace

void TableViewHeaderNewSuperGrammar::showStatistics(const QString &caption, const QString &da, const QString &net,
                                                    const QString &percent)
{
    using Colors = platform::Appearance;
    // name() gives #RRGGBB without alpha, as the inline CSS below expects.
    const QString trueColor = Colors::color(QStringLiteral("color_module_grammar_system_stat_true")).name();
    const QString falseColor = Colors::color(QStringLiteral("color_module_grammar_system_stat_false")).name();
    // Three lines: the caption, the right and wrong counts in their colours, then the percentage.
    // Every text is HTML-escaped because the label is rich text, so a caption "A<B" shows as
    // written.
    label3stat->setText(QStringLiteral("<div style=\"line-height: 4px; -qt-line-height-type: line-distance;\">%1<br>"
                                       "<span style=\"color: %2; font-weight: 600;\">%3</span> / "
                                       "<span style=\"color: %4; font-weight: 600;\">%5</span><br>%6%</div>")
                            .arg(caption.toHtmlEscaped(), trueColor, da.toHtmlEscaped(), falseColor,
                                 net.toHtmlEscaped(), percent.toHtmlEscaped()));
}

void TableViewHeaderNewSuperGrammar::clearStatistics()
{
    label3stat->setText(QString());
}

void TableViewHeaderNewSuperGrammar::showLink(bool opens)
{
    // The link's image and caption are shown or hidden together.
    button3->setVisible(opens);
    label3->setVisible(opens);
    button3->setImage(QStringLiteral("image_grammar_link"), QStringLiteral("color_module_grammar_system_accent"));
}

void TableViewHeaderNewSuperGrammar::showOpen(bool open, bool animated)
{
    turnChevron(button2, open, animated);
}

bool TableViewHeaderNewSuperGrammar::opensAsWebLink(const QUrl &link)
{
    return platform::ExternalLinks::isWebAddress(link);
}

void TableViewCellNewSuperGrammar::showTopic(const QString &title, bool hasSubtopics, bool open, bool animated,
                                             const QString &statusImage)
{
    label->setText(title);
    // A topic with subtopics shows the chevron and no status image; a topic without them shows the
    // status image. The hidden chevron's angle goes back to 0, so it does not keep an earlier
    // turn.
    button1->setVisible(!hasSubtopics);
    button3->setVisible(hasSubtopics);
    if (hasSubtopics) {
        turnChevron(button3, open, animated);
    } else {
        button3->setRotation(0);
        button1->setImage(statusImage);
    }
}
