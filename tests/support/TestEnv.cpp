#include "support/TestEnv.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testenv {

DataFolder::DataFolder() : dir_(std::make_unique<QTemporaryDir>())
{
    hadPrevious_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previous_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
}

DataFolder::~DataFolder()
{
    if (hadPrevious_)
        qputenv("XDG_DATA_HOME", previous_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString DataFolder::path() const
{
    return platform::Documents::path();
}

QString builtBundle()
{
    return QStringLiteral(QUORLITH_BUNDLE_DIR);
}

QString sourceDir()
{
    return QStringLiteral(QUORLITH_SOURCE_DIR);
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir())
            copyTree(info.filePath(), target);
        else
            QFile::copy(info.filePath(), target);
    }
}

} // namespace testenv

#include "db/Database.h"
#include "platform/Crypto.h"
#include "platform/PropertyList.h"

namespace testenv {

FixtureBundle::FixtureBundle()
{
    platform::Bundle::setRoot(dir_.path());
}

FixtureBundle::~FixtureBundle()
{
    platform::Bundle::setRoot(QString());
}

QString FixtureBundle::path() const
{
    return dir_.path();
}

void FixtureBundle::addPlist(const QString &name, const QVariantMap &dictionary)
{
    platform::PropertyList::writeDictionaryAtomically(dictionary, dir_.filePath(name + QStringLiteral(".plist")));
}

void FixtureBundle::addDatabase(const QString &name, const QString &sql)
{
    db::Connection c(dir_.filePath(name + QStringLiteral(".db")), db::Mode::ReadWriteCreate);
    if (!c.execScript(sql))
        qFatal("fixture database %s: %s", qPrintable(name), qPrintable(c.lastError()));
}

void FixtureBundle::addMainSettings()
{
    addPlist(QStringLiteral("settings_main_app"),
             {{QStringLiteral("content_key"), QString::fromLatin1(platform::base64Encode(key()))},
              {QStringLiteral("4"), QString::fromLatin1(platform::base64Encode(iv()))}});
}

QByteArray FixtureBundle::key()
{
    return QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
}

QByteArray FixtureBundle::iv()
{
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
}

QString FixtureBundle::encrypt(const QString &plain)
{
    return QString::fromLatin1(platform::base64Encode(*platform::aes256CbcEncrypt(plain.toUtf8(), key(), iv())));
}

QString FixtureBundle::sql(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("NULL");
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace testenv
