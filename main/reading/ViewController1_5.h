#pragma once

#include "app/ReadingStatistics.h"
#include "main/reading/ReadingContent.h"
#include "platform/SectionedList.h"
#include "platform/StyledText.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QStringList>

namespace platform {
class ControlButton;
class Label;
}
class QLabel;
class DudoConfig;

// A book's or text's header in the library: picture, title, author (books only) and
// the statistics line, with a button over the whole header.
class ViewController1_5TableViewHeader : public QWidget {
    Q_OBJECT
public:
    explicit ViewController1_5TableViewHeader(QWidget *parent = nullptr);
    QPointer<QWidget> view;
    QPointer<platform::Label> label;  // title
    QPointer<platform::Label> label2; // author
    QPointer<platform::Label> label3; // statistics
    QPointer<platform::ControlButton> button;
    QPointer<QWidget> viewimage;
    QPointer<QLabel> image;
    // Shows a named image of the asset catalogue in `image`, tinted, in either style.
    void setImage(const QString &imageName, const QString &tintColorName);

private:
    QString imageName_;
    QString tintName_;
};

// A chapter's or part's row: title and statistics line, with a button over the row.
class ViewController1_5TableViewCell : public QWidget {
    Q_OBJECT
public:
    explicit ViewController1_5TableViewCell(QWidget *parent = nullptr);
    QPointer<QWidget> view;
    QPointer<platform::Label> label;
    QPointer<platform::Label> label2;
    QPointer<platform::ControlButton> button;
};

// The reading library: the books (DudoConfig::chose1 = 1) or texts (0) as sections,
// each opening like an accordion onto its chapters or parts, with the statistics of
// every book, text, chapter and part read again each time the library is shown. A row
// opens the drill of its chapter.
//
// What it shares with the home screen comes from MainInterface: the chosen interface
// language taken from the settings as it loads, and the interface texts loaded again
// each time it appears.
class ViewController1_5 : public platform::ViewController, public platform::SectionedListDataSource {
    Q_OBJECT

public:
    explicit ViewController1_5(QWidget *parent = nullptr);
    ~ViewController1_5() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void presssheader(platform::ControlButton *sender);
    void presscell(platform::ControlButton *sender);
    void back(QObject *sender);
    // The library's statistics line: procent + "%\n" + da + " / " + net, bold 17,
    // the right count green and the wrong count red.
    static platform::StyledText showstatwithda(const QString &da, const QString &net, const QString &procent);

    // SectionedListDataSource
    int numberOfSections(platform::SectionedList *list) override;
    int numberOfRows(platform::SectionedList *list, int section) override;
    QWidget *headerForSection(platform::SectionedList *list, int section) override;
    QWidget *cellForRow(platform::SectionedList *list, int section, int row) override;

    // The outlets, for reading.
    struct Views {
        platform::ControlButton *buttonclose;
        platform::Label *labeltop;
        platform::SectionedList *table;
    };
    Views views() const;

    // The library's books or texts in list order, one per section, with their listed
    // chapters or parts and, once read, their statistics lines.
    const reading::Library &library() const { return library_; }
    // The open section; -1 when every section is closed (one opens at a time).
    int openSection() const { return otkritost_; }

private:
    // Builds the scene and sets the outlets; runs first in viewDidLoad.
    void buildLayout();

    // --- outlets ---
    QPointer<platform::ControlButton> buttonclose;
    QPointer<platform::Label> labeltop;
    QPointer<platform::SectionedList> table;

    // The shared configuration object, set at load.
    DudoConfig *mc = nullptr;
    ReadingStatistics stats_;
    reading::LibraryNames names_;
    reading::Library library_;
    int otkritost_ = -1;
};
