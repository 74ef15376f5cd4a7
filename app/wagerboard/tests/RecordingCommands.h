/*
 * Stands in for the screen's commands in tests: most calls add a line of text to a list owned by
 * the test, which then compares names, arguments and order. A few do nothing, and the credit and
 * vig queries answer from public fields that the test fills in. No wager is priced, saved or
 * printed here.
 */
#pragma once

#include "app/wagerboard/IPicksCommands.h"

#include <QStringList>

#include <functional>

namespace Corbalt::WagerBoard {

// The command half as the tests see it: each call written down.
class RecordingCommands final : public IPicksCommands
{
public:
    // The list is held by reference, so it must outlive this object, and the test may clear it
    // between steps.
    explicit RecordingCommands(QStringList &calls) : m_calls(calls) {}
    void ValidateHeaderControls() override { m_calls << QStringLiteral("Validate"); }
    void SaveWagerCommand() override { m_calls << QStringLiteral("Save"); }
    // Gives lines such as NewWager copy 'Todays Games'. Both values go in through a single arg()
    // call, so a percent sign followed by a digit inside choice is not taken for a placeholder.
    void NewWager(bool bCopy, const QString &choice) override
    {
        m_calls << QStringLiteral("NewWager %1 '%2'").arg(bCopy ? QStringLiteral("copy") : QStringLiteral("new"), choice);
    }
    void CopyWager(bool bCopyAll) override { m_calls << (bCopyAll ? QStringLiteral("CopyWager all") : QStringLiteral("CopyWager combine")); }
    void UndoWagerChanges() override { m_calls << QStringLiteral("Undo"); }
    void DeleteWager() override { m_calls << QStringLiteral("Delete"); }
    void PrintMenu() override { m_calls << QStringLiteral("Print"); }
    void OpenLinesOdds() override { m_calls << QStringLiteral("LinesOdds"); }
    void LocateTeam(qint32 game, qint32 team) override { m_calls << QStringLiteral("LocateTeam %1 %2").arg(game).arg(team); }
    // The flag is left as the caller set it.
    void OrderPicks(bool &) override { m_calls << QStringLiteral("Order"); }
    void ShowWagerStatus(const QString &) override {}
    void LoadCustomBetChoices() override {}
    void SetComputePayout() override { m_calls << QStringLiteral("SetComputePayout"); }
    // Answers through its three reference parameters and adds no line to the list, so asking for
    // credit does not disturb a comparison of calls.
    void CheckPlayerCredit(Currency &credit, Currency &limit, Currency &due) override
    {
        credit = creditLimit;
        limit = wagerLimit;
        due = balance;
    }
    QString GetPlayerParlayVig(const QString &) override { return parlayVig; }
    void PositionResultButton() override {}
    void ResumePicks() override {}
    // The entry is written before the callback runs, so anything the callback records comes after
    // it. The check is needed because calling an empty std::function throws.
    void oWager_RecordChanged() override
    {
        m_calls << QStringLiteral("RecordChanged");
        if (onRecordChanged)
            onRecordChanged();
    }

    // The key becomes part of the entry, for example Button FindTeam, and the Menu prefix keeps a
    // menu choice apart from a click.
    void tlbSearch_ButtonClick(const QString &key) override { m_calls << QStringLiteral("Button ") + key; }
    void tlbSearch_ButtonMenuClick(const QString &key) override { m_calls << QStringLiteral("Menu ") + key; }
    void tlbSearch_ButtonDropDown() override { m_calls << QStringLiteral("DropDown"); }
    void cmdResult_Click() override { m_calls << QStringLiteral("Result"); }
    void hlPlayer_Click() override { m_calls << QStringLiteral("PlayerLink"); }

    // The save question's answer, as the test gives it.
    std::function<void()> onRecordChanged;
    // The chosen player as the credit check and the parlay vig give him.
    Currency creditLimit, wagerLimit, balance;
    QString parlayVig;

private:
    QStringList &m_calls;
};

} // namespace Corbalt::WagerBoard
