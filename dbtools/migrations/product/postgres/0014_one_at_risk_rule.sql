-- One at-risk rule for pending reverses and round robins, the one the save's limit check uses.
--
-- A reverse risks its amount times the reverse setup's Take multiple for its number of teams: the
-- first Take row at or after the all-lost row ("2-002", "3-003") in key order, among the 2- and
-- 3-team rows, categories and subcategories read without the blanks around them. The Take text is
-- read as the program reads a number (blanks anywhere ignored, then a sign, digits, a point and an
-- exponent E or D up to the first character that cannot continue them: "1e1" is 10, " 3" is 3) and
-- counts from 0.0001 to 1000; any other Take (none, empty, no number, 0, radix text, beyond the
-- range) cannot be read, and such a reverse counts its stake, as the save refuses it.
--
-- A round robin risks its number of parlays times its amount: the parts picked taken the custom
-- bet's Points at a time, Points rounded to whole teams with halves to even (2.5 takes 2), as
-- grading forms the parlays; none for Points below 0, one for Points 0 or empty.
--
-- The Take of each team count and the rule of each custom bet are worked out once per read in
-- small views and joined to the wagers, so the balance of one player costs a lookup per wager,
-- not a search of the setup per wager; only a pending round robin reads its picks. A read for one
-- player still reads his wagers alone through ix_Wager_PlayerID. Sums stay exact in NUMERIC(19,4);
-- a reverse's risk is rounded to the ten-thousandth, half away from zero.

DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;

-- The Take multiple of a 2- and a 3-team reverse; NULL when it cannot be read.
CREATE VIEW vReverseTake AS
SELECT T.Teams,
       CASE WHEN X.Take BETWEEN 0.0001 AND 1000 THEN X.Take END AS Take
FROM (VALUES (2), (3)) AS T (Teams)
LEFT JOIN LATERAL (
    SELECT CASE WHEN N.Parts IS NOT NULL AND length(COALESCE(N.Parts[4], '')) <= 4
                THEN CAST(N.Parts[1] || 'e' || COALESCE(N.Parts[3], '') || COALESCE(NULLIF(N.Parts[4], ''), '0')
                          AS NUMERIC) END AS Take
    FROM (SELECT regexp_match(
                     btrim(regexp_replace(COALESCE(RS.SetupValue, ''), E'[ \t\n]', '', 'g'), E' \t\n\r\f\x0B'),
                     '^([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))(?:[eEdD]([+-]?)0*([0-9]*))?') AS Parts
          FROM ReverseSetup RS
          WHERE RS.ReverseSetupID >= (
                    SELECT MIN(C.ReverseSetupID) FROM ReverseSetup C
                    WHERE btrim(C.Category, E' \t\n\r\f\x0B') = CAST(T.Teams AS VARCHAR) || '-00' || CAST(T.Teams AS VARCHAR)
                      AND (C.Category LIKE '2-%' OR C.Category LIKE '3-%'))
            AND btrim(RS.SubCategory, E' \t\n\r\f\x0B') = 'Take'
            AND (RS.Category LIKE '2-%' OR RS.Category LIKE '3-%')
          ORDER BY RS.ReverseSetupID LIMIT 1) N) X ON TRUE;

-- What decides a custom bet's risk: Kind 'R' a round robin (PerParlay teams a parlay), 'V' a
-- reverse (Take, NULL when unreadable), NULL any other bet.
CREATE VIEW vCustomBetAtRisk AS
SELECT CB.CustomBetID,
       CASE trim(BT.BetType) WHEN 'Round Robin' THEN 'R' WHEN 'Reverse' THEN 'V' END AS Kind,
       CAST(CASE WHEN CB.Points IS NULL OR abs(CB.Points) >= 32767 THEN 0
                 WHEN CB.Points - floor(CB.Points) = 0.5 THEN 2 * round(CB.Points / 2)
                 ELSE round(CB.Points) END AS INTEGER) AS PerParlay,
       RT.Take
FROM CustomBet CB
INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID
LEFT JOIN vReverseTake RT ON RT.Teams = CB.Teams;

CREATE VIEW vWagerAtRisk AS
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
LEFT JOIN vCustomBetAtRisk R ON R.CustomBetID = W.CustomBetID;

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
