-- A player's balance in one pass over his settled wagers.
--
-- The balance was three sums, each a subquery per result, and the outer query names the balance
-- twice (its recipient and its figure): SQLite folds the inner query into the outer one and so
-- ran every sum twice, reading each of the player's wagers twice or more. Here the player's wagers
-- of the results that count are joined and summed once per player, over ix_Wager_PlayerID
-- (PlayerID, WagerResultID); a read for one player still reads that player's wagers alone, as
-- the filter on PlayerID reaches the grouped query. The results keep their fixed keys
-- (1 Pending, 2 Player Won, 3 Player Lost); any other result counts nothing, as before. The sums
-- of whole ten-thousandths are exact: no rounding.

DROP VIEW vPlayerCredit;
DROP VIEW vPlayerBalanceDueIncludingPending;
DROP VIEW vPlayerBalance;

-- @column vPlayerBalance."Balance Due" MONEY
CREATE VIEW vPlayerBalance AS
SELECT B.PlayerID, B.Alias, B.OverPayment,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias, P.OverPayment,
             COALESCE(SUM(CASE W.WagerResultID
                              WHEN 2 THEN COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)
                              WHEN 3 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0) END), 0)
             - COALESCE(P.OverPayment, 0) AS BalanceDue
      FROM Player P
      LEFT JOIN Wager W ON W.PlayerID = P.PlayerID AND W.WagerResultID IN (2, 3)
      GROUP BY P.PlayerID) B;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
-- @column vPlayerBalanceDueIncludingPending."Balance Due" MONEY
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias,
             COALESCE(SUM(CASE W.WagerResultID
                              WHEN 1 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0)
                              WHEN 2 THEN COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)
                              WHEN 3 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0) END), 0)
             - COALESCE(P.OverPayment, 0) AS BalanceDue
      FROM Player P
      LEFT JOIN Wager W ON W.PlayerID = P.PlayerID AND W.WagerResultID IN (1, 2, 3)
      GROUP BY P.PlayerID) B;

-- Available Credit is empty for a player without a credit limit (no limit).
-- @column vPlayerCredit."Balance Due" MONEY
-- @column vPlayerCredit."Available Credit" MONEY
CREATE VIEW vPlayerCredit AS
SELECT P.PlayerID, P.Alias, P.CreditLimit, P.WagerLimit,
       BP.Recipient, BP."Balance Due",
       CASE WHEN COALESCE(P.CreditLimit, 0) > 0 THEN P.CreditLimit + BP."Balance Due" END AS "Available Credit"
FROM Player P
INNER JOIN vPlayerBalanceDueIncludingPending BP ON BP.PlayerID = P.PlayerID;
