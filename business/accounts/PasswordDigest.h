#pragma once

#include <QString>

namespace Corbalt::PasswordDigest {

// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64), over the
// text the login compares (trimmed and upper-cased, so letter case and outer blanks never
// matter). An empty password stores as the empty text.
QString Hash(const QString &sPassword);

// True when the typed text is the stored password. The comparison of the hashes takes the
// same time wherever they differ. An empty stored text accepts only an empty entry; a stored
// text that is not of the hashed form never matches.
bool Matches(const QString &sEntry, const QString &sStored);

// True for a stored text of the hashed form (a database may still hold an older clear text).
bool IsDigest(const QString &sStored);

// The work of new digests (stored ones keep their own). Tests lower it to stay quick.
void SetIterations(int iterations);

// The text the digest is taken of.
QString Normalised(const QString &sPassword);

} // namespace Corbalt::PasswordDigest
