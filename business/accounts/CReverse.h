#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/CEnum.h"
#include "business/datacore/ListBox.h"

#include <QVariant>

namespace Corbalt {

// The book's reverse wager settings (table ReverseSetup): the take and pay values of two- and
// three-team reverses, the bet styles reverses are offered for, and the actions a reverse custom
// bet may take for an outcome pair; also the sports that offer reverses and the check of a wager
// amount against a custom bet's allowed amounts.
class CReverse : public CDataObject
{
    Q_OBJECT
public:
    explicit CReverse(QObject *parent = nullptr);

    Platform::Recordset &rstSports() { return m_rstSports; }
    Platform::Recordset &rstBetStyles() { return m_rstBetStyles; }

    // The reverse odds rows ("2-..." and "3-..."), active or not, by key, into rstData; false
    // when there are none.
    bool GetReverseOdds();
    // Writes the edited rows of rstData in one transaction. Every row is checked first; each
    // row that fails is reported in Errors (RecordInvalid) and nothing is written.
    bool SaveReverseOdds();
    // True when the amount is one of the comma-separated amounts, or when there is no list. A
    // piece that is no number ends the search with false. With a custom bet given: false.
    bool ValidateWagerAmt(double dWagerAmt, const QString &sValidWagerAmts, const QVariant &lCustomBetID = QVariant());

    // The sports that offer reverses, into rstSports.
    void GetReverseSports();
    // The bet styles reverses are offered for now, in their order, into rstBetStyles.
    void GetReverseBetStyles();
    // One of the setup lists (the four action lists of a reverse custom bet, or every bet style
    // in use) into rstData, and into the box when one is given. Another kind raises.
    void GetReverseSetup(GetDataType GetWhat, ListBox *vBox = nullptr);
    // Whether reverses may be offered on the season's games: its sport offers reverses and an
    // offered bet style is in the season's (CReverseSeason.cpp). Any failure answers false.
    bool ReverseAllowed(qint32 lSeasonID);

private:
    Platform::Recordset m_rstSports;
    Platform::Recordset m_rstBetStyles;
};

} // namespace Corbalt
