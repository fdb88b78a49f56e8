#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class Button;
class SectionedList;
} // namespace platform

namespace grammar {

class CourseButton;
class GrammarWebView;

// The course screen's views under their outlet names.
struct CourseViews {
    CourseButton *back = nullptr;
    QLabel *lable = nullptr;
    CourseButton *langandsettings = nullptr;
    QLineEdit *searchbar = nullptr;
    platform::SectionedList *table = nullptr;
    GrammarWebView *webview = nullptr;
    QWidget *settings = nullptr;
    platform::Button *settingsb1 = nullptr;
    platform::Button *settingsb2 = nullptr;
    platform::Button *settingsb3 = nullptr;
    platform::Button *settingsb4 = nullptr;
    platform::Button *settingsb5 = nullptr;
    platform::Button *settingsb6 = nullptr;
};

// Makes the course's views in `screen`: the top bar, the search bar, the list and the
// web view sharing the body, and the settings panel floating over the page (hidden).
// The search bar reports its events to `screen`'s event filter.
CourseViews buildCourseViews(QWidget *screen);

// A notice centred on `screen`, half its width and 100 high, that fades out over three
// seconds and then goes.
QLabel *showFadingNotice(QWidget *screen, const QString &text);

extern const QString kCourseImageLanguage;
extern const QString kCourseImageSettings;
extern const QString kCourseBackground;
extern const QString kCourseAccent;

} // namespace grammar
