// The content compiler's YAML reader: any text, read once as a database source and
// once as a property-list source of a content folder whose config.yaml and
// languages.yaml are sound. Refused content is a ContentError; anything else thrown,
// or a crash, is a fault.
#include "FuzzInput.h"

#include "tools/contentc/ContentCompiler.h"
#include "tools/contentc/SourceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *folders = nullptr;

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString contentFolder(const QString &name, const QString &sourceFolder)
{
    const QString dir = folders->filePath(name);
    QDir().mkpath(dir + QLatin1Char('/') + sourceFolder);
    QDir().mkpath(dir + QStringLiteral("/pages"));
    const bool ok = write(dir + QStringLiteral("/config.yaml"),
                          "content_key: AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\n"
                          "iv: AAECAwQFBgcICQoLDA0ODw==\n")
        && write(dir + QStringLiteral("/languages.yaml"), "interface: [en, de, ru]\n")
        && write(dir + QStringLiteral("/pages/a.html"), "<p>A page.</p>\n");
    if (!ok) {
        std::fprintf(stderr, "fuzz_contentc_yaml: cannot write %s\n", qPrintable(dir));
        std::exit(1);
    }
    return dir;
}

QString databases, plists;

void compile(const QString &dir, const QString &source, const QByteArray &bytes)
{
    if (!write(dir + source, bytes))
        std::abort();
    try {
        contentc::ContentCompiler(dir).compile();
    } catch (const contentc::ContentError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzinput::startCore(argc, argv);
    // In memory where there is /dev/shm: every input is written to a file.
    folders = QDir(QStringLiteral("/dev/shm")).exists() ? new QTemporaryDir(QStringLiteral("/dev/shm/fuzz_contentc-XXXXXX"))
                                                       : new QTemporaryDir;
    databases = contentFolder(QStringLiteral("db"), QStringLiteral("databases"));
    plists = contentFolder(QStringLiteral("plist"), QStringLiteral("plists"));
    std::atexit([] { delete folders; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    compile(databases, QStringLiteral("/databases/fuzz_source.yaml"), bytes);
    compile(plists, QStringLiteral("/plists/fuzz_source.yaml"), bytes);
    return 0;
}
