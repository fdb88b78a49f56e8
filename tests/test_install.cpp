// The installed tree: `cmake --install` into a temporary prefix, the desktop entry and
// metainfo checked by their validators, the icon sizes, and the installed program
// started offscreen until its home screen has loaded from the installed bundle.

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kAppId = QStringLiteral("org.quorlith.Quorlith");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir prefix_;
    QString share() const { return prefix_.filePath(QStringLiteral("share")); }

    // Starts the installed program with a fresh data folder and waits until its home
    // screen has run its first load (it writes its first-run marker), or it ends.
    // Returns the data folder's settings, or nothing when the home screen never came.
    std::optional<QVariantMap> startInstalledToHome(QString *log)
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString data = home.filePath(QStringLiteral("data/quorlith"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(home.path()); // nothing found by the current folder
        program.start(prefix_.filePath(QStringLiteral("bin/quorlith")), {});
        if (!program.waitForStarted(10000))
            return std::nullopt;
        QElapsedTimer timer;
        timer.start();
        bool reached = false;
        while (timer.elapsed() < 30000 && program.state() == QProcess::Running) {
            if (QFileInfo::exists(data + QStringLiteral("/firtsun.plist"))) {
                reached = true;
                break;
            }
            program.waitForFinished(50);
        }
        const bool stillRunning = program.state() == QProcess::Running;
        if (stillRunning) {
            ::kill(pid_t(program.processId()), SIGTERM);
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        }
        *log = QString::fromUtf8(program.readAll());
        if (!reached || !stillRunning)
            return std::nullopt;
        return platform::PropertyList::readDictionary(data + QStringLiteral("/SettingsChangedNew.plist"))
            .value_or(QVariantMap());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix_.isValid());
        const Run install = run(QStringLiteral(QUORLITH_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(QUORLITH_BINARY_DIR),
                                 QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void desktopEntryIsValid()
    {
        const QString validator = tool("desktop-file-validate");
        QVERIFY2(!validator.isEmpty(), "no desktop-file-validate (scripts/setup.sh installs it)");
        const QString entry = share() + QStringLiteral("/applications/") + kAppId + QStringLiteral(".desktop");
        const Run check = run(validator, {entry});
        QVERIFY2(check.exitCode == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));

        // It starts the installed program by name and names the installed icon.
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("\nExec=quorlith\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + kAppId + QLatin1Char('\n')));
        QVERIFY(QFileInfo::exists(prefix_.filePath(QStringLiteral("bin/quorlith"))));
    }

    // The web engine's library, which the program loads when the first page is shown,
    // sits where the installed program looks for it.
    void webEngineLibraryIsInstalled()
    {
        QVERIFY(QFileInfo::exists(prefix_.filePath(QStringLiteral(QUORLITH_INSTALL_MODULE_DIR)
                                                   + QStringLiteral("/libquorlith_webengine.so"))));
    }

    void metainfoIsValid()
    {
        const QString validator = tool("appstreamcli");
        QVERIFY2(!validator.isEmpty(), "no appstreamcli (scripts/setup.sh installs it)");
        const QString metainfo = share() + QStringLiteral("/metainfo/") + kAppId + QStringLiteral(".metainfo.xml");
        const Run check = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                          QStringLiteral("--pedantic"), metainfo});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));

        // Its screenshot is one the project keeps, and it launches the installed entry.
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const auto image = QRegularExpression(QStringLiteral("<image>https://[^<]+/screens/([^</]+)</image>")).match(text);
        QVERIFY2(image.hasMatch(), qPrintable(text));
        QVERIFY2(QFileInfo::exists(QStringLiteral(QUORLITH_SOURCE_DIR "/docs/screens/") + image.captured(1)),
                 qPrintable(image.captured(1)));
        QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">") + kAppId + QStringLiteral(".desktop<")));
    }

    void iconInEverySize()
    {
        const QString hicolor = share() + QStringLiteral("/icons/hicolor/");
        QVERIFY(QFileInfo::exists(hicolor + QStringLiteral("scalable/apps/") + kAppId + QStringLiteral(".svg")));
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString path = hicolor + QStringLiteral("%1x%1/apps/").arg(size) + kAppId + QStringLiteral(".png");
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, with a transparent corner around the rounded tile.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }

    // The installed program finds the installed bundle: its home screen loads and
    // picks the interface language from the bundle's language table. Without the
    // installed bundle's scene list it gets no window, so it reads no other bundle.
    void installedProgramReachesItsHomeScreen()
    {
        QString log;
        const auto settings = startInstalledToHome(&log);
        QVERIFY2(settings, qPrintable(log));
        QVERIFY2(!settings->value(QStringLiteral("chosenlangstring")).toString().isEmpty(), qPrintable(log));

        const QString info = share() + QStringLiteral("/quorlith/Info.plist");
        QVERIFY(QFile::rename(info, info + QStringLiteral(".away")));
        const auto without = startInstalledToHome(&log);
        QVERIFY(QFile::rename(info + QStringLiteral(".away"), info));
        QVERIFY2(!without, "the installed program reached its home screen without the installed bundle");
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
