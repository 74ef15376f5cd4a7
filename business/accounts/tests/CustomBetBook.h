#pragma once

#include "business/accounts/CCustomBets.h"
#include "testing/TestSupport.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

namespace Corbalt::Testing {

// The custom bet tests' book: the installed bet types (2 Parlay, 3 Teaser, 4 Round Robin,
// 5 Reverse, 6 If Win Wager) and sports (1 NFL Football, 3 NBA Basketball), with custom bets
// written straight to the table.
class CustomBetBook : public BackendTest
{
protected:
    static constexpr int kParlayType = 2;
    static constexpr int kTeaserType = 3;
    static constexpr int kNFL = 1;
    static constexpr int kNBA = 3;

    void SetUp() override
    {
        BackendTest::SetUp();
        bets.SetActiveConnection(db());
    }
    void TearDown() override
    {
        // The records and the collection hold the connection; let it go with the database.
        bets.Clear();
        bets.SetrstData(Platform::Recordset());
        bets.SetActiveConnection(Platform::Connection());
        BackendTest::TearDown();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int count(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    int stored(int betType) { return count(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE BetTypeID = ?"), {betType}); }

    int addParlay(int teams) { return book().CustomBet().Parlay(teams).Odds(QStringLiteral("2/1")).Add(); }
    int addTeaser(int teams, double points, int sport) { return book().CustomBet().Teaser(teams, points, sport).Add(); }

    // The record AddNew just made (the last one), with its fields set.
    CCustomBet &added(const QList<std::pair<const char *, QString>> &values)
    {
        CCustomBet *record = bets.Item(bets.Count());
        for (const auto &[name, value] : values)
            record->Fields().Item(QString::fromUtf8(name))->SetValue(value);
        return *record;
    }
    CCustomBet &newParlay(const QString &teams)
    {
        bets.AddNew(Parlay);
        return added({{"Teams", teams}, {"Odds", QStringLiteral("2/1")}});
    }
    CCustomBet &newTeaser(const QString &teams, const QString &points, int sport, const QString &odds = "-110")
    {
        bets.AddNew(Teaser);
        return added({{"Teams", teams}, {"Points", points}, {"SportID", QString::number(sport)}, {"Odds", odds}});
    }

    // The error a call raised; number 0 when none.
    template <typename F>
    static CorbaltError raised(F &&call)
    {
        try {
            call();
        } catch (const CorbaltError &e) {
            return e;
        }
        return CorbaltError(0, QString(), QString());
    }

    CCustomBets bets;
};

} // namespace Corbalt::Testing
