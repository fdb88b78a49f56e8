#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

// The web engine lives in a library of its own (quorlith_webengine), loaded when the
// first theory page is shown: the program itself never links it, so the home screen
// and the course list pay nothing for it. This is the whole surface between the two;
// it holds no web-engine type, and the library needs no symbol of the program.
namespace grammar {

// One navigation of a page, as the engine asks about it before it goes on.
struct WebNavigation {
    // How the navigation came about (the engine's navigation types, and the two kinds
    // of new-window request).
    enum class Kind {
        LinkClicked,   // a link or a script run on the learner's click
        Typed,         // a load the program asked for (setHtml, load); a page cannot make one
        FormSubmitted,
        BackForward,
        Reload,
        Other,         // a script's change of location, among others
        Redirect,
        NewWindow,     // a link the learner follows into a new window
        Popup,         // a window a script opens on its own
    };
    QUrl url;
    Kind kind = Kind::Other;
    bool mainFrame = true; // false for a frame inside the page
};

// One engine view with its page, made inside a parent widget.
class WebEnginePage {
public:
    virtual ~WebEnginePage() = default; // deletes the view and its page

    virtual QWidget *view() const = 0;  // a QWebEngineView
    virtual QObject *page() const = 0;  // a QWebEnginePage
    // Asked for every navigation and new-window request: true lets a navigation go on,
    // false cancels it. No window is ever made for a new-window request.
    virtual void setNavigationDecider(std::function<bool(const WebNavigation &)> decider) = 0;
    virtual void setLoadFinished(std::function<void(bool ok)> handler) = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};

// What the program tells the engine when it loads it.
struct WebEngineSetup {
    // The local scheme whose requests `serve` answers (the web fonts); `serve` fills the
    // reply's type and bytes and returns false for an address it does not serve.
    QByteArray localScheme;
    std::function<bool(const QUrl &url, QByteArray *mimeType, QByteArray *data)> serve;
    // The family drawn where a page names none.
    QString standardFont;
};

class WebEngine {
public:
    virtual ~WebEngine() = default;
    // True when the exercise-link schemes ("type00" to "type99") and the local scheme
    // were registered with the engine, before it made anything.
    virtual bool schemesRegistered() const = 0;
    // A new view with its page, a child of parent, in the shared profile (made when
    // missing: off the record, with the scheme handlers).
    virtual WebEnginePage *createPage(QWidget *parent) = 0;
    // Lets the shared profile go once no page uses it, so the engine ends its renderer
    // processes; the next page makes a new one.
    virtual void releaseProfile() = 0;
};

// The engine, loading its library on the first call; null when the library cannot be
// loaded (a warning says why).
WebEngine *webEngine();
// True once the library has been loaded.
bool webEngineLoaded();

} // namespace grammar

// The library's one entry point, looked up by name.
using QuorlithWebEngineEntry = grammar::WebEngine *(*)(const grammar::WebEngineSetup *setup);
#define QUORLITH_WEB_ENGINE_ENTRY "quorlith_web_engine"
