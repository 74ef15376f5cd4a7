// CWagers::DeleteWagers on both back-ends: the listed wagers with their picks, all or none.

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class DeleteWagersTest : public BackendTest
{
protected:
    int wager()
    {
        if (game == 0) {
            player = book().Player().Alias("Pat").Add();
            game = book().Game().On(book().Day()).Add();
            book().Line().Game(game).Spread("-3.5").Add();
        }
        return book().Wager().Player(player).Amount("10").Pick(game).Spread(Side::Home).Add();
    }
    QList<int> column(const QString &sql)
    {
        QList<int> ids;
        QSqlQuery query(db().database());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        while (query.next())
            ids << query.value(0).toInt();
        return ids;
    }
    int player = 0, game = 0;
};

TEST_P(DeleteWagersTest, DeletesTheListedWagersWithTheirPicks)
{
    const int a = wager(), b = wager(), c = wager();
    CWagers wagers;
    wagers.SetActiveConnection(db());
    EXPECT_TRUE(wagers.DeleteWagers({c, 0, -5, a}));
    EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager")), QList<int>{b});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT WagerID FROM Picks")), QList<int>{b});
    EXPECT_TRUE(wagers.DeleteWagers({}));
}

TEST_P(DeleteWagersTest, AFailureDeletesNoneAndSaysWhere)
{
    const int a = wager(), b = wager();
    QSqlQuery query(db().database());
    const QString refuse =
        backend() == Platform::Backend::SQLite
            ? QStringLiteral("CREATE TRIGGER trRefuse BEFORE DELETE ON Wager WHEN OLD.WagerID = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(b)
            : QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER trRefuse BEFORE DELETE ON Wager FOR EACH ROW "
                             "WHEN (OLD.WagerID = %1) EXECUTE FUNCTION refuse_row()")
                  .arg(b);
    ASSERT_TRUE(query.exec(refuse)) << query.lastError().text().toStdString();
    CWagers wagers;
    wagers.SetActiveConnection(db());
    try {
        wagers.DeleteWagers({a, b});
        ADD_FAILURE() << "no error raised";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), "Delete Wagers");
        EXPECT_TRUE(e.Description().contains("refused")) << e.Description().toStdString();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager ORDER BY WagerID")), (QList<int>{a, b}));
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(DeleteWagersTest);
