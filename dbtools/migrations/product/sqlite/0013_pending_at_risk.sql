-- A pending wager counts what it puts at risk, not its stake alone.
--
-- A round robin is graded parlay by parlay, each at the wager's amount, so while it is pending it
-- risks its number of parlays times its amount: the parts picked (money line, spread and total of
-- each pick) taken the custom bet's Points at a time. A reverse risks its amount times the "Take"
-- multiple of the reverse setup for its number of teams: the first Take row at or after the
-- all-lost row ("2-002", "3-003") in key order, among the 2- and 3-team rows, as the save's limit
-- check reads it. A reverse without such a row, or a custom bet that cannot be read, counts its
-- stake. Settled wagers are unchanged: a lost round robin already stores what the player owes.
--
-- vWagerAtRisk is the Wager table with that figure beside each row; the balance views read it in
-- place of Wager, and SQLite folds it into them, so a read for one player still reads that
-- player's wagers alone through ix_Wager_PlayerID. The binomial count is worked out by repeated
-- exact whole-number steps (each step's product divides evenly), and money stays in whole
-- ten-thousandths: a reverse's risk is rounded to the ten-thousandth, half away from zero.

DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;

-- @column vWagerAtRisk.AtRisk MONEY
CREATE VIEW vWagerAtRisk AS
SELECT W.WagerID, W.PlayerID, W.CustomBetID, W.WagerResultID, W.WagerAmt, W.PayOut, W.AmtPaid,
       CASE WHEN W.WagerResultID <> 1 THEN W.WagerAmt
            ELSE COALESCE(
                (SELECT CASE trim(BT.BetType)
                            WHEN 'Round Robin' THEN W.WagerAmt * (
                                WITH RECURSIVE Binomial (Step, Count, Parts, PerParlay) AS (
                                    SELECT 0, 1,
                                           (SELECT SUM(CASE WHEN COALESCE(PK.MoneyLineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                       + CASE WHEN COALESCE(PK.LineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                       + CASE WHEN COALESCE(PK.OverUnderID, 0) <> 0 THEN 1 ELSE 0 END)
                                            FROM Picks PK WHERE PK.WagerID = W.WagerID),
                                           CAST(ROUND(CB.Points) AS INTEGER)
                                    UNION ALL
                                    SELECT Step + 1, Count * (Parts - PerParlay + Step + 1) / (Step + 1), Parts, PerParlay
                                    FROM Binomial WHERE Step < PerParlay)
                                SELECT Count FROM Binomial WHERE Step = PerParlay)
                            WHEN 'Reverse' THEN CAST(ROUND(W.WagerAmt * (
                                SELECT CAST(RS.SetupValue AS REAL) FROM ReverseSetup RS
                                WHERE RS.ReverseSetupID >= (
                                          SELECT MIN(C.ReverseSetupID) FROM ReverseSetup C
                                          WHERE C.Category = CAST(CB.Teams AS VARCHAR) || '-00' || CAST(CB.Teams AS VARCHAR)
                                            AND (C.Category LIKE '2-%' OR C.Category LIKE '3-%'))
                                  AND trim(RS.SubCategory) = 'Take'
                                  AND (RS.Category LIKE '2-%' OR RS.Category LIKE '3-%')
                                ORDER BY RS.ReverseSetupID LIMIT 1)) AS INTEGER)
                        END
                 FROM CustomBet CB INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID
                 WHERE CB.CustomBetID = W.CustomBetID),
                W.WagerAmt)
       END AS AtRisk
FROM Wager W;

-- @column vPlayerPendingWagerAmount."Balance Due" MONEY
CREATE VIEW vPlayerPendingWagerAmount AS
SELECT P.PlayerID, P.Alias,
       -COALESCE(SUM(COALESCE(W.AtRisk, 0) - COALESCE(W.AmtPaid, 0)), 0) AS "Balance Due"
FROM Player P
LEFT JOIN vWagerAtRisk W ON W.PlayerID = P.PlayerID AND W.WagerResultID = 1
GROUP BY P.PlayerID;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
-- @column vPlayerBalanceDueIncludingPending."Balance Due" MONEY
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias,
             COALESCE(SUM(CASE W.WagerResultID
                              WHEN 1 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.AtRisk, 0)
                              WHEN 2 THEN COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)
                              WHEN 3 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0) END), 0)
             - COALESCE(P.OverPayment, 0) AS BalanceDue
      FROM Player P
      LEFT JOIN vWagerAtRisk W ON W.PlayerID = P.PlayerID AND W.WagerResultID IN (1, 2, 3)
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
