-- The rules the SQLite book gains with version 3, here: keys unique without regard to case, flags
-- held to 0 and 1, player balances that read one player's wagers, and a wager that no longer goes
-- with its custom bet. Money is NUMERIC(19,4) already, and SMALLINT and VARCHAR(n) hold their
-- ranges and lengths by type.

-- Names that users type become unique without regard to case. A book that holds two names
-- differing only in case is refused as it is, for the user to rename one of them.

-- @refuse Sport: sport names may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT string_agg(Sport, ' / ') FROM Sport WHERE Sport IS NOT NULL GROUP BY lower(Sport) HAVING COUNT(*) > 1;

-- @refuse Team: team names of one sport may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT string_agg(Team, ' / ') FROM Team WHERE Team IS NOT NULL GROUP BY SportID, lower(Team) HAVING COUNT(*) > 1;

-- @refuse AppConfig: setting keys may no longer differ only in case; remove one of each pair, then run the installer again.
SELECT string_agg("key", ' / ') FROM AppConfig WHERE "key" IS NOT NULL GROUP BY lower("key") HAVING COUNT(*) > 1;

-- @refuse Player: player aliases may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT string_agg(Alias, ' / ') FROM Player WHERE Alias IS NOT NULL GROUP BY lower(Alias) HAVING COUNT(*) > 1;

-- @refuse Role: role names may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT string_agg(Role, ' / ') FROM Role WHERE Role IS NOT NULL GROUP BY lower(Role) HAVING COUNT(*) > 1;

-- A wager no longer goes with its custom bet: deleting a custom bet that has wagers fails on the
-- key instead of taking the wagers with it.
ALTER TABLE Wager DROP CONSTRAINT wager_custombetid_fkey;
ALTER TABLE Wager ADD FOREIGN KEY (CustomBetID) REFERENCES CustomBet (CustomBetID);

-- Flags hold 0 or 1: a true value written as anything else (such as -1) becomes 1 first. The line
-- history must not take these corrections for new versions of the lines.
UPDATE Sport SET Editable = 1 WHERE Editable NOT IN (0, 1);
UPDATE Sport SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE Sport SET Reverse = 1 WHERE Reverse NOT IN (0, 1);
UPDATE Team SET Editable = 1 WHERE Editable NOT IN (0, 1);
UPDATE Player SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE CustomBetOdds SET Vig = 1 WHERE Vig NOT IN (0, 1);
UPDATE CustomBetOdds SET ParlayTeaser = 1 WHERE ParlayTeaser NOT IN (0, 1);
UPDATE CustomBetOdds SET MoneyLine = 1 WHERE MoneyLine NOT IN (0, 1);
UPDATE Season SET Editable = 1 WHERE Editable NOT IN (0, 1);
UPDATE Season SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE Season SET PeriodWagering = 1 WHERE PeriodWagering NOT IN (0, 1);
UPDATE Season SET Import = 1 WHERE Import NOT IN (0, 1);
UPDATE Season SET Ties = 1 WHERE Ties NOT IN (0, 1);
UPDATE Manager SET PasswordRequired = 1 WHERE PasswordRequired NOT IN (0, 1);
UPDATE Manager SET ApplyVig = 1 WHERE ApplyVig NOT IN (0, 1);
UPDATE Manager SET ParlayTiesLose = 1 WHERE ParlayTiesLose NOT IN (0, 1);
UPDATE Manager SET TeaserTiesPush = 1 WHERE TeaserTiesPush NOT IN (0, 1);
UPDATE Manager SET ReverseVig = 1 WHERE ReverseVig NOT IN (0, 1);
UPDATE Manager SET InactivateGames = 1 WHERE InactivateGames NOT IN (0, 1);
UPDATE Manager SET ShowWagerResult = 1 WHERE ShowWagerResult NOT IN (0, 1);
UPDATE Manager SET AllowOverPayments = 1 WHERE AllowOverPayments NOT IN (0, 1);
UPDATE Manager SET ConfirmWager = 1 WHERE ConfirmWager NOT IN (0, 1);
UPDATE Manager SET PlayerVigs = 1 WHERE PlayerVigs NOT IN (0, 1);
UPDATE Manager SET IgnoreVigOnParlays = 1 WHERE IgnoreVigOnParlays NOT IN (0, 1);
UPDATE Manager SET NoActionTeaser = 1 WHERE NoActionTeaser NOT IN (0, 1);
UPDATE Role SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE "user" SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE "user" SET PasswordRequired = 1 WHERE PasswordRequired NOT IN (0, 1);
UPDATE "user" SET UserIDMatchAlias = 1 WHERE UserIDMatchAlias NOT IN (0, 1);
UPDATE ReverseSetup SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE CustomBet SET Inactive = 1 WHERE Inactive NOT IN (0, 1);
UPDATE Wagrex SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE Schedule SET Postponed = 1 WHERE Postponed NOT IN (0, 1);
UPDATE Schedule SET PropWinner = 1 WHERE PropWinner NOT IN (0, 1);
UPDATE Schedule SET Web = 1 WHERE Web NOT IN (0, 1);
UPDATE Schedule SET IgnoreWeb = 1 WHERE IgnoreWeb NOT IN (0, 1);
UPDATE Schedule SET NotRegGame = 1 WHERE NotRegGame NOT IN (0, 1);
UPDATE PeriodScore SET Postponed = 1 WHERE Postponed NOT IN (0, 1);
UPDATE PeriodScore SET IgnoreWeb = 1 WHERE IgnoreWeb NOT IN (0, 1);
ALTER TABLE LinesOdds DISABLE TRIGGER trLinesOdds_History;
UPDATE LinesOdds SET Inactive = 1 WHERE Inactive NOT IN (0, 1);
UPDATE LinesOdds SET IgnoreWeb = 1 WHERE IgnoreWeb NOT IN (0, 1);
ALTER TABLE LinesOdds ENABLE TRIGGER trLinesOdds_History;
UPDATE LinesOddsH SET Inactive = 1 WHERE Inactive NOT IN (0, 1);
UPDATE LinesOddsH SET IgnoreWeb = 1 WHERE IgnoreWeb NOT IN (0, 1);
UPDATE Wager SET ParlayCard = 1 WHERE ParlayCard NOT IN (0, 1);
UPDATE Wager SET TeaserCard = 1 WHERE TeaserCard NOT IN (0, 1);
UPDATE Picks SET MoneyLineTie = 1 WHERE MoneyLineTie NOT IN (0, 1);
UPDATE Picks SET PlayerSpecificLine = 1 WHERE PlayerSpecificLine NOT IN (0, 1);

ALTER TABLE Sport ADD CHECK (Editable IN (0, 1)), ADD CHECK (Active IN (0, 1)), ADD CHECK (Reverse IN (0, 1));
ALTER TABLE Team ADD CHECK (Editable IN (0, 1));
ALTER TABLE Player ADD CHECK (Active IN (0, 1));
ALTER TABLE CustomBetOdds ADD CHECK (Vig IN (0, 1)), ADD CHECK (ParlayTeaser IN (0, 1)),
    ADD CHECK (MoneyLine IN (0, 1));
ALTER TABLE Season ADD CHECK (Editable IN (0, 1)), ADD CHECK (Active IN (0, 1)),
    ADD CHECK (PeriodWagering IN (0, 1)), ADD CHECK (Import IN (0, 1)), ADD CHECK (Ties IN (0, 1));
ALTER TABLE Manager ADD CHECK (PasswordRequired IN (0, 1)), ADD CHECK (ApplyVig IN (0, 1)),
    ADD CHECK (ParlayTiesLose IN (0, 1)), ADD CHECK (TeaserTiesPush IN (0, 1)),
    ADD CHECK (ReverseVig IN (0, 1)), ADD CHECK (InactivateGames IN (0, 1)),
    ADD CHECK (ShowWagerResult IN (0, 1)), ADD CHECK (AllowOverPayments IN (0, 1)),
    ADD CHECK (ConfirmWager IN (0, 1)), ADD CHECK (PlayerVigs IN (0, 1)),
    ADD CHECK (IgnoreVigOnParlays IN (0, 1)), ADD CHECK (NoActionTeaser IN (0, 1));
ALTER TABLE Role ADD CHECK (Active IN (0, 1));
ALTER TABLE "user" ADD CHECK (Active IN (0, 1)), ADD CHECK (PasswordRequired IN (0, 1)),
    ADD CHECK (UserIDMatchAlias IN (0, 1));
ALTER TABLE ReverseSetup ADD CHECK (Active IN (0, 1));
ALTER TABLE CustomBet ADD CHECK (Inactive IN (0, 1));
ALTER TABLE Wagrex ADD CHECK (Active IN (0, 1));
ALTER TABLE Schedule ADD CHECK (Postponed IN (0, 1)), ADD CHECK (PropWinner IN (0, 1)),
    ADD CHECK (Web IN (0, 1)), ADD CHECK (IgnoreWeb IN (0, 1)), ADD CHECK (NotRegGame IN (0, 1));
ALTER TABLE PeriodScore ADD CHECK (Postponed IN (0, 1)), ADD CHECK (IgnoreWeb IN (0, 1));
ALTER TABLE LinesOdds ADD CHECK (Inactive IN (0, 1)), ADD CHECK (IgnoreWeb IN (0, 1));
ALTER TABLE LinesOddsH ADD CHECK (Inactive IN (0, 1)), ADD CHECK (IgnoreWeb IN (0, 1));
ALTER TABLE Wager ADD CHECK (ParlayCard IN (0, 1)), ADD CHECK (TeaserCard IN (0, 1));
ALTER TABLE Picks ADD CHECK (MoneyLineTie IN (0, 1)), ADD CHECK (PlayerSpecificLine IN (0, 1));

-- Names found without regard to case through their unique index; wagers by player and date; lines
-- by game and period as the filters read it (a full game stores Period NULL).
DROP INDEX ix_Sport_Sport;
CREATE UNIQUE INDEX ux_Sport_Sport ON Sport (lower(Sport));
DROP INDEX ix_Team_Team;
DROP INDEX ix_Team_SportID;
CREATE UNIQUE INDEX ux_Team_Team ON Team (SportID, lower(Team));
DROP INDEX ix_AppConfig_Key;
CREATE UNIQUE INDEX ux_AppConfig_Key ON AppConfig (lower("key"));
DROP INDEX ix_Player_Alias;
CREATE UNIQUE INDEX ux_Player_Alias ON Player (lower(Alias));
DROP INDEX ix_Role_Role;
CREATE UNIQUE INDEX ux_Role_Role ON Role (lower(Role));
CREATE INDEX ix_Wager_PlayerAddDate ON Wager (PlayerID, AddDate);
DROP INDEX ix_LinesOdds_ScheduleID;
CREATE INDEX ix_LinesOdds_ScheduleID ON LinesOdds (ScheduleID, (COALESCE(Period, 0)));

-- Player balances -------------------------------------------------------------------------------
-- "Balance Due" is seen from the player: positive is owed to the player, negative to the book.
-- Only won and lost wagers count towards the balance; pending stakes count as owed by the player
-- in the pending amount and in the balance including pending. Every player has exactly one row
-- in each view.
--
-- Each sum is a subquery per player and result over ix_Wager_PlayerID (PlayerID, WagerResultID),
-- with the results by their fixed keys (1 Pending, 2 Player Won, 3 Player Lost), so that a view
-- read for one player reads that player's wagers alone. Sums stay exact in NUMERIC(19,4).

DROP VIEW vPlayerCredit;
DROP VIEW vPlayerBalanceDueIncludingPending;
DROP VIEW vPlayerPendingWagerAmount;
DROP VIEW vPlayerBalance;

CREATE VIEW vPlayerBalance AS
SELECT B.PlayerID, B.Alias, B.OverPayment,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "balance due"
FROM (SELECT P.PlayerID, P.Alias, P.OverPayment,
             CAST(COALESCE((SELECT SUM(COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                            WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 2), 0)
                  - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                              WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 3), 0)
                  - COALESCE(P.OverPayment, 0) AS NUMERIC(19,4)) AS BalanceDue
      FROM Player P) B;

CREATE VIEW vPlayerPendingWagerAmount AS
SELECT P.PlayerID, P.Alias,
       CAST(-COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                       WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 1), 0) AS NUMERIC(19,4))
           AS "balance due"
FROM Player P;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "balance due"
FROM (SELECT P.PlayerID, P.Alias,
             CAST(COALESCE((SELECT SUM(COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                            WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 2), 0)
                  - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                              WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 3), 0)
                  - COALESCE(P.OverPayment, 0)
                  - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                              WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 1), 0) AS NUMERIC(19,4))
                 AS BalanceDue
      FROM Player P) B;

-- Available Credit is empty for a player without a credit limit (no limit).
CREATE VIEW vPlayerCredit AS
SELECT P.PlayerID, P.Alias, P.CreditLimit, P.WagerLimit,
       BP.Recipient, BP."balance due",
       CASE WHEN COALESCE(P.CreditLimit, 0) > 0 THEN CAST(P.CreditLimit + BP."balance due" AS NUMERIC(19,4)) END
           AS "available credit"
FROM Player P
INNER JOIN vPlayerBalanceDueIncludingPending BP ON BP.PlayerID = P.PlayerID;
