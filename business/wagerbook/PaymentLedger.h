#pragma once

#include "business/accounts/PaymentKind.h"
#include "business/accounts/PaymentLogRow.h"
#include "common/Currency.h"

#include <QList>
#include <QString>

#include <utility>

#include <optional>

namespace Corbalt {

// The money rules of the payouts screen, on plain values: given a player's open wagers, his
// stored debit/credit and what the clerk did, the rows to write. Nothing here touches a database.
namespace PaymentLedger {

// One open wager: amount is its Payout when won, its WagerAmt when lost.
struct OpenWager
{
    qint32 wagerID = 0;
    Currency amount;
    Currency amtPaid;
    qint32 wagerResultID = 0; // as read: the write finds the wager only while it still holds it

    friend bool operator==(const OpenWager &, const OpenWager &) = default;
};

// Who the balance is owed to, which is also who a payment goes to.
enum class Direction { None, ToManager, ToPlayer };

enum class Mode {
    Save,             // a typed payment
    WinsPaidInFull,   // every open won wager settled by the manager, net of a debit the player owes
    LossesPaidInFull, // every open lost wager settled by the player, net of a credit the manager owes
    AutoAdjust,       // open won wagers offset against open lost ones
};

struct Input
{
    QList<OpenWager> won;
    QList<OpenWager> lost;
    Currency overPayment; // > 0 the player owes the manager, < 0 the manager owes the player
    Currency amount;      // the typed payment (Save only)
    Direction direction = Direction::None;
    bool allowOverPayments = false;
    Mode mode = Mode::Save;
};

struct WagerWrite
{
    qint32 wagerID = 0;
    bool won = false;
    Currency amount;     // Payout or WagerAmt as read
    Currency loadedPaid; // AmtPaid as read
    Currency amtPaid;    // AmtPaid to store
    qint32 wagerResultID = 0; // as read
};


struct Result
{
    QString refusal; // not empty: nothing may be written
    bool createsDebitCredit = false; // the payment leaves a debit/credit: the clerk confirms first
    QList<WagerWrite> wagers;        // in WagerID order, won before lost
    std::optional<Currency> overPayment;
    std::optional<HistoryRow> history;
    // A paid-in-full command: what changed hands beyond what the debit/credit netted, as a payment
    // to its recipient ("Player" for wins, "Manager" for losses).
    std::optional<HistoryRow> payout;
    // A paid-in-full command: what the debit/credit gives up against the wagers, and what is
    // handed over for the rest. The clerk is asked before anything is netted.
    Currency netted;
    Currency handed;
    // A wager paid beyond what it owes is settled at what it owes, never open the other way: the
    // excess moves to the debit/credit (overPayment then holds it), a row for each such wager. It
    // moves in whole cents: a part of a cent stays paid on the wager.
    struct PaidBeyond
    {
        qint32 wagerID = 0;
        Currency excess;
        HistoryRow history; // kind Move
    };
    QList<PaidBeyond> moves;
    // A typed payment or an auto adjust that sets the debit/credit against open wagers (what a
    // move just put there too): the netting's own row, kind Netting, beside the payment's.
    std::optional<HistoryRow> netting;
};

// What a result written on a debit/credit stored as `stored` does to each of its parts, in the
// order it does it: its moves, its netting, and for the rest of the change the payment's own, which
// pays the debit/credit down where it lowers it and is a payment beyond the balance due past zero.
QList<PartChange> DebitCreditChanges(const Result &result, Currency stored);

// The question before a paid-in-full command that nets the debit/credit or moves what a wager was
// paid beyond what it owes, naming what it gives up, what it moves and what changes hands; empty
// when it does neither. The message after it names them too.
QString PaidInFullQuestion(Mode mode, const Result &result);
QString PaidInFullMessage(Mode mode, const Result &result);
// The moves of a result as the clerk reads them ("Wager 12 was paid 22.00 more than it owes; the
// 22.00 goes to the player's debit/credit."; "went" once done), one sentence each; empty without.
QString PaidBeyondText(const Result &result, bool done);

// The question before a typed payment that leaves a debit/credit, naming it and who owes it.
QString DebitCreditQuestion(const Result &result);

// Open won amounts less open lost amounts less the debit/credit: > 0 the manager owes the player.
Currency BalanceDue(const QList<OpenWager> &won, const QList<OpenWager> &lost, Currency overPayment);

Result Compute(const Input &input);

// The payment on one wager from its result window: the total now paid on it.
struct WagerPaymentInput
{
    Currency owed;                         // what the wager settles, as the window shows it
    Currency loadedPaid;                   // the paid box as the window loaded it
    Currency storedPaid;                   // the paid amount stored when the window loaded it
    std::optional<Currency> paid;          // the paid box's leading number; none past the range of money
    bool boxEmpty = false;                 // an empty box stores 0
    Direction direction = Direction::None; // ToPlayer for a won wager, ToManager for a lost one
};

struct WagerPayment
{
    QString refusal; // not empty: nothing may be written
    // The box as loaded keeps the stored amount (which may hold more places than the box shows).
    Currency amtPaid;
};

WagerPayment ComputeWagerPayment(const WagerPaymentInput &input);

// A change of a wager's paid amount from `before` (as stored) to `after` (as typed): the paid
// amount to store and the cash that changed hands. Cash changes hands in whole cents: the row logs
// the change between the two taken to the cent (as the window shows them), and the paid amount
// moves by exactly that, so a part of a cent stored before stays in it, not in the log (within 0
// and `open`, what the wager settles). A rise is paid to the side the wager is owed to (owedTo),
// a fall is paid back by it; the comment names the wager and the total now paid. No row when no
// whole cent changed hands.
struct WagerPaymentWrite
{
    Currency amtPaid;
    std::optional<HistoryRow> history;
};
WagerPaymentWrite WagerPaymentChange(qint32 wagerID, Direction owedTo, Currency before, Currency after, Currency open);

// The debit/credit dialog: the final amount typed or worked out, signed by the side it is owed
// to, replaces the stored one; a non-zero adjustment also goes to the history, signed as typed.
struct AdjustmentInput
{
    // Each box's leading number; none past the range of money.
    std::optional<Currency> current;
    std::optional<Currency> adjustment;
    std::optional<Currency> finalAmount;
    Direction owedTo = Direction::None; // the final amount's side; only ToPlayer stores it below 0
};

struct Adjustment
{
    QString refusal; // not empty: nothing may be written
    Currency overPayment;
    std::optional<HistoryRow> history;
};

Adjustment ComputeAdjustment(const AdjustmentInput &input);

// The side a stored debit/credit is owed to: the manager above 0, else the player (0 included).
Direction OwedTo(Currency overPayment);



// The cash a list of payment log rows hands over, each way; moves, nettings and adjustments of
// the debit/credit are left out.
struct CashHanded
{
    Currency toPlayer;
    Currency toManager;
};
void AddCash(CashHanded &total, PaymentKind kind, const QString &recipient, Currency amount);

// A player's available credit, by the rule of the view vPlayerCredit: his credit limit plus his
// balance due with pending wagers counted (as vPlayerBalanceDueIncludingPending gives it); below 0
// the limit is exceeded by that much. nullopt without a credit limit (0 or less: unlimited). A
// pending wager counts what it risks less what was paid (the view vWagerAtRisk): a round robin
// its parlays times its amount (RoundRobinAtRisk), a reverse its amount times the reverse setup's
// Take multiple, any other wager its stake; the save's limit check weighs the same figures.
std::optional<Currency> AvailableCredit(Currency creditLimit, Currency balanceIncludingPending);

// The parlays of a round robin: its parts picked (money line, spread and total of each pick)
// taken perParlay at a time, as grading settles them. 0 when fewer parts than perParlay (or
// perParlay below 0); nullopt when the count does not fit in 64 bits.
std::optional<qint64> RoundRobinParlays(int parts, int perParlay);
// What a pending round robin of that amount risks: one amount per parlay. nullopt when the count
// or the sum is out of range.
std::optional<Currency> RoundRobinAtRisk(Currency amount, int parts, int perParlay);


// The reverse setup's Take multiple as a reverse's risk reads it: the number the setup text begins
// with, by the platform's Val (blanks ignored, an exponent read: "1e1" is 10, " 3" is 3), from
// kLeastTake to kMostTake. Anything else (empty, no number, 0, below 0, radix text such as "&H10",
// beyond the range) cannot be read: the save refuses such a reverse and the balance views count
// at least its stake. The views read the setup text by the same rule.
inline constexpr double kLeastTake = 0.0001; // the smallest amount of money
inline constexpr double kMostTake = 1000.0;  // far above what any reverse risks, short of money's range
std::optional<double> ReverseTake(const QString &setupValue);

// What a wager counts against the player's credit while it is pending, by its kind: a round robin
// its parlays times its amount, a reverse its amount times the reverse setup's Take, any other
// wager its amount. The save's limit check and the wager screens take it from here; the view
// vWagerAtRisk counts the same for a stored pending wager.
struct AtRisk
{
    enum class Kind { Stake, RoundRobin, Reverse };
    Kind kind = Kind::Stake;
    Currency amount;   // the stake
    qint64 parlays = 0; // a round robin's
    double take = 0;   // a reverse's multiple
    Currency risk;     // what it counts
};
// nullopt when the figure cannot be known: a round robin of more parlays than fit, a reverse
// without a readable Take (take nullopt) or a risk beyond the range of money.
std::optional<AtRisk> RoundRobinRisk(Currency amount, int parts, int perParlay);
std::optional<AtRisk> ReverseRisk(Currency amount, std::optional<double> take);

} // namespace PaymentLedger

} // namespace Corbalt
