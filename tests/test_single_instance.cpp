// One running copy per data folder: the lock file and the local socket that bring the
// first copy forward when the application is started again.

#include "platform/SingleInstance.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using platform::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    // The first copy holds the lock; a second one on the same folder is refused and
    // asks the first to come forward, every time it is started; once the first copy
    // ends, the next start is the first copy again.
    void secondCopyBringsTheFirstForward()
    {
        QTemporaryDir data;
        auto first = std::make_unique<SingleInstance>(data.path(), "quorlith-test");
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(first->lockFilePath()));
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance second(data.path(), "quorlith-test");
            QVERIFY(!second.claim());
            QVERIFY(!second.isPrimary());
            QTRY_COMPARE(forward.size(), start);
        }

        first.reset();
        QVERIFY(!QFile::exists(data.path() + "/quorlith-test.lock"));
        SingleInstance next(data.path(), "quorlith-test");
        QVERIFY(next.claim());
    }

    // Copies on different data folders do not meet.
    void otherDataFoldersAreApart()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        SingleInstance a(one.path(), "quorlith-test");
        SingleInstance b(two.path(), "quorlith-test");
        QVERIFY(a.serverName() != b.serverName());
        QVERIFY(a.claim());
        QVERIFY(b.claim());
    }

    // A lock left by a copy that was killed (its process is gone) does not keep the
    // application from starting.
    void lockOfAKilledCopyIsTakenOver()
    {
        QTemporaryDir data;
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        {
            QFile lock(data.path() + "/quorlith-test.lock");
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(deadPid) + "\nquorlith\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        SingleInstance first(data.path(), "quorlith-test");
        QVERIFY(first.claim());
    }

    // A data folder where nothing can be created (here: it would lie under a regular
    // file, which stops root as well as anyone) has no room for the lock file. That
    // is no other copy: the first start runs, and a second one still finds it
    // through the socket and brings it forward.
    void folderWithoutRoomForTheLockStillStarts()
    {
        QTemporaryDir data;
        QFile file(data.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString folder = file.fileName() + "/data";

        auto first = std::make_unique<SingleInstance>(folder, "quorlith-test");
        QVERIFY(first->claim());
        QVERIFY(first->isPrimary());
        QVERIFY(!QFile::exists(first->lockFilePath()));
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        SingleInstance second(folder, "quorlith-test");
        QVERIFY(!second.claim());
        QTRY_COMPARE(forward.size(), 1);

        first.reset();
        SingleInstance next(folder, "quorlith-test");
        QVERIFY(next.claim());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
