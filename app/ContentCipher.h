#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Turns encrypted content text (Base64 of AES-256-CBC ciphertext) into plain text.
// The key and the initialisation vector are read, as Base64 text, from the bundle
// list settings_main_app (content_key and "4"); every encrypted text of the
// application shares them.
class ContentCipher {
public:
    // Takes the key and vector from `settings_main_app`; a missing or malformed one
    // leaves every text undecryptable.
    void useKeysOf(const QVariantMap &settings_main_app);

    // Plain text of an encrypted content text: "" for no input or a cipher failure,
    // a null QString when the result is not UTF-8 text.
    QString Decrypt(const QString &text) const;

private:
    QByteArray key_;
    QByteArray iv_;
};
