#include "platform/MailComposer.h"

#include "platform/ExternalLinks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform {

namespace {

std::optional<bool> &fixedAnswer()
{
    static std::optional<bool> answer;
    return answer;
}

// Whether an association file names a handler for mailto: links outside its
// "Removed Associations" group.
bool namesMailHandler(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool removed = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            removed = line == QLatin1String("[Removed Associations]");
            continue;
        }
        if (removed || !line.startsWith(QLatin1String("x-scheme-handler/mailto")))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("x-scheme-handler/mailto"))
            continue;
        const QStringList handlers = line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &h : handlers)
            if (!h.trimmed().isEmpty())
                return true;
    }
    return false;
}

QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

bool MailComposer::canSendMail()
{
    if (fixedAnswer())
        return *fixedAnswer();
    QStringList files;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        files << QDir(dir).filePath(QStringLiteral("mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("defaults.list"))
              << QDir(dir).filePath(QStringLiteral("mimeinfo.cache"));
    }
    for (const QString &f : std::as_const(files))
        if (namesMailHandler(f))
            return true;
    return false;
}

void MailComposer::setCanSendMailForTesting(std::optional<bool> answer)
{
    fixedAnswer() = answer;
}

bool MailComposer::isPlainAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z0-9.!$'*+\\-/=^_`{|}~]+@[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?)+\\z"));
    return pattern.match(address).hasMatch();
}

void MailComposer::setToRecipients(const QStringList &addresses)
{
    recipients_.clear();
    for (const QString &a : addresses) {
        if (isPlainAddress(a))
            recipients_ << a;
        else
            qWarning("Mail: \"%s\" is no plain address and was left out", qPrintable(a));
    }
}

void MailComposer::setSubject(const QString &subject)
{
    subject_ = subject;
}

void MailComposer::setMessageBody(const QString &body)
{
    body_ = body;
}

QUrl MailComposer::mailtoUrl() const
{
    QByteArray link = "mailto:";
    for (qsizetype i = 0; i < recipients_.size(); ++i) {
        if (i > 0)
            link += ',';
        link += QUrl::toPercentEncoding(recipients_.at(i), "@!$'*+=^_`{|}~");
    }
    QString body = body_;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    link += "?subject=" + encoded(subject_) + "&body=" + encoded(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

bool MailComposer::present() const
{
    return ExternalLinks::openWithDesktop(mailtoUrl());
}

} // namespace platform
