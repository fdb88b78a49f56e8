#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <functional>
#include <memory>

class QTemporaryFile;
class QWebEngineProfile;

namespace grammar {

// Registers the URL schemes of the theory pages with the web engine: "type00" to
// "type99" (exercise links, so that every one reaches the course's navigation
// decision, also a type that has no screen) and "qfonts" (the local web-font
// service). Must run before the QApplication exists; running it again does nothing.
void registerCourseUrlSchemes();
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

// The page of the course's web view: hands every navigation to the decider first.
class GrammarWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    GrammarWebPage(QWebEngineProfile *profile, QObject *parent);

    // Returns true to let the navigation go on, false to cancel it.
    std::function<bool(const QUrl &url)> decider;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// The theory-page view: a plain widget that makes its web engine view when the first
// page is loaded into it, not before. The page is laid out 980 CSS pixels wide and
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

    // The navigation decision (true: allow) for every navigation of the view.
    void setNavigationDecider(std::function<bool(const QUrl &)> decider);

    // Loads a document with a base address for its relative references. With
    // keepScrollPosition the page comes back where the last one was scrolled to (a
    // page rebuilt in place).
    void loadHTMLString(const QString &html, const QUrl &baseUrl, bool keepScrollPosition = false);
    // The colour shown before the page paints.
    void setPageBackground(const QColor &color);

    QString html() const { return html_; }
    QUrl baseUrl() const { return baseUrl_; }
    int loadCount() const { return loadCount_; }

    // The engine's view and page, null until the first load (or with the engine off).
    QWebEngineView *engineView() const { return view_; }
    GrammarWebPage *page() const { return page_; }

    // Tests that look at the built documents only switch the engine off: loads are
    // then recorded and nothing is shown.
    static void setEngineEnabled(bool enabled);
    static bool engineEnabled();

    // The profile every course page uses: off the record, with the scheme handlers.
    static QWebEngineProfile *profile();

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

    QPointer<QWebEngineView> view_;
    QPointer<GrammarWebPage> page_;
    std::function<bool(const QUrl &)> decider_;
    QString html_;
    QUrl baseUrl_;
    quint64 loadGeneration_ = 0;
    bool tearingDown_ = false;
    QColor background_;
    int loadCount_ = 0;
    std::unique_ptr<QTemporaryFile> largePage_;
};

} // namespace grammar
