// The floor the benchmarks set our layers beside: content texts decrypted with bare
// OpenSSL EVP calls under the fixture bundle's key, read from bare sqlite3 statements.
#pragma once

#include "support/TestEnv.h"

#include <QByteArray>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace benchfloor {

// Base64 AES-256-CBC text to plain text, one cipher context for every call. An empty
// string stands for no text (a NULL or empty cell, bad base64, a bad padding).
struct Floor {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    unsigned char key[32];
    unsigned char iv[16];

    Floor()
    {
        const QByteArray k = testenv::FixtureBundle::key();
        const QByteArray v = testenv::FixtureBundle::iv();
        std::memcpy(key, k.constData(), 32);
        std::memcpy(iv, v.constData(), 16);
    }
    ~Floor() { EVP_CIPHER_CTX_free(ctx); }
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    std::string decrypt(const unsigned char *b64, int len)
    {
        if (!b64 || len <= 0)
            return {};
        std::string raw(size_t(len) / 4 * 3 + 3, '\0');
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(raw.data()), b64, len);
        if (n < 0)
            return {};
        while (len > 0 && b64[len - 1] == '=') {
            --n;
            --len;
        }
        std::string out(size_t(n) + 16, '\0');
        int a = 0, b = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        auto *o = reinterpret_cast<unsigned char *>(out.data());
        if (EVP_DecryptUpdate(ctx, o, &a, reinterpret_cast<unsigned char *>(raw.data()), n) != 1
            || EVP_DecryptFinal_ex(ctx, o + a, &b) != 1)
            return {};
        out.resize(size_t(a + b));
        return out;
    }

    // The cell of the current row of a stepped statement.
    std::string decryptColumn(sqlite3_stmt *st, int column)
    {
        return decrypt(sqlite3_column_text(st, column), sqlite3_column_bytes(st, column));
    }
};

} // namespace benchfloor
