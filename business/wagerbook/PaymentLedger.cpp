// A payment, a paid-in-full click or an auto adjust, worked out on plain values. Which wagers move
// follows the payouts screen's cases; the debit/credit left afterwards is always what keeps the
// player's balance due right (moved by the payment, unchanged by the other commands), so a payment
// the other way of a stored debit/credit, or an offset one side cannot absorb, is not lost.

#include "business/wagerbook/PaymentLedger.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace Corbalt::PaymentLedger {

namespace {

// Money handed or moved goes in whole cents: to the nearest cent (halves away from 0), or toward 0.
Currency nearestCent(Currency amount)
{
    const qint64 half = amount.Raw() < 0 ? -50 : 50;
    return Currency::FromRaw((amount.Raw() + half) / 100 * 100);
}
Currency wholeCents(Currency amount) { return Currency::FromRaw(amount.Raw() / 100 * 100); }

// What a wager was paid beyond what it owes, in the whole cents that move to the debit/credit: a
// part of a cent stays paid on the wager, which then owes nothing and never moves it.
Currency excessMoved(const OpenWager &w)
{
    return w.amtPaid > w.amount ? wholeCents(w.amtPaid - w.amount) : Currency();
}

Currency openTotal(const QList<OpenWager> &wagers)
{
    Currency total;
    for (const OpenWager &w : wagers)
        total += w.amount - w.amtPaid;
    return total;
}

// The player's wagers as they stand while the command is worked out.
class Book
{
public:
    explicit Book(const Input &input)
        : m_won(sorted(input.won))
        , m_lost(sorted(input.lost))
    {
    }

    void payAll(bool won)
    {
        for (Entry &e : side(won))
            e.paid = std::max(e.paid, e.wager.amount);
    }
    // Over the open wagers of one side, lowest WagerID first; what no wager takes is returned.
    Currency spread(bool won, Currency amount)
    {
        for (Entry &e : side(won)) {
            if (amount <= Currency())
                break;
            const Currency open = e.wager.amount - e.paid;
            if (open <= Currency())
                continue;
            const Currency take = std::min(open, amount);
            e.paid += take;
            amount -= take;
        }
        return amount;
    }
    // The smaller side, the one the balance does not point to, settles against the other.
    void offset(bool balanceToManager)
    {
        const bool settled = balanceToManager; // the player owes: his wins pay his losses
        const Currency total = owing(settled);
        if (total <= Currency())
            return;
        payAll(settled);
        spread(!settled, total);
    }
    // Net of what the wagers hold beyond what they owe (a part of a cent): the balance's figure.
    Currency open(bool won) const
    {
        Currency total;
        for (const Entry &e : side(won))
            total += e.wager.amount - e.paid;
        return total;
    }
    // What the wagers still owe.
    Currency owing(bool won) const
    {
        Currency total;
        for (const Entry &e : side(won))
            total += std::max(e.wager.amount - e.paid, Currency());
        return total;
    }
    QList<WagerWrite> writes() const
    {
        QList<WagerWrite> out;
        for (bool won : {true, false})
            for (const Entry &e : side(won))
                if (e.paid != e.wager.amtPaid)
                    out.append({e.wager.wagerID, won, e.wager.amount, e.wager.amtPaid, e.paid, e.wager.wagerResultID});
        return out;
    }

private:
    struct Entry
    {
        OpenWager wager;
        Currency paid;
    };
    static QList<Entry> sorted(const QList<OpenWager> &wagers)
    {
        QList<Entry> out;
        // A wager paid beyond what it owes starts settled: the excess is the debit/credit's
        // (see Overpaid), never an amount open the other way.
        for (const OpenWager &w : wagers)
            out.append({w, w.amtPaid - excessMoved(w)});
        std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) { return a.wager.wagerID < b.wager.wagerID; });
        return out;
    }
    QList<Entry> &side(bool won) { return won ? m_won : m_lost; }
    const QList<Entry> &side(bool won) const { return won ? m_won : m_lost; }

    QList<Entry> m_won;
    QList<Entry> m_lost;
};

Result save(const Input &in, Currency due)
{
    Result r;
    const Currency owed = due.Abs();
    // The balance as the screen shows it, to the cent: a balance holding a part of a cent is paid
    // by typing the amount shown, the part left in the debit/credit.
    const Currency owedShown = nearestCent(owed);
    const Currency paid = in.amount;
    if (paid <= Currency()) {
        r.refusal = QStringLiteral("Invalid Amount Paid. The amount entered must be greater than zero.");
        return r;
    }
    if (paid > owedShown && !in.allowOverPayments) {
        r.refusal = QStringLiteral("Invalid Amount Paid. The amount entered caused the balance to be less than zero.");
        return r;
    }
    if (in.direction == Direction::None) {
        r.refusal = QStringLiteral("There is no balance to pay. Set up a debit/credit for this player first.");
        return r;
    }
    r.createsDebitCredit = paid > owedShown;
    const bool toManager = in.direction == Direction::ToManager;
    // The side the balance lies on once the payment is taken.
    const bool redAfter = toManager != (paid > owed);
    const Currency d = in.overPayment;
    // A debit/credit owed the way the payment goes (a player paying down his own debit) may take
    // the cash; one owed the other way joins the payment and is netted against the wagers, so that
    // the cash pays what he owes, whichever came first.
    const bool paysDown = toManager ? d > Currency() : d < Currency();

    Book book(in);
    Currency spread = paid;
    bool offset = true;
    if (in.allowOverPayments && !d.IsZero() && owed < paid) { // the payment also clears the debit/credit
        book.payAll(true);
        book.payAll(false);
        spread = Currency();
        offset = false;
    } else if (in.allowOverPayments && paysDown && d.Abs() >= paid) { // the debit/credit takes it all
        if (d.Abs() != paid && owed == paid) {
            book.payAll(true);
            book.payAll(false);
        }
        spread = Currency();
        offset = false;
    } else if (in.allowOverPayments && d.IsZero() && owed < paid) { // the rest becomes a debit/credit
        spread = Currency();
    } else if (in.allowOverPayments && !d.IsZero() && owed == paid) {
        book.payAll(true);
        book.payAll(false);
        spread = Currency();
        offset = false;
    } else if (in.allowOverPayments && !d.IsZero()) { // owed > paid: the debit/credit joins the payment
        spread = toManager ? paid - d : paid + d;
    }
    if (offset)
        book.offset(redAfter);
    if (spread > Currency())
        book.spread(!redAfter, spread);

    const Currency dueAfter = toManager ? due + paid : due - paid;
    r.wagers = book.writes();
    r.overPayment = book.open(true) - book.open(false) - dueAfter;
    r.history = HistoryRow{toManager ? QStringLiteral("Manager") : QStringLiteral("Player"), paid};
    return r;
}

Result settle(const Input &in, Currency due);

// What each wager was paid beyond what it owes, signed as it changes the debit/credit: a won
// wager's excess the player owes back (> 0), a lost wager's the manager holds for him (< 0).
QList<QPair<qint32, Currency>> Overpaid(const Input &in)
{
    QList<QPair<qint32, Currency>> out;
    for (bool won : {true, false})
        for (const OpenWager &w : won ? in.won : in.lost) {
            const Currency excess = excessMoved(w);
            if (excess > Currency())
                out.append({w.wagerID, won ? excess : -excess});
        }
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// The part of the debit/credit's change that was set against the wagers, as its own row. The
// payment moves the balance by what was typed, the wagers and the debit/credit each by their share
// of it or not at all; what the debit/credit gave the wagers (or took from them) beyond that is
// the netting, the least that explains both changes.
std::optional<HistoryRow> Netting(const Input &in, const Result &r)
{
    const Currency debitCredit = r.overPayment.value_or(in.overPayment) - in.overPayment;
    Currency balance; // the change of the balance due
    if (in.mode == Mode::Save)
        balance = in.direction == Direction::ToManager ? in.amount : -in.amount;
    const Currency wagers = balance + debitCredit;
    Currency netted = std::clamp(Currency(), std::min(debitCredit, wagers), std::max(debitCredit, wagers));
    // A debit/credit owed the other way joins a payment whole, as far as the wagers take it: what
    // the cash leaves beyond the balance due is the cash's own, not a debit/credit given up less.
    const Currency d = in.overPayment;
    const bool joins = in.direction == Direction::ToManager ? d < Currency() : d > Currency();
    if (in.mode == Mode::Save && in.allowOverPayments && joins && (wagers < Currency()) == (d > Currency())) {
        const Currency joined = std::min(d.Abs(), wagers.Abs());
        netted = wagers < Currency() ? -joined : joined;
    }
    if (netted.IsZero())
        return std::nullopt;
    return DebitCreditHistory(netted,
                              QStringLiteral("%1: %2 of the debit/credit netted against open wagers")
                                  .arg(in.mode == Mode::Save ? QStringLiteral("Payment") : QStringLiteral("Auto adjust"),
                                       CommentAmount(netted)),
                              PaymentKind::Netting);
}

} // namespace

Currency BalanceDue(const QList<OpenWager> &won, const QList<OpenWager> &lost, Currency overPayment)
{
    return openTotal(won) - openTotal(lost) - overPayment;
}

std::optional<Currency> AvailableCredit(Currency creditLimit, Currency balanceIncludingPending)
{
    if (creditLimit <= Currency())
        return std::nullopt;
    return creditLimit + balanceIncludingPending;
}

std::optional<qint64> RoundRobinParlays(int parts, int perParlay)
{
    if (perParlay < 0 || perParlay > parts)
        return 0;
    // Each step's product is the previous count times the next factor, which the step divides
    // evenly: the count stays whole throughout.
    qint64 count = 1;
    for (int step = 1; step <= perParlay; ++step) {
        qint64 product = 0;
        if (__builtin_mul_overflow(count, static_cast<qint64>(parts - perParlay + step), &product))
            return std::nullopt;
        count = product / step;
    }
    return count;
}

std::optional<Currency> RoundRobinAtRisk(Currency amount, int parts, int perParlay)
{
    const std::optional<qint64> parlays = RoundRobinParlays(parts, perParlay);
    if (!parlays)
        return std::nullopt;
    try {
        return amount * *parlays;
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

std::optional<double> ReverseTake(const QString &setupValue)
{
    const QString text = setupValue.trimmed();
    if (text.startsWith(QLatin1Char('&')))
        return std::nullopt;
    double take = 0;
    try {
        take = Conv::Val(text);
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
    if (!(take >= kLeastTake && take <= kMostTake))
        return std::nullopt;
    return take;
}

std::optional<AtRisk> RoundRobinRisk(Currency amount, int parts, int perParlay)
{
    const std::optional<qint64> parlays = RoundRobinParlays(parts, perParlay);
    const std::optional<Currency> risk = RoundRobinAtRisk(amount, parts, perParlay);
    if (!parlays || !risk)
        return std::nullopt;
    return AtRisk{AtRisk::Kind::RoundRobin, amount, *parlays, 0, *risk};
}

std::optional<AtRisk> ReverseRisk(Currency amount, std::optional<double> take)
{
    if (!take)
        return std::nullopt;
    try {
        return AtRisk{AtRisk::Kind::Reverse, amount, 0, *take, amount * *take};
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

WagerPayment ComputeWagerPayment(const WagerPaymentInput &in)
{
    WagerPayment r;
    if (in.direction == Direction::None) {
        r.refusal = QStringLiteral("Only a won or lost wager takes a payment.");
        return r;
    }
    if (!in.paid) {
        r.refusal = QStringLiteral("Invalid Amount Paid. The amount entered is too large.");
        return r;
    }
    const Currency paid = *in.paid;
    if (paid < Currency()) {
        r.refusal = QStringLiteral("Invalid Amount Paid. The amount paid cannot be less than zero.");
        return r;
    }
    if (in.owed - paid < Currency()) {
        r.refusal = QStringLiteral("Invalid Amount Paid. The amount entered caused the Balance to be less than zero.");
        return r;
    }
    if (in.boxEmpty)
        r.amtPaid = Currency();
    else
        r.amtPaid = paid == in.loadedPaid ? in.storedPaid : paid;
    return r;
}

WagerPaymentWrite WagerPaymentChange(qint32 wagerID, Direction owedTo, Currency before, Currency after, Currency open)
{
    const Currency change = nearestCent(after) - nearestCent(before);
    WagerPaymentWrite write{std::clamp(before + change, Currency(), std::max(open, before)), std::nullopt};
    if (change.IsZero() || owedTo == Direction::None)
        return write;
    // Money paid back goes the other way: a won wager's payout back to the manager, a lost
    // wager's stake back to the player.
    const bool toPlayer = (owedTo == Direction::ToPlayer) == (change > Currency());
    const QString comment = change > Currency()
        ? QStringLiteral("Wager %1: %2 paid, %3 now paid in all")
        : QStringLiteral("Wager %1: %2 paid back, %3 now paid in all");
    write.history = HistoryRow{toPlayer ? QStringLiteral("Player") : QStringLiteral("Manager"), change.Abs(),
                               comment.arg(QString::number(wagerID), CommentAmount(change), CommentAmount(write.amtPaid)),
                               PaymentKind::Payment};
    return write;
}

Adjustment ComputeAdjustment(const AdjustmentInput &in)
{
    Adjustment r;
    bool fits = in.current && in.adjustment && in.finalAmount;
    if (fits) {
        try {
            // A sum past the range leaves the final box empty, which would read 0.
            (void)(*in.current + *in.adjustment);
        } catch (const CorbaltError &) {
            fits = false;
        }
    }
    if (!fits) {
        r.refusal = QStringLiteral("Invalid Amount. The amount entered is too large.");
        return r;
    }
    const bool toPlayer = in.owedTo == Direction::ToPlayer;
    r.overPayment = toPlayer ? -*in.finalAmount : *in.finalAmount;
    if (!in.adjustment->IsZero())
        r.history = HistoryRow{toPlayer ? QStringLiteral("Manager") : QStringLiteral("Player"), *in.adjustment};
    return r;
}

Direction OwedTo(Currency overPayment)
{
    return overPayment > Currency() ? Direction::ToManager : Direction::ToPlayer;
}


void AddCash(CashHanded &total, PaymentKind kind, const QString &recipient, Currency amount)
{
    if (kind != PaymentKind::Payment)
        return;
    if (recipient.trimmed().compare(QLatin1String("Player"), Qt::CaseInsensitive) == 0)
        total.toPlayer += amount;
    else if (recipient.trimmed().compare(QLatin1String("Manager"), Qt::CaseInsensitive) == 0)
        total.toManager += amount;
}

QString PaidInFullQuestion(Mode mode, const Result &result)
{
    const QString moved = PaidBeyondText(result, false);
    if (mode != Mode::WinsPaidInFull && mode != Mode::LossesPaidInFull) {
        if (moved.isEmpty())
            return {};
        return moved + (mode == Mode::Save ? QStringLiteral(" Save the payment?") : QStringLiteral(" Offset the wagers?"));
    }
    if (result.netted <= Currency() && moved.isEmpty())
        return {};
    const bool wins = mode == Mode::WinsPaidInFull;
    const QString what = wins ? QStringLiteral("wins") : QStringLiteral("losses");
    QStringList parts;
    if (!moved.isEmpty())
        parts << moved;
    if (result.netted > Currency())
        parts << QStringLiteral("%1 of the player's debit/credit is set against his %2.")
                     .arg(CommentAmount(result.netted), what);
    if (result.handed <= Currency())
        parts << QStringLiteral("Nothing changes hands. Set his %1 as paid in full?").arg(what);
    else
        parts << (wins ? QStringLiteral("Hand %1 to the player?") : QStringLiteral("Take %1 from the player?"))
                     .arg(CommentAmount(result.handed));
    return parts.join(QLatin1Char(' '));
}

QString PaidInFullMessage(Mode mode, const Result &result)
{
    const QString moved = PaidBeyondText(result, true);
    if (mode != Mode::WinsPaidInFull && mode != Mode::LossesPaidInFull)
        return moved;
    const bool wins = mode == Mode::WinsPaidInFull;
    const QString what = wins ? QStringLiteral("wins") : QStringLiteral("losses");
    QString text = QStringLiteral("The player's %1 have been paid in full").arg(what);
    if (result.netted > Currency())
        text += QStringLiteral(": %1 of his debit/credit was set against them").arg(CommentAmount(result.netted));
    if (result.handed <= Currency())
        text += QStringLiteral(" and nothing changed hands.");
    else
        text += (wins ? QStringLiteral(", and %1 was handed to the player.") : QStringLiteral(", and %1 was taken from the player."))
                    .arg(CommentAmount(result.handed));
    return moved.isEmpty() ? text : moved + QLatin1Char(' ') + text;
}

Result Compute(const Input &given)
{
    const Currency due = BalanceDue(given.won, given.lost, given.overPayment);
    // The command works on the debit/credit as it stands once the excess paid on a wager is in it.
    const QList<QPair<qint32, Currency>> overpaid = Overpaid(given);
    Input in = given;
    for (const auto &[wagerID, change] : overpaid)
        in.overPayment += change;
    Result r = in.mode == Mode::Save ? save(in, due) : settle(in, due);
    if (!r.refusal.isEmpty())
        return r;
    if (in.mode == Mode::Save || in.mode == Mode::AutoAdjust)
        r.netting = Netting(in, r);
    if (overpaid.isEmpty())
        return r;
    for (const auto &[wagerID, change] : overpaid)
        r.moves.append({wagerID, change.Abs(),
                        DebitCreditHistory(change,
                                           QStringLiteral("Wager %1: paid %2 more than it owes, moved to debit/credit")
                                               .arg(QString::number(wagerID), CommentAmount(change)),
                                           PaymentKind::Move)});
    if (!r.overPayment)
        r.overPayment = in.overPayment;
    return r;
}

QList<PartChange> DebitCreditChanges(const Result &result, Currency stored)
{
    QList<PartChange> changes;
    if (!result.overPayment)
        return changes;
    Currency rest = *result.overPayment - stored;
    const auto add = [&](DebitCreditPart part, Currency change) {
        changes.append({part, change});
        rest -= change;
    };
    for (const Result::PaidBeyond &move : result.moves)
        add(DebitCreditPart::MovedPayment, DebitCreditChange(move.history));
    for (const std::optional<HistoryRow> &row : {result.netting, result.history})
        if (row && row->kind == PaymentKind::Netting)
            add(DebitCreditPart::Netting, DebitCreditChange(*row));
    if (!rest.IsZero())
        changes.append({DebitCreditPart::Overpayment, rest, true});
    return changes;
}

QString DebitCreditQuestion(const Result &result)
{
    const Currency left = result.overPayment.value_or(Currency());
    return QStringLiteral("The amount entered will cause a player debit/credit of %1, owed %2 the player.\r\n\r\n"
                          "Do you want to allow this?")
        .arg(CommentAmount(left), left > Currency() ? QStringLiteral("by") : QStringLiteral("to"));
}

QString PaidBeyondText(const Result &result, bool done)
{
    QStringList sentences;
    for (const Result::PaidBeyond &move : result.moves)
        sentences << QStringLiteral("Wager %1 was paid %2 more than it owes; the %2 %3 to the player's debit/credit.")
                         .arg(QString::number(move.wagerID), CommentAmount(move.excess),
                              done ? QStringLiteral("went") : QStringLiteral("goes"));
    return sentences.join(QLatin1Char(' '));
}

namespace {

// The paid-in-full commands and the offset, on the debit/credit as it stands.
Result settle(const Input &in, Currency due)
{
    Result r;
    Book book(in);
    switch (in.mode) {
    case Mode::WinsPaidInFull:
    case Mode::LossesPaidInFull: {
        // What the debit/credit already holds the other way is netted, as a typed payment nets it:
        // a payout paid before a regrade took it back (now the player's debit) is not paid again
        // when the wager is won again.
        const bool wins = in.mode == Mode::WinsPaidInFull;
        const Currency open = book.owing(wins);
        book.payAll(wins);
        const Currency held = wins ? in.overPayment : -in.overPayment;
        const Currency netted = held > Currency() ? std::min(held, open) : Currency();
        r.netted = netted;
        r.handed = open - netted;
        if (r.handed > Currency())
            r.payout = HistoryRow{wins ? QStringLiteral("Player") : QStringLiteral("Manager"), r.handed,
                                  wins ? QStringLiteral("Wins paid in full") : QStringLiteral("Losses paid in full")};
        if (netted > Currency()) {
            const Currency change = wins ? -netted : netted;
            r.overPayment = in.overPayment + change;
            r.history = DebitCreditHistory(change,
                                           QStringLiteral("%1 paid in full: %2 of the debit/credit netted against them")
                                               .arg(wins ? QStringLiteral("Wins") : QStringLiteral("Losses"),
                                                    CommentAmount(netted)),
                                           PaymentKind::Netting);
        }
        break;
    }
    default:
        if (in.direction == Direction::None)
            break;
        book.offset(in.direction == Direction::ToManager);
        // An offset the other side cannot absorb stays owed through the debit/credit.
        const Currency overPayment = book.open(true) - book.open(false) - due;
        if (overPayment != in.overPayment)
            r.overPayment = overPayment;
        break;
    }
    r.wagers = book.writes();
    return r;
}

} // namespace

} // namespace Corbalt::PaymentLedger
