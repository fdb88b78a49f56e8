#include "grammar/course/CourseWebView.h"

#include "grammar/course/WebEngine.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace grammar {

namespace {

const QByteArray kFontScheme = QByteArrayLiteral("qfonts");
const QString kFontHost = QStringLiteral("fonts");

bool &engineSwitch()
{
    static bool enabled = true;
    return enabled;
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

// Answers a request of the local web-font service: the stylesheet and the font files;
// false for every other address.
bool serveWebFont(const QUrl &url, QByteArray *mime, QByteArray *data)
{
    if (url.host() != kFontHost)
        return false;
    const QString path = url.path();
    if (path == QLatin1String("/css2")) {
        QStringList families;
        const QUrlQuery query(url);
        for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
            if (item.first == QLatin1String("family"))
                families << item.second;
        }
        *mime = "text/css";
        *data = webFontStylesheet(families);
        return true;
    }
    static const QString filePrefix = QStringLiteral("/file/");
    if (path.startsWith(filePrefix)) {
        const QString file = webFontFilePath(path.mid(filePrefix.size()));
        QFile in(file);
        if (!file.isEmpty() && in.open(QIODevice::ReadOnly)) {
            *mime = "font/ttf";
            *data = in.readAll();
            return true;
        }
    }
    return false;
}

const char *navigationKindName(WebNavigation::Kind kind)
{
    using Kind = WebNavigation::Kind;
    switch (kind) {
    case Kind::LinkClicked: return "link";
    case Kind::Typed: return "load";
    case Kind::FormSubmitted: return "form";
    case Kind::BackForward: return "history";
    case Kind::Reload: return "reload";
    case Kind::Other: return "location change";
    case Kind::Redirect: return "redirect";
    case Kind::NewWindow: return "link into a new window";
    case Kind::Popup: return "window opened by a script";
    }
    return "navigation";
}

int &engineViews()
{
    static int count = 0;
    return count;
}

} // namespace

// ---- the engine ----

namespace {
bool &engineLoaded()
{
    static bool loaded = false;
    return loaded;
}
} // namespace

WebEngine *webEngine()
{
    static WebEngine *engine = []() -> WebEngine * {
        static const WebEngineSetup setup{kFontScheme, serveWebFont, QStringLiteral("Noto Sans")};
        // Beside the program in a build tree; installed, in its own folder.
        const QString bin = QCoreApplication::applicationDirPath();
        const QStringList folders = {bin, QDir::cleanPath(bin + QLatin1Char('/') + QStringLiteral(QUORLITH_INSTALLED_MODULES))};
        QString errors;
        for (const QString &folder : folders) {
            static QLibrary library;
            library.setFileName(folder + QStringLiteral("/quorlith_webengine"));
            if (!library.load()) {
                errors += library.errorString() + QLatin1Char('\n');
                continue;
            }
            const auto entry = reinterpret_cast<QuorlithWebEngineEntry>(library.resolve(QUORLITH_WEB_ENGINE_ENTRY));
            if (entry) {
                engineLoaded() = true;
                return entry(&setup);
            }
            errors += library.errorString() + QLatin1Char('\n');
        }
        qWarning("The web engine library cannot be loaded; theory pages stay empty:\n%s", qPrintable(errors));
        return nullptr;
    }();
    return engine;
}

bool webEngineLoaded()
{
    return engineLoaded();
}

bool courseUrlSchemesRegistered()
{
    WebEngine *engine = webEngine();
    return engine && engine->schemesRegistered();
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
    if (!engine_)
        return;
    // The page (a child of the engine view) goes with it, before the shared profile; the
    // last view lets the profile go, and with it the engine's renderer processes.
    engine_.reset();
    if (--engineViews() == 0)
        webEngine()->releaseProfile();
}

QWidget *GrammarWebView::engineView() const
{
    return engine_ ? engine_->view() : nullptr;
}

QObject *GrammarWebView::page() const
{
    return engine_ ? engine_->page() : nullptr;
}

int GrammarWebView::liveEngineViews()
{
    return engineViews();
}

void GrammarWebView::setEngineEnabled(bool enabled)
{
    engineSwitch() = enabled;
}

bool GrammarWebView::engineEnabled()
{
    return engineSwitch();
}

void GrammarWebView::setLinkDecider(std::function<bool(const QUrl &)> decider)
{
    linkDecider_ = std::move(decider);
}

bool GrammarWebView::decideNavigation(const WebNavigation &navigation)
{
    using Kind = WebNavigation::Kind;
    // Only the program's own loads (setHtml, load) are typed: the view's documents.
    if (navigation.kind == Kind::Typed && navigation.mainFrame)
        return true;
    const bool followsLink = navigation.mainFrame
        && (navigation.kind == Kind::LinkClicked || navigation.kind == Kind::Other
            || navigation.kind == Kind::NewWindow);
    if (followsLink)
        return linkDecider_ && linkDecider_(navigation.url);
    // A frame inside the page, history, a reload, a form, a redirect or a window a
    // script opens on its own: none of them is a page the course built.
    qWarning("The theory page's navigation to %s was refused (%s%s)",
             qPrintable(navigation.url.toDisplayString().left(200)), navigationKindName(navigation.kind),
             navigation.mainFrame ? "" : ", in a frame");
    return false;
}

void GrammarWebView::setPageBackground(const QColor &color)
{
    background_ = color;
    if (color.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color);
        setPalette(pal);
    }
    if (engine_ && color.isValid())
        engine_->setBackgroundColor(color);
}

void GrammarWebView::ensureEngine()
{
    if (engine_ || !engineEnabled())
        return;
    WebEngine *engine = webEngine();
    if (!engine)
        return;
    engine_.reset(engine->createPage(this));
    ++engineViews();
    engine_->setNavigationDecider([guard = QPointer<GrammarWebView>(this)](const WebNavigation &navigation) {
        return guard && guard->decideNavigation(navigation);
    });
    if (background_.isValid())
        engine_->setBackgroundColor(background_);
    engine_->setLoadFinished([guard = QPointer<GrammarWebView>(this)](bool ok) {
        if (guard)
            emit guard->loadFinished(ok);
    });
    layout()->addWidget(engine_->view());
    applyZoom();
}

void GrammarWebView::applyZoom()
{
    const int pageWidth = width() - 2 * kSideMargin;
    if (engine_ && pageWidth > 0)
        engine_->setZoomFactor(std::clamp(pageWidth / kLayoutWidth, 0.25, 5.0));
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
    if (!engine_)
        return;

    const quint64 generation = ++loadGeneration_;
    if (!keepScrollPosition) {
        setDocument(html, baseUrl);
        return;
    }
    // A page rebuilt in place goes back to where the reader was. The position is
    // asked of the document itself: the engine's own report stays at zero when no
    // frame is drawn (a hidden view, software rendering).
    engine_->runJavaScript(QStringLiteral("[window.scrollX, window.scrollY]"),
                           [this, guard = QPointer<GrammarWebView>(this), html, baseUrl, generation](const QVariant &result) {
        if (!guard || tearingDown_ || !engine_ || generation != loadGeneration_)
            return; // the view is going, or a newer document has been asked for meanwhile
        const QVariantList xy = result.toList();
        const double x = xy.size() == 2 ? xy[0].toDouble() : 0;
        const double y = xy.size() == 2 ? xy[1].toDouble() : 0;
        if (x != 0 || y != 0) {
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(this, &GrammarWebView::loadFinished, this, [this, x, y, connection](bool ok) {
                disconnect(*connection);
                if (ok && engine_)
                    engine_->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(x).arg(y), {});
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
        engine_->setHtml(html, baseUrl);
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
    engine_->load(QUrl::fromLocalFile(file->fileName()));
    largePage_ = std::move(file);
}

} // namespace grammar
