// The web engine of the theory pages, loaded by the program (QLibrary) when the first
// page is shown. Loading it sets up what the engine needs before it makes anything: a
// global shared GL context (which the engine otherwise asks for before the application
// object exists) and the URL schemes of the pages.

#include "grammar/course/WebEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

// Exported by QtGui; its declaration is in a private header only.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

QByteArray typeScheme(int n)
{
    return QByteArrayLiteral("type") + QByteArray::number(n).rightJustified(2, '0');
}

// Answers the local scheme through the program's service.
class LocalSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    LocalSchemeHandler(const grammar::WebEngineSetup &setup, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent), serve_(setup.serve)
    {
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QByteArray mime;
        QByteArray data;
        if (!serve_ || !serve_(job->requestUrl(), &mime, &data)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }

private:
    std::function<bool(const QUrl &, QByteArray *, QByteArray *)> serve_;
};

// The exercise links never load: the course cancels them before they would. A handler
// must exist all the same, or the engine blocks such links before the page is asked.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

grammar::WebNavigation::Kind kindOf(QWebEnginePage::NavigationType type)
{
    using Kind = grammar::WebNavigation::Kind;
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return Kind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return Kind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return Kind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return Kind::BackForward;
    case QWebEnginePage::NavigationTypeReload: return Kind::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return Kind::Redirect;
    case QWebEnginePage::NavigationTypeOther: break;
    }
    return Kind::Other;
}

// Hands every navigation, and every request for a new window, to the decider first.
// Without a decider nothing goes on; no new window is ever made.
class DecidingPage : public QWebEnginePage {
public:
    DecidingPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
            using Kind = grammar::WebNavigation::Kind;
            if (decider)
                decider({request.requestedUrl(), request.isUserInitiated() ? Kind::NewWindow : Kind::Popup, true});
        });
    }
    std::function<bool(const grammar::WebNavigation &)> decider;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return decider && decider({url, kindOf(type), isMainFrame});
    }
};

class Page : public grammar::WebEnginePage {
public:
    Page(QWebEngineProfile *profile, QWidget *parent)
    {
        view_ = new QWebEngineView(parent);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        page_ = new DecidingPage(profile, view_);
        view_->setPage(page_);
        QObject::connect(page_, &QWebEnginePage::loadFinished, page_, [this](bool ok) {
            if (loadFinished_)
                loadFinished_(ok);
        });
    }
    ~Page() override { delete view_; }

    QWidget *view() const override { return view_; }
    QObject *page() const override { return page_; }
    void setNavigationDecider(std::function<bool(const grammar::WebNavigation &)> decider) override
    {
        if (page_)
            page_->decider = std::move(decider);
    }
    void setLoadFinished(std::function<void(bool)> handler) override { loadFinished_ = std::move(handler); }
    void setBackgroundColor(const QColor &color) override
    {
        if (page_)
            page_->setBackgroundColor(color);
    }
    void setZoomFactor(double factor) override
    {
        if (view_)
            view_->setZoomFactor(factor);
    }
    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        if (page_)
            page_->setHtml(html, baseUrl);
    }
    void load(const QUrl &url) override
    {
        if (page_)
            page_->load(url);
    }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        if (!page_)
            return;
        if (done)
            page_->runJavaScript(script, [done = std::move(done)](const QVariant &v) { done(v); });
        else
            page_->runJavaScript(script);
    }

private:
    QPointer<QWebEngineView> view_;
    QPointer<DecidingPage> page_;
    std::function<void(bool)> loadFinished_;
};

class Engine : public grammar::WebEngine {
public:
    explicit Engine(const grammar::WebEngineSetup &setup) : setup_(setup)
    {
        // The engine draws through a GL context shared with the application's; Qt makes
        // that context only when asked before the application object exists, so it is
        // made here, before the engine makes anything.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (!QOpenGLContext::globalShareContext()) {
            shareContext_ = new QOpenGLContext(qApp);
            shareContext_->create();
            qt_gl_set_global_share_context(shareContext_);
        }
        for (int n = 0; n <= 99; ++n) {
            QWebEngineUrlScheme scheme(typeScheme(n));
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
        // A local scheme: pages loaded from the bundle's files may load from it.
        QWebEngineUrlScheme local(setup_.localScheme);
        local.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        local.setFlags(QWebEngineUrlScheme::LocalScheme);
        QWebEngineUrlScheme::registerScheme(local);
    }

    bool schemesRegistered() const override
    {
        return QWebEngineUrlScheme::schemeByName(typeScheme(99)).name() == typeScheme(99)
            && QWebEngineUrlScheme::schemeByName(setup_.localScheme).name() == setup_.localScheme;
    }

    grammar::WebEnginePage *createPage(QWidget *parent) override { return new Page(profile(), parent); }

    void releaseProfile() override
    {
        if (profile_)
            profile_->deleteLater();
        profile_ = nullptr;
    }

private:
    QWebEngineProfile *profile()
    {
        if (profile_)
            return profile_;
        // No storage name: off the record, nothing written to disk.
        profile_ = new QWebEngineProfile(qApp);
        QWebEngineSettings *settings = profile_->settings();
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        // What a page does not name (buttons, for one) is drawn in the application's family.
        settings->setFontFamily(QWebEngineSettings::StandardFont, setup_.standardFont);
        settings->setFontFamily(QWebEngineSettings::SansSerifFont, setup_.standardFont);
        profile_->installUrlSchemeHandler(setup_.localScheme, new LocalSchemeHandler(setup_, profile_));
        auto *refusing = new RefusingSchemeHandler(profile_);
        for (int n = 0; n <= 99; ++n)
            profile_->installUrlSchemeHandler(typeScheme(n), refusing);
        return profile_;
    }

    grammar::WebEngineSetup setup_;
    QPointer<QOpenGLContext> shareContext_;
    QPointer<QWebEngineProfile> profile_;
};

} // namespace

extern "C" Q_DECL_EXPORT grammar::WebEngine *quorlith_web_engine(const grammar::WebEngineSetup *setup)
{
    static Engine *engine = new Engine(*setup);
    return engine;
}
