#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Corbalt {

// One pick of a wager: the side taken on the spread, on the money line and on the total of one
// game (or the entity taken in a futures season), as a row of Picks joined to its game, teams and
// sport. The pick collection builds it; the screens write the choices into its fields.
class CPick
{
public:
    // 1 for a pick read from a stored row, 2 for one not stored yet (the edit modes).
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    void SetFields(const CFields &fields) { m_fields = fields; }
    const QStringList &Errors() const { return m_errors; }
    // The custom bet of the pick's wager; the pick collection copies it in before validating.
    qint32 CustomBetID() const { return m_customBetID; }
    void SetCustomBetID(qint32 lCustomBetID) { m_customBetID = lCustomBetID; }

    // A field other than PickID whose trimmed text differs from the trimmed text it was read with.
    bool DataChanged() const;

    // Points bought on a spread (bOU false) or a total (bOU true) at a price per half point: more
    // than 0, in half points, within the sport's maximum (empty: none), at a price below -99. The
    // first failing rule sets sMsg (naming the pick as "ATS" or "O/U" unless bIgnoreATS_OU) and
    // answers false; sMsg is left alone when the points pass. A positive price without a sign is
    // rewritten in sPrice with "+".
    static bool ValidBuyPoints(const QString &sBuyPoints, QString &sPrice, const QVariant &sMaxBuyPoints,
                               QString &sMsg, bool bOU, bool bIgnoreATS_OU);

    // The rules of one pick before its wager is saved; every message goes to Errors and checking
    // goes on to the end. Fills in "EVEN" for a missing vig when the book applies vig and clears
    // order numbers outside if-wagers. A database failure, or a look-up that finds nothing where
    // the decision needs an answer (the game's current line, its start, the over key), is never
    // taken as "unchanged" or "not started": it raises or gives a message.
    bool ValidatePick(const QString &sBetType, const QString &sBetStyle, bool bApplyVig, bool bVerifyLines,
                      bool bIgnoreInactive, bool bPreventInProgressGames, qint16 iPeriod);

    // The trimmed text of a field ("" when the pick has no such field) and its leading number.
    QString Text(const QString &name) const;
    double Number(const QString &name) const;

private:
    struct CurrentLine
    {
        bool found = false;
        qint32 awayTeamID = 0;
        qint32 homeTeamID = 0;
        Platform::Recordset row;
    };

    bool PickLineChanged(bool bIgnoreInactive, qint32 ScheduleID, qint32 key, const QString &sVig,
                         const QString &sKind, const QString &sBetStyle, const QString &sValue, qint16 iPeriod,
                         int iTie, QString &sMsg);
    bool GameStarted(qint32 ScheduleID, QString &sMsg);
    bool IsOverPick(qint32 key);
    // The current line of the game for the period, with the game's teams.
    CurrentLine ReadCurrentLine(qint32 ScheduleID, qint16 iPeriod);
    void SetText(const QString &name, const QVariant &value);
    void ClearErrors() { m_errors.clear(); }
    void AddError(const QString &sMessage);

    int m_state = 2;
    Platform::Connection m_connection; // not owned: the program's one connection
    CFields m_fields;
    QStringList m_errors;
    qint32 m_customBetID = 0;
};

} // namespace Corbalt
