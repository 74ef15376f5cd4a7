/*
 * Checks a container that keeps items in insertion order, counts positions from one and finds
 * items by an optional key without regard to case. Tests start from a fresh sample() where they
 * need one, and values() reads the items back by iteration, so order is checked apart from lookup.
 * Failure shows in different ways: Add and Remove return false, Find returns a null pointer,
 * IndexOf returns 0, and Item and AddOrRaise raise.
 */
#include "testing/TestSupport.h"

#include "common/KeyedCollection.h"
#include "common/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Corbalt;

namespace {

// The keyless item in the middle makes key order differ from position: "Nba" is the second key but
// the third item, so mixing up the two shows in the tests.
KeyedCollection<int> sample()
{
    KeyedCollection<int> c;
    c.Add(10, QStringLiteral("NFL"));
    c.Add(20); // no key
    c.Add(30, QStringLiteral("Nba"));
    return c;
}

QList<int> values(const KeyedCollection<int> &c)
{
    QList<int> out;
    for (int v : c)
        out.append(v);
    return out;
}

} // namespace

TEST(KeyedCollection, KeepsInsertionOrderAndCountsFromOne)
{
    const auto c = sample();
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(values(c), QList<int>({10, 20, 30}));
    EXPECT_EQ(c.Item(1), 10);
    EXPECT_EQ(c.Item(3), 30);
    EXPECT_EQ(c.Keys(), QStringList({"NFL", "Nba"}));
    EXPECT_EQ(c.KeyAt(2), "");
    EXPECT_EQ(c.KeyAt(3), "Nba"); // as given, not folded
}

TEST(KeyedCollection, KeysCompareWithoutCase)
{
    auto c = sample();
    EXPECT_TRUE(c.HasKey("nfl"));
    EXPECT_TRUE(c.HasKey("NBA"));
    EXPECT_FALSE(c.HasKey("nhl"));
    EXPECT_FALSE(c.HasKey("")); // an empty key is no key
    EXPECT_EQ(c.Item("nBa"), 30);
    EXPECT_EQ(c.IndexOf("NBA"), 3);
    EXPECT_EQ(c.IndexOf("nhl"), 0);
    // Find points at the stored item itself, so the write below must show through Item(1). The
    // ASSERT keeps a null result from being dereferenced.
    ASSERT_NE(c.Find("nfl"), nullptr);
    *c.Find("nfl") = 11;
    EXPECT_EQ(c.Item(1), 11);
    EXPECT_EQ(c.Find("nhl"), nullptr);
}

TEST(KeyedCollection, DuplicateKeyIsRefused)
{
    auto c = sample();
    EXPECT_FALSE(c.Add(99, "nfl"));
    EXPECT_EQ(values(c), QList<int>({10, 20, 30}));
    EXPECT_EQ(c.Item("NFL"), 10);
    EXPECT_TRUE(c.Add(40)); // items without a key never collide
    EXPECT_TRUE(c.Add(50));
    EXPECT_CORBALT_ERROR(c.AddOrRaise(99, "NBA"), RuntimeError::DuplicateKey);
    // Three sample items plus the two without keys; neither refused add may leave anything behind.
    EXPECT_EQ(c.Count(), 5);
}

// A bad position and an unknown key raise different errors, so callers can tell them apart.
TEST(KeyedCollection, MissingItemsRaiseRuntimeErrors)
{
    const auto c = sample();
    EXPECT_CORBALT_ERROR(c.Item(0), RuntimeError::SubscriptOutOfRange);
    EXPECT_CORBALT_ERROR(c.Item(4), RuntimeError::SubscriptOutOfRange);
    EXPECT_CORBALT_ERROR(c.Item("nhl"), RuntimeError::InvalidProcedureCall);
}

// Removing an item moves later ones down, so the key lookup has to move with them: "Nba" goes from
// position 3 to 2.
TEST(KeyedCollection, RemoveKeepsKeysPointingAtTheirItems)
{
    auto c = sample();
    EXPECT_TRUE(c.Remove("nfl"));
    EXPECT_EQ(values(c), QList<int>({20, 30}));
    EXPECT_EQ(c.Item("nba"), 30);
    EXPECT_EQ(c.IndexOf("nba"), 2);
    EXPECT_EQ(c.IndexOf("Nba"), 2); // spelled as added, too
    EXPECT_FALSE(c.HasKey("nfl"));
    EXPECT_FALSE(c.HasKey("NFL"));
    EXPECT_TRUE(c.Add(10, "NFL")); // the key is free again, added at the end
    EXPECT_EQ(c.IndexOf("nfl"), 3);

    // Position 1 now holds the keyless 20, and taking it out leaves two items, which puts position
    // 3 out of range below.
    EXPECT_TRUE(c.Remove(1));
    EXPECT_EQ(values(c), QList<int>({30, 10}));
    EXPECT_FALSE(c.Remove(3));
    EXPECT_FALSE(c.Remove(0));
    EXPECT_FALSE(c.Remove("nhl"));

    // Clear must drop the keys along with the items, or lookups would still find them.
    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(c.HasKey("nba"));
    EXPECT_FALSE(c.HasKey("Nba"));
}

TEST(KeyedCollection, HoldsSharedObjects)
{
    struct Game
    {
        int id;
    };
    KeyedCollection<std::shared_ptr<Game>> games;
    auto game = std::make_shared<Game>(Game{7});
    games.Add(game, "G7");
    // The collection holds a shared pointer, not a copy of the object, so a change made outside is
    // seen through the key.
    game->id = 8;
    EXPECT_EQ(games.Item("g7")->id, 8);
}

// The test is for presence, not for a meaningful value. A string argument is looked up as a key
// and an integer as a position counted from one.
TEST(KeyedCollection, IsInCollectionByKeyOrPosition)
{
    KeyedCollection<QString> pushed;
    pushed.Add(QString(), QStringLiteral("101-1"));
    pushed.Add(QStringLiteral("x"), QStringLiteral("102-1"));
    EXPECT_TRUE(IsInCollection(pushed, QStringLiteral("101-1"))) << "an empty item is still there";
    EXPECT_TRUE(IsInCollection(pushed, QStringLiteral("102-1")));
    EXPECT_FALSE(IsInCollection(pushed, QStringLiteral("103-1")));
    EXPECT_FALSE(IsInCollection(pushed, QString()));
    EXPECT_TRUE(IsInCollection(pushed, 2));
    EXPECT_FALSE(IsInCollection(pushed, 3));
}
