#include "app/wagercommands/picks/PicksCommands.h"

#include "app/screenkit/PlayerInformation.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/frmMessage.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagercommands/picks/AtRiskText.h"
#include "business/accounts/CCustomBets.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/reference/CSport.h"
#include "business/settlement/Pricing.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <exception>

namespace Corbalt::WagerCommands {

namespace {

const QString kFootballTeasers = QStringLiteral("NFL Football");
const QString kBasketballTeasers = QStringLiteral("NBA Basketball");

// The teaser table's sport that prices a sport's games: "NFL Football" for every football sport,
// "NBA Basketball" for every basketball sport, empty for any other sport and for no sport at all
// (a name that merely holds a piece of a listed one is no football either).
QString TeaserGroupOf(const QString &sport)
{
    const QString group = CPicks::TeaserSportGroup(sport);
    return group == kFootballTeasers || group == kBasketballTeasers ? group : QString();
}

// The save grades a wager's parts before it prices them; until then a chosen part has no result,
// and an if-wager would count it as neither won nor pending, so the preview of a new if-wager
// would always be 0. The preview counts such a part as pending, as the saved wager will.
Settlement::PricingWager PendingLegs(Settlement::PricingWager wager)
{
    for (Settlement::PricedPick &pick : wager.picks) {
        for (Settlement::PricedPart *part : {&pick.moneyLine, &pick.spread, &pick.total}) {
            if (part->selected && part->result == Settlement::ResultKind::Ungraded)
                part->result = Settlement::ResultKind::Pending;
        }
    }
    return wager;
}

// Lends a field another value for one computation and gives the old one back on every way out,
// a thrown error too, so a wager is never saved with what it borrowed.
class LentField
{
public:
    explicit LentField(CField *field) : m_field(field), m_before(field ? field->Value() : QVariant()) {}
    ~LentField()
    {
        if (m_field)
            m_field->SetValue(m_before);
    }
    LentField(const LentField &) = delete;
    LentField &operator=(const LentField &) = delete;

    void Lend(const QVariant &value)
    {
        if (m_field)
            m_field->SetValue(value);
    }

private:
    CField *m_field; // not owned: a field of the wager on screen
    QVariant m_before;
};

} // namespace

void PicksCommands::SetComputePayout()
{
    WagerBoard::frmPicks &f = m_form;
    QLineEdit *box = f.m_txtComputePayout;
    CWager *wager = f.oWager().Count() > 0 ? f.currentWager() : nullptr;
    if (f.multipleStraight() || !wager) {
        box->clear();
        return;
    }
    const QString description = f.m_cboCustomBet->currentText();
    const WagerBoard::BetTypeName kind(f.State().sCustomBetType);
    const bool isNew = wager->State() == 2;
    // A payout the wager book keeps of its own (a saved if-wager or round robin, a graded
    // reverse, a saved parlay at the player's own vig) is not previewed.
    // Until it is graded a round robin's payout is not known: the box says what it puts at risk.
    const QString atRisk = WagerAtRiskText(*wager);
    box->setToolTip(atRisk.isEmpty() ? QString() : QStringLiteral("At risk: ") + atRisk);
    if (kind.RoundRobin()) {
        if (!isNew && atRisk.isEmpty()) {
            box->hide();
            return;
        }
        box->show();
        box->raise();
        box->setText(AtRiskFigure(*wager));
        return;
    }
    if ((kind.IfWager() && !isNew) || (kind.Reverse() && wager->Result() != QLatin1String("Pending"))) {
        box->hide();
        return;
    }
    if (kind.Parlay() && f.State().bPlayerVigs) {
        const QString vig = GetPlayerParlayVig(description);
        if (!isNew && !vig.isEmpty()) {
            box->hide();
            return;
        }
    }
    box->show();
    box->raise(); // over the saved payout, which shares its place

    const qint32 teams = f.State().iCustomBetTeams;
    if (teams == 0) {
        box->clear();
        return;
    }
    const qint32 chosen = wager->Picks().Selected();
    QString sport;
    if (kind.IfWager()) {
        if (chosen > teams || chosen < 2) {
            box->setText(QStringLiteral("N/A"));
            return;
        }
    } else if (chosen != teams || (kind.Teaser() && GetPicksSport(sport))) {
        box->setText(QStringLiteral("N/A"));
        return;
    }

    try {
        CWagers pricing;
        pricing.SetActiveConnection(f.m_context.connection);
        Currency payout;
        if (kind.IfWager()) {
            payout = Settlement::ComputeIfWagerPayout(PendingLegs(pricing.PricingWagerOf(*wager)), chosen);
        } else if (kind.Reverse()) {
            payout = pricing.ComputeReversePayout(*wager, qint16(chosen), f.State().sCustomBetOdds,
                                                  f.State().sCustomBetVigAmt);
        } else {
            LentField customBet(wager->Fields().Item(QStringLiteral("CustomBetID")));
            // A teaser of college or pre-season games is priced by the table of its group's sport.
            const QString upper = sport.toUpper();
            if (kind.Teaser() && (upper == QLatin1String("BASKETBALL") || upper == QLatin1String("FOOTBALL"))) {
                const QString borrowed = GetCustomBetIDForSport(
                    upper == QLatin1String("BASKETBALL") ? kBasketballTeasers : kFootballTeasers, description);
                if (!borrowed.isEmpty())
                    customBet.Lend(borrowed);
            }
            if (WhilePricing)
                WhilePricing();
            payout = pricing.ComputePayout(*wager, f.State().lSeasonID);
        }
        box->setText(payout.Format(QStringLiteral("###,###0.#0")));
    } catch (const std::exception &) {
        box->setText(QStringLiteral("UNKNOWN"));
    }
}

bool PicksCommands::GetPicksSport(QString &sSport)
{
    sSport.clear();
    bool football = false;
    bool basketball = false;
    try {
        CWager *wager = m_form.oWager().Count() > 0 ? m_form.currentWager() : nullptr;
        if (!wager)
            return false;
        CSport sports;
        sports.SetActiveConnection(m_form.m_context.connection);
        // Picks of one season share its sport: each season is read once.
        QHash<qint32, QString> groupOfSeason;
        for (auto &pick : wager->Picks()) {
            if (Conv::Val(pick->Text(QStringLiteral("LineTeamID"))) == 0
                && Conv::Val(pick->Text(QStringLiteral("OverUnderID"))) == 0)
                continue;
            const qint32 season = Conv::CLng(Conv::Val(pick->Text(QStringLiteral("SeasonID"))));
            auto found = groupOfSeason.find(season);
            if (found == groupOfSeason.end()) {
                qint32 sportID = 0;
                found = groupOfSeason.insert(season, TeaserGroupOf(sports.GetSportBySeasonID(season, sportID)));
            }
            football = football || *found == kFootballTeasers;
            basketball = basketball || *found == kBasketballTeasers;
            if (football && basketball)
                break;
        }
    } catch (const std::exception &) {
        // What was found so far stands.
    }
    if (basketball)
        sSport = QStringLiteral("Basketball");
    if (football)
        sSport = QStringLiteral("Football");
    return football && basketball;
}

QString PicksCommands::GetCustomBetIDForSport(const QString &sSport, const QString &sCustomBetDesc)
{
    try {
        CCustomBets customBets;
        customBets.SetActiveConnection(m_form.m_context.connection);
        Platform::Recordset rst = customBets.GetCustomBetBySport(sSport, sCustomBetDesc);
        if (rst.IsOpen() && !rst.IsEOF())
            return Variant::TrimmedText(rst.Value(QStringLiteral("CustomBetID")));
    } catch (const std::exception &) {
    }
    return QString();
}

void PicksCommands::LoadCustomBetChoices()
{
    WagerBoard::frmPicks &f = m_form;
    try {
        bool football = false;
        bool basketball = false;
        CLinesOdds &games = f.oLinesOdds();
        for (qint32 i = 1; i <= games.Count() && !(football && basketball); ++i) {
            const CLineOdd *game = games.Item(QVariant(i));
            if (!game)
                continue;
            const QString group = TeaserGroupOf(game->Text(QStringLiteral("Sport")));
            football = football || group == kFootballTeasers;
            basketball = basketball || group == kBasketballTeasers;
        }
        if (!football && !basketball)
            return;

        const bool activeOnly = Conv::Val(f.m_panWagerID->property("Tag").toString()) <= 0;
        CCustomBets customBets;
        customBets.SetActiveConnection(f.m_context.connection);
        {
            // Refilled quietly: only the choice of the first entry below counts as the clerk's.
            const QSignalBlocker quiet(f.m_cboCustomBet);
            ScreenKit::ComboListBox list(*f.m_cboCustomBet);
            customBets.GetWagerCustomBetIncludingTeasers(&list, football, basketball, activeOnly);
            f.m_cboCustomBet->setCurrentIndex(-1);
        }
        if (f.m_cboCustomBet->count() > 0)
            f.m_cboCustomBet->setCurrentIndex(0);
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

void PicksCommands::hlPlayer_Click()
{
    WagerBoard::frmPicks &f = m_form;
    const qint32 player = f.m_luPlayer->Value();
    if (player < 1) {
        Prompts().Show(QStringLiteral("Please select a valid player."), MsgBox::Information,
                       QStringLiteral("Balance Due"));
        return;
    }
    try {
        const QString alias = f.m_luPlayer->Text();
        const QString text = ScreenKit::PlayerInformationText(f.m_context.connection, player, alias);
        ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
        ScreenKit::SetUpPlayerInformation(window, text, alias);
        showMessageWindow(window);
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

} // namespace Corbalt::WagerCommands
