#include "grammar/course/CourseWebView.h"

#include "platform/Bundle.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace grammar {

namespace {

const QByteArray kFontScheme = QByteArrayLiteral("qfonts");
const QString kFontHost = QStringLiteral("fonts");

bool &schemesRegistered()
{
    static bool registered = false;
    return registered;
}

bool &engineSwitch()
{
    static bool enabled = true;
    return enabled;
}

QByteArray typeScheme(int n)
{
    return QByteArrayLiteral("type") + QByteArray::number(n).rightJustified(2, '0');
}

// One face of a family: the file that holds it and its CSS weight and style.
struct Face {
    const char *file;
    int weight;
    bool italic;
};

struct Family {
    const char *name;
    QList<Face> faces;
};

const QList<Family> &knownFamilies()
{
    static const QList<Family> families = {
        {"Noto Sans",
         {{"NotoSans-Regular.ttf", 400, false},
          {"NotoSans-Bold.ttf", 700, false},
          {"NotoSans-Italic.ttf", 400, true},
          {"NotoSans-BoldItalic.ttf", 700, true}}},
        {"Roboto",
         {{"Roboto-Regular.ttf", 400, false},
          {"Roboto-Bold.ttf", 700, false},
          {"Roboto-Italic.ttf", 400, true},
          {"Roboto-BoldItalic.ttf", 700, true}}},
        {"Open Sans",
         {{"OpenSans-Regular.ttf", 400, false},
          {"OpenSans-Bold.ttf", 700, false},
          {"OpenSans-Italic.ttf", 400, true},
          {"OpenSans-BoldItalic.ttf", 700, true}}},
    };
    return families;
}

// Where the served font files are looked for: the bundle's own fonts first, then the
// system's font folders.
QStringList fontFolders()
{
    QStringList folders;
    folders << platform::Bundle::root() + QStringLiteral("/assets/fonts");
    folders << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/local/share/fonts") << QStringLiteral("/usr/share/fonts");
    folders.removeDuplicates();
    return folders;
}

// Serves the stylesheet and the font files; every other request fails.
class FontSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (url.host() != kFontHost) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QString path = url.path();
        if (path == QLatin1String("/css2")) {
            QStringList families;
            const QUrlQuery query(url);
            for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
                if (item.first == QLatin1String("family"))
                    families << item.second;
            }
            reply(job, "text/css", webFontStylesheet(families));
            return;
        }
        static const QString filePrefix = QStringLiteral("/file/");
        if (path.startsWith(filePrefix)) {
            const QString file = webFontFilePath(path.mid(filePrefix.size()));
            QFile in(file);
            if (!file.isEmpty() && in.open(QIODevice::ReadOnly)) {
                reply(job, "font/ttf", in.readAll());
                return;
            }
        }
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }

private:
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &data)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }
};

// The exercise links never load: the course cancels them before they would. A
// handler must exist all the same, or the engine blocks such links before the page
// is asked.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

} // namespace

// ---- schemes ----

void registerCourseUrlSchemes()
{
    if (schemesRegistered())
        return;
    if (QCoreApplication::instance())
        qWarning("registerCourseUrlSchemes: the application object exists already; exercise links will not work");
    schemesRegistered() = true;
    for (int n = 0; n <= 99; ++n) {
        QWebEngineUrlScheme scheme(typeScheme(n));
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    // A local scheme: pages loaded from the bundle's files may load from it.
    QWebEngineUrlScheme fonts(kFontScheme);
    fonts.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    fonts.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(fonts);
}

bool courseUrlSchemesRegistered()
{
    return schemesRegistered();
}

QString webFontBaseAddress()
{
    return QString::fromLatin1(kFontScheme) + QStringLiteral("://") + kFontHost;
}

QByteArray webFontStylesheet(const QStringList &families)
{
    QByteArray css;
    QStringList done;
    for (QString requested : families) {
        requested.replace(QLatin1Char('+'), QLatin1Char(' '));
        requested = requested.section(QLatin1Char(':'), 0, 0).trimmed();
        for (const Family &family : knownFamilies()) {
            const QString name = QString::fromLatin1(family.name);
            if (name.compare(requested, Qt::CaseInsensitive) != 0 || done.contains(name))
                continue;
            done << name;
            for (const Face &face : family.faces) {
                const QString file = QString::fromLatin1(face.file);
                const QString local = file.section(QLatin1Char('.'), 0, 0);
                css += "@font-face {\n  font-family: '" + name.toLatin1() + "';\n  font-style: "
                    + (face.italic ? "italic" : "normal") + ";\n  font-weight: " + QByteArray::number(face.weight)
                    + ";\n  font-display: swap;\n  src: local('" + name.toLatin1() + (face.weight == 700 ? " Bold" : "")
                    + (face.italic ? " Italic" : "") + "'), local('" + local.toLatin1() + "'), url("
                    + webFontBaseAddress().toLatin1() + "/file/" + file.toLatin1() + ") format('truetype');\n}\n";
            }
        }
    }
    return css;
}

QString webFontFilePath(const QString &fileName)
{
    bool known = false;
    for (const Family &family : knownFamilies()) {
        for (const Face &face : family.faces)
            known = known || fileName == QLatin1String(face.file);
    }
    if (!known)
        return {};
    // Found once per file name and run.
    static QHash<QString, QString> found;
    const auto it = found.constFind(fileName);
    if (it != found.constEnd() && QFileInfo::exists(it.value()))
        return it.value();
    for (const QString &folder : fontFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        QDirIterator files(folder, {fileName}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        if (files.hasNext()) {
            const QString path = files.next();
            found.insert(fileName, path);
            return path;
        }
    }
    return {};
}

// ---- page ----

GrammarWebPage::GrammarWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

bool GrammarWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    Q_UNUSED(isMainFrame);
    return decider ? decider(url) : true;
}

// ---- view ----

GrammarWebView::GrammarWebView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // A little room beside the page, in the page's own colour.
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    setAutoFillBackground(true);
}

GrammarWebView::~GrammarWebView()
{
    // A dying page answers its pending scripts: their callbacks must not act on it.
    tearingDown_ = true;
    // The page (a child of the engine view) goes with it, long before the shared profile.
    delete view_;
}

void GrammarWebView::setEngineEnabled(bool enabled)
{
    engineSwitch() = enabled;
}

bool GrammarWebView::engineEnabled()
{
    return engineSwitch();
}

QWebEngineProfile *GrammarWebView::profile()
{
    static QPointer<QWebEngineProfile> shared;
    if (shared)
        return shared;
    // No storage name: off the record, nothing written to disk.
    shared = new QWebEngineProfile(qApp);
    QWebEngineSettings *settings = shared->settings();
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // What a page does not name (buttons, for one) is drawn in the application's family.
    settings->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Noto Sans"));
    settings->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Noto Sans"));
    if (courseUrlSchemesRegistered()) {
        shared->installUrlSchemeHandler(kFontScheme, new FontSchemeHandler(shared));
        auto *refusing = new RefusingSchemeHandler(shared);
        for (int n = 0; n <= 99; ++n)
            shared->installUrlSchemeHandler(typeScheme(n), refusing);
    } else {
        qWarning("GrammarWebView: the course's URL schemes were not registered before the application object; "
                 "exercise links and web fonts will not work");
    }
    return shared;
}

void GrammarWebView::setNavigationDecider(std::function<bool(const QUrl &)> decider)
{
    decider_ = std::move(decider);
    if (page_)
        page_->decider = decider_;
}

void GrammarWebView::setPageBackground(const QColor &color)
{
    background_ = color;
    if (color.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color);
        setPalette(pal);
    }
    if (page_ && color.isValid())
        page_->setBackgroundColor(color);
}

void GrammarWebView::ensureEngine()
{
    if (view_ || !engineEnabled())
        return;
    view_ = new QWebEngineView(this);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_ = new GrammarWebPage(profile(), view_);
    page_->decider = decider_;
    if (background_.isValid())
        page_->setBackgroundColor(background_);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, &GrammarWebView::loadFinished);
    layout()->addWidget(view_);
    applyZoom();
}

void GrammarWebView::applyZoom()
{
    const int pageWidth = width() - 2 * kSideMargin;
    if (view_ && pageWidth > 0)
        view_->setZoomFactor(std::clamp(pageWidth / kLayoutWidth, 0.25, 5.0));
}

void GrammarWebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyZoom();
}

void GrammarWebView::loadHTMLString(const QString &html, const QUrl &baseUrl, bool keepScrollPosition)
{
    html_ = html;
    baseUrl_ = baseUrl;
    ++loadCount_;
    ensureEngine();
    if (!page_)
        return;

    const quint64 generation = ++loadGeneration_;
    if (!keepScrollPosition) {
        setDocument(html, baseUrl);
        return;
    }
    // A page rebuilt in place goes back to where the reader was. The position is
    // asked of the document itself: the engine's own report stays at zero when no
    // frame is drawn (a hidden view, software rendering).
    page_->runJavaScript(QStringLiteral("[window.scrollX, window.scrollY]"),
                         [this, guard = QPointer<GrammarWebView>(this), html, baseUrl, generation](const QVariant &result) {
        if (!guard || tearingDown_ || !page_ || generation != loadGeneration_)
            return; // the view is going, or a newer document has been asked for meanwhile
        const QVariantList xy = result.toList();
        const double x = xy.size() == 2 ? xy[0].toDouble() : 0;
        const double y = xy.size() == 2 ? xy[1].toDouble() : 0;
        if (x != 0 || y != 0) {
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(page_, &QWebEnginePage::loadFinished, this, [this, x, y, connection](bool ok) {
                disconnect(*connection);
                if (ok && page_)
                    page_->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(x).arg(y));
            });
        }
        setDocument(html, baseUrl);
    });
}

void GrammarWebView::setDocument(const QString &html, const QUrl &baseUrl)
{
    const QByteArray utf8 = html.toUtf8();
    // setHtml hands the engine a data URL of the percent-encoded document, and the
    // engine refuses URLs over 2 MB; a larger document goes through a temporary file,
    // with a base element for its relative references.
    constexpr qsizetype kDataUrlLimit = 2 * 1024 * 1024 - 4096;
    if (utf8.size() < kDataUrlLimit / 9 || utf8.toPercentEncoding().size() < kDataUrlLimit) {
        largePage_.reset();
        page_->setHtml(html, baseUrl);
        return;
    }
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quorlith-page-XXXXXX.html"));
    if (!file->open()) {
        qWarning("GrammarWebView: cannot write a page of %lld bytes", static_cast<long long>(utf8.size()));
        return;
    }
    QByteArray withBase = utf8;
    const QByteArray baseElement = "<base href=\"" + baseUrl.toString(QUrl::FullyEncoded).toUtf8() + "\">";
    const qsizetype head = withBase.indexOf("<head>");
    if (head >= 0)
        withBase.insert(head + 6, baseElement);
    else
        withBase.prepend(baseElement);
    file->write(withBase);
    file->flush();
    page_->load(QUrl::fromLocalFile(file->fileName()));
    largePage_ = std::move(file);
}

} // namespace grammar
