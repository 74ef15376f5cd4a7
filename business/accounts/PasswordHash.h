#pragma once

#include <QString>

// The stored form of a login password: a salted PBKDF2-SHA256 key of the text as the login
// compares it (trimmed, in capitals), never the password itself.
//
//     pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
//
// A database from before passwords were hashed carries its clear text as "plain$<text>" until
// the program first sees it and hashes it (the migration cannot run PBKDF2 in SQL).
namespace Corbalt::PasswordHash {

// Slow enough to make guessing a stolen hash costly (about a fifth of a second here), quick
// enough for a login. The count is stored with each hash, so raising it later leaves older
// hashes readable.
inline constexpr int kIterations = 100000;

// The count new hashes take: kIterations, or what a test set to keep its many hashes quick (0
// goes back to kIterations). Checking a hash always uses the count stored with it.
int Iterations();
void SetIterations(int iterations);

// The text the login compares: surrounding blanks off, in capitals.
QString Normalized(const QString &password);

// A new hash of the password with a fresh random salt. The empty password has no hash: an
// empty text comes back.
QString Make(const QString &password);

// Whether the entry is the password of the stored hash. The derived keys are compared in
// constant time. A stored text that is no hash of ours (blank, clear text, damaged) matches
// nothing.
bool Matches(const QString &stored, const QString &entry);

// A clear text carried over from an older database, and the text it carries.
bool IsCarried(const QString &stored);
QString CarriedText(const QString &stored);

} // namespace Corbalt::PasswordHash
