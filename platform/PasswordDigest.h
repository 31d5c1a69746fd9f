#pragma once

#include <QString>

// The one-way digest kept in zhmm.密码 instead of the password: PBKDF2-HMAC-SHA256 with a random salt,
// stored together with its parameters as one text, "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and
// hash in base64). A digest is never logged or shown.
namespace PasswordDigest {

// A new digest of `password` with a fresh random salt; empty only when the random source fails.
QString make(const QString& password);

// Whether `password` matches `stored`. A stored text that is empty or not of the form above matches
// nothing, so an account without a readable digest cannot be logged into.
bool verify(const QString& password, const QString& stored);

} // namespace PasswordDigest
