-- One at-risk rule for pending reverses and round robins, the one the save's limit check uses.
--
-- A reverse risks its amount times the reverse setup's Take multiple for its number of teams: the
-- first Take row at or after the all-lost row ("2-002", "3-003") in key order, among the 2- and
-- 3-team rows, categories and subcategories read without the blanks around them. The Take text is
-- read as the program reads a number (blanks anywhere ignored, then a sign, digits, a point and an
-- exponent E or D up to the first character that cannot continue them: "1e1" is 10, " 3" is 3) and
-- counts from 0.0001 to 1000; any other Take (none, empty, no number, 0, radix text, beyond the
-- range) cannot be read, and such a reverse counts its stake, as the save refuses it. SQLite's
-- reading of a number's leading part is that rule once the blanks are gone, the text begins a
-- number and a D exponent is written E.
--
-- A round robin risks its number of parlays times its amount: the parts picked taken the custom
-- bet's Points at a time, Points rounded to whole teams with halves to even (2.5 takes 2), as
-- grading forms the parlays; none for Points below 0, one for Points 0 or empty.
--
-- The Take of each team count and the rule of each custom bet are worked out in small views that
-- each pending wager looks up; only a pending round robin reads its picks. A read for one player
-- still reads his wagers alone through ix_Wager_PlayerID. Money stays in whole ten-thousandths: a
-- reverse's risk is rounded to the ten-thousandth, half away from zero.

DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;

-- The Take multiple of a 2- and a 3-team reverse; NULL when it cannot be read.
-- @column vReverseTake.Take DOUBLE PRECISION
CREATE VIEW vReverseTake AS
SELECT T.Teams,
       (SELECT CASE WHEN N.Take BETWEEN 0.0001 AND 1000 THEN N.Take END
        FROM (SELECT CASE WHEN S.Text GLOB '[0-9.+-]*'
                          THEN CAST(replace(replace(S.Text, 'd', 'e'), 'D', 'e') AS REAL) END AS Take
              FROM (SELECT trim(replace(replace(replace(COALESCE(RS.SetupValue, ''), ' ', ''), char(9), ''),
                                        char(10), ''), char(13, 12, 11)) AS Text
                    FROM ReverseSetup RS
                    WHERE RS.ReverseSetupID >= (
                              SELECT MIN(C.ReverseSetupID) FROM ReverseSetup C
                              WHERE trim(C.Category, char(32, 9, 10, 13, 12, 11))
                                        = CAST(T.Teams AS VARCHAR) || '-00' || CAST(T.Teams AS VARCHAR)
                                AND (C.Category LIKE '2-%' OR C.Category LIKE '3-%'))
                      AND trim(RS.SubCategory, char(32, 9, 10, 13, 12, 11)) = 'Take'
                      AND (RS.Category LIKE '2-%' OR RS.Category LIKE '3-%')
                    ORDER BY RS.ReverseSetupID LIMIT 1) S) N) AS Take
FROM (SELECT 2 AS Teams UNION ALL SELECT 3) T;

-- What decides a custom bet's risk: Kind 'R' a round robin (PerParlay teams a parlay), 'V' a
-- reverse (Take, NULL when unreadable; read only for a reverse), NULL any other bet.
-- @column vCustomBetAtRisk.Kind VARCHAR(1)
-- @column vCustomBetAtRisk.PerParlay INTEGER
-- @column vCustomBetAtRisk.Take DOUBLE PRECISION
CREATE VIEW vCustomBetAtRisk AS
SELECT CB.CustomBetID,
       CASE trim(BT.BetType) WHEN 'Round Robin' THEN 'R' WHEN 'Reverse' THEN 'V' END AS Kind,
       CAST(CASE WHEN CB.Points IS NULL OR abs(CB.Points) >= 32767 THEN 0
                 WHEN abs(CB.Points - CAST(CB.Points AS INTEGER)) = 0.5 THEN 2 * round(CB.Points / 2.0)
                 ELSE round(CB.Points) END AS INTEGER) AS PerParlay,
       -- Each team count's Take is a subquery of its own, which SQLite works out once per statement.
       CASE WHEN trim(BT.BetType) = 'Reverse' THEN
                CASE CB.Teams WHEN 2 THEN (SELECT RT.Take FROM vReverseTake RT WHERE RT.Teams = 2)
                              WHEN 3 THEN (SELECT RT.Take FROM vReverseTake RT WHERE RT.Teams = 3) END
       END AS Take
FROM CustomBet CB
INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID;

-- The rule is looked up per wager, so that the balance views can still fold vWagerAtRisk into
-- their reads and read one player's wagers alone.
-- @column vWagerAtRisk.AtRisk MONEY
CREATE VIEW vWagerAtRisk AS
SELECT W.WagerID, W.PlayerID, W.CustomBetID, W.WagerResultID, W.WagerAmt, W.PayOut, W.AmtPaid,
       CASE WHEN W.WagerResultID <> 1 THEN W.WagerAmt
            ELSE COALESCE(
                (SELECT CASE R.Kind
                            WHEN 'V' THEN CAST(ROUND(W.WagerAmt * R.Take) AS INTEGER)
                            WHEN 'R' THEN CASE WHEN R.PerParlay < 0 THEN 0 ELSE W.WagerAmt * (
                                WITH RECURSIVE Binomial (Step, Count, Parts, PerParlay) AS (
                                    SELECT 0, 1,
                                           (SELECT COALESCE(SUM(CASE WHEN COALESCE(PK.MoneyLineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                                + CASE WHEN COALESCE(PK.LineTeamID, 0) <> 0 THEN 1 ELSE 0 END
                                                                + CASE WHEN COALESCE(PK.OverUnderID, 0) <> 0 THEN 1 ELSE 0 END), 0)
                                            FROM Picks PK WHERE PK.WagerID = W.WagerID),
                                           R.PerParlay
                                    UNION ALL
                                    SELECT Step + 1, Count * (Parts - PerParlay + Step + 1) / (Step + 1), Parts, PerParlay
                                    FROM Binomial WHERE Step < PerParlay)
                                SELECT Count FROM Binomial WHERE Step = PerParlay) END
                            ELSE W.WagerAmt
                        END
                 FROM vCustomBetAtRisk R WHERE R.CustomBetID = W.CustomBetID),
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
