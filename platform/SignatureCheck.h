#pragma once

#include <QByteArray>

// Checks a detached Ed25519 signature of some bytes against a public key (PEM, SubjectPublicKeyInfo)
// with OpenSSL. Anything that is not a valid Ed25519 key or signature fails the check.
namespace SignatureCheck {

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem);

} // namespace SignatureCheck
