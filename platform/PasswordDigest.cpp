#include "platform/PasswordDigest.h"

#include "platform/Gbk.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored text can come from a copied or edited database file; a huge iteration count in it must not
// hang the login window.
constexpr int kMaxIterations = 10000000;

// The password's bytes are its GBK bytes. A text GBK cannot hold (the GBK layer would drop characters,
// so "a" and "a😀" would match) is digested as UTF-8 after a NUL, which no GBK text of a password holds.
QByteArray passwordBytes(const QString& password)
{
    const QByteArray gbk = Gbk::encode(password);
    if (Gbk::decode(gbk) == password)
        return gbk;
    return QByteArray(1, '\0') + password.toUtf8();
}

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray hash(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char*>(hash.data()));
    return ok == 1 ? hash : QByteArray();
}

bool decodeBase64(const QString& text, QByteArray& out)
{
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.isEmpty())
        return false;
    out = *result;
    return true;
}

} // namespace

namespace PasswordDigest {

QString make(const QString& password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return {};
    const QByteArray hash = derive(passwordBytes(password), salt, kIterations);
    if (hash.isEmpty())
        return {};
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool numeric = false;
    const int iterations = parts.at(1).toInt(&numeric);
    if (!numeric || iterations < 1 || iterations > kMaxIterations)
        return false;
    QByteArray salt;
    QByteArray expected;
    if (!decodeBase64(parts.at(2), salt) || !decodeBase64(parts.at(3), expected) || salt.isEmpty() ||
        expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(passwordBytes(password), salt, iterations);
    return actual.size() == kHashBytes &&
           CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}

} // namespace PasswordDigest
