// The windows of app/players: the player list as it opens (an inactive player in red), with a
// filter typed, its print preview and with no players; the player maintenance window adding a player, with an
// initial balance, for a player with wagers (his balance due), with player vigs, and before the
// manager screen was ever saved; the payouts screen in profit mode and in debit/credit mode, each
// with the demo's player chosen, with a payment typed or paid in full, with its print options chosen, and with
// no players; the questions and messages of its delete (a wager paid on) and of paying wins in full
// against a debit.

#include "testing/gallery/Gallery.h"

#include "app/players/frmAdjOverpayment.h"
#include "app/players/frmPlayerMaint.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/players/frmPlayers.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

#include <QPushButton>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QRadioButton>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Players::frmPlayers> playerList(Demo &demo)
{
    auto window = std::make_unique<Players::frmPlayers>(demo.connection());
    window->SetNavigation(&demo.navigation());
    window->SetPlayerEditor([](Players::frmPlayers &, qint32) {});
    window->LoadGrid();
    return window;
}

// The window made while the book is changed by the statement, which is then undone: the demo
// book stays as the other pictures need it.
template <class Make>
auto madeOnChangedBook(Demo &demo, const QString &statement, Make make)
{
    Platform::TransactionGuard undone(demo.connection());
    Platform::Command(demo.connection()).Execute(statement);
    return make();
}

std::unique_ptr<Players::frmPlayerMaint> playerMaint(Demo &demo)
{
    auto window = std::make_unique<Players::frmPlayerMaint>(demo.connection());
    window->SetNavigation(&demo.navigation());
    return window;
}

std::unique_ptr<Players::frmPlayerPayouts> payouts(Demo &demo, bool choosePlayer)
{
    Players::PayoutsContext context;
    context.connection = demo.connection();
    context.navigation = &demo.navigation();
    auto window = std::make_unique<Players::frmPlayerPayouts>(std::move(context));
    window->bCalledFromMain = true;
    window->Form_Load();
    QListWidget *list = window->lstPlayers();
    for (int row = 0; choosePlayer && row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() == demo.ann) {
            list->setCurrentRow(row);
            window->optWagers(1)->setChecked(true);
            window->lstPlayers_Click();
        }
    }
    return window;
}

// The demo player's first won wager, paid to him in full.
qint32 paidWin(Demo &demo)
{
    const Platform::Command sql(demo.connection());
    const qint32 wagerID = Variant::Text(sql.ExecuteScalar(QStringLiteral("SELECT MIN(WagerID) FROM Wager WHERE PlayerID = ? AND "
                                                                        "WagerResultID = 2"),
                                                         QVariantList{demo.ann}))
                               .toInt();
    sql.Execute(QStringLiteral("UPDATE Wager SET AmtPaid = PayOut WHERE WagerID = ?"), QVariantList{wagerID});
    return wagerID;
}

// Paying the demo player's wins in full while he owes a debit of 40: the question before the
// write (which = 0), answered Yes, and the message after it (which = 1).
std::unique_ptr<QWidget> winsAgainstADebit(Demo &demo, int which)
{
    Platform::TransactionGuard undone(demo.connection());
    Platform::Command(demo.connection())
        .Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                 QVariantList{QVariant::fromValue(Currency::FromUnits(40)), demo.ann});
    auto window = payouts(demo, true);
    return AskedBox([&window] { window->cmdPaidInFull(0)->click(); }, which, {MsgBox::Yes});
}

} // namespace

void AddPlayersEntries(Table &table)
{
    table.Add(QStringLiteral("frmPlayers"), [](Demo &demo) { return playerList(demo); });
    table.Add(QStringLiteral("frmPlayers-Filtered"), [](Demo &demo) {
        auto window = playerList(demo);
        window->grdSearch()->SetFilterText(3, QStringLiteral("B"));
        window->FilterChange();
        return window;
    });
    // The print preview of the list: what Print prints.
    table.Add(QStringLiteral("frmPlayers-Preview"), [](Demo &demo) {
        auto list = playerList(demo);
        std::unique_ptr<QPrintPreviewDialog> preview =
            ScreenKit::GridPreviewDialog(ScreenKit::GridRowsToPrint(*list->grdSearch()), list->SetPrintInfo(), nullptr);
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(900, 700);
        return preview;
    });
    table.Add(QStringLiteral("frmPlayers-NoPlayers"), [](Demo &demo) {
        return madeOnChangedBook(demo, QStringLiteral("DELETE FROM Player"), [&demo] { return playerList(demo); });
    });

    table.Add(QStringLiteral("frmPlayerMaint"), [](Demo &demo) {
        auto window = playerMaint(demo);
        window->AddPlayer();
        return window;
    });
    table.Add(QStringLiteral("frmPlayerMaint-InitialBalance"), [](Demo &demo) {
        auto window = playerMaint(demo);
        window->AddPlayer();
        window->txtData(Players::frmPlayerMaint::Alias)->setText(QStringLiteral("DanP"));
        window->txtData(Players::frmPlayerMaint::FirstName)->setText(QStringLiteral("Dan"));
        window->optBalance(Players::frmPlayerMaint::ManagerOwesPlayer)->click();
        window->txtData(Players::frmPlayerMaint::Overpayment)->setText(QStringLiteral("1,250.00"));
        return window;
    });
    table.Add(QStringLiteral("frmPlayerMaint-BalanceDue"), [](Demo &demo) {
        auto window = playerMaint(demo);
        window->GetPlayer(demo.ann);
        return window;
    });
    table.Add(QStringLiteral("frmPlayerMaint-PlayerVigs"), [](Demo &demo) {
        return madeOnChangedBook(demo, QStringLiteral("UPDATE Manager SET PlayerVigs = 1"), [&demo] {
            auto window = playerMaint(demo);
            window->GetPlayer(demo.ann);
            return window;
        });
    });
    table.Add(QStringLiteral("frmPlayerMaint-ManagerNotSaved"), [](Demo &demo) {
        return madeOnChangedBook(demo, QStringLiteral("DELETE FROM Manager"), [&demo] {
            auto window = playerMaint(demo);
            window->AddPlayer();
            return window;
        });
    });

    table.Add(QStringLiteral("frmPlayerPayouts"), [](Demo &demo) { return payouts(demo, true); });
    // The print options chosen for the player's tickets, with the reminder of how to pick wagers.
    table.Add(QStringLiteral("frmPlayerPayouts-Reports"), [](Demo &demo) {
        auto window = payouts(demo, true);
        auto *report = window->findChild<QComboBox *>(QStringLiteral("cboReport"));
        report->setCurrentIndex(0);
        window->cboReportOptions_DropDown();
        window->findChild<QComboBox *>(QStringLiteral("cboReportOptions"))->setCurrentIndex(1);
        window->findChild<QComboBox *>(QStringLiteral("cboReportOutput"))->setCurrentIndex(0);
        return window;
    });
    // The debit/credit dialog as the payouts screen opens it on a player's debit, with an
    // adjustment typed.
    table.Add(
        QStringLiteral("frmAdjOverpayment"),
        [](Demo &demo) {
            Players::AdjOverpaymentContext context;
            context.connection = demo.connection();
            context.navigation = &demo.navigation();
            auto window = std::make_unique<Players::frmAdjOverpayment>(std::move(context));
            window->Open(demo.ann, Currency::FromRaw(1255000), WriteGuard::ReadMark(demo.connection()));
            window->Form_Activate();
            window->txtAdjustment()->setText(QStringLiteral("-25"));
            return window;
        },
        [](QWidget &window) { static_cast<QDialog &>(window).exec(); });
    table.Add(QStringLiteral("frmPlayerPayouts-DebitCredit"), [](Demo &demo) {
        return madeOnChangedBook(demo, QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"),
                                 [&demo] { return payouts(demo, true); });
    });
    // The payment panel with an amount typed, and with Paid In Full ticked.
    table.Add(QStringLiteral("frmPlayerPayouts-AmountTyped"), [](Demo &demo) {
        auto window = payouts(demo, true);
        auto *amount = window->findChild<QLineEdit *>(QStringLiteral("txtAmtPaid"));
        amount->setText(QStringLiteral("25"));
        window->txtAmtPaid_Change();
        window->findChild<QLineEdit *>(QStringLiteral("txtComment"))->setText(QStringLiteral("Cash at the counter"));
        return window;
    });
    table.Add(QStringLiteral("frmPlayerPayouts-PaidInFull"), [](Demo &demo) {
        auto window = payouts(demo, true);
        window->findChild<QCheckBox *>(QStringLiteral("chkPaidInFull"))->click();
        return window;
    });
    // As a clerk meets it: opened with no player chosen, then the first player chosen; the window
    // keeps its size and its captions show whole.
    table.Add(
        QStringLiteral("frmPlayerPayouts-ChosenAfterOpening"), [](Demo &demo) { return payouts(demo, false); },
        [](QWidget &window) {
            auto &screen = static_cast<Players::frmPlayerPayouts &>(window);
            // Shown and sized first; the runner pictures it once the choice is made.
            screen.show();
            screen.lstPlayers()->setCurrentRow(0);
            screen.lstPlayers_Click();
        });
    // Delete on a won wager paid to the player: the question names its result and the amount,
    // which moves to his debit/credit.
    table.Add(QStringLiteral("frmPlayerPayouts-DeletePaidWager"), [](Demo &demo) {
        Platform::TransactionGuard undone(demo.connection());
        const qint32 wagerID = paidWin(demo);
        auto window = payouts(demo, true);
        window->grdSearch()->FindFirst(QStringLiteral("Wager ID"), wagerID);
        return AskedBox([&window] { window->cmdDelete_Click(); }, 0, {MsgBox::No});
    });
    table.Add(QStringLiteral("frmPlayerPayouts-WinsNettedQuestion"), [](Demo &demo) { return winsAgainstADebit(demo, 0); });
    table.Add(QStringLiteral("frmPlayerPayouts-WinsNettedMessage"), [](Demo &demo) { return winsAgainstADebit(demo, 1); });
    table.Add(QStringLiteral("frmPlayerPayouts-NoPlayers"), [](Demo &demo) {
        return madeOnChangedBook(demo, QStringLiteral("DELETE FROM Player"),
                                 [&demo] { return payouts(demo, false); });
    });
}

} // namespace Corbalt::Gallery
