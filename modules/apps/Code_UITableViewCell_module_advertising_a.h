#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace apps {
class AppImageView;
class BorderedView;
class DescriptionArea;
class ImageButton;
struct HeightConstraint;
} // namespace apps

// One row of the further-apps list: two apps side by side, each with its picture,
// its title, an arrow that opens or closes its description, a link button and the
// description area. The right half is hidden in a row that holds only one app.
class Code_UITableViewCell_module_advertising_a : public QWidget {
    Q_OBJECT

public:
    explicit Code_UITableViewCell_module_advertising_a(QWidget *parent = nullptr);

    static const QString kReuseIdentifier; // "cell"

    // Measures the row again after a change of its contents or of a description
    // area's height.
    void refreshHeight();

    // --- outlets ---
    // Left half.
    QPointer<QWidget> view1;
    QPointer<apps::BorderedView> stack1;
    QPointer<apps::AppImageView> image1;
    QPointer<QLabel> label11;
    QPointer<apps::ImageButton> button11; // the expand arrow
    QPointer<apps::ImageButton> button12; // the link
    QPointer<apps::DescriptionArea> view12;
    QPointer<QLabel> label12;
    apps::HeightConstraint *height1 = nullptr; // of view12
    // Right half, the same roles.
    QPointer<QWidget> view2;
    QPointer<apps::BorderedView> stack2;
    QPointer<apps::AppImageView> image2;
    QPointer<QLabel> label21;
    QPointer<apps::ImageButton> button21;
    QPointer<apps::ImageButton> button22;
    QPointer<apps::DescriptionArea> view22;
    QPointer<QLabel> label22;
    apps::HeightConstraint *height2 = nullptr;

signals:
    // Taps, each with the widget that was tapped (its tag names the app).
    void arrowTapped(apps::ImageButton *sender);
    void linkTapped(apps::ImageButton *sender);
    void imageTapped(apps::AppImageView *sender);

private:
    struct Half {
        QWidget *view;
        apps::BorderedView *stack;
        apps::AppImageView *image;
        QLabel *title;
        apps::ImageButton *arrow;
        apps::ImageButton *link;
        apps::DescriptionArea *area;
    };
    Half buildHalf(const QString &suffix);
};
