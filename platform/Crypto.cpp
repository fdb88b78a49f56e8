#include "platform/Crypto.h"

// The AES block functions are marked deprecated in OpenSSL 3 but remain part of it;
// short texts are decrypted with them (see shortDecrypt()).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct CtxFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// One cipher context per thread. The cipher is fetched once, and the key schedule
// is kept while the same key serves call after call; only the vector is set anew.
struct CipherState {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx{EVP_CIPHER_CTX_new()};
    EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    QByteArray key;
    int direction = -1;
    ~CipherState() { EVP_CIPHER_free(cipher); }
};

std::optional<QByteArray> aesCbc(bool encrypt, const QByteArray &in, const QByteArray &key,
                                 const QByteArray &iv)
{
    if (key.size() != 32 || iv.size() != 16)
        return std::nullopt;
    thread_local CipherState state;
    if (!state.ctx || !state.cipher)
        return std::nullopt;
    EVP_CIPHER_CTX *ctx = state.ctx.get();
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    const int direction = encrypt ? 1 : 0;
    int ok;
    if (state.direction == direction && state.key == key) {
        ok = EVP_CipherInit_ex2(ctx, nullptr, nullptr, v, direction, nullptr);
    } else {
        const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
        ok = EVP_CipherInit_ex2(ctx, state.cipher, k, v, direction, nullptr);
        state.key = ok == 1 ? key : QByteArray();
        state.direction = ok == 1 ? direction : -1;
    }
    if (ok != 1)
        return std::nullopt;
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx, o, &written, reinterpret_cast<const unsigned char *>(in.constData()),
                         int(in.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx, o + written, &tail) != 1)
        return std::nullopt;
    out.truncate(written + tail);
    return out;
}

// Texts up to this size are decrypted without the EVP interface. Its first use sets up
// OpenSSL's providers, some milliseconds and a megabyte or two of memory: a price the
// home screen would pay for its few short interface texts. Long texts (pages, chapters)
// go through EVP, whose hardware-accelerated CBC is many times faster on them.
constexpr qsizetype kShortText = 1024;

struct ShortKey {
    QByteArray key;
    AES_KEY schedule;
    bool valid = false;
};

// AES-256-CBC decryption with PKCS7 padding through the block functions, the same
// answers as EVP's: no value for an empty input, one that is not whole blocks, or a
// bad padding.
std::optional<QByteArray> shortDecrypt(const QByteArray &in, const QByteArray &key, const QByteArray &iv)
{
    if (in.isEmpty() || in.size() % AES_BLOCK_SIZE != 0)
        return std::nullopt;
    thread_local ShortKey cached;
    if (!cached.valid || cached.key != key) {
        cached.valid = AES_set_decrypt_key(reinterpret_cast<const unsigned char *>(key.constData()), 256,
                                           &cached.schedule) == 0;
        cached.key = cached.valid ? key : QByteArray();
        if (!cached.valid)
            return std::nullopt;
    }
    unsigned char vector[AES_BLOCK_SIZE];
    std::memcpy(vector, iv.constData(), AES_BLOCK_SIZE);
    QByteArray out(in.size(), Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    AES_cbc_encrypt(reinterpret_cast<const unsigned char *>(in.constData()), o, size_t(in.size()), &cached.schedule,
                    vector, AES_DECRYPT);
    const int pad = o[in.size() - 1];
    if (pad < 1 || pad > AES_BLOCK_SIZE)
        return std::nullopt;
    for (qsizetype i = in.size() - pad; i < in.size(); ++i) {
        if (o[i] != pad)
            return std::nullopt;
    }
    out.truncate(in.size() - pad);
    return out;
}

} // namespace

namespace {

// The value of each character of the alphabet; 0xff for every other character.
struct DecodeTable {
    unsigned char value[128];
    constexpr DecodeTable() : value()
    {
        for (unsigned char &v : value)
            v = 0xff;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
};
constexpr DecodeTable kDecode;

unsigned unitOf(char c) { return static_cast<unsigned char>(c); }
unsigned unitOf(QChar c) { return c.unicode(); }

template<typename Text>
unsigned valueOf(const Text &text, qsizetype i)
{
    const unsigned code = unitOf(text[i]);
    return code < 128 ? kDecode.value[code] : 0xffu;
}

template<typename Text>
std::optional<QByteArray> decodeStrict(const Text &text)
{
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return std::nullopt;
    if (n == 0)
        return QByteArray();
    // Padding only in the last group, only at its end, one or two characters.
    const int pad = unitOf(text[n - 1]) != '=' ? 0 : unitOf(text[n - 2]) != '=' ? 1 : 2;
    QByteArray out(n / 4 * 3 - pad, Qt::Uninitialized);
    char *w = out.data();
    const qsizetype whole = pad ? n - 4 : n; // the groups without padding
    for (qsizetype i = 0; i < whole; i += 4) {
        const unsigned a = valueOf(text, i), b = valueOf(text, i + 1), c = valueOf(text, i + 2),
                       d = valueOf(text, i + 3);
        if ((a | b | c | d) > 63)
            return std::nullopt;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6) | d;
        *w++ = char(triple >> 16);
        *w++ = char((triple >> 8) & 0xff);
        *w++ = char(triple & 0xff);
    }
    if (pad) {
        const unsigned a = valueOf(text, n - 4), b = valueOf(text, n - 3);
        const unsigned c = pad == 1 ? valueOf(text, n - 2) : 0;
        if ((a | b | c) > 63)
            return std::nullopt;
        const unsigned triple = (a << 18) | (b << 12) | (c << 6);
        *w++ = char(triple >> 16);
        if (pad == 1)
            *w++ = char((triple >> 8) & 0xff);
    }
    return out;
}

} // namespace

std::optional<QByteArray> base64DecodeStrict(QByteArrayView text)
{
    return decodeStrict(text);
}

std::optional<QByteArray> base64DecodeStrict(QStringView text)
{
    return decodeStrict(text);
}

QByteArray base64Encode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; i += 3) {
        const unsigned a = b[i];
        const unsigned c1 = i + 1 < n ? b[i + 1] : 0;
        const unsigned c2 = i + 2 < n ? b[i + 2] : 0;
        const unsigned triple = (a << 16) | (c1 << 8) | c2;
        out.append(kAlphabet[(triple >> 18) & 63]);
        out.append(kAlphabet[(triple >> 12) & 63]);
        out.append(i + 1 < n ? kAlphabet[(triple >> 6) & 63] : '=');
        out.append(i + 2 < n ? kAlphabet[triple & 63] : '=');
    }
    return out;
}

std::optional<QByteArray> aes256CbcDecrypt(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv)
{
    if (key.size() != 32 || iv.size() != 16)
        return std::nullopt;
    if (cipher.size() <= kShortText)
        return shortDecrypt(cipher, key, iv);
    return aesCbc(false, cipher, key, iv);
}

std::optional<QByteArray> aes256CbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv)
{
    return aesCbc(true, plain, key, iv);
}

} // namespace platform
