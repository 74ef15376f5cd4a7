-- What each player's debit/credit is made of since it was last zero, kept by every write that
-- changes it, so that the manager's clearing can name each amount: E held before the parts were
-- kept, I an initial balance, O payments beyond the balance due, M amounts paid on wagers and
-- moved there (a wager regraded, given to another player, deleted, or paid beyond what it owes),
-- D balances still owed on wagers a delete of their games moved there, A adjustments typed, N
-- amounts set against open wagers. Each amount is signed as the debit/credit (> 0 the player owes
-- it); a player's parts sum to his debit/credit, and go when it is zero.
CREATE TABLE DebitCreditPart (
    PlayerID INTEGER NOT NULL REFERENCES Player (PlayerID) ON DELETE CASCADE,
    Part VARCHAR(1) NOT NULL CHECK (Part IN ('E', 'I', 'O', 'M', 'D', 'A', 'N')),
    Amount NUMERIC(19,4) NOT NULL,
    PRIMARY KEY (PlayerID, Part)
);
INSERT INTO DebitCreditPart (PlayerID, Part, Amount)
SELECT PlayerID, 'E', OverPayment FROM Player WHERE COALESCE(OverPayment, 0) <> 0;
