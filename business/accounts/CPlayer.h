#pragma once

#include "business/accounts/CAccountObject.h"
#include "business/accounts/PaymentKind.h"
#include "business/accounts/PaymentLogRow.h"
#include "common/Currency.h"

#include <QDateTime>

#include <optional>

namespace Corbalt::Platform {
class BulkRows;
class SqlDialect;
}

namespace Corbalt {

class ListBox;

// The book's players: their limits, own vigs and debit/credit adjustment, what they and the
// book owe each other, and the log of payments between them.
class CPlayer : public CAccountObject
{
    Q_OBJECT
public:
    explicit CPlayer(QObject *parent = nullptr);

    // 0: every player (active or not) for the list; a key: that player for editing, -1 a new
    // one. With bOutstandingBalanceOnly: the balance due of every player who has one, or of the
    // one player (a row whenever he has graded wagers or an adjustment, even at 0).
    bool GetPlayers(qint32 lPlayerID = 0, ListBox *vBox = nullptr, bool bOutstandingBalanceOnly = false);
    // The rows of one balance view for the player, or for every player by alias when 0.
    bool GetPlayerCredit(qint32 lPlayerID = 0);
    bool GetPlayerBalance(qint32 lPlayerID = 0);
    bool GetPlayerBalanceIncludingPending(qint32 lPlayerID = 0);
    bool GetPlayerPendingWagerAmt(qint32 lPlayerID = 0);

    // The payment log of a player (0: every player), newest first. The dates are texts as the
    // screens hold them ("M/d/yyyy"); the range takes every moment of the end day: it ends at
    // the start of the next day, which itself belongs to the next range.
    bool GetPaymentHistory(qint32 lPlayerID = 0, const QString &sStartDate = QString(),
                           const QString &sEndDate = QString());
    // Logs a payment under the login name of this computer's user, with its kind (money handed
    // over, or an entry on the debit/credit). The comment is stored as typed. Only inside the
    // BookWrite of the payment it logs (refused kWriteRefused otherwise); a player deleted
    // meanwhile is refused (kOverPaymentChanged). One row of AddPaymentHistories.
    bool AddPaymentHistory(qint32 lPlayerID, const QString &sRecipient, Currency dPaymentAmt,
                           const QDateTime &dPaymentDate, PaymentKind kind = PaymentKind::Payment,
                           const QString &sComment = QString());
    // The rows AddPaymentHistories takes: (PlayerID, Recipient, PaymentAmt, Comment).
    static Platform::BulkRows PaymentRows(const Platform::SqlDialect &dialect);
    // The same for many rows of one write, in one statement, all dated `when` and of `kind`; a row
    // whose player is gone is left out. The number of rows logged.
    qint64 AddPaymentHistories(const Platform::BulkRows &rows, const QDateTime &when, PaymentKind kind);
    bool UpdatePaymentHistory(qint32 lPaymentHistoryID, const QString &sComment);
    // Sets the player's debit/credit (greater than 0 owed to the manager) to dOverPayment, only
    // while it still holds dOpenedWith (a Null counts as 0), and logs the adjustment when
    // dAdjustment is not 0 (recipient, the adjustment as typed, the moment, the comment), in one
    // transaction: a player another user changed meanwhile raises kOverPaymentChanged, and a
    // failed log entry undoes the new amount. Raised as "Adjust Debit/Credit".
    static constexpr std::uint32_t kOverPaymentChanged = 0x80040402u;
    bool AdjustOverPayment(qint32 lPlayerID, Currency dOpenedWith, Currency dOverPayment, Currency dAdjustment,
                           const QString &sRecipient, const QDateTime &dPaymentDate, const QString &sComment);
    bool DeletePaymentHistory(qint32 lPaymentHistoryID);
    bool OverpaymentsExist();
    // Every debit/credit that is not 0, by alias.
    QList<PaymentLedger::DebitCredit> DebitsCredits();
    // Sets the debits/credits named (DebitsCredits as the clerk was asked) to 0, each with its
    // adjustment in the payment log; only inside the BookWrite of the manager's save. Refuses
    // (kOverPaymentChanged), writing nothing, when the book's debits/credits are no longer those.
    bool ClearOverpayments(const QList<PaymentLedger::DebitCredit> &named);

    // 0 on any failure.
    qint32 WagerCount(qint32 lPlayerID);
    // The number of wagers of the player, of every player when lPlayerID is 0, counted in the
    // database. A failure is raised (source "Wager Count"). The wager collection counts here too.
    static qint32 CountWagers(const Platform::Connection &connection, qint32 lPlayerID);

    bool Save();
    // The next Save also turns the manager's AllowOverPayments on, in the player row's
    // transaction, when it sets up an initial balance (a debit/credit typed, not 0): a player saved
    // with an initial balance and the setting that allows it are written together or not at all.
    // Cleared by every Save.
    void SetAllowOverPaymentsOnSave(bool bAllow) { m_allowOverPaymentsOnSave = bAllow; }
    bool AllowOverPaymentsOnSave() const { return m_allowOverPaymentsOnSave; }
    // Raised (under "Save Player") when there was no manager row to switch.
    static constexpr std::uint32_t kManagerNotUpdated = 0x80040401u;
    // Raised (under "Save Player") for a debit/credit typed on a player who has no initial balance.
    static constexpr std::uint32_t kInitialBalanceClosed = 0x80040404u;
    // Whether the player has an initial balance to set: no wager, and a debit/credit of zero or made
    // of an initial balance alone (its parts say so). Rows of payment history can be deleted, so
    // they decide nothing. A failure is raised.
    bool OffersInitialBalance(qint32 lPlayerID);
    // What a delete of the player's wagers (withPlayer: of the player with them) takes, as read
    // now: each wager (its player, result, stake, payout, paid), the rows of his payment history,
    // his debit/credit and his balance due. For the question, and for the delete to hold to.
    AskedDelete WhatGoes(qint32 lPlayerID, bool withPlayer);
    // The question before the delete, naming what goes and the balance due that goes with it.
    static QString DeleteQuestion(const AskedDelete &what, bool withPlayer);
    // The player with his payments and wagers, all or nothing. With `asked` (WhatGoes, as the
    // question named it): read again held inside the write, anything else refuses (kDeleteChanged),
    // deleting nothing. Stands on "Delete Wagers" when wagers go, on maintenance access otherwise,
    // as the role holds them at the write.
    bool Delete(qint32 lPlayerID, const AskedDelete *asked = nullptr);
    // The player's wagers, payments and debit/credit, all or nothing; the player stays. `asked` as
    // for Delete.
    bool DeleteWagers(qint32 lPlayerID, const AskedDelete *asked = nullptr);

    // The key of the player with the alias, compared without regard to case and outer blanks; 0
    // when there is none.
    qint32 GetPlayerIDByAlias(const QString &sPlayerAlias);

protected:
    // Active is neither required nor checked, so the change test's list serves the validation.
    QString SkipList() const override { return QStringLiteral("*PlayerID*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("Alias already exists"); }

private:
    AskedDelete ReadGoing(qint32 lPlayerID, bool withPlayer, bool hold, const QString &source);
    void DeleteGoing(qint32 lPlayerID, bool withPlayer, const AskedDelete *asked, const QString &source);
    bool OpenView(const QString &view, qint32 lPlayerID, const QString &source);
    bool AliasExists(qint32 lPlayerID, const QString &sAlias);
    static bool ValidatePlayerVig(const QString &sVig, QString &sMsg);

    bool m_allowOverPaymentsOnSave = false;
};

} // namespace Corbalt
