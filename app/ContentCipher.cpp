#include "app/ContentCipher.h"

#include "platform/Crypto.h"

void ContentCipher::useKeysOf(const QVariantMap &settings_main_app)
{
    const QString keyText = settings_main_app.value(QStringLiteral("content_key")).toString();
    const QString ivText = settings_main_app.value(QStringLiteral("4")).toString();
    key_ = platform::base64DecodeStrict(keyText).value_or(QByteArray());
    iv_ = platform::base64DecodeStrict(ivText).value_or(QByteArray());
}

QString ContentCipher::Decrypt(const QString &text) const
{
    if (text.isNull())
        return QStringLiteral("");
    const auto cipher = platform::base64DecodeStrict(text);
    if (!cipher)
        return QStringLiteral("");
    const auto plain = platform::aes256CbcDecrypt(*cipher, key_, iv_);
    if (!plain || plain->isEmpty())
        return QStringLiteral("");
    if (!QByteArrayView(*plain).isValidUtf8())
        return {};
    return QString::fromUtf8(*plain);
}
