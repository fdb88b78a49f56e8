/*
 * Builds one list row as two equal halves side by side. Each half is made by buildHalf and then
 * copied into the public outlets that the screen fills in. Each half is a bordered card stacking a
 * 96×96 picture, a wrapped title, a row with the arrow and link buttons pushed apart, and a
 * description area. Taps never reach the screen directly: each button or picture is relayed
 * through the cell's own signals, which carry the tapped widget, so the screen tells apps apart by
 * that widget's tag. After new contents or a height change, refreshHeight must be called so the
 * list measures the row again.
 */
#include "modules/apps/Code_UITableViewCell_module_advertising_a.h"

#include "modules/apps/AppViews.h"
#include "platform/Appearance.h"
#include "platform/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using apps::AppImageView;
using apps::BorderedView;
using apps::DescriptionArea;
using apps::ImageButton;

const QString Code_UITableViewCell_module_advertising_a::kReuseIdentifier = QStringLiteral("cell");

namespace {

const QString kCard = QStringLiteral("color_module_advertising_a_card");
const QString kText = QStringLiteral("color_module_advertising_a_text");
const QString kTextSecondary = QStringLiteral("color_module_advertising_a_text_secondary");

} // namespace

Code_UITableViewCell_module_advertising_a::Code_UITableViewCell_module_advertising_a(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);

    // The suffix becomes part of every object name. The left half's widgets are view1, stack1,
    // image1, label11, button11, button12, view12 and label12, and the right half's are the same
    // with 2.
    const Half left = buildHalf(QStringLiteral("1"));
    const Half right = buildHalf(QStringLiteral("2"));
    // An equal stretch of 1 gives each half the same width, and AlignTop keeps a shorter half at
    // its own height beside an open description.
    row->addWidget(left.view, 1, Qt::AlignTop);
    row->addWidget(right.view, 1, Qt::AlignTop);

    view1 = left.view;
    stack1 = left.stack;
    image1 = left.image;
    label11 = left.title;
    button11 = left.arrow;
    button12 = left.link;
    view12 = left.area;
    label12 = left.area->label();
    // The outlet points into the description area itself, so it stays valid only while that area,
    // a child of this cell, exists.
    height1 = &left.area->constraint;

    view2 = right.view;
    stack2 = right.stack;
    image2 = right.image;
    label21 = right.title;
    button21 = right.arrow;
    button22 = right.link;
    view22 = right.area;
    label22 = right.area->label();
    height2 = &right.area->constraint;
}

Code_UITableViewCell_module_advertising_a::Half Code_UITableViewCell_module_advertising_a::buildHalf(
    const QString &n)
{
    Half h{};
    h.view = new QWidget(this);
    h.view->setObjectName(QStringLiteral("view") + n);
    // An odd last app leaves the right half hidden; the left keeps its width.
    QSizePolicy keep = h.view->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    h.view->setSizePolicy(keep);
    auto *outer = new QVBoxLayout(h.view);
    outer->setContentsMargins(0, 0, 0, 0);

    h.stack = new BorderedView(h.view);
    h.stack->setObjectName(QStringLiteral("stack") + n);
    h.stack->setBackgroundColorName(kCard);
    outer->addWidget(h.stack);
    auto *column = new QVBoxLayout(h.stack);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    h.image = new AppImageView(h.stack);
    h.image->setObjectName(QStringLiteral("image") + n);
    h.image->setFixedSize(96, 96);
    column->addWidget(h.image, 0, Qt::AlignHCenter);

    h.title = new QLabel(h.stack);
    h.title->setObjectName(QStringLiteral("label") + n + QStringLiteral("1"));
    h.title->setTextFormat(Qt::PlainText);
    h.title->setWordWrap(true);
    h.title->setAlignment(Qt::AlignCenter);
    h.title->setFont(platform::Fonts::systemFont(17, true));
    platform::Appearance::bindTextColor(h.title, kText);
    column->addWidget(h.title);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    h.arrow = new ImageButton(h.stack);
    h.arrow->setObjectName(QStringLiteral("button") + n + QStringLiteral("1"));
    h.arrow->setImage(QStringLiteral("image_module_advertising_a_arrow"), kText);
    h.arrow->setFixedSize(44, 44);
    h.link = new ImageButton(h.stack);
    h.link->setObjectName(QStringLiteral("button") + n + QStringLiteral("2"));
    h.link->setImage(QStringLiteral("image_module_advertising_a_link"), kText);
    h.link->setFixedSize(44, 44);
    for (ImageButton *b : {h.arrow, h.link})
        b->setBackgroundColorName(QStringLiteral("color_module_advertising_a_button_background"));
    buttons->addWidget(h.arrow);
    // The stretch pushes the arrow to the left edge and the link to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(h.link);
    column->addLayout(buttons);

    h.area = new DescriptionArea(h.stack);
    h.area->setObjectName(QStringLiteral("view") + n + QStringLiteral("2"));
    h.area->label()->setObjectName(QStringLiteral("label") + n + QStringLiteral("2"));
    h.area->label()->setFont(platform::Fonts::systemFont(15));
    platform::Appearance::bindTextColor(h.area->label(), kTextSecondary);
    column->addWidget(h.area);

    // Each lambda captures its own button, so the emitted signal names the half that was tapped.
    connect(h.arrow, &QAbstractButton::clicked, this, [this, b = h.arrow] { emit arrowTapped(b); });
    connect(h.link, &QAbstractButton::clicked, this, [this, b = h.link] { emit linkTapped(b); });
    connect(h.image, &AppImageView::tapped, this, &Code_UITableViewCell_module_advertising_a::imageTapped);
    return h;
}

void Code_UITableViewCell_module_advertising_a::refreshHeight()
{
    // Layouts are invalidated first so the size hint behind updateGeometry reflects the
    // description's current height rather than a cached one.
    apps::invalidateLayouts(this);
    updateGeometry();
}
