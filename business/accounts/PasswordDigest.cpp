/*
 * Turns a password into a salted PBKDF2 text and checks entries against it. Hash and Matches both
 * go through Derive, which normalises the password first, so the two sides agree on case and outer
 * blanks. The iteration count is shared by the whole process and affects new digests only.
 */
#include "business/accounts/PasswordDigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace Corbalt::PasswordDigest {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Slow enough to make guessing a stolen database costly, quick enough for a login.
constexpr int kDefaultIterations = 60000;
int g_iterations = kDefaultIterations;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray Derive(const QString &sPassword, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, Normalised(sPassword).toUtf8(), salt,
                                              iterations, kHashBytes);
}

bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes, so one mismatch anywhere leaves it nonzero.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString Normalised(const QString &sPassword)
{
    return sPassword.trimmed().toUpper();
}

QString Hash(const QString &sPassword)
{
    if (Normalised(sPassword).isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = Derive(sPassword, salt, g_iterations);
    // The count and salt travel with the hash because Matches needs both to repeat the derivation.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(g_iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

void SetIterations(int iterations)
{
    // Zero or a negative count restores the default of 60000.
    g_iterations = iterations > 0 ? iterations : kDefaultIterations;
}

bool IsDigest(const QString &sStored)
{
    const QStringList parts = sStored.split(QLatin1Char('$'));
    bool ok = false;
    // Base64 has no "$", so a well-formed digest splits into exactly four parts.
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt(&ok) > 0 && ok && !parts[2].isEmpty()
           && !parts[3].isEmpty();
}

bool Matches(const QString &sEntry, const QString &sStored)
{
    if (sStored.isEmpty())
        return Normalised(sEntry).isEmpty();
    if (!IsDigest(sStored))
        return false;
    const QStringList parts = sStored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // Derives with the stored count, not the current one. A stored hash that does not decode to 32
    // bytes fails on length.
    return SameBytes(Derive(sEntry, salt, parts[1].toInt()), expected);
}

} // namespace Corbalt::PasswordDigest
