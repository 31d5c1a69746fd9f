/*
 * Checks Ed25519 signatures over bytes in memory or over a mapped file. Both public functions end
 * in one helper that parses the key, makes sure of its type and runs the verification, and any
 * step that fails makes the result false. The OpenSSL objects are held by smart pointers, so every
 * early return frees them.
 */
#include "platform/SignatureCheck.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFile>

#include <memory>

namespace {

bool verifyBytes(const unsigned char* data, size_t size, const QByteArray& signature,
                 const QByteArray& publicKeyPem)
{
    if (signature.isEmpty() || publicKeyPem.isEmpty())
        return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    // The PEM reader accepts other key types too, such as RSA, so the type is tested before the
    // key is used.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL refuses one here.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 signs the whole message at once: OpenSSL takes it in one piece, never in parts.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), data, size) == 1;
}

} // namespace

namespace SignatureCheck {

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    return verifyBytes(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
                       signature, publicKeyPem);
}

bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty range cannot be mapped, yet an empty file can have a valid signature, so it is
    // checked as empty data.
    if (size == 0) // nothing to map
        return verify(QByteArray(), signature, publicKeyPem);
    // The mapping lasts only as long as the file object, so the check has to finish before this
    // function returns.
    const uchar* mapped = file.map(0, size);
    return mapped && verifyBytes(mapped, size_t(size), signature, publicKeyPem);
}

} // namespace SignatureCheck
