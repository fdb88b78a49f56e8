#pragma once

#include "app/ChosenLanguages.h"
#include "app/LanguageTable.h"
#include "platform/SectionedList.h"
#include "platform/ViewController.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class DudoConfig;

namespace platform {
class ControlButton;
}

// The two cells of a language list. Their views are public members under their outlet
// names; the chooser configures them afresh on every reload.

// Group header (reuse identifier "header"): "name | name_en", the check mark of the
// chosen language, and `button` covering the header (opens or closes the group).
class LanguageHeaderCell : public QWidget {
    Q_OBJECT

public:
    explicit LanguageHeaderCell(QWidget *parent = nullptr);

    QLabel *image = nullptr; // check mark
    QLabel *label = nullptr;
    platform::ControlButton *button = nullptr;

    // The named colour the header is painted with.
    void setBackgroundColorName(const QString &name);
    QString backgroundColorName() const { return background_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString background_;
};

// Row of one country or variant (reuse identifier "cell"): flag, country, check mark,
// and `button` covering the row (chooses the language).
class LanguageRowCell : public QWidget {
    Q_OBJECT

public:
    explicit LanguageRowCell(QWidget *parent = nullptr);

    QLabel *label = nullptr;  // country
    QLabel *image1 = nullptr; // check mark
    QLabel *image2 = nullptr; // flag
    platform::ControlButton *button = nullptr;

    void setBackgroundColorName(const QString &name);
    QString backgroundColorName() const { return background_; }
    // The flag's image name; empty when the language has no flag.
    QString flagName() const { return flag_; }
    void setFlag(const QString &imageName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString background_;
    QString flag_;
};

// A screen that lists the rows of a language table (LocaleTable, read by
// LanguageTable) as expandable groups and makes the tapped row's language the chosen
// one. A group is a run of consecutive rows with the same English name (compared
// exactly); the rows come in the order the screen asks for them, the device's
// languages first. One group is open at a time; all start closed. The chosen
// language's rows and group headers carry the check mark.
//
// The two language screens derive from it and differ only in the rows they ask for
// (readLanguages), the fields their choice is kept in (ChoiceSlot), what follows a choice
// (languageChosen) and their title; their look differs by the names of their images and colours. Both
// lists are made of the two cells above.
class LanguageChooser : public platform::ViewController, public platform::SectionedListDataSource {
    Q_OBJECT

public:
    using Scroll = platform::SectionedList::ScrollPosition;
    // The named images and colours of a screen, in this order. The check mark is
    // imagePrefix + "600000", a row's flag imagePrefix + its key_flag; the list's
    // colours are colorPrefix + "headercell_off", "headercell_on" (closed, open group),
    // "cell_on" (the chosen language's rows) and "cell_off".
    struct Look {
        QString imagePrefix;
        QString colorPrefix;
        QString background;    // the screen
        QString text;          // the title and the list's texts
        QString closeImage;    // the close button's image
        // Where an opened or closed group's header is scrolled to.
        Scroll headerScroll = Scroll::Top;
    };

    // Where a screen keeps the chosen language: two fields of the shared configuration,
    // stored in the learner's settings under the names given, and the line logged when
    // the settings file cannot be written.
    struct ChoiceSlot {
        QString ChosenLanguages::*key;
        QString ChosenLanguages::*loc;
        QString keySetting;
        QString locSetting;
        const char *unsavedWarning;
    };

    // The screen's views: the close button, the title and the list.
    struct Views {
        platform::ControlButton *buttonclose = nullptr;
        QLabel *title = nullptr;
        platform::SectionedList *table = nullptr;
    };

    // titleName: the title label's outlet name.
    LanguageChooser(const Look &look, const ChoiceSlot &slot, const QString &titleName, QWidget *parent = nullptr);

    Views views() const;

    // What the list holds, for reading. Per kept row of the language table, as text:
    // key_lang and key_ios in list order.
    const QStringList &rowKeys() const { return keylang; }
    const QStringList &rowIosKeys() const { return keyios; }
    // Per group: its name_en, its rows' key_lang and key_ios, and "1" open, "0" closed.
    const QStringList &groupNamesEn() const { return nameen2; }
    const QList<QStringList> &groupKeys() const { return keylang2; }
    const QList<QStringList> &groupIosKeys() const { return keyios2; }
    const QStringList &openGroups() const { return otkritost; }

    void viewDidLoad() override;

    // The accordion: a tap on a closed group opens it and closes every other one; a
    // tap on the open group closes it. Then the list scrolls to the group.
    void presssheader(platform::ControlButton *sender);
    // Chooses the language whose key_lang is the sender's tag. A tag that names no
    // listed row does nothing.
    void presscell(platform::ControlButton *sender);

    // Makes the kept rows into groups (the row lists must be filled) and closes every
    // group.
    void sborgroups();

    // SectionedListDataSource.
    int numberOfSections(platform::SectionedList *list) override;
    int numberOfRows(platform::SectionedList *list, int section) override;
    QWidget *headerForSection(platform::SectionedList *list, int section) override;
    QWidget *cellForRow(platform::SectionedList *list, int section, int row) override;

protected:
    // The rows to list, in their order (LanguageTable reads them).
    virtual QList<LanguageRow> readLanguages() const = 0;
    // The key_lang of the language the screen marks (its slot's key field).
    QString chosenKey() const;
    // Makes the language (key_lang, key_loc) the chosen one: into the slot's fields and
    // the learner's settings. The choice holds for this session even when the file
    // cannot be written (the slot's warning is logged). Then languageChosen runs.
    void choose(const QString &key, const QString &loc);
    // What a screen does after a choice is stored; nothing by default.
    virtual void languageChosen() {}
    // Sets the title; runs after the list is read.
    virtual void updateTitle() = 0;
    // The close button's action.
    virtual void closeTapped() = 0;

    QLabel *titleLabel() const { return title_; }
    const Look &look() const { return look_; }

    DudoConfig *mc = nullptr;

private:
    void buildViews();
    void clearLists();
    // Fills the row lists from the rows, in their order.
    void fillRowLists(const QList<LanguageRow> &rows);

    // Outlets.
    QPointer<platform::ControlButton> buttonclose;
    QPointer<platform::SectionedList> table;

    // Row lists: one entry per kept row of the language table, as text.
    QStringList keylang, keyios, keyloc, name, nameen, country, priority, keyflag;
    // Group lists: name2 and nameen2 hold each group's name and name_en (of its first
    // row); the others, per group, the group's values of that column in row order.
    QStringList name2, nameen2;
    QList<QStringList> keylang2, keyios2, keyloc2, country2, priority2, keyflag2;
    // Per group: "1" open, "0" closed.
    QStringList otkritost;

    const Look look_;
    const ChoiceSlot slot_;
    QLabel *title_ = nullptr;
};
