#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// Strict Base64: the standard alphabet with '=' padding; any other character
// (line breaks and spaces included) makes the decoding fail.
std::optional<QByteArray> base64DecodeStrict(QByteArrayView text);
std::optional<QByteArray> base64DecodeStrict(QStringView text);
QByteArray base64Encode(const QByteArray &bytes);

// AES-256 in CBC mode with PKCS7 padding. The key is 32 bytes, the vector 16.
// Decryption fails (no value) on a wrong key or vector size, an input that is
// not a whole number of blocks, and bad padding.
std::optional<QByteArray> aes256CbcDecrypt(const QByteArray &cipher, const QByteArray &key,
                                           const QByteArray &iv);
std::optional<QByteArray> aes256CbcEncrypt(const QByteArray &plain, const QByteArray &key,
                                           const QByteArray &iv);

} // namespace platform
