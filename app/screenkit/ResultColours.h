#pragma once

#include <QColor>
#include <QString>

namespace Corbalt::ScreenKit {

// The colours the screens give a wager's result and a balance (red, green, blue values that
// users know from every screen).
inline const QColor kResultBlue(0, 0, 255);
inline const QColor kResultGreen(0, 128, 0);
inline const QColor kResultRed(255, 0, 0);
inline const QColor kResultBlack(0, 0, 0);
// An entry on a debit/credit that hands no money over (a move, a netting, an adjustment).
inline const QColor kLedgerEntryPurple(128, 0, 128);
// Green light enough to read on a grid's selection.
inline const QColor kResultGreenOnSelection(0, 255, 0);

// The colour of a wager's result text: "Pending" blue, "Player Won" green, "Player Lost" red,
// anything else black (compared trimmed). A highlighted cell keeps the grid's colour for the
// selection's text (an invalid colour).
QColor ResultColour(const QString &result, bool highlighted);
// The colour of a payment's recipient: "Manager" red, "Player" green, anything else the grid's
// (an invalid colour); a highlighted cell, as above, the selection's.
QColor RecipientColour(const QString &recipient, bool highlighted);
// A payment log row's colour: its recipient's when it is money handed over, purple for an entry
// on the debit/credit, so that the two are not read alike; a highlighted cell the selection's.
QColor PaymentRowColour(const QString &recipient, bool cash, bool highlighted);

} // namespace Corbalt::ScreenKit
