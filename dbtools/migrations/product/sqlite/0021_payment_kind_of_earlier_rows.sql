-- The kinds of the payment log's rows logged before the kind column, told by the program's own
-- comments read exactly, case and all; the rows the program logged with their kinds keep them.
--
-- A move's comment reads "Wager <key> regraded: paid <amount> moved to debit/credit" ("given to
-- another player", "deleted" in place of "regraded"), a netting's "Wins paid in full: <amount> of
-- the debit/credit netted against them" ("Losses" for "Wins"), the amount in digits with its
-- thousands' commas and two decimals. A row whose comment holds one of them wherever it stands,
-- also after a clerk's words that hold "Wager " too, is that move or netting. A row whose comment
-- only looks like one (a clerk's "Wager 12 refund moved to debit/credit" on cash, a form typed in
-- other case) is a payment. The program never logged a negative payment, so a negative row that
-- is no move nor netting is an adjustment (one typed in the debit/credit dialog, or a move whose
-- comment was edited). A move or a netting carries no negative amount: such a row turns its sign
-- and its recipient, which leaves what it did to the debit/credit as it was.
--
-- The rows logged before the kind column are those before the first row the program logged with
-- its kind. That row is told by what it shows: a kind no marking of the earlier rows could give (an
-- adjustment not below zero, a move or netting whose comment does not even loosely read as one),
-- or else a date from when version 16 was applied up to now. The date alone does not tell it: the
-- clerk may date a row back (an opening balance a month ago) and his clock need not be the
-- server's. Every row since it has its kind, which stays. Any marking of those earlier rows by an
-- earlier form of scripts 0016 and 0019 (by a looser test, one that ignored case in the embedded
-- book) gives way to this one; a sign that marking turned on a row that is no move nor netting is
-- no longer known.

-- The first row the program logged with its kind.
WITH RECURSIVE Logged (FirstID) AS (
    SELECT MIN(PaymentHistoryID) FROM PaymentHistory
    WHERE (PaymentType = 'A' AND PaymentAmt >= 0)
       OR (PaymentType IN ('M', 'N')
           AND lower(COALESCE(Comment, '')) NOT LIKE '%wager % moved to debit/credit%'
           AND lower(COALESCE(Comment, '')) NOT LIKE '%paid in full: % netted against them%')
       OR (datetime(PaymentDate) >= (SELECT datetime(AppliedAt) FROM SchemaVersion WHERE Version = 16)
           AND datetime(PaymentDate) <= datetime('now', 'localtime'))),
Earlier (ID, Comment) AS (
    SELECT PaymentHistoryID, Comment FROM PaymentHistory
    WHERE PaymentHistoryID < COALESCE((SELECT FirstID FROM Logged), PaymentHistoryID + 1)),
Markers (Kind, Marker) AS (
    VALUES ('M', 'Wager '), ('N', 'Wins paid in full: '), ('N', 'Losses paid in full: ')),
-- Each place a form's first words stand in a comment, and what follows them.
Places (ID, Kind, Marker, Rest) AS (
    SELECT E.ID, M.Kind, M.Marker, substr(E.Comment, instr(E.Comment, M.Marker) + length(M.Marker))
    FROM Earlier E CROSS JOIN Markers M WHERE instr(E.Comment, M.Marker) > 0
    UNION ALL
    SELECT ID, Kind, Marker, substr(Rest, instr(Rest, Marker) + length(Marker))
    FROM Places WHERE instr(Rest, Marker) > 0),
-- What follows a wager's key and why.
MovesPaid (ID, Rest) AS (
    SELECT ID, CASE WHEN substr(T, 1, 16) = ' regraded: paid ' THEN substr(T, 17)
                    WHEN substr(T, 1, 31) = ' given to another player: paid ' THEN substr(T, 32)
                    WHEN substr(T, 1, 15) = ' deleted: paid ' THEN substr(T, 16) END
    FROM (SELECT ID, Rest, ltrim(Rest, '0123456789') AS T FROM Places WHERE Kind = 'M') K
    WHERE length(T) < length(Rest)),
Amounts (ID, Kind, Rest, Tail) AS (
    SELECT ID, 'M', Rest, ' moved to debit/credit' FROM MovesPaid WHERE Rest IS NOT NULL
    UNION ALL
    SELECT ID, 'N', Rest, ' of the debit/credit netted against them' FROM Places WHERE Kind = 'N'),
-- The amount: a digit, digits and commas, a point, two digits; then the form's last words.
Forms (ID, Kind) AS (
    SELECT ID, Kind
    FROM (SELECT ID, Kind, Rest, Tail, ltrim(Rest, '0123456789,') AS T FROM Amounts) A
    WHERE length(Rest) > 0 AND ltrim(substr(Rest, 1, 1), '0123456789') = ''
      AND substr(T, 1, 1) = '.' AND length(T) >= 3 AND ltrim(substr(T, 2, 2), '0123456789') = ''
      AND substr(T, 4, length(Tail)) = Tail)
UPDATE PaymentHistory
SET PaymentType = COALESCE((SELECT MIN(F.Kind) FROM Forms F WHERE F.ID = PaymentHistory.PaymentHistoryID),
                           CASE WHEN PaymentAmt < 0 THEN 'A' ELSE 'P' END)
WHERE PaymentHistoryID IN (SELECT ID FROM Earlier);
UPDATE PaymentHistory
SET PaymentAmt = -PaymentAmt,
    Recipient = CASE Recipient WHEN 'Manager' THEN 'Player' ELSE 'Manager' END
WHERE PaymentType IN ('M', 'N') AND PaymentAmt < 0;
