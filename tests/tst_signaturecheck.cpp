/*
 * Checks signature verification over a table of genuine, altered and malformed inputs, putting
 * each row twice: with the bytes in memory and with the same bytes in a file. A second test parses
 * the public key that the program ships with and confirms its algorithm, because the table works
 * only with keys of its own.
 */
#include "TestFiles.h"
#include "TestSigningKey.h"

#include "app/UpdateCheck.h"
#include "platform/SignatureCheck.h"

#include <QtTest>

class TestSignatureCheck : public QObject
{
    Q_OBJECT

private slots:
    void verify_data();
    void verify();
    void shippedKeyIsAnEd25519Key();
};

namespace {

QByteArray rsaPublicKeyPem()
{
    return TestSigningKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048))).publicKeyPem();
}

} // namespace

void TestSignatureCheck::verify_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("valid");

    static TestSigningKey release;
    static TestSigningKey other;
    // The literal is split because E is a hex digit and would join the \x7f escape. The length 16
    // is that one byte plus 15 characters.
    const QByteArray program = QByteArray("\x7f"
                                          "ELF new program",
                                          16) +
                               QByteArray(4096, '\x90');
    // Most rows reuse this signature and change one input, so a wrong answer points at that input.
    const QByteArray good = release.sign(program);
    QByteArray flipped = good;
    flipped[10] = char(flipped[10] ^ 1);

    QTest::newRow("signed by the key") << program << good << release.publicKeyPem() << true;
    QTest::newRow("empty file signed") << QByteArray() << release.sign({}) << release.publicKeyPem() << true;
    QTest::newRow("one byte changed")
        << QByteArray(program).replace(100, 1, "A") << good << release.publicKeyPem() << false;
    QTest::newRow("truncated file") << program.left(program.size() - 1) << good << release.publicKeyPem()
                                    << false;
    QTest::newRow("signature altered") << program << flipped << release.publicKeyPem() << false;
    // An Ed25519 signature has 64 bytes, so this one lacks just the last.
    QTest::newRow("signature cut short") << program << good.left(63) << release.publicKeyPem() << false;
    QTest::newRow("no signature") << program << QByteArray() << release.publicKeyPem() << false;
    QTest::newRow("an error page as signature")
        << program << QByteArray("<html>404</html>") << release.publicKeyPem() << false;
    QTest::newRow("signed by another key")
        << program << other.sign(program) << release.publicKeyPem() << false;
    QTest::newRow("no key") << program << good << QByteArray() << false;
    QTest::newRow("garbage key") << program << good << QByteArray("-----BEGIN PUBLIC KEY-----\nxx\n")
                                 << false;
    QTest::newRow("key of another kind") << program << good << rsaPublicKeyPem() << false;
}

void TestSignatureCheck::verify()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, key);
    QTEST(SignatureCheck::verify(data, signature, key), "valid");

    // The same bytes as a file: the same answer.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kmtq"));
    QVERIFY(writeFileBytes(path, data));
    QTEST(SignatureCheck::verifyFile(path, signature, key), "valid");
    // Holds for the row with a validly signed empty file too: a missing file must not pass as an
    // empty one.
    QVERIFY(!SignatureCheck::verifyFile(dir.filePath(QStringLiteral("missing")), signature, key));
}

void TestSignatureCheck::shippedKeyIsAnEd25519Key()
{
    const QByteArray pem = UpdateCheck::shippedPublicKey();
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    // The buffer only borrows the bytes of pem; the parsed key no longer needs it.
    BIO_free(bio);
    QVERIFY(key);
    QCOMPARE(EVP_PKEY_get_id(key), EVP_PKEY_ED25519);
    EVP_PKEY_free(key);
}

QTEST_GUILESS_MAIN(TestSignatureCheck)
#include "tst_signaturecheck.moc"
