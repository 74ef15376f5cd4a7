-- The reverse setup's Take and each custom bet's rule are worked out once per read, whatever the
-- planner believes of the wagers it joins them to. With the statistics of a new or just emptied
-- book, a cached plan for one player's balance expects a single wager and searched the reverse
-- setup again for every wager he has pending, so each save read slower as his wagers grew. The
-- figures are the same as before.

DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;
DROP VIEW IF EXISTS vCustomBetAtRisk;

CREATE VIEW vCustomBetAtRisk AS
WITH RT AS MATERIALIZED (SELECT Teams, Take FROM vReverseTake)
SELECT CB.CustomBetID,
       CASE trim(BT.BetType) WHEN 'Round Robin' THEN 'R' WHEN 'Reverse' THEN 'V' END AS Kind,
       CAST(CASE WHEN CB.Points IS NULL OR abs(CB.Points) >= 32767 THEN 0
                 WHEN CB.Points - floor(CB.Points) = 0.5 THEN 2 * round(CB.Points / 2)
                 ELSE round(CB.Points) END AS INTEGER) AS PerParlay,
       RT.Take
FROM CustomBet CB
INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID
LEFT JOIN RT ON RT.Teams = CB.Teams;

CREATE VIEW vWagerAtRisk AS
WITH R AS MATERIALIZED (SELECT CustomBetID, Kind, PerParlay, Take FROM vCustomBetAtRisk)
SELECT W.WagerID, W.PlayerID, W.CustomBetID, W.WagerResultID, W.WagerAmt, W.PayOut, W.AmtPaid,
       CAST(CASE WHEN W.WagerResultID <> 1 OR R.Kind IS NULL THEN W.WagerAmt
                 WHEN R.Kind = 'V' THEN COALESCE(ROUND(W.WagerAmt * R.Take, 4), W.WagerAmt)
                 WHEN R.PerParlay < 0 THEN 0
                 ELSE COALESCE(W.WagerAmt * (
                          WITH RECURSIVE Binomial (Step, Count, Parts, PerParlay) AS (
                              SELECT 0, CAST(1 AS BIGINT),
                                     (SELECT COALESCE(SUM(CASE WHEN COALESCE(PK.MoneyLineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                          + CASE WHEN COALESCE(PK.LineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                          + CASE WHEN COALESCE(PK.OverUnderID, 0) <> 0 THEN 1 ELSE 0 END), 0)
                                      FROM Picks PK WHERE PK.WagerID = W.WagerID),
                                     R.PerParlay
                              UNION ALL
                              SELECT Step + 1, Count * (Parts - PerParlay + Step + 1) / (Step + 1), Parts, PerParlay
                              FROM Binomial WHERE Step < PerParlay)
                          SELECT Count FROM Binomial WHERE Step = PerParlay), W.WagerAmt)
            END AS NUMERIC(19,4)) AS AtRisk
FROM Wager W
LEFT JOIN R ON R.CustomBetID = W.CustomBetID;

CREATE VIEW vPlayerPendingWagerAmount AS
SELECT P.PlayerID, P.Alias,
       CAST(-COALESCE(SUM(COALESCE(W.AtRisk, 0) - COALESCE(W.AmtPaid, 0)), 0) AS NUMERIC(19,4)) AS "balance due"
FROM Player P
LEFT JOIN vWagerAtRisk W ON W.PlayerID = P.PlayerID AND W.WagerResultID = 1
GROUP BY P.PlayerID;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "balance due"
FROM (SELECT P.PlayerID, P.Alias,
             CAST(COALESCE(SUM(CASE W.WagerResultID
                                   WHEN 1 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.AtRisk, 0)
                                   WHEN 2 THEN COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)
                                   WHEN 3 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0) END), 0)
                  - COALESCE(P.OverPayment, 0) AS NUMERIC(19,4)) AS BalanceDue
      FROM Player P
      LEFT JOIN vWagerAtRisk W ON W.PlayerID = P.PlayerID AND W.WagerResultID IN (1, 2, 3)
      GROUP BY P.PlayerID) B;

-- Available Credit is empty for a player without a credit limit (no limit).
CREATE VIEW vPlayerCredit AS
SELECT P.PlayerID, P.Alias, P.CreditLimit, P.WagerLimit,
       BP.Recipient, BP."balance due",
       CASE WHEN COALESCE(P.CreditLimit, 0) > 0 THEN CAST(P.CreditLimit + BP."balance due" AS NUMERIC(19,4)) END
           AS "available credit"
FROM Player P
INNER JOIN vPlayerBalanceDueIncludingPending BP ON BP.PlayerID = P.PlayerID;
