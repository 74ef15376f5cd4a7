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
WITH Stored (ID, Value) AS (
    SELECT ReverseSetupID,
           btrim(regexp_replace(SetupValue, E'[ \t\n]', '', 'g'),
                 E'\t\n\u000B\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000')
    FROM ReverseSetup
    WHERE Category LIKE '2-%' OR Category LIKE '3-%')
UPDATE ReverseSetup RS
SET SetupValue = S.Value
FROM Stored S
WHERE S.ID = RS.ReverseSetupID AND S.Value <> RS.SetupValue;

-- The views that stand on the Take are made again after it, in the order they stand on one another.
DROP VIEW IF EXISTS vPlayerCredit;
DROP VIEW IF EXISTS vPlayerBalanceDueIncludingPending;
DROP VIEW IF EXISTS vPlayerPendingWagerAmount;
DROP VIEW IF EXISTS vWagerAtRisk;
DROP VIEW IF EXISTS vCustomBetAtRisk;
DROP VIEW IF EXISTS vReverseTake;

-- The Take multiple of a 2- and a 3-team reverse; NULL when it cannot be read.
CREATE VIEW vReverseTake AS
WITH Blanks (Chars) AS (
    SELECT CAST(E'\t\n\u000B\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000' AS TEXT))
SELECT T.Teams,
       CASE WHEN X.Take BETWEEN 0.0001 AND 1000 THEN X.Take END AS Take
FROM (VALUES (2), (3)) AS T (Teams)
CROSS JOIN Blanks B
LEFT JOIN LATERAL (
    SELECT CASE WHEN N.Parts IS NOT NULL AND length(COALESCE(N.Parts[4], '')) <= 4
                THEN CAST(N.Parts[1] || 'e' || COALESCE(N.Parts[3], '') || COALESCE(NULLIF(N.Parts[4], ''), '0')
                          AS NUMERIC) END AS Take
    FROM (SELECT regexp_match(btrim(regexp_replace(COALESCE(RS.SetupValue, ''), E'[ \t\n]', '', 'g'), B.Chars),
                              '^([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))(?:[eEdD]([+-]?)0*([0-9]*))?') AS Parts
          FROM ReverseSetup RS
          WHERE RS.ReverseSetupID >= (
                    SELECT MIN(C.ReverseSetupID) FROM ReverseSetup C
                    WHERE btrim(C.Category, B.Chars) = CAST(T.Teams AS VARCHAR) || '-00' || CAST(T.Teams AS VARCHAR)
                      AND (C.Category LIKE '2-%' OR C.Category LIKE '3-%'))
            AND btrim(RS.SubCategory, B.Chars) = 'Take'
            AND (RS.Category LIKE '2-%' OR RS.Category LIKE '3-%')
          ORDER BY RS.ReverseSetupID LIMIT 1) N) X ON TRUE;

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
