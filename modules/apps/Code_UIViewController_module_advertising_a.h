#pragma once

#include "app/DudoConfig.h"
#include "platform/SectionedList.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class Code_UITableViewCell_module_advertising_a;

namespace platform {
class Button;
}
namespace apps {
class AppImageView;
class BorderedView;
class ImageButton;
} // namespace apps

// The further-apps screen: the apps of the list two to a row, each with its picture,
// title, expandable description and outside link, and a button that writes a
// feedback mail. Opened from the home screen's settings panel through the module
// settings file settings_module_advertising_a.
class Code_UIViewController_module_advertising_a : public platform::ViewController,
                                                   public platform::SectionedListDataSource {
    Q_OBJECT

public:
    explicit Code_UIViewController_module_advertising_a(QWidget *parent = nullptr);
    ~Code_UIViewController_module_advertising_a() override;

    void viewDidLoad() override;

    // The list (one section).
    int numberOfSections(platform::SectionedList *list) override;
    int numberOfRows(platform::SectionedList *list, int section) override;
    QWidget *cellForRow(platform::SectionedList *list, int section, int row) override;

    // Actions.
    void close_(QObject *sender);              // dismisses the screen
    void mail_(QObject *sender);               // the feedback mail
    void pressb1_(apps::ImageButton *sender);  // opens or closes an app's description
    void pressb2_(apps::ImageButton *sender);  // opens an app's link
    void pressb2image_(apps::AppImageView *view); // the same from its picture

    // How long opening or closing a description takes, in seconds.
    static constexpr double kExpandSeconds = 1.0;

    // The outlets.
    struct Views {
        QLabel *label = nullptr;                  // the title
        platform::Button *button = nullptr;       // closes the screen
        apps::BorderedView *view2 = nullptr;      // the framed feedback area
        QLabel *label2 = nullptr;                 // its caption
        platform::Button *button2 = nullptr;      // writes the feedback mail
        platform::SectionedList *table = nullptr; // the apps
    };
    Views views() const;

    // The listed apps, one entry each in list order: text key, name part of the image,
    // outside link, bundle identifier, "0" closed or "1" open, and the texts (title,
    // description).
    const QStringList &appKeys() const { return keys; }
    const QStringList &appImages() const { return images; }
    const QStringList &appLinks() const { return links; }
    const QStringList &appIds() const { return ids; }
    const QStringList &openStates() const { return otkritost; }
    const QList<QStringList> &appTexts() const { return locales; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // --- outlets ---
    QPointer<QLabel> label;                  // the title
    QPointer<platform::Button> button;       // closes the screen
    QPointer<apps::BorderedView> view2;      // the framed feedback area
    QPointer<QLabel> label2;                 // its caption
    QPointer<platform::Button> button2;      // writes the feedback mail
    QPointer<platform::SectionedList> table; // the apps

    // --- one entry per listed app, in list order ---
    QStringList keys;      // text key
    QStringList images;    // name part of its image
    QStringList links;     // outside link
    QStringList ids;       // bundle identifier
    QStringList otkritost; // "0" closed, "1" open
    QList<QStringList> locales; // its texts: title, description

    QVariantMap soderjimoemenunewlocal; // unused
    TextDictionary localization;        // the screen's interface texts
    DudoConfig *mc = nullptr;

    void buildLayout();
    // Shows app i in one half of a row's cell.
    void configureHalf(Code_UITableViewCell_module_advertising_a *cell, int i, bool left);
    void configureRow(Code_UITableViewCell_module_advertising_a *cell, int row);
    // The row's cell as the list shows it now, or null.
    Code_UITableViewCell_module_advertising_a *cellOfRow(int row) const;
    void reloadRow(int row);
    void openLink(int index);

    QPointer<QWidget> column_;
};
