#pragma once

#include <QByteArray>
#include <QString>

// Checks a detached Ed25519 signature of some bytes against a public key (PEM, SubjectPublicKeyInfo)
// with OpenSSL. Anything that is not a valid Ed25519 key or signature fails the check.
namespace SignatureCheck {

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem);

// The same check of a file's content. The file is mapped into memory rather than read, so a large file
// needs no memory of its own size; a file that cannot be opened or mapped fails the check.
bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem);

} // namespace SignatureCheck
