#include "app/DudoConfig.h"
#include "platform/Crypto.h"
#include "support/TestEnv.h"

#include <QtTest>

using testenv::FixtureBundle;

namespace {

// NIST SP 800-38A, F.2.5 / F.2.6: CBC-AES256.
const QByteArray kPlain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                              "ae2d8a571e03ac9c9eb76fac45af8e51"
                                              "30c81c46a35ce411e5fbc1191a0a52ef"
                                              "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray kCipher = QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                               "9cfc4e967edb808d679f777bc6702c7d"
                                               "39f23369a9d9bacfa530e26304231461"
                                               "b2eb05e2c39be9fcda6c19078c6a9d1b");

} // namespace

class CryptoTest : public QObject {
    Q_OBJECT

    DudoConfig config_;

private slots:
    void initTestCase()
    {
        config_.setSettings_main_app({
            {"content_key", QString::fromLatin1(platform::base64Encode(FixtureBundle::key()))},
            {"4", QString::fromLatin1(platform::base64Encode(FixtureBundle::iv()))}});
    }

    void nistVectors()
    {
        // With PKCS7 the four NIST blocks come first, then one block of padding.
        const auto cipher = platform::aes256CbcEncrypt(kPlain, FixtureBundle::key(), FixtureBundle::iv());
        QVERIFY(cipher);
        QCOMPARE(cipher->size(), 80);
        QCOMPARE(cipher->left(64), kCipher);
        const auto plain = platform::aes256CbcDecrypt(*cipher, FixtureBundle::key(), FixtureBundle::iv());
        QVERIFY(plain);
        QCOMPARE(*plain, kPlain);
        // The NIST plaintext is not UTF-8: the decryption succeeds but yields no text.
        const QString text = config_.Decrypt(QString::fromLatin1(platform::base64Encode(*cipher)));
        QVERIFY(text.isNull());
    }

    // Short and long ciphers are decrypted by different routes (up to 1,024 bytes and
    // beyond): both give back the plain bytes and both refuse a bad padding, whether
    // the last byte or one before it is wrong.
    void roundTripsAndPaddingOnBothRoutes_data()
    {
        QTest::addColumn<int>("plainSize");
        QTest::addColumn<int>("flip"); // -1: none; else the byte of the last block to spoil
        for (int size : {0, 1, 15, 16, 17, 1006, 1007, 1008, 1023, 1024, 5000}) {
            QTest::addRow("%d bytes", size) << size << -1;
        }
        QTest::newRow("short, pad value out of range") << 1006 << 15;
        QTest::newRow("short, pad byte before the last") << 1006 << 14;
        QTest::newRow("long, pad value out of range") << 1070 << 15;
        QTest::newRow("long, pad byte before the last") << 1070 << 14;
    }

    void roundTripsAndPaddingOnBothRoutes()
    {
        QFETCH(int, plainSize);
        QFETCH(int, flip);
        QByteArray plain(plainSize, Qt::Uninitialized);
        for (int i = 0; i < plainSize; ++i)
            plain[i] = char(i * 7 + 3);
        auto cipher = platform::aes256CbcEncrypt(plain, FixtureBundle::key(), FixtureBundle::iv());
        QVERIFY(cipher);
        QCOMPARE(cipher->size(), (plainSize / 16 + 1) * 16);
        if (flip < 0) {
            QCOMPARE(platform::aes256CbcDecrypt(*cipher, FixtureBundle::key(), FixtureBundle::iv()), plain);
            return;
        }
        // In CBC a byte of the block before the last lands on the same byte of the last
        // plain block; flipping its high bit spoils the padding there.
        (*cipher)[cipher->size() - 32 + flip] = char((*cipher)[cipher->size() - 32 + flip] ^ 0x80);
        QVERIFY(!platform::aes256CbcDecrypt(*cipher, FixtureBundle::key(), FixtureBundle::iv()).has_value());
    }

    void decryptsUtf8Text()
    {
        for (const QString &s : {QStringLiteral("Hello"), QStringLiteral("Grüße, 你好, ▲ and <b>&amp;</b>"),
                                 QString(16, QLatin1Char('x'))}) {
            const QString out = config_.Decrypt(FixtureBundle::encrypt(s));
            QCOMPARE(out, s);
        }
    }

    void decryptFailures_data()
    {
        QTest::addColumn<QString>("input");
        const QString good = FixtureBundle::encrypt("A sentence long enough for three blocks of cipher.");
        QTest::newRow("no input") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("line break inside") << good.left(20) + "\n" + good.mid(20);
        QTest::newRow("space inside") << good.left(20) + " " + good.mid(20);
        QTest::newRow("outside the alphabet") << good.left(20) + "*" + good.mid(21);
        // 12 bytes: not a whole number of blocks.
        QTest::newRow("not a block multiple") << QString::fromLatin1(platform::base64Encode(QByteArray(12, 'a')));
        QTest::newRow("wrong padding") << QString::fromLatin1(platform::base64Encode(kCipher));
        QTest::newRow("missing padding chars") << good.left(good.size() - 1);
    }

    void decryptFailures()
    {
        QFETCH(QString, input);
        const QString out = config_.Decrypt(input);
        QVERIFY(!out.isNull());
        QCOMPARE(out, QString(""));
    }

    void missingKeyGivesEmptyText()
    {
        DudoConfig bare;
        QCOMPARE(bare.Decrypt(FixtureBundle::encrypt("x")), QString(""));
    }

    void strictBase64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray("") << true << QByteArray();
        QTest::newRow("one pad") << QByteArray("YWI=") << true << QByteArray("ab");
        QTest::newRow("two pads") << QByteArray("YQ==") << true << QByteArray("a");
        QTest::newRow("no pads") << QByteArray("YWJj") << true << QByteArray("abc");
        QTest::newRow("unpadded") << QByteArray("YQ") << false << QByteArray();
        QTest::newRow("trailing newline") << QByteArray("YWJj\n") << false << QByteArray();
        QTest::newRow("pad in middle") << QByteArray("YQ==YWJj") << false << QByteArray();
        QTest::newRow("url alphabet") << QByteArray("YW-_") << false << QByteArray();
        QTest::newRow("three pads") << QByteArray("Y===") << false << QByteArray();
        QTest::newRow("four pads") << QByteArray("====") << false << QByteArray();
        QTest::newRow("pad before a letter") << QByteArray("YW=j") << false << QByteArray();
        QTest::newRow("space in a later group") << QByteArray("YWJjYW j") << false << QByteArray();
        QTest::newRow("byte above ASCII") << QByteArray("YWJ\xe9") << false << QByteArray();
        QTest::newRow("two groups, padded") << QByteArray("YWJjZA==") << true << QByteArray("abcd");
    }

    void strictBase64()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        const auto out = platform::base64DecodeStrict(text);
        QCOMPARE(out.has_value(), ok);
        if (ok) {
            QCOMPARE(*out, bytes);
            QCOMPARE(platform::base64Encode(bytes), text);
        }
        // The same text as UTF-16 decodes the same way.
        const auto fromUtf16 = platform::base64DecodeStrict(QStringView(QString::fromLatin1(text)));
        QCOMPARE(fromUtf16.has_value(), ok);
        if (ok)
            QCOMPARE(*fromUtf16, bytes);
    }

    // A UTF-16 unit whose low byte is a Base64 character is not that character.
    void strictBase64RejectsWideCharacters()
    {
        const QString text = QStringLiteral("YWJ") + QChar(0x0100 + 'j');
        QVERIFY(!platform::base64DecodeStrict(QStringView(text)).has_value());
        QVERIFY(platform::base64DecodeStrict(QStringView(u"YWJj")).has_value());
    }
};

QTEST_GUILESS_MAIN(CryptoTest)
#include "test_crypto.moc"
