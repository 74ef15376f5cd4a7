-- The book: reference data, accounts and wager rules, games with their lines and line history,
-- wagers with their picks, and the player balance views.
--
-- Keys of reference rows are fixed so that defaults and the code can name them; WagerResult keys
-- follow the result kinds (1 Pending, 2 Won, 3 Lost, 4 No Action) and Download keys the download
-- kinds (1 Lines, 2 Scores, 3 Schedule, 5 Archive, 6 Translation, 7 DownloadSites).
--
-- Reference columns that the program fills with 0 for "none" carry no foreign key:
-- Season.PeriodTypeID (a season copy writes 0), Schedule.WeekID (0 in seasons by dates), the
-- team, over/under and result columns of Picks (0 when a part is not picked or not graded).

-- Lookup lists --------------------------------------------------------------------------------

CREATE TABLE Unit (
    UnitID INTEGER PRIMARY KEY AUTOINCREMENT,
    Unit VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE BetType (
    BetTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    BetType VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE CustomBetOdds (
    CustomBetOddsID INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomBetOdds VARCHAR(10),
    Vig SMALLINT DEFAULT 0,
    ParlayTeaser SMALLINT DEFAULT 0,
    MoneyLine SMALLINT DEFAULT 0,
    SortOrder INTEGER
);

CREATE TABLE BetStyle (
    BetStyleID INTEGER PRIMARY KEY AUTOINCREMENT,
    BetStyle VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE Week (
    WeekID INTEGER PRIMARY KEY AUTOINCREMENT,
    Week VARCHAR(50),
    SortOrder INTEGER
);
CREATE INDEX ix_Week_Week ON Week (lower(Week));

CREATE TABLE OverUnder (
    OverUnderID INTEGER PRIMARY KEY AUTOINCREMENT,
    OverUnder VARCHAR(10),
    SortOrder INTEGER
);

CREATE TABLE WagerResult (
    WagerResultID INTEGER PRIMARY KEY AUTOINCREMENT,
    Result VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE Download (
    DownloadID INTEGER PRIMARY KEY AUTOINCREMENT,
    Download VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE GameSort (
    GameSortID INTEGER PRIMARY KEY AUTOINCREMENT,
    GameSort VARCHAR(50),
    SortOrder INTEGER
);

CREATE TABLE PeriodType (
    PeriodTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    PeriodName VARCHAR(50)
);

-- Reference data --------------------------------------------------------------------------------

CREATE TABLE TeamTranslate (
    TranslateID INTEGER PRIMARY KEY AUTOINCREMENT,
    SportID INTEGER NOT NULL REFERENCES Sport (SportID) ON DELETE CASCADE,
    TeamID INTEGER NOT NULL REFERENCES Team (TeamID) ON DELETE CASCADE,
    Translation VARCHAR(100)
);
CREATE INDEX ix_TeamTranslate_SportID ON TeamTranslate (SportID, lower(Translation));
CREATE INDEX ix_TeamTranslate_TeamID ON TeamTranslate (TeamID);

-- Columns in the order the season copy inserts them.
CREATE TABLE Season (
    SeasonID INTEGER PRIMARY KEY AUTOINCREMENT,
    Year INTEGER,
    SportID INTEGER NOT NULL REFERENCES Sport (SportID),
    BetStyleID INTEGER REFERENCES BetStyle (BetStyleID),
    Weeks SMALLINT DEFAULT 0,
    Editable SMALLINT DEFAULT 1,
    Active SMALLINT DEFAULT 1,
    PeriodWagering SMALLINT DEFAULT 0,
    Periods INTEGER,
    PeriodTypeID INTEGER,
    EndDate DATE,
    Import SMALLINT DEFAULT 0,
    StartDate DATE,
    Ties SMALLINT DEFAULT 0,
    UNIQUE (SportID, Year)
);
CREATE INDEX ix_Season_BetStyleID ON Season (BetStyleID);
CREATE INDEX ix_Season_Active ON Season (Active, Year);

-- Accounts and wager rules ----------------------------------------------------------------------

-- Password holds a salted hash of the password as the login compares it (trimmed, in capitals),
-- never the password itself.
CREATE TABLE Manager (
    ManagerID INTEGER PRIMARY KEY AUTOINCREMENT,
    Alias VARCHAR(50),
    FirstName VARCHAR(50),
    LastName VARCHAR(50),
    Email VARCHAR(100),
    Phone VARCHAR(30),
    Fax VARCHAR(30),
    PasswordRequired SMALLINT DEFAULT 0,
    Password VARCHAR(255),
    CurrencyUnit VARCHAR(50) DEFAULT 'Unit',
    Balance MONEY DEFAULT 0,
    ApplyVig SMALLINT DEFAULT 0,
    VigAmt VARCHAR(10) DEFAULT '-110',
    ParlayTiesLose SMALLINT DEFAULT 0,
    TeaserTiesPush SMALLINT DEFAULT 0,
    ReverseVig SMALLINT DEFAULT 0,
    GameSortID INTEGER DEFAULT 1 REFERENCES GameSort (GameSortID),
    InactivateGames SMALLINT DEFAULT 0,
    ShowWagerResult SMALLINT DEFAULT 1,
    AllowOverPayments SMALLINT DEFAULT 0,
    ConfirmWager SMALLINT DEFAULT 1,
    PlayerVigs SMALLINT DEFAULT 0,
    IgnoreVigOnParlays SMALLINT DEFAULT 0,
    NoActionTeaser SMALLINT DEFAULT 0
);
CREATE INDEX ix_Manager_Alias ON Manager (lower(Alias));
CREATE INDEX ix_Manager_GameSortID ON Manager (GameSortID);

CREATE TABLE Role (
    RoleID INTEGER PRIMARY KEY AUTOINCREMENT,
    Role VARCHAR(50),
    Description VARCHAR(255),
    Active SMALLINT DEFAULT 1
);
CREATE INDEX ix_Role_Role ON Role (lower(Role));

CREATE TABLE AppFunction (
    AppFunctionID INTEGER PRIMARY KEY AUTOINCREMENT,
    AppFunction VARCHAR(50),
    Description VARCHAR(255),
    SortOrder INTEGER
);
CREATE INDEX ix_AppFunction_AppFunction ON AppFunction (lower(AppFunction));

-- A role's grants and users go with the role.
CREATE TABLE RoleAppFunction (
    RoleID INTEGER NOT NULL REFERENCES Role (RoleID) ON DELETE CASCADE,
    AppFunctionID INTEGER NOT NULL REFERENCES AppFunction (AppFunctionID) ON DELETE CASCADE,
    PRIMARY KEY (RoleID, AppFunctionID)
);
CREATE INDEX ix_RoleAppFunction_AppFunctionID ON RoleAppFunction (AppFunctionID);

-- The key is the user's login name, compared without regard to case. Password holds a salted hash
-- of the password as the login compares it (trimmed, in capitals).
CREATE TABLE "User" (
    UserID VARCHAR(50) NOT NULL PRIMARY KEY, -- SQLite lets a null into a key not spelled INTEGER
    Password VARCHAR(255),
    UserName VARCHAR(100),
    RoleID INTEGER NOT NULL REFERENCES Role (RoleID) ON DELETE CASCADE,
    Active SMALLINT DEFAULT 1,
    PasswordRequired SMALLINT DEFAULT 0,
    UserIDMatchAlias SMALLINT DEFAULT 0
);
CREATE UNIQUE INDEX ux_User_UserID ON "User" (lower(UserID));
CREATE INDEX ix_User_RoleID ON "User" (RoleID);

CREATE TABLE ReverseSetup (
    ReverseSetupID INTEGER PRIMARY KEY AUTOINCREMENT,
    Category VARCHAR(20),
    SubCategory VARCHAR(20),
    SetupDesc VARCHAR(50),
    SetupValue VARCHAR(20),
    Active SMALLINT DEFAULT 1,
    SortOrder INTEGER
);
CREATE INDEX ix_ReverseSetup_Category ON ReverseSetup (Category, SubCategory);

CREATE TABLE CustomBet (
    CustomBetID INTEGER PRIMARY KEY AUTOINCREMENT,
    Teams INTEGER,
    BetTypeID INTEGER REFERENCES BetType (BetTypeID),
    Odds VARCHAR(20),
    Points NUMERIC(9,2),
    SportID INTEGER REFERENCES Sport (SportID),
    Description VARCHAR(100),
    OUPoints NUMERIC(9,2),
    VigAmt INTEGER,
    WagerAmts VARCHAR(255),
    WinPushID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    LossPushID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    WinLossID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    LossLossID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    Inactive SMALLINT DEFAULT 0
);
CREATE INDEX ix_CustomBet_BetTypeID ON CustomBet (BetTypeID, Teams);
CREATE INDEX ix_CustomBet_SportID ON CustomBet (SportID);
CREATE INDEX ix_CustomBet_Description ON CustomBet (lower(Description));
CREATE INDEX ix_CustomBet_WinPushID ON CustomBet (WinPushID);
CREATE INDEX ix_CustomBet_LossPushID ON CustomBet (LossPushID);
CREATE INDEX ix_CustomBet_WinLossID ON CustomBet (WinLossID);
CREATE INDEX ix_CustomBet_LossLossID ON CustomBet (LossLossID);

CREATE TABLE Wagrex (
    WagrexID INTEGER PRIMARY KEY AUTOINCREMENT,
    Category VARCHAR(10),
    Code VARCHAR(10),
    "Value" VARCHAR(50),
    Description VARCHAR(100),
    SortOrder INTEGER,
    Active SMALLINT DEFAULT 1
);
CREATE INDEX ix_Wagrex_Category ON Wagrex (Category, Code);

-- Games -----------------------------------------------------------------------------------------

-- GameTime is text ("07:30 PM", "7:30 PM ET"); HomeTeamID is empty for a futures proposition.
CREATE TABLE Schedule (
    ScheduleID INTEGER PRIMARY KEY AUTOINCREMENT,
    SeasonID INTEGER NOT NULL REFERENCES Season (SeasonID) ON DELETE CASCADE,
    WeekID INTEGER,
    GameDate DATE,
    GameTime VARCHAR(15),
    AwayTeamID INTEGER REFERENCES Team (TeamID),
    HomeTeamID INTEGER REFERENCES Team (TeamID),
    AwayScore INTEGER,
    HomeScore INTEGER,
    Postponed SMALLINT DEFAULT 0,
    Odds VARCHAR(15),
    PropWinner SMALLINT DEFAULT 0,
    Web SMALLINT DEFAULT 0,
    IgnoreWeb SMALLINT DEFAULT 0,
    NotRegGame SMALLINT DEFAULT 0
);
CREATE INDEX ix_Schedule_SeasonID ON Schedule (SeasonID, GameDate);
CREATE INDEX ix_Schedule_WeekID ON Schedule (SeasonID, WeekID);
CREATE INDEX ix_Schedule_GameDate ON Schedule (GameDate);
CREATE INDEX ix_Schedule_AwayTeamID ON Schedule (AwayTeamID);
CREATE INDEX ix_Schedule_HomeTeamID ON Schedule (HomeTeamID);

-- The half scores of a game; the full-game score lives in Schedule.
CREATE TABLE PeriodScore (
    PeriodScoreID INTEGER PRIMARY KEY AUTOINCREMENT,
    ScheduleID INTEGER NOT NULL REFERENCES Schedule (ScheduleID) ON DELETE CASCADE,
    Period INTEGER NOT NULL,
    AwayScore INTEGER,
    HomeScore INTEGER,
    Postponed SMALLINT DEFAULT 0,
    IgnoreWeb SMALLINT DEFAULT 0,
    UNIQUE (ScheduleID, Period)
);

-- A full-game line stores Period NULL. Vigs are whole numbers; EVEN is stored as 0.
CREATE TABLE LinesOdds (
    LinesOddsID INTEGER PRIMARY KEY AUTOINCREMENT,
    SeasonID INTEGER NOT NULL REFERENCES Season (SeasonID) ON DELETE CASCADE,
    ScheduleID INTEGER NOT NULL REFERENCES Schedule (ScheduleID) ON DELETE CASCADE,
    Period INTEGER,
    RotAway VARCHAR(10),
    RotHome VARCHAR(10),
    MoneyLineAway VARCHAR(10),
    MoneyLineHome VARCHAR(10),
    MoneyLineTie VARCHAR(10),
    Line VARCHAR(15),
    OverUnder VARCHAR(10),
    VigLineAway INTEGER,
    VigLineHome INTEGER,
    VigOver INTEGER,
    VigUnder INTEGER,
    Inactive SMALLINT DEFAULT 0,
    IgnoreWeb SMALLINT DEFAULT 0,
    InfoAway VARCHAR(100),
    InfoHome VARCHAR(100),
    ModifiedDate TIMESTAMP DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX ix_LinesOdds_SeasonID ON LinesOdds (SeasonID, ScheduleID, Period);
CREATE INDEX ix_LinesOdds_ScheduleID ON LinesOdds (ScheduleID, Period);

-- Every stored version of a line, written by the triggers below and never changed. A version is
-- current from its ModifiedDate on; HistoryDate is when the database wrote it. No foreign keys:
-- the history outlives the lines it describes.
CREATE TABLE LinesOddsH (
    LinesOddsHID INTEGER PRIMARY KEY AUTOINCREMENT,
    LinesOddsID INTEGER NOT NULL,
    SeasonID INTEGER,
    ScheduleID INTEGER,
    Period INTEGER,
    RotAway VARCHAR(10),
    RotHome VARCHAR(10),
    MoneyLineAway VARCHAR(10),
    MoneyLineHome VARCHAR(10),
    MoneyLineTie VARCHAR(10),
    Line VARCHAR(15),
    OverUnder VARCHAR(10),
    VigLineAway INTEGER,
    VigLineHome INTEGER,
    VigOver INTEGER,
    VigUnder INTEGER,
    Inactive SMALLINT,
    IgnoreWeb SMALLINT,
    InfoAway VARCHAR(100),
    InfoHome VARCHAR(100),
    ModifiedDate TIMESTAMP NOT NULL,
    HistoryDate TIMESTAMP NOT NULL
);
CREATE INDEX ix_LinesOddsH_LinesOddsID ON LinesOddsH (LinesOddsID, ModifiedDate);
CREATE INDEX ix_LinesOddsH_ScheduleID ON LinesOddsH (ScheduleID, Period, ModifiedDate);
CREATE INDEX ix_LinesOddsH_SeasonID ON LinesOddsH (SeasonID, ScheduleID);

-- The program stamps ModifiedDate with the server's clock (its one clock, which tests can fix);
-- a statement that leaves it unset or unchanged gets the database's local time, the clock that
-- the readers' as-of times are taken on.
CREATE TRIGGER trLinesOdds_HistoryInsert AFTER INSERT ON LinesOdds
BEGIN
    INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway,
                            MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver,
                            VigUnder, Inactive, IgnoreWeb, InfoAway, InfoHome, ModifiedDate, HistoryDate)
    VALUES (NEW.LinesOddsID, NEW.SeasonID, NEW.ScheduleID, NEW.Period, NEW.RotAway, NEW.RotHome,
            NEW.MoneyLineAway, NEW.MoneyLineHome, NEW.MoneyLineTie, NEW.Line, NEW.OverUnder, NEW.VigLineAway,
            NEW.VigLineHome, NEW.VigOver, NEW.VigUnder, NEW.Inactive, NEW.IgnoreWeb, NEW.InfoAway, NEW.InfoHome,
            COALESCE(NEW.ModifiedDate, datetime('now', 'localtime')), datetime('now', 'localtime'));
END;

CREATE TRIGGER trLinesOdds_HistoryUpdate AFTER UPDATE ON LinesOdds
BEGIN
    INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway,
                            MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver,
                            VigUnder, Inactive, IgnoreWeb, InfoAway, InfoHome, ModifiedDate, HistoryDate)
    VALUES (NEW.LinesOddsID, NEW.SeasonID, NEW.ScheduleID, NEW.Period, NEW.RotAway, NEW.RotHome,
            NEW.MoneyLineAway, NEW.MoneyLineHome, NEW.MoneyLineTie, NEW.Line, NEW.OverUnder, NEW.VigLineAway,
            NEW.VigLineHome, NEW.VigOver, NEW.VigUnder, NEW.Inactive, NEW.IgnoreWeb, NEW.InfoAway, NEW.InfoHome,
            CASE WHEN NEW.ModifiedDate IS NULL OR NEW.ModifiedDate IS OLD.ModifiedDate
                 THEN datetime('now', 'localtime') ELSE NEW.ModifiedDate END,
            datetime('now', 'localtime'));
END;

-- Wagers ----------------------------------------------------------------------------------------

-- A wager goes with its player and with its custom bet; a new wager is pending until graded.
-- Period NULL is the full game.
CREATE TABLE Wager (
    WagerID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlayerID INTEGER NOT NULL REFERENCES Player (PlayerID) ON DELETE CASCADE,
    CustomBetID INTEGER REFERENCES CustomBet (CustomBetID) ON DELETE CASCADE,
    WagerResultID INTEGER NOT NULL DEFAULT 1 REFERENCES WagerResult (WagerResultID),
    WagerAmt MONEY,
    OrigWagerAmt MONEY,
    PayOut MONEY,
    TotalPayout MONEY,
    AmtPaid MONEY,
    ParlayCard SMALLINT DEFAULT 0,
    TeaserCard SMALLINT DEFAULT 0,
    Period SMALLINT,
    AddDate TIMESTAMP,
    ModifiedDate TIMESTAMP,
    AddedBy VARCHAR(50),
    ModifiedBy VARCHAR(50),
    ExportStatus VARCHAR(1) DEFAULT 'R',
    ExportDate TIMESTAMP,
    ExtWagerID VARCHAR(50)
);
CREATE INDEX ix_Wager_PlayerID ON Wager (PlayerID, WagerResultID);
CREATE INDEX ix_Wager_WagerResultID ON Wager (WagerResultID);
CREATE INDEX ix_Wager_AddDate ON Wager (AddDate);
CREATE INDEX ix_Wager_CustomBetID ON Wager (CustomBetID);
CREATE INDEX ix_Wager_ExportStatus ON Wager (ExportStatus);
CREATE INDEX ix_Wager_ExtWagerID ON Wager (ExtWagerID);

-- Picks go with their wager.
CREATE TABLE Picks (
    PickID INTEGER PRIMARY KEY AUTOINCREMENT,
    WagerID INTEGER NOT NULL REFERENCES Wager (WagerID) ON DELETE CASCADE,
    SeasonID INTEGER REFERENCES Season (SeasonID),
    ScheduleID INTEGER REFERENCES Schedule (ScheduleID),
    LineTeamID INTEGER,
    Line VARCHAR(15),
    LineVigAmt VARCHAR(10),
    LineBuyPoints NUMERIC(9,2),
    LineBuyPointsPrice VARCHAR(10),
    LineResultID INTEGER,
    LineOrder SMALLINT,
    MoneyLineTeamID INTEGER,
    MoneyLine VARCHAR(10),
    MoneyLineTie SMALLINT DEFAULT 0,
    MoneyLineResultID INTEGER,
    MoneyLineOrder SMALLINT,
    OverUnderID INTEGER,
    OUAmt VARCHAR(10),
    OUVigAmt VARCHAR(10),
    OUBuyPoints NUMERIC(9,2),
    OUBuyPointsPrice VARCHAR(10),
    OUResultID INTEGER,
    OUOrder SMALLINT,
    PlayerSpecificLine SMALLINT DEFAULT 0,
    AddDate TIMESTAMP,
    ModifiedDate TIMESTAMP
);
CREATE INDEX ix_Picks_WagerID ON Picks (WagerID);
CREATE INDEX ix_Picks_SeasonID ON Picks (SeasonID);
CREATE INDEX ix_Picks_ScheduleID ON Picks (ScheduleID);

-- Player balances -------------------------------------------------------------------------------
-- "Balance Due" is seen from the player: positive is owed to the player, negative to the book.
-- Only won and lost wagers count towards the balance; pending stakes count as owed by the player
-- in the pending amount and in the balance including pending. Every player has exactly one row
-- in each view. Sums are rounded to four places, the precision of money.

CREATE VIEW vPlayerBalance AS
SELECT B.PlayerID, B.Alias, B.OverPayment,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias, P.OverPayment,
             ROUND(COALESCE(PW.ManagerBalance, 0) - COALESCE(PL.PlayerBalance, 0) - COALESCE(P.OverPayment, 0), 4)
                 AS BalanceDue
      FROM Player P
      LEFT JOIN (SELECT W.PlayerID, SUM(COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)) AS ManagerBalance
                 FROM Wager W
                 INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID AND WR.Result = 'Player Won'
                 GROUP BY W.PlayerID) PW ON PW.PlayerID = P.PlayerID
      LEFT JOIN (SELECT W.PlayerID, SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) AS PlayerBalance
                 FROM Wager W
                 INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID AND WR.Result = 'Player Lost'
                 GROUP BY W.PlayerID) PL ON PL.PlayerID = P.PlayerID) B;

CREATE VIEW vPlayerPendingWagerAmount AS
SELECT P.PlayerID, P.Alias,
       -ROUND(COALESCE(PP.PendingAmount, 0), 4) AS "Balance Due"
FROM Player P
LEFT JOIN (SELECT W.PlayerID, SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) AS PendingAmount
           FROM Wager W
           INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID AND WR.Result = 'Pending'
           GROUP BY W.PlayerID) PP ON PP.PlayerID = P.PlayerID;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT PB.PlayerID, PB.Alias, ROUND(PB."Balance Due" + PP."Balance Due", 4) AS BalanceDue
      FROM vPlayerBalance PB
      INNER JOIN vPlayerPendingWagerAmount PP ON PP.PlayerID = PB.PlayerID) B;

-- Available Credit is empty for a player without a credit limit (no limit).
CREATE VIEW vPlayerCredit AS
SELECT P.PlayerID, P.Alias, P.CreditLimit, P.WagerLimit,
       BP.Recipient, BP."Balance Due",
       CASE WHEN COALESCE(P.CreditLimit, 0) > 0 THEN ROUND(P.CreditLimit + BP."Balance Due", 4) END
           AS "Available Credit"
FROM Player P
INNER JOIN vPlayerBalanceDueIncludingPending BP ON BP.PlayerID = P.PlayerID;

-- Reference rows --------------------------------------------------------------------------------

INSERT INTO Unit (UnitID, Unit, SortOrder) VALUES
    (1, 'Unit', 1), (2, 'Dollar', 2), (3, 'Euro', 3), (4, 'Pound', 4);

INSERT INTO BetType (BetTypeID, BetType, SortOrder) VALUES
    (1, 'Straight Wager', 1), (2, 'Parlay', 2), (3, 'Teaser', 3), (4, 'Round Robin', 4), (5, 'Reverse', 5),
    (6, 'If Win Wager', 6), (7, 'If Action Wager', 7), (8, 'Future', 8);

INSERT INTO BetStyle (BetStyleID, BetStyle, SortOrder) VALUES
    (1, 'Point Spread', 1), (2, 'Money Line', 2), (3, 'Point Spread & Money Line', 3), (4, 'Future', 4);

INSERT INTO OverUnder (OverUnderID, OverUnder, SortOrder) VALUES (1, 'Over', 1), (2, 'Under', 2);

INSERT INTO WagerResult (WagerResultID, Result, SortOrder) VALUES
    (1, 'Pending', 1), (2, 'Player Won', 2), (3, 'Player Lost', 3), (4, 'No Action', 4);

INSERT INTO Download (DownloadID, Download, SortOrder) VALUES
    (1, 'Lines', 1), (2, 'Scores', 2), (3, 'Schedule', 3), (5, 'Archive', 4), (6, 'Translation', 5),
    (7, 'DownloadSites', 6);

INSERT INTO GameSort (GameSortID, GameSort, SortOrder) VALUES (1, 'Game Date/Time', 1), (2, 'Rotation #', 2);

INSERT INTO PeriodType (PeriodTypeID, PeriodName) VALUES (1, 'Half');

INSERT INTO Week (WeekID, Week, SortOrder) VALUES
    (1, 'Week 1', 1), (2, 'Week 2', 2), (3, 'Week 3', 3), (4, 'Week 4', 4), (5, 'Week 5', 5),
    (6, 'Week 6', 6), (7, 'Week 7', 7), (8, 'Week 8', 8), (9, 'Week 9', 9), (10, 'Week 10', 10),
    (11, 'Week 11', 11), (12, 'Week 12', 12), (13, 'Week 13', 13), (14, 'Week 14', 14), (15, 'Week 15', 15),
    (16, 'Week 16', 16), (17, 'Week 17', 17), (18, 'Week 18', 18), (19, 'Week 19', 19), (20, 'Week 20', 20),
    (21, 'Week 21', 21), (22, 'Week 22', 22), (23, 'Week 23', 23), (24, 'Week 24', 24), (25, 'Week 25', 25);

-- The manager's vig list, the parlay and teaser odds, and the money lines.
INSERT INTO CustomBetOdds (CustomBetOddsID, CustomBetOdds, Vig, ParlayTeaser, MoneyLine, SortOrder) VALUES
    (1, '-130', 1, 0, 1, 1), (2, '-125', 1, 0, 1, 2), (3, '-120', 1, 1, 1, 3), (4, '-115', 1, 0, 1, 4),
    (5, '-110', 1, 1, 1, 5), (6, '-105', 1, 0, 1, 6), (7, 'EVEN', 1, 1, 1, 7), (8, '+105', 0, 0, 1, 8),
    (9, '+110', 0, 0, 1, 9), (10, '+120', 0, 1, 1, 10), (11, '+150', 0, 1, 1, 11), (12, '+180', 0, 1, 0, 12),
    (13, '13/5', 0, 1, 0, 13), (14, '6/1', 0, 1, 0, 14), (15, '12/1', 0, 1, 0, 15), (16, '25/1', 0, 1, 0, 16),
    (17, '40/1', 0, 1, 0, 17), (18, '75/1', 0, 1, 0, 18), (19, '150/1', 0, 1, 0, 19), (20, '300/1', 0, 1, 0, 20),
    (21, '500/1', 0, 1, 0, 21);

INSERT INTO Sport (SportID, Sport, Editable, Active, Reverse) VALUES
    (1, 'NFL Football', 0, 1, 0), (2, 'NCAA Football', 0, 1, 0), (3, 'NBA Basketball', 0, 1, 0),
    (4, 'NCAA Basketball', 0, 1, 0), (5, 'MLB Baseball', 0, 1, 0), (6, 'NHL Hockey', 0, 1, 0),
    (7, 'MLS Soccer', 0, 1, 0), (8, 'WNBA Basketball', 0, 1, 0), (9, 'NFL Pre-Season', 0, 1, 0);

INSERT INTO AppConfig ("Key", "Value", "Group", SortOrder) VALUES
    ('DaysToShow', '3', 'Settings', 1), ('AutoCopy', '1', 'Settings', 2), ('OnlyTodaysGames', '0', 'Settings', 3),
    ('PlayerAutoComplete', '1', 'Settings', 4), ('CopyPicks', '0', 'Settings', 5),
    ('AskToCombineMultiStraightOnSave', '1', 'Settings', 6), ('AutoInactivateInProgressGames', '0', 'Settings', 7),
    ('AutoInactivateDelayMin', '0', 'Settings', 8), ('RoundingOption', '', 'Settings', 9),
    ('HTMLAutoRefreshInterval', '', 'Settings', 10), ('CorbaltCode', '', 'Settings', 11),
    ('CorbaltName', '', 'Settings', 12);

-- No password is set: the manager's login is off until he chooses one.
INSERT INTO Manager (ManagerID, Alias, PasswordRequired, Password, CurrencyUnit, Balance, ApplyVig, VigAmt,
                     ParlayTiesLose, TeaserTiesPush, ReverseVig, GameSortID, InactivateGames, ShowWagerResult,
                     AllowOverPayments, ConfirmWager, PlayerVigs, IgnoreVigOnParlays, NoActionTeaser)
VALUES (1, 'Manager', 0, NULL, 'Unit', 0, 0, '-110', 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0);

INSERT INTO AppFunction (AppFunctionID, AppFunction, Description, SortOrder) VALUES
    (1, 'Add Wagers', 'Enter new wagers', 1),
    (2, 'Modify Wagers', 'Change saved wagers', 2),
    (3, 'Modify Wagers Before Game Start', 'Change saved wagers whose games have not begun', 3),
    (4, 'Delete Wagers', 'Delete wagers', 4),
    (5, 'Delete Wagers Before Game Start', 'Delete wagers whose games have not begun', 5),
    (6, 'View Only Wagers', 'Open wagers without changing them', 6),
    (7, 'Modify Lines/Odds', 'Edit lines and odds', 7),
    (8, 'View Only Lines/Odds', 'View lines and odds', 8),
    (9, 'Modify Lines On-The-Fly', 'Change a line while a wager is entered', 9),
    (10, 'Display Inactive Games', 'Show inactive games on the wager entry board', 10),
    (11, 'Update Scores', 'Enter and save scores', 11),
    (12, 'View Only Scores', 'View scores', 12),
    (13, 'Update Payments', 'Record and change payments', 13),
    (14, 'View Only Payments', 'View payments', 14),
    (15, 'Full Maintenance Access', 'Every maintenance function, including those reserved to full access', 15),
    (16, 'Limited Maintenance Access', 'Maintenance without the functions reserved to full access', 16),
    (17, 'Reporting', 'Run reports', 17);

-- Reverse settings: the bet styles offered for reverses, the actions a reverse may take for an
-- outcome pair, and the payout table of action reverses of two and three teams at -110 (per unit
-- of the wager amount: Take is what the player loses, Pay what he wins; the rows of one outcome lie
-- next to each other, Take first).
INSERT INTO ReverseSetup (ReverseSetupID, Category, SubCategory, SetupDesc, SetupValue, Active, SortOrder) VALUES
    (1, 'BetStyle', NULL, 'Point Spread', '1', 1, 1),
    (2, 'BetStyle', NULL, 'Total Points (O/U)', '1', 1, 2),
    (3, 'BetStyle', NULL, 'Money Line', '1', 1, 3),
    (4, 'BetStyle', NULL, 'Future', '0', 1, 4),
    (11, 'ActionType', 'All', 'No Action', NULL, 1, 1),
    (12, 'ActionType', 'Win', 'Player Wins', NULL, 1, 2),
    (13, 'ActionType', 'Loss', 'Player Loses', NULL, 1, 3),
    (101, '2-200', 'Take', NULL, '0', 1, 1), (102, '2-200', 'Pay', NULL, '4', 1, 2),
    (103, '2-110', 'Take', NULL, '0', 1, 3), (104, '2-110', 'Pay', NULL, '2', 1, 4),
    (105, '2-020', 'Take', NULL, '0', 1, 5), (106, '2-020', 'Pay', NULL, '0', 1, 6),
    (107, '2-101', 'Take', NULL, '1.2', 1, 7), (108, '2-101', 'Pay', NULL, '0', 1, 8),
    (109, '2-011', 'Take', NULL, '2.2', 1, 9), (110, '2-011', 'Pay', NULL, '0', 1, 10),
    (111, '2-002', 'Take', NULL, '2.2', 1, 11), (112, '2-002', 'Pay', NULL, '0', 1, 12),
    (201, '3-300', 'Take', NULL, '0', 1, 1), (202, '3-300', 'Pay', NULL, '18', 1, 2),
    (203, '3-210', 'Take', NULL, '0', 1, 3), (204, '3-210', 'Pay', NULL, '12', 1, 4),
    (205, '3-120', 'Take', NULL, '0', 1, 5), (206, '3-120', 'Pay', NULL, '6', 1, 6),
    (207, '3-201', 'Take', NULL, '0.6', 1, 7), (208, '3-201', 'Pay', NULL, '0', 1, 8),
    (209, '3-030', 'Take', NULL, '0', 1, 9), (210, '3-030', 'Pay', NULL, '0', 1, 10),
    (211, '3-111', 'Take', NULL, '3.6', 1, 11), (212, '3-111', 'Pay', NULL, '0', 1, 12),
    (213, '3-021', 'Take', NULL, '6.6', 1, 13), (214, '3-021', 'Pay', NULL, '0', 1, 14),
    (215, '3-102', 'Take', NULL, '4.6', 1, 15), (216, '3-102', 'Pay', NULL, '0', 1, 16),
    (217, '3-012', 'Take', NULL, '6.6', 1, 17), (218, '3-012', 'Pay', NULL, '0', 1, 18),
    (219, '3-003', 'Take', NULL, '6.6', 1, 19), (220, '3-003', 'Pay', NULL, '0', 1, 20);

-- Bet calculator: the amount buttons, what the straight-wager and other buttons do (PW: the amount
-- is what the player wins, TL: what he risks) and the first-time instruction.
INSERT INTO Wagrex (WagrexID, Category, Code, "Value", Description, SortOrder, Active) VALUES
    (1, 'BTN', '1', '5', 'Button 1', 1, 1), (2, 'BTN', '2', '10', 'Button 2', 2, 1),
    (3, 'BTN', '3', '20', 'Button 3', 3, 1), (4, 'BTN', '4', '25', 'Button 4', 4, 1),
    (5, 'BTN', '5', '50', 'Button 5', 5, 1), (6, 'BTN', '6', '100', 'Button 6', 6, 1),
    (7, 'BTN', '7', '200', 'Button 7', 7, 1), (8, 'BTN', '8', '250', 'Button 8', 8, 1),
    (9, 'BTN', '9', '500', 'Button 9', 9, 1), (10, 'BTN', '10', '1000', 'Button 10', 10, 1),
    (21, 'SWBF', 'PW', '1', 'Straight wagers: the amount is the payout to win', 1, 1),
    (22, 'SWBF', 'TL', '0', 'Straight wagers: the amount is the stake to lose', 2, 1),
    (23, 'AOBF', 'PW', '1', 'Other wagers: the amount is the payout to win', 1, 1),
    (24, 'AOBF', 'TL', '0', 'Other wagers: the amount is the stake to lose', 2, 1),
    (31, 'INST', 'FST', '1', 'Show the first-time instruction', 1, 1);
