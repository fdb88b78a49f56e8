#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QTemporaryFile;

namespace grammar {

class WebEnginePage;
struct WebNavigation;

// True once the web engine is loaded with the URL schemes of the theory pages
// registered: "type00" to "type99" (exercise links, so that every one reaches the
// course's navigation decision, also a type that has no screen) and "qfonts" (the local
// web-font service). The engine (grammar/course/WebEngine.h) registers them itself
// when it is loaded, before it makes anything.
bool courseUrlSchemesRegistered();

// The scheme and host of the local web-font service: a page imports
// webFontBaseAddress() + "/css2?family=Roboto&display=swap" and gets @font-face rules
// for the named families, whose font files the same service serves from the installed
// fonts (or the bundle's assets/fonts), so pages need no network.
QString webFontBaseAddress();
// The stylesheet for families named as in the query ("Noto+Sans" or "Noto Sans");
// families other than the application's three are left out.
QByteArray webFontStylesheet(const QStringList &families);
// The path of an installed font file the service may serve ("Roboto-Bold.ttf"), or an
// empty string for a file it does not know.
QString webFontFilePath(const QString &fileName);

// The theory-page view: a plain widget that loads the web engine and makes its engine
// view when the first page is loaded into it, not before. When the last such view goes
// (the course closes), the engine's profile is let go, and its renderer processes end. The page is laid out 980 CSS pixels wide and
// scaled to the width of the engine's view, as a phone lays out a page without a
// viewport declaration.
class GrammarWebView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kLayoutWidth = 980.0;
    // Room left and right of the page (in the page's colour), in logical pixels.
    static constexpr int kSideMargin = 10;

    explicit GrammarWebView(QWidget *parent = nullptr);
    ~GrammarWebView() override;

    // The view shows only the documents it is given. Of the page's own navigations, a
    // link the learner follows (a click, a script's change of location, a link into a
    // new window) goes to the link decider (true: let it load in the view); every
    // other navigation is refused and logged.
    void setLinkDecider(std::function<bool(const QUrl &)> decider);
    // The answer for one navigation of the page: the view's own loads go on, followed
    // links go to the link decider, the rest is refused.
    bool decideNavigation(const WebNavigation &navigation);

    // Loads a document with a base address for its relative references. With
    // keepScrollPosition the page comes back where the last one was scrolled to (a
    // page rebuilt in place).
    void loadHTMLString(const QString &html, const QUrl &baseUrl, bool keepScrollPosition = false);
    // The colour shown before the page paints.
    void setPageBackground(const QColor &color);

    QString html() const { return html_; }
    QUrl baseUrl() const { return baseUrl_; }
    int loadCount() const { return loadCount_; }

    // The engine's view (a QWebEngineView) and page (a QWebEnginePage), null until the
    // first load (or with the engine off).
    QWidget *engineView() const;
    QObject *page() const;

    // Tests that look at the built documents only switch the engine off: loads are
    // then recorded and nothing is shown.
    static void setEngineEnabled(bool enabled);
    static bool engineEnabled();

    // How many views have an engine view now.
    static int liveEngineViews();

signals:
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensureEngine();
    void applyZoom();
    // Hands the document to the engine (through a temporary file when it is too
    // large for a data URL).
    void setDocument(const QString &html, const QUrl &baseUrl);

    std::unique_ptr<WebEnginePage> engine_;
    std::function<bool(const QUrl &)> linkDecider_;
    QString html_;
    QUrl baseUrl_;
    quint64 loadGeneration_ = 0;
    bool tearingDown_ = false;
    QColor background_;
    int loadCount_ = 0;
    std::unique_ptr<QTemporaryFile> largePage_;
};

} // namespace grammar
