#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

namespace Corbalt {

// One line of the board (a row of LinesOdds with its game's columns): the texts a clerk types
// for money lines, spread, total, vigs or a future's odds, put into the book's one form and
// checked before the lines collection writes them. The record itself reads and writes nothing.
class CLineOdd
{
public:
    // 1 for a line read from a stored row, 2 for a game that has no line yet (the edit modes).
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    const QStringList &Errors() const { return m_errors; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // A field other than the key differs from what was read (trimmed texts); the game date
    // compares as a day, so "3/5/2008" and "03/05/2008" are the same.
    bool DataChanged() const;

    // Rewrites the texts into the stored form (see NormalizeLineOdd), then checks every rule of
    // the season's bet style ("Point Spread", "Money Line", "Point Spread & Money Line",
    // "Future"); the vigs only when the book applies them. Every message goes to Errors.
    bool ValidateLineOdd(const QString &sBetStyle, bool bApplyVig);

    // The trimmed text of a field ("" for a missing field or Null) and its numeric value.
    QString Text(const QString &name) const;
    double Number(const QString &name) const;

    // The single checks, each with its message on failure.
    static bool ValidPointSpread(const QString &sLine, QString &sMsg);
    static bool ValidMoneyLine(const QString &sMoneyLine, QString &sMsg);
    static bool ValidOverUnder(const QString &sOverUnder, QString &sMsg);
    static bool ValidVig(const QString &sVig, QString &sMsg);
    static bool ValidFutureOdds(const QString &sOdds, QString &sMsg);

    // The rotation number a line without one is stored with; it sorts after every real one.
    static QString NoRotation() { return QStringLiteral("9999"); }

private:
    // Money lines in capitals without "$", blanks as "OFF", positive numbers with one leading "+";
    // the same for the spread, a blank total "OFF"; vigs Null when the book does not apply them
    // (or the style has no spread), else positive ones with "+"; a missing rotation number 9999.
    void NormalizeLineOdd(const QString &sBetStyle, bool bApplyVig);
    void SetText(const QString &name, const QVariant &value);
    void AddError(const QString &message);

    int m_state = 2;
    CFields m_fields;
    QStringList m_errors;
    Platform::Connection m_connection; // not used for queries; held for the owner
};

} // namespace Corbalt
