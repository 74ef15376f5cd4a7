-- One reading of the reverse setup's numbers. The program trims a text of every blank around it,
-- the no-break space, the tab and the line breaks among them (the characters QString::trimmed
-- takes away: 9-13, 32, 133, 160, 5760, 8192-8202, 8232, 8233, 8239, 8287, 12288), and reads a
-- number past the spaces, tabs and line feeds inside it. The at-risk views trimmed fewer: a Take
-- of a no-break space and "2" was unreadable to them while the save's check read 2, so a pending
-- reverse counted half of what it risks in a balance. They now trim as the program does, the
-- Take, its category and its subcategory alike.
--
-- The value of every row of a 2- or 3-team category (whatever its subcategory: Take, Pay or
-- another) is stored as the number it reads, as the reverse setup's save stores it: every space,
-- tab and line feed taken out wherever it stands in the text, then the other blanks listed above
-- (the carriage return, vertical tab, form feed, no-break and other Unicode spaces, the line and
-- paragraph separators) taken from either end only; one inside the text stays. A value that reads
-- as no number loses the same characters. A NULL value and the rows of other categories are left
-- as they are.
WITH Blanks (Chars) AS (
    SELECT char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201,
                8202, 8232, 8233, 8239, 8287, 12288)),
Stored (ID, Value) AS (
    SELECT RS.ReverseSetupID,
           trim(replace(replace(replace(RS.SetupValue, ' ', ''), char(9), ''), char(10), ''), B.Chars)
    FROM ReverseSetup RS CROSS JOIN Blanks B
    WHERE RS.Category LIKE '2-%' OR RS.Category LIKE '3-%')
UPDATE ReverseSetup
SET SetupValue = (SELECT S.Value FROM Stored S WHERE S.ID = ReverseSetup.ReverseSetupID)
WHERE ReverseSetupID IN (SELECT S.ID FROM Stored S JOIN ReverseSetup R ON R.ReverseSetupID = S.ID
                         WHERE S.Value <> R.SetupValue);

-- The views that stand on the Take are made again after it, in the order they stand on one another.
DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;
DROP VIEW IF EXISTS vCustomBetAtRisk;
DROP VIEW IF EXISTS vReverseTake;

-- The Take multiple of a 2- and a 3-team reverse; NULL when it cannot be read.
-- @column vReverseTake.Take DOUBLE PRECISION
CREATE VIEW vReverseTake AS
WITH Blanks (Chars) AS (
    SELECT char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201,
                8202, 8232, 8233, 8239, 8287, 12288))
SELECT T.Teams,
       (SELECT CASE WHEN N.Take BETWEEN 0.0001 AND 1000 THEN N.Take END
        FROM (SELECT CASE WHEN S.Text GLOB '[0-9.+-]*'
                          THEN CAST(replace(replace(S.Text, 'd', 'e'), 'D', 'e') AS REAL) END AS Take
              FROM (SELECT trim(replace(replace(replace(COALESCE(RS.SetupValue, ''), ' ', ''), char(9), ''),
                                        char(10), ''), (SELECT Chars FROM Blanks)) AS Text
                    FROM ReverseSetup RS
                    WHERE RS.ReverseSetupID >= (
                              SELECT MIN(C.ReverseSetupID) FROM ReverseSetup C
                              WHERE trim(C.Category, (SELECT Chars FROM Blanks))
                                        = CAST(T.Teams AS VARCHAR) || '-00' || CAST(T.Teams AS VARCHAR)
                                AND (C.Category LIKE '2-%' OR C.Category LIKE '3-%'))
                      AND trim(RS.SubCategory, (SELECT Chars FROM Blanks)) = 'Take'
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
