#include "platform/ExternalLinks.h"

#include <QDesktopServices>

namespace platform {

namespace {

std::function<bool(const QUrl &)> &testOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

} // namespace

bool ExternalLinks::isWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool ExternalLinks::open(const QUrl &url)
{
    if (!isWebAddress(url)) {
        qInfo("A link that is no web address was not opened: %s", qPrintable(url.toDisplayString()));
        return false;
    }
    return openWithDesktop(url);
}

bool ExternalLinks::openWithDesktop(const QUrl &url)
{
    if (testOpener())
        return testOpener()(url);
    return QDesktopServices::openUrl(url);
}

void ExternalLinks::setOpenerForTesting(std::function<bool(const QUrl &)> opener)
{
    testOpener() = std::move(opener);
}

} // namespace platform
