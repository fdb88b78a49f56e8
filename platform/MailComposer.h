#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace platform {

// The mail composer. A desktop composes mail in the learner's own mail client: the
// message is handed to it as a mailto: link (RFC 6068) and the learner sees it, can
// change it, and sends it or not. Nothing is sent by the application itself.
class MailComposer {
public:
    // Whether this desktop has a mail client to hand a message to: a handler for
    // mailto: links among its XDG MIME associations (mimeapps.list, defaults.list,
    // mimeinfo.cache in the configuration and applications folders).
    static bool canSendMail();
    // Tests: a fixed answer for canSendMail(); no value asks the desktop again.
    static void setCanSendMailForTesting(std::optional<bool> answer);

    // Addresses that are no plain address (a space, a second "@", no domain) are left
    // out, so that a recipient can never add fields of its own to the link.
    void setToRecipients(const QStringList &addresses);
    void setSubject(const QString &subject);
    // The body as plain text; line breaks become CRLF in the link, as RFC 6068 asks.
    void setMessageBody(const QString &body);

    QStringList toRecipients() const { return recipients_; }
    QString subject() const { return subject_; }
    QString messageBody() const { return body_; }

    // The mailto: link of the message, every part percent-encoded.
    QUrl mailtoUrl() const;

    // Opens the mail client with the message. False when the desktop could not.
    bool present() const;

    // True for a plain address: local part and domain, no spaces or link delimiters.
    static bool isPlainAddress(const QString &address);

private:
    QStringList recipients_;
    QString subject_;
    QString body_;
};

} // namespace platform
