#pragma once

#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Corbalt::Testing {

// Rows of the book for the sport, team and translation tests: sports, teams and seasons from the
// small book, the rest written straight to the database.
class ReferenceTest : public BackendTest
{
protected:
    int key(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    int count(const QString &sql, const QVariantList &values = {}) { return key(sql, values); }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }

    int sport(const QString &name) { return book().Sport().Name(name).Add(); }
    int team(int sportID, const QString &name, int editable = 1)
    {
        return book().Team().Sport(sportID).Name(name).Editable(editable != 0).Add();
    }
    int translation(int sportID, int teamID, const QString &text)
    {
        return key(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) VALUES (?, ?, ?) "
                                  "RETURNING TranslateID"),
                   {sportID, teamID, text});
    }
    int season(int sportID, int year)
    {
        return book().Season().Sport(sportID).Year(year).BetStyle(SmallBookKeys::kPointSpread).Add();
    }
    int game(int seasonID, int awayID, int homeID)
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID) VALUES (?, ?, ?) "
                                  "RETURNING ScheduleID"),
                   {seasonID, awayID, homeID});
    }
    int customBet(int sportID)
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, SportID, Description) "
                                  "VALUES (2, 3, ?, 'Two team teaser') RETURNING CustomBetID"),
                   {sportID});
    }
    // A wager of one pick on a game; customBetID 0 for none.
    int wager(int seasonID, int scheduleID, int customBetID = 0)
    {
        if (m_player == 0)
            m_player = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Reference Tester') RETURNING PlayerID"));
        const int wagerID = key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerAmt) VALUES (?, ?, ?) "
                                               "RETURNING WagerID"),
                                {m_player, customBetID == 0 ? Variant::Null() : QVariant(customBetID), MoneyValue(10.0)});
        key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID) VALUES (?, ?, ?) RETURNING PickID"),
            {wagerID, seasonID, scheduleID});
        return wagerID;
    }

    // Runs a statement of one back-end's own dialect (trigger bodies), past the data layer.
    void exec(const QString &sql)
    {
        QSqlQuery query(db().database());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    // Makes every further statement of the kind on the table fail, to see what a failure leaves.
    void refuse(const QString &when, const QString &table)
    {
        if (backend() == Platform::Backend::SQLite) {
            exec(QStringLiteral("CREATE TRIGGER trRefuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(when, table));
        } else {
            exec(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
            exec(QStringLiteral("CREATE TRIGGER trRefuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_row()")
                     .arg(when, table));
        }
    }

private:
    int m_player = 0;
};

} // namespace Corbalt::Testing
