// Links that leave the program: web addresses only for the browser, and the mail
// handed to the mail program as a mailto: link whose every part comes back exactly
// as written, with recipients that cannot smuggle in fields of their own. Whether a
// mail program exists is read from the desktop's MIME associations.

#include "platform/ExternalLinks.h"
#include "platform/MailComposer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace ExternalLinks = platform::ExternalLinks;
using platform::MailComposer;

namespace {

// Points the XDG configuration and data folders at a fresh temporary tree while it
// lives, so the desktop's real associations play no part.
class XdgFolders {
public:
    // For each of the four XDG variables, the constructor first records the current value and
    // whether it was set, then points the variable at a subfolder named after it with an
    // applications folder inside. Test rows can therefore name files such as
    // "XDG_CONFIG_HOME/mimeapps.list" relative to the temporary tree.
    XdgFolders()
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            const QString path = dir_.filePath(QLatin1String(name));
            QDir().mkpath(path + QStringLiteral("/applications"));
            qputenv(name, QFile::encodeName(path));
        }
    }
    // Restores the variables in the order they were saved. A variable that was unset before is
    // unset again rather than set to an empty value, because qEnvironmentVariableIsSet tells the
    // two apart.
    ~XdgFolders()
    {
        for (const Saved &s : saved_) {
            if (s.was)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // relative begins with a variable's name, e.g. "XDG_DATA_DIRS/applications/mimeinfo.cache".
    // Its folder must already exist, and only the constructor's folders and their applications
    // subfolders do. A failed open records a test failure and returns from write, but the calling
    // test function goes on.
    void write(const QString &relative, const QByteArray &content)
    {
        QFile f(dir_.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private:
    // name points at a string literal from the constructor's list, so it stays valid for the whole
    // life of the object.
    struct Saved {
        const char *name;
        QByteArray value;
        bool was;
    };
    // Removed with its contents when the object is destroyed, which is after the destructor body
    // has put the variables back.
    QTemporaryDir dir_;
    QList<Saved> saved_;
};

} // namespace

class TestExternalLinks : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row. Clearing both overrides keeps one row's fake
    // opener or fixed mail answer from reaching the next. With std::nullopt, canSendMail goes back
    // to reading the association files.
    void cleanup()
    {
        ExternalLinks::setOpenerForTesting({});
        MailComposer::setCanSendMailForTesting(std::nullopt);
    }

    // The rows cover a scheme matched regardless of case, a web scheme with no host (refused), and
    // schemes other than http and https (refused, as is a relative path).
    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/a?b=c#d" << true;
        QTest::newRow("http, upper case scheme") << "HTTP://example.org/" << true;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("file") << "file:///home" << false;
        QTest::newRow("mailto") << "mailto:a@example.org" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("relative") << "/etc/passwd" << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // The fake opener records each URL instead of launching anything. Counting the recorded
        // URLs shows that the opener is called exactly once for an accepted link and never for a
        // refused one.
        ExternalLinks::setOpenerForTesting([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QCOMPARE(ExternalLinks::open(QUrl(link)), opens);
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    // Delimiters, percent signs, plus signs, line breaks and other scripts in the
    // subject and body come back exactly; line breaks travel as CRLF.
    void mailPartsRoundTrip_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // The "delimiters" row tries to start a new body field and add recipients through the
        // subject and body. The "percent and plus" row checks that already-encoded text is not
        // decoded a second time.
        QTest::newRow("plain") << "Quorlith" << "\n\nmodel: PC\nsystem: Debian 12";
        QTest::newRow("delimiters") << "a&body=evil?x#y" << "to=x@evil.example&cc=y@evil.example";
        QTest::newRow("percent and plus") << "100% + 1" << "%0D%0A stays as written + space";
        QTest::newRow("other scripts") << "Отзыв 反馈" << "Grüße\r\nß";
    }

    void mailPartsRoundTrip()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        MailComposer composer;
        composer.setToRecipients({QStringLiteral("feedback@example.org")});
        composer.setSubject(subject);
        composer.setMessageBody(body);
        const QUrl url = composer.mailtoUrl();
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("feedback@example.org"));
        const QUrlQuery query(url);
        // Exactly two items means no delimiter in the subject or body split off an extra field
        // such as to or cc.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        QString crlf = body;
        // Builds the expected body. Existing CRLF pairs are first collapsed to LF so that
        // "Grüße\r\nß" does not become "\r\r\n", then every LF becomes CRLF. For example,
        // "\n\nmodel: PC" is expected back as "\r\n\r\nmodel: PC".
        crlf.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), crlf);
        // The encoded link holds no raw line break or space.
        const QByteArray encoded = url.toEncoded();
        QVERIFY(!encoded.contains('\n') && !encoded.contains(' '));
    }

    void onlyPlainAddressesAreRecipients_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << "feedback@quorlith.org" << true;
        QTest::newRow("plus tag") << "a+b@example.org" << true;
        QTest::newRow("query smuggled") << "a@example.org?cc=x@evil.example" << false;
        QTest::newRow("two addresses") << "a@example.org,b@example.org" << false;
        QTest::newRow("space") << "a b@example.org" << false;
        QTest::newRow("no domain") << "a@" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyPlainAddressesAreRecipients()
    {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        MailComposer composer;
        composer.setToRecipients({address});
        QCOMPARE(composer.toRecipients().size(), kept ? 1 : 0);
        const QUrlQuery query(composer.mailtoUrl());
        // Even the row that hides "?cc=" inside the address must not produce a cc item in the
        // built link.
        QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));
        if (kept)
            QCOMPARE(composer.mailtoUrl().path(), address);
    }

    // The opener reports failure. present must return that failure as its own result, yet still
    // have handed over exactly the link that mailtoUrl builds.
    void presentHandsTheLinkToTheDesktop()
    {
        QList<QUrl> opened;
        ExternalLinks::setOpenerForTesting([&](const QUrl &url) {
            opened << url;
            return false; // the desktop could not open it
        });
        MailComposer composer;
        composer.setSubject(QStringLiteral("s"));
        QVERIFY(!composer.present());
        QCOMPARE(opened, QList<QUrl>{composer.mailtoUrl()});
    }

    // A handler for mailto: in any association file counts, except under
    // "Removed Associations" or with no handler named.
    void canSendMailReadsTheAssociations_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("can");
        // An empty file name means nothing is written, so the fresh folders hold no associations
        // at all.
        QTest::newRow("nothing") << "" << QByteArray() << false;
        QTest::newRow("user default") << "XDG_CONFIG_HOME/mimeapps.list"
                                      << QByteArray("[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n")
                                      << true;
        QTest::newRow("system cache") << "XDG_DATA_DIRS/applications/mimeinfo.cache"
                                      << QByteArray("[MIME Cache]\nx-scheme-handler/mailto=a.desktop;b.desktop;\n")
                                      << true;
        QTest::newRow("removed") << "XDG_CONFIG_HOME/mimeapps.list"
                                 << QByteArray("[Removed Associations]\nx-scheme-handler/mailto=mail.desktop\n") << false;
        QTest::newRow("empty handler") << "XDG_DATA_HOME/applications/mimeapps.list"
                                       << QByteArray("[Added Associations]\nx-scheme-handler/mailto=\n") << false;
        // "mailtox" must not match as if "mailto" were a prefix, and a handler for another scheme
        // does not count.
        QTest::newRow("another scheme") << "XDG_CONFIG_HOME/mimeapps.list"
                                        << QByteArray("[Default Applications]\nx-scheme-handler/mailtox=m.desktop\n"
                                                      "x-scheme-handler/http=browser.desktop\n")
                                        << false;
    }

    void canSendMailReadsTheAssociations()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, can);
        // The folders last only for this test function; their destructor restores the environment
        // before cleanup runs.
        XdgFolders folders;
        if (!file.isEmpty())
            folders.write(file, content);
        // No override is set here, because cleanup resets it to std::nullopt. The answer must
        // therefore come from the files under the temporary folders.
        QCOMPARE(MailComposer::canSendMail(), can);
    }
};

// Runs with a QCoreApplication, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestExternalLinks)

#include "test_external_links.moc"
