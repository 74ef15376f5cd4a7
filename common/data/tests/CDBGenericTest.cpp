/*
 * Checks that CDBGeneric keeps the caller's connection, and that InitalizeRecordset closes the old
 * recordset and leaves a new one that can be opened.
 */
#include "common/data/CDBGeneric.h"

#include "testing/DbFixture.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Platform::Recordset;

namespace {

class CDBGenericTest : public Corbalt::Testing::BackendTest
{
};

TEST_P(CDBGenericTest, HoldsTheCallersConnection)
{
    CDBGeneric generic;
    EXPECT_FALSE(generic.ActiveConnection().IsOpen());
    generic.SetActiveConnection(db());
    EXPECT_TRUE(generic.ActiveConnection().IsOpen());
}

TEST_P(CDBGenericTest, InitalizeRecordsetClosesTheOldOne)
{
    CDBGeneric generic;
    Recordset rst;
    generic.InitalizeRecordset(rst, db()); // an empty variable is fine
    EXPECT_FALSE(rst.IsOpen());

    rst.Open(QStringLiteral("SELECT 1 AS One"), db());
    const Recordset elsewhere = rst; // another holder of the same recordset
    ASSERT_TRUE(elsewhere.IsOpen());
    generic.InitalizeRecordset(rst, db());
    // The copy is what proves the close: rst now holds a new recordset, which would be unopened
    // even if the old one had been dropped without closing it.
    EXPECT_FALSE(elsewhere.IsOpen());
    EXPECT_FALSE(rst.IsOpen());

    rst.Open(QStringLiteral("SELECT 2 AS Two"), db());
    EXPECT_EQ(rst.Value(QStringLiteral("Two")).toInt(), 2);
    EXPECT_FALSE(elsewhere.IsOpen()); // the new one is a recordset of its own
}

CORBALT_INSTANTIATE_BACKENDS(CDBGenericTest);

} // namespace
