/*
 * Checks how password hashes are made and matched, how damaged stored texts are refused and how
 * carried clear text is told apart. A hash is four parts joined by "$": scheme, iteration count,
 * salt and key. QuickHashes lowers the count for as long as the object lives, so it must stay in
 * scope while a test makes its hashes.
 */
#include "business/accounts/PasswordHash.h"
#include "testing/QuickHashes.h"

#include <gtest/gtest.h>

using namespace Corbalt;

// The one test that pays for the full count.
TEST(PasswordHash, NewHashesTakeTheFullCountAndOldOnesKeepTheirs)
{
    // Declared outside the block so that the hash made under the lowered count outlives the guard.
    QString quick;
    {
        Testing::QuickHashes lowered;
        quick = PasswordHash::Make(QStringLiteral("pw"));
    }
    // Leaving the block has put the full count back; otherwise the second hash below would be made
    // with 1000 as well.
    EXPECT_EQ(PasswordHash::Iterations(), PasswordHash::kIterations);
    EXPECT_TRUE(quick.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    // Matching takes the count from the hash, so one made with 1000 still matches under the full
    // count.
    EXPECT_TRUE(PasswordHash::Matches(quick, QStringLiteral("PW")));
    const QString full = PasswordHash::Make(QStringLiteral("pw"));
    EXPECT_TRUE(full.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::kIterations)));
    EXPECT_TRUE(PasswordHash::Matches(full, QStringLiteral("pw")));
}

TEST(PasswordHash, MatchesThePasswordAsTheLoginComparesIt)
{
    Testing::QuickHashes quick;
    const QString stored = PasswordHash::Make(QStringLiteral(" Secret 7 "));
    EXPECT_FALSE(stored.contains(QStringLiteral("SECRET"), Qt::CaseInsensitive));
    EXPECT_TRUE(PasswordHash::Matches(stored, QStringLiteral("secret 7")));
    EXPECT_TRUE(PasswordHash::Matches(stored, QStringLiteral("\tSECRET 7  ")));
    EXPECT_FALSE(PasswordHash::Matches(stored, QStringLiteral("secret7")));
    EXPECT_FALSE(PasswordHash::Matches(stored, QString()));
    // A fresh salt each time: two books with one password do not share a hash.
    EXPECT_NE(PasswordHash::Make(QStringLiteral("Secret 7")), stored);
    EXPECT_EQ(PasswordHash::Make(QStringLiteral("   ")), QString());
}

TEST(PasswordHash, AStoredTextThatIsNoHashMatchesNothing)
{
    Testing::QuickHashes quick;
    const QString good = PasswordHash::Make(QStringLiteral("pw"));
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[2];
    const QString key = parts[3];
    // The rows fail in different places: no parts at all, another scheme, a count that is zero,
    // huge or no number, a shortened key, an unreadable salt and a fifth part.
    const QString damaged[] = {
        QString(),
        QStringLiteral("PW"),
        QStringLiteral("plain$PW"),
        QStringLiteral("pbkdf2-sha1$10$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$x$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], salt, key.left(20)),
        QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], QStringLiteral("!!"), key),
        QStringLiteral("pbkdf2-sha256$%1$%2$%3$").arg(parts[1], salt, key),
    };
    for (const QString &stored : damaged)
        EXPECT_FALSE(PasswordHash::Matches(stored, QStringLiteral("pw"))) << stored.toStdString();
    // The untouched hash still matches, so the refusals above come from the damage and not from
    // the password.
    EXPECT_TRUE(PasswordHash::Matches(good, QStringLiteral("pw")));
}

// The mark is case-sensitive, and the text after it comes back with its blanks.
TEST(PasswordHash, CarriedClearTextIsRecognisedByItsMarkOnly)
{
    Testing::QuickHashes quick;
    EXPECT_TRUE(PasswordHash::IsCarried(QStringLiteral("plain$ Old ")));
    EXPECT_EQ(PasswordHash::CarriedText(QStringLiteral("plain$ Old ")), QStringLiteral(" Old "));
    EXPECT_FALSE(PasswordHash::IsCarried(QStringLiteral("PLAIN$x")));
    EXPECT_FALSE(PasswordHash::IsCarried(PasswordHash::Make(QStringLiteral("x"))));
    EXPECT_EQ(PasswordHash::CarriedText(QStringLiteral("Old")), QString());
}
