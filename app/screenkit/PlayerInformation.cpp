/*
 * Builds a text summary of a player's account from several reads and puts it into the shared
 * message window. ShowPlayerInformation has PlayerInformationText make the whole text, lets
 * SetUpPlayerInformation load the window with it, then shows the window. Within the text, one
 * CPlayer serves the balance, pending and contact reads in turn, and each answers through the same
 * rstData(), so the values of one read must be copied out before the next. The limits come from
 * GetPlayerCreditInfo, which works with a CPlayer of its own.
 */
#include "app/screenkit/PlayerInformation.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/frmMessage.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/modCorbalt.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"

namespace Corbalt::ScreenKit {

namespace {

const QString kRule = QString(80, u'=');

Currency Abs(Currency amount)
{
    return amount < Currency() ? -amount : amount;
}

// Begins with its own CR LF: after a block that ends its last line this leaves a blank line, and
// after one that does not it still starts on a new line.
QString Heading(const QString &title)
{
    return kCrLf + kRule + kCrLf + title + kCrLf + kRule + kCrLf;
}

QString LimitsBlock(const Platform::Connection &connection, qint32 lPlayerID)
{
    QString block = Heading(QStringLiteral("Limits & Credit"));
    Currency creditLimit;
    Currency wagerLimit;
    Currency balance;
    try {
        GetPlayerCreditInfo(connection, lPlayerID, creditLimit, wagerLimit, balance);
    } catch (const CorbaltError &e) {
        // Just this block gives way to the failure, and the caller goes on with the others.
        // Returning here also keeps the zeros from being worded as unlimited below.
        return block + QStringLiteral("- Limits and credit unknown: ") + e.Description() + kCrLf;
    }
    if (wagerLimit <= Currency())
        block += QStringLiteral("- Wager Limit: Unlimited") + kCrLf;
    else
        block += QStringLiteral("- Wager Limit: ") + MoneyText(wagerLimit) + kCrLf;
    // No value means there is no credit limit. A value below 0 is the amount over the limit: -50
    // is worded as exceeded by 50, hence the Abs below.
    const std::optional<Currency> available = PaymentLedger::AvailableCredit(creditLimit, balance);
    if (!available)
        return block + QStringLiteral("- Credit Limit: Unlimited") + kCrLf;
    block += QStringLiteral("- Credit Limit: ") + MoneyText(creditLimit) + kCrLf;
    if (*available >= Currency())
        block += QStringLiteral("- Available Credit: ") + MoneyText(*available);
    else
        block += QStringLiteral("- Available Credit: Player has exceeded their credit limit by ") +
            MoneyText(Abs(*available));
    return block + kCrLf;
}

} // namespace

QString MoneyText(Currency amount)
{
    return amount.Format(QStringLiteral("$###,###0.#0"));
}

void GetPlayerCreditInfo(const Platform::Connection &connection, qint32 lPlayerID, Currency &dCreditLimit,
                         Currency &dWagerLimit, Currency &dBalanceInclPending)
{
    // Zeroed before anything can return or throw, so the caller is not left with figures from an
    // earlier player.
    dCreditLimit = Currency();
    dWagerLimit = Currency();
    dBalanceInclPending = Currency();
    if (lPlayerID <= 0)
        return;
    CPlayer player;
    player.SetActiveConnection(connection);
    player.GetPlayers(lPlayerID, nullptr, false);
    Platform::Recordset &rst = player.rstData();
    // No row reads as no limits: a player without a limits row has none set.
    if (rst.RecordCount() == 0)
        return;
    rst.MoveFirst();
    const Currency creditLimit = StoredMoney(rst.Value(QStringLiteral("CreditLimit")));
    const Currency wagerLimit = StoredMoney(rst.Value(QStringLiteral("WagerLimit")));
    Currency balance;
    // Without a credit limit the balance is not read and stays 0. Both limits are already copied
    // out, because the balance read answers through the same rstData().
    if (creditLimit > Currency()) {
        player.GetPlayerBalanceIncludingPending(lPlayerID);
        Platform::Recordset &due = player.rstData();
        if (due.RecordCount() > 0) {
            due.MoveFirst();
            balance = StoredMoney(due.Value(QStringLiteral("Balance Due")));
        }
    }
    // Written only when every read went through: a failure leaves all three at 0.
    dCreditLimit = creditLimit;
    dWagerLimit = wagerLimit;
    dBalanceInclPending = balance;
}

QString PlayerInformationText(const Platform::Connection &connection, qint32 lPlayerID, const QString &sName)
{
    CPlayer player;
    player.SetActiveConnection(connection);

    // Balance and adjustment.
    player.GetPlayers(lPlayerID, nullptr, true);
    // Stands when there is no row or the balance due is 0; an amount above or below 0 replaces it.
    QString balanceLine = QStringLiteral("Balance: Paid In Full") + kCrLf;
    QString adjustment;
    Platform::Recordset &outstanding = player.rstData();
    if (outstanding.RecordCount() > 0) {
        outstanding.MoveFirst();
        const Currency due = StoredMoney(outstanding.Value(QStringLiteral("Balance Due")));
        const Currency overPayment = StoredMoney(outstanding.Value(QStringLiteral("OverPayment")));
        if (due > Currency())
            balanceLine = QStringLiteral("Balance: To Receive ") + MoneyText(due) + kCrLf;
        else if (due < Currency())
            balanceLine = QStringLiteral("Balance: Owes Manager ") + MoneyText(Abs(due)) + kCrLf;
        if (overPayment != Currency()) {
            // The mark belongs before the line's end, so the CR LF is taken off and put back:
            // 1234.50 due gives "Balance: To Receive $1,234.50 (*)". The note it points to is kept
            // apart, to follow the pending line.
            balanceLine.chop(kCrLf.size());
            balanceLine += QStringLiteral(" (*)") + kCrLf;
            adjustment = kCrLf + QStringLiteral("(*) Note: Balance has been adjusted by ") + MoneyText(Abs(overPayment)) +
                (overPayment > Currency() ? QStringLiteral(" player debit.") : QStringLiteral(" player credit.")) + kCrLf;
        }
    }

    // Pending wagers.
    QString pendingLine;
    // From here on rstData() holds the pending wagers; the balance figures were copied out above.
    player.GetPlayerPendingWagerAmt(lPlayerID);
    Platform::Recordset &pending = player.rstData();
    if (pending.RecordCount() > 0) {
        pending.MoveFirst();
        const Currency amount = StoredMoney(pending.Value(QStringLiteral("Balance Due")));
        if (amount != Currency()) {
            // The balance line gets its dash just when a pending line follows, so that the two
            // read as a list. A balance alone stands without one.
            balanceLine = QStringLiteral("- ") + balanceLine;
            pendingLine = QStringLiteral("- Pending Wagers: ") + MoneyText(Abs(amount)) + kCrLf;
        }
    }
    const QString balanceBlock = Heading(QStringLiteral("Balance")) + balanceLine + pendingLine + adjustment;
    // Leaves player's recordset alone, and a CorbaltError from the limits read ends up as a line
    // in the block, so the contact read below still runs.
    const QString limitsBlock = LimitsBlock(connection, lPlayerID);

    // Contact data and notes.
    player.GetPlayers(lPlayerID, nullptr, false);
    Platform::Recordset &row = player.rstData();
    // The reads above take a missing row for nothing owed or no limits, so an unknown key first
    // shows here. Throwing drops the text built so far, which would otherwise describe a player
    // who does not exist.
    if (row.RecordCount() == 0)
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Show Player Information"),
                           QStringLiteral("There is no player with the key %1.").arg(lPlayerID));
    row.MoveFirst();
    const auto text = [&row](const char *column) { return Variant::Text(row.Value(QString::fromLatin1(column))); };
    const QString notes = text("Notes");
    const QString notesBlock = notes.isEmpty() ? QString() : Heading(QStringLiteral("Notes")) + notes;

    QString contact;
    const QString first = text("FirstName");
    const QString last = text("LastName");
    if (!first.isEmpty() || !last.isEmpty())
        contact += QStringLiteral("- Name: ") + first + u' ' + last + kCrLf;
    if (const QString email = text("Email"); !email.isEmpty())
        contact += QStringLiteral("- Email: ") + email + kCrLf;
    if (const QString phone = text("Phone"); !phone.isEmpty())
        contact += QStringLiteral("- Phone: ") + phone + kCrLf;
    if (const QString fax = text("Fax"); !fax.isEmpty())
        contact += QStringLiteral("- Fax: ") + fax + kCrLf;
    // A rule without a Heading, because the title line stands directly above. With no contact data
    // the rule goes too, and the balance heading follows the title.
    const QString contactBlock = contact.isEmpty() ? QString() : kRule + kCrLf + contact;

    return sName + QStringLiteral("'s Information") + kCrLf + contactBlock + balanceBlock + limitsBlock + notesBlock;
}

void ShowPlayerInformation(const Platform::Connection &connection, qint32 lPlayerID, const QString &sName)
{
    if (lPlayerID <= 0)
        return;
    QString text;
    try {
        // Made in full before the shared window is touched, so a failure leaves that window as it
        // was. Errors other than CorbaltError pass on to the caller.
        text = PlayerInformationText(connection, lPlayerID, sName);
    } catch (const CorbaltError &e) {
        ShowError(e);
        return;
    }
    frmMessage &window = frmMessage::Shared();
    SetUpPlayerInformation(window, text, sName);
    window.ShowMessage();
}

void SetUpPlayerInformation(frmMessage &window, const QString &text, const QString &sName)
{
    // The window is shared with other messages, so the text and each setting this summary relies
    // on are given again every time.
    window.SetText(text);
    window.SetCaption(sName + QStringLiteral("'s Information"));
    window.SetMessageStyle(MsgBox::Information);
    // The rules and blocks are laid out in characters, 80 to the line: a fixed-pitch font keeps
    // them in line, and the window widens to the whole rule.
    window.SetMessageFontName(QStringLiteral("Courier New"));
    window.SetFormWidth(8800);
    window.SetFormHeight(7400);
    window.SetWordWrap(true);
}

} // namespace Corbalt::ScreenKit
