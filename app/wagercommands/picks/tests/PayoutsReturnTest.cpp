// The wager entry screen opened from the payouts screen, on a small book of both back-ends: it
// knows its caller, and closing it brings the payouts screen back with its wagers read again.

#include "app/players/PayoutsLinks.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"

#include <QListWidget>
#include <QPointer>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace PicksScreenTests;

namespace {

// The program's navigation as far as the wager entry screen: a window of its own, deleted when
// it closes, after which the opener's resume runs.
class PicksNavigation final : public Testing::QuietNavigation
{
public:
    explicit PicksNavigation(std::function<std::unique_ptr<frmPicks>()> make) : m_make(std::move(make)) {}
    bool CanShowScreen(Screen screen) const override { return screen == Screen::Picks; }
    bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed) override
    {
        if (screen != Screen::Picks)
            return false;
        std::unique_ptr<frmPicks> window = m_make();
        if (setUp)
            setUp(*window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window.get(), &QObject::destroyed, [onClosed = std::move(onClosed)] { onClosed(); });
        window->show();
        opened = window.release();
        return true;
    }
    QPointer<frmPicks> opened;

private:
    std::function<std::unique_ptr<frmPicks>()> m_make;
};

class PayoutsReturnTest : public PicksCommandsTest
{
};

QString gridText(const Players::frmPlayerPayouts &window, int row, const QString &column)
{
    const Platform::DataGrid *grid = window.grdSearch();
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->ColumnCaption(c) == column)
            return grid->model()->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(column);
}

TEST_P(PayoutsReturnTest, ClosingTheWagerScreenReloadsThePayoutsScreen)
{
    player = book().Player().Alias(QStringLiteral("ANN")).Add();
    season();
    const int wagerID = book().Wager().Player(player).Amount(QStringLiteral("100")).Pick(game).Spread(Side::Away).Lost().Add();
    PicksNavigation screens([this] { return openScreenWith(nullptr); });

    Players::PayoutsContext context;
    context.connection = db();
    context.wagerEntry = Players::WagerEntryThrough(screens);
    auto payouts = std::make_unique<Players::frmPlayerPayouts>(std::move(context));
    payouts->bCalledFromMain = true;
    payouts->Form_Load();
    payouts->show();
    QListWidget *players = payouts->lstPlayers();
    for (int row = 0; row < players->count(); ++row)
        if (players->item(row)->data(Qt::UserRole).toInt() == player)
            players->setCurrentRow(row);
    payouts->lstPlayers_Click();
    ASSERT_EQ(payouts->grdSearch()->RowCount(), 1);
    EXPECT_EQ(gridText(*payouts, 0, QStringLiteral("Balance Due")), QStringLiteral("$100.00 To Manager"));

    payouts->cmdEdit_Click();
    ASSERT_TRUE(screens.opened);
    EXPECT_EQ(screens.opened->WagerNumber(), wagerID);
    EXPECT_TRUE(screens.opened->State().bFromPayoutScreen);

    // Paid meanwhile: the payouts screen shows it once it is back.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?"),
                                    QVariantList{QVariant::fromValue(Currency::FromUnits(40)), wagerID});
    screens.opened->Controller().Form_KeyPress(27);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screens.opened);
    EXPECT_TRUE(payouts->isVisible());
    EXPECT_EQ(gridText(*payouts, 0, QStringLiteral("Balance Due")), QStringLiteral("$60.00 To Manager"));
    EXPECT_TRUE(prompts.empty()) << qPrintable(prompts.last().text);
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(PayoutsReturnTest);
