/*
 * Pins how a password becomes a salted digest and how an entry is compared with it, including
 * stored texts that are empty or no digest. SetIterations sets a count that later Hash calls
 * share, so a test that checks the count sets it itself.
 */
#include "business/accounts/PasswordDigest.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(PasswordDigest, MatchesIgnoringCaseAndOuterBlanksOnly)
{
    PasswordDigest::SetIterations(1000);
    const QString stored = PasswordDigest::Hash(QStringLiteral(" Secret7 "));
    EXPECT_TRUE(PasswordDigest::IsDigest(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("SECRET7"), Qt::CaseInsensitive));
    EXPECT_NE(stored, PasswordDigest::Hash(QStringLiteral("Secret7"))) << "each digest has its own salt";

    // Against " Secret7 " the entry "SECRET7  " matches, but the inner blank of "Secret 7" counts
    // as a character.
    const struct { const char *entry; bool matches; } cases[] = {
        {"secret7", true}, {"SECRET7  ", true}, {"Secret7", true},
        {"Secret 7", false}, {"Secret8", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasswordDigest::Matches(QString::fromLatin1(c.entry), stored), c.matches) << c.entry;
}

// A blank password hashes to empty text, and empty stored text matches blank entries only.
TEST(PasswordDigest, EmptyAndForeignStoredTexts)
{
    EXPECT_TRUE(PasswordDigest::Hash(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(PasswordDigest::Matches(QString(), QString()));
    EXPECT_TRUE(PasswordDigest::Matches(QStringLiteral("  "), QString()));
    EXPECT_FALSE(PasswordDigest::Matches(QStringLiteral("x"), QString()));
    // A clear text left by an older database is never taken as a digest.
    EXPECT_FALSE(PasswordDigest::IsDigest(QStringLiteral("SECRET7")));
    EXPECT_FALSE(PasswordDigest::Matches(QStringLiteral("SECRET7"), QStringLiteral("SECRET7")));
    EXPECT_FALSE(PasswordDigest::Matches(QStringLiteral("a"), QStringLiteral("pbkdf2-sha256$x$$")));
}

// The count is written into the digest, so one made with 50 still matches after the setting moves
// to 70.
TEST(PasswordDigest, StoredDigestKeepsItsOwnWork)
{
    PasswordDigest::SetIterations(50);
    const QString stored = PasswordDigest::Hash(QStringLiteral("pw"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$50$")));
    PasswordDigest::SetIterations(70);
    EXPECT_TRUE(PasswordDigest::Matches(QStringLiteral("PW"), stored));
}
