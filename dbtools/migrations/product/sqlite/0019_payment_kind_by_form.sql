-- The kinds of the payment log's rows logged before the kind column, told by the program's own
-- comments read exactly, case and all.
--
-- A move's comment reads "Wager <key> regraded: paid <amount> moved to debit/credit" ("given to
-- another player", "deleted" in place of "regraded"), a netting's "Wins paid in full: <amount> of
-- the debit/credit netted against them" ("Losses" for "Wins"), the amount in digits with its
-- thousands' commas and two decimals. A row whose comment holds one of them, also with a clerk's
-- words before or after it, is that move or netting. A row whose comment only looks like one (a
-- clerk's "Wager 12 refund moved to debit/credit" on cash, a form typed in other case) is what it
-- otherwise was. The program never logged a negative payment, so a negative row that is no move
-- nor netting is an adjustment (one typed in the debit/credit dialog, or a move whose comment was
-- edited). A move or a netting carries no negative amount: such a row turns its sign and its
-- recipient, which leaves what it did to the debit/credit as it was.
--
-- A book that an earlier form of script 0016 already marked had its moves and nettings told by a
-- looser test, one that ignored case in the embedded book: a row that test alone took for a move
-- or a netting is a payment again (its sign, turned then if it was negative, is no longer known).
-- Rows the program logged since with their kinds keep them: their comments are the program's own
-- or a clerk's, which that test did not take.
WITH Moves (ID, Rest) AS (
    SELECT PaymentHistoryID, substr(Comment, instr(Comment, 'Wager ') + 6)
    FROM PaymentHistory WHERE instr(Comment, 'Wager ') > 0),
-- What follows the wager's key and why.
MovesPaid (ID, Rest) AS (
    SELECT ID, CASE WHEN substr(T, 1, 16) = ' regraded: paid ' THEN substr(T, 17)
                    WHEN substr(T, 1, 31) = ' given to another player: paid ' THEN substr(T, 32)
                    WHEN substr(T, 1, 15) = ' deleted: paid ' THEN substr(T, 16) END
    FROM (SELECT ID, Rest, ltrim(Rest, '0123456789') AS T FROM Moves) K
    WHERE length(T) < length(Rest)),
Amounts (ID, Kind, Rest, Tail) AS (
    SELECT ID, 'M', Rest, ' moved to debit/credit' FROM MovesPaid WHERE Rest IS NOT NULL
    UNION ALL
    SELECT PaymentHistoryID, 'N', substr(Comment, instr(Comment, 'Wins paid in full: ') + 19),
           ' of the debit/credit netted against them'
    FROM PaymentHistory WHERE instr(Comment, 'Wins paid in full: ') > 0
    UNION ALL
    SELECT PaymentHistoryID, 'N', substr(Comment, instr(Comment, 'Losses paid in full: ') + 21),
           ' of the debit/credit netted against them'
    FROM PaymentHistory WHERE instr(Comment, 'Losses paid in full: ') > 0),
-- The amount: a digit, digits and commas, a point, two digits; then the form's last words.
Forms (ID, Kind) AS (
    SELECT ID, Kind
    FROM (SELECT ID, Kind, Rest, Tail, ltrim(Rest, '0123456789,') AS T FROM Amounts) A
    WHERE length(Rest) > 0 AND ltrim(substr(Rest, 1, 1), '0123456789') = ''
      AND substr(T, 1, 1) = '.' AND length(T) >= 3 AND ltrim(substr(T, 2, 2), '0123456789') = ''
      AND substr(T, 4, length(Tail)) = Tail)
UPDATE PaymentHistory
SET PaymentType = COALESCE(
        (SELECT MIN(F.Kind) FROM Forms F WHERE F.ID = PaymentHistory.PaymentHistoryID),
        CASE WHEN PaymentType = 'P' AND PaymentAmt < 0 THEN 'A'
             -- The earlier test, on purpose: it picks out the rows that test marked.
             WHEN PaymentType IN ('M', 'N')
                  AND (Comment LIKE 'Wager % moved to debit/credit'
                       OR Comment LIKE 'Wins paid in full: % netted against them'
                       OR Comment LIKE 'Losses paid in full: % netted against them') THEN 'P'
             ELSE PaymentType END)
WHERE PaymentType IN ('P', 'M', 'N');
UPDATE PaymentHistory
SET PaymentAmt = -PaymentAmt,
    Recipient = CASE Recipient WHEN 'Manager' THEN 'Player' ELSE 'Manager' END
WHERE PaymentType IN ('M', 'N') AND PaymentAmt < 0;
