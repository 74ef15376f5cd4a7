/*
 * Makes and checks salted PBKDF2 hashes of login passwords, and recognises clear texts carried
 * under a prefix. Make and Matches share one derivation over the normalized text, so changing
 * Normalized would break the match with hashes already stored. Matches does not accept carried
 * texts; a caller has to tell them apart with IsCarried.
 */
#include "business/accounts/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

namespace Corbalt::PasswordHash {

namespace {

const QLatin1String kScheme("pbkdf2-sha256");
const QLatin1String kCarried("plain$");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count above this is damage, not a hash of ours; it must not stall a login.
constexpr int kMaxIterations = 10'000'000;

// Zero means no override, and Iterations then falls back to kIterations.
std::atomic<int> g_iterations{0};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, Normalized(password).toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Every byte is looked at whatever the first difference, so the time taken tells nothing of
// how much of a guess was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Being volatile keeps the compiler from cutting the loop short once a difference is found.
    volatile unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

int Iterations()
{
    const int set = g_iterations.load();
    return set > 0 ? set : kIterations;
}

void SetIterations(int iterations)
{
    g_iterations = iterations > 0 ? iterations : 0;
}

QString Normalized(const QString &password)
{
    return password.trimmed().toUpper();
}

QString Make(const QString &password)
{
    if (Normalized(password).isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The generator fills 32-bit words, four of them for 16 bytes. The salt size must stay a
    // multiple of 4, or the tail would be left uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    const int iterations = Iterations();
    const QByteArray key = derive(password, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool Matches(const QString &stored, const QString &entry)
{
    // A blank text gives one part and fails here, so an empty stored text does not match even an
    // empty entry.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool isNumber = false;
    const int iterations = parts[1].toInt(&isNumber);
    // The count is bounded before any derivation runs, since the work grows with it.
    if (!isNumber || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return sameBytes(derive(entry, salt.decoded, iterations), key.decoded);
}

bool IsCarried(const QString &stored)
{
    return stored.startsWith(kCarried);
}

QString CarriedText(const QString &stored)
{
    // Cuts off only the six characters of the prefix, so a "$" inside the carried text survives:
    // "plain$A$B" gives "A$B".
    return IsCarried(stored) ? stored.mid(kCarried.size()) : QString();
}

} // namespace Corbalt::PasswordHash
