-- @rebuild
-- Exact money, the types PostgreSQL enforces, keys unique without regard to case, and player
-- balances that read one player's wagers.
--
-- SQLite can neither change a column's type nor add a CHECK to a table: each table is built anew
-- under a temporary name, filled from the old one and put in its place, its indexes made again.
-- The runner turns foreign keys off around this script (a dropped parent must not take its
-- children with it) and checks every key before the version is written.
--
-- Money becomes whole ten-thousandths (the raw value of Currency) in columns still declared MONEY,
-- so that its sums are exact integers, and a value that is not whole is refused. Flags hold 0 or
-- 1 (a true value written as anything else, such as -1, becomes 1). SMALLINT columns hold the
-- range of PostgreSQL's SMALLINT and VARCHAR(n) columns at most n characters.
--
-- A wager no longer goes with its custom bet: deleting a custom bet that has wagers fails on the
-- key instead of taking the wagers with it.

-- Names that users type become unique without regard to case. A book that holds two names
-- differing only in case is refused as it is, for the user to rename one of them.

-- @refuse Sport: sport names may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT group_concat(Sport, ' / ') FROM Sport WHERE Sport IS NOT NULL GROUP BY lower(Sport) HAVING COUNT(*) > 1;

-- @refuse Team: team names of one sport may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT group_concat(Team, ' / ') FROM Team WHERE Team IS NOT NULL GROUP BY SportID, lower(Team) HAVING COUNT(*) > 1;

-- @refuse AppConfig: setting keys may no longer differ only in case; remove one of each pair, then run the installer again.
SELECT group_concat("Key", ' / ') FROM AppConfig WHERE "Key" IS NOT NULL GROUP BY lower("Key") HAVING COUNT(*) > 1;

-- @refuse Player: player aliases may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT group_concat(Alias, ' / ') FROM Player WHERE Alias IS NOT NULL GROUP BY lower(Alias) HAVING COUNT(*) > 1;

-- @refuse Role: role names may no longer differ only in case; rename one of each pair, then run the installer again.
SELECT group_concat(Role, ' / ') FROM Role WHERE Role IS NOT NULL GROUP BY lower(Role) HAVING COUNT(*) > 1;

-- A text in a money column cannot become an amount.

-- @refuse Player: an amount of these players is not a number; correct it, then run the installer again.
SELECT PlayerID FROM Player
WHERE typeof(OverPayment) IN ('text', 'blob') OR typeof(CreditLimit) IN ('text', 'blob')
   OR typeof(WagerLimit) IN ('text', 'blob');

-- @refuse PaymentHistory: the amount of these payments is not a number; correct it, then run the installer again.
SELECT PaymentHistoryID FROM PaymentHistory WHERE typeof(PaymentAmt) IN ('text', 'blob');

-- @refuse Manager: the balance of the manager is not a number; correct it, then run the installer again.
SELECT ManagerID FROM Manager WHERE typeof(Balance) IN ('text', 'blob');

-- @refuse Wager: an amount of these wagers is not a number; correct it, then run the installer again.
SELECT WagerID FROM Wager
WHERE typeof(WagerAmt) IN ('text', 'blob') OR typeof(OrigWagerAmt) IN ('text', 'blob')
   OR typeof(PayOut) IN ('text', 'blob') OR typeof(TotalPayout) IN ('text', 'blob')
   OR typeof(AmtPaid) IN ('text', 'blob');

-- The keys AUTOINCREMENT has handed out stay spent: each rebuilt table goes on after them.
CREATE TEMP TABLE OldSequence AS SELECT name, seq FROM sqlite_sequence;

-- Views and triggers name the tables; they are made again at the end.
DROP VIEW vPlayerCredit;
DROP VIEW vPlayerBalanceDueIncludingPending;
DROP VIEW vPlayerPendingWagerAmount;
DROP VIEW vPlayerBalance;
DROP TRIGGER trLinesOdds_HistoryInsert;
DROP TRIGGER trLinesOdds_HistoryUpdate;

-- Each table anew, in the order of their scripts, filled from the old one.

CREATE TABLE Sport_new (
    SportID INTEGER PRIMARY KEY AUTOINCREMENT,
    Sport VARCHAR(50) CHECK (length(Sport) <= 50),
    Editable SMALLINT DEFAULT 1 CHECK (Editable IN (0, 1)),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    BuyPointsPrice VARCHAR(10) CHECK (length(BuyPointsPrice) <= 10),
    MaxBuyPoints NUMERIC(9,2),
    Reverse SMALLINT DEFAULT 0 CHECK (Reverse IN (0, 1)),
    LineInactivateAmt NUMERIC(9,2)
);
INSERT INTO Sport_new (SportID, Sport, Editable, Active, BuyPointsPrice, MaxBuyPoints, Reverse,
       LineInactivateAmt)
SELECT SportID, Sport, (Editable <> 0), (Active <> 0), BuyPointsPrice, MaxBuyPoints, (Reverse <> 0),
       LineInactivateAmt
FROM Sport;

CREATE TABLE Team_new (
    TeamID INTEGER PRIMARY KEY AUTOINCREMENT,
    Team VARCHAR(50) CHECK (length(Team) <= 50),
    SportID INTEGER NOT NULL REFERENCES Sport (SportID) ON DELETE CASCADE,
    Editable SMALLINT DEFAULT 1 CHECK (Editable IN (0, 1))
);
INSERT INTO Team_new (TeamID, Team, SportID, Editable)
SELECT TeamID, Team, SportID, (Editable <> 0)
FROM Team;

CREATE TABLE AppConfig_new (
    AppConfigID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Key" VARCHAR(50) CHECK (length("Key") <= 50),
    "Value" VARCHAR(255) CHECK (length("Value") <= 255),
    "Group" VARCHAR(50) CHECK (length("Group") <= 50),
    SortOrder INTEGER
);
INSERT INTO AppConfig_new (AppConfigID, "Key", "Value", "Group", SortOrder)
SELECT AppConfigID, "Key", "Value", "Group", SortOrder
FROM AppConfig;

CREATE TABLE Player_new (
    PlayerID INTEGER PRIMARY KEY AUTOINCREMENT,
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    Alias VARCHAR(50) CHECK (length(Alias) <= 50),
    FirstName VARCHAR(50) CHECK (length(FirstName) <= 50),
    LastName VARCHAR(50) CHECK (length(LastName) <= 50),
    Email VARCHAR(100) CHECK (length(Email) <= 100),
    Phone VARCHAR(30) CHECK (length(Phone) <= 30),
    Fax VARCHAR(30) CHECK (length(Fax) <= 30),
    OverPayment MONEY DEFAULT 0 CHECK (typeof(OverPayment) = 'integer' OR OverPayment IS NULL),
    StraightVig VARCHAR(10) CHECK (length(StraightVig) <= 10),
    ParlayVig VARCHAR(10) CHECK (length(ParlayVig) <= 10),
    TeaserVig VARCHAR(10) CHECK (length(TeaserVig) <= 10),
    ReverseVig VARCHAR(10) CHECK (length(ReverseVig) <= 10),
    RoundRobinVig VARCHAR(10) CHECK (length(RoundRobinVig) <= 10),
    IfVig VARCHAR(10) CHECK (length(IfVig) <= 10),
    CreditLimit MONEY DEFAULT 0 CHECK (typeof(CreditLimit) = 'integer' OR CreditLimit IS NULL),
    WagerLimit MONEY DEFAULT 0 CHECK (typeof(WagerLimit) = 'integer' OR WagerLimit IS NULL),
    Notes TEXT
);
INSERT INTO Player_new (PlayerID, Active, Alias, FirstName, LastName, Email, Phone, Fax, OverPayment,
       StraightVig, ParlayVig, TeaserVig, ReverseVig, RoundRobinVig, IfVig, CreditLimit, WagerLimit, Notes)
SELECT PlayerID, (Active <> 0), Alias, FirstName, LastName, Email, Phone, Fax,
       CAST(ROUND(OverPayment * 10000) AS INTEGER), StraightVig, ParlayVig, TeaserVig, ReverseVig,
       RoundRobinVig, IfVig, CAST(ROUND(CreditLimit * 10000) AS INTEGER),
       CAST(ROUND(WagerLimit * 10000) AS INTEGER), Notes
FROM Player;

CREATE TABLE PaymentHistory_new (
    PaymentHistoryID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlayerID INTEGER NOT NULL REFERENCES Player (PlayerID) ON DELETE CASCADE,
    Recipient VARCHAR(20) CHECK (length(Recipient) <= 20),
    PaymentAmt MONEY CHECK (typeof(PaymentAmt) = 'integer' OR PaymentAmt IS NULL),
    PaymentDate TIMESTAMP,
    AddedBy VARCHAR(50) CHECK (length(AddedBy) <= 50),
    Comment VARCHAR(1000) CHECK (length(Comment) <= 1000)
);
INSERT INTO PaymentHistory_new (PaymentHistoryID, PlayerID, Recipient, PaymentAmt, PaymentDate, AddedBy,
       Comment)
SELECT PaymentHistoryID, PlayerID, Recipient, CAST(ROUND(PaymentAmt * 10000) AS INTEGER), PaymentDate,
       AddedBy, Comment
FROM PaymentHistory;

CREATE TABLE Unit_new (
    UnitID INTEGER PRIMARY KEY AUTOINCREMENT,
    Unit VARCHAR(50) CHECK (length(Unit) <= 50),
    SortOrder INTEGER
);
INSERT INTO Unit_new (UnitID, Unit, SortOrder)
SELECT UnitID, Unit, SortOrder
FROM Unit;

CREATE TABLE BetType_new (
    BetTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    BetType VARCHAR(50) CHECK (length(BetType) <= 50),
    SortOrder INTEGER
);
INSERT INTO BetType_new (BetTypeID, BetType, SortOrder)
SELECT BetTypeID, BetType, SortOrder
FROM BetType;

CREATE TABLE CustomBetOdds_new (
    CustomBetOddsID INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomBetOdds VARCHAR(10) CHECK (length(CustomBetOdds) <= 10),
    Vig SMALLINT DEFAULT 0 CHECK (Vig IN (0, 1)),
    ParlayTeaser SMALLINT DEFAULT 0 CHECK (ParlayTeaser IN (0, 1)),
    MoneyLine SMALLINT DEFAULT 0 CHECK (MoneyLine IN (0, 1)),
    SortOrder INTEGER
);
INSERT INTO CustomBetOdds_new (CustomBetOddsID, CustomBetOdds, Vig, ParlayTeaser, MoneyLine, SortOrder)
SELECT CustomBetOddsID, CustomBetOdds, (Vig <> 0), (ParlayTeaser <> 0), (MoneyLine <> 0), SortOrder
FROM CustomBetOdds;

CREATE TABLE BetStyle_new (
    BetStyleID INTEGER PRIMARY KEY AUTOINCREMENT,
    BetStyle VARCHAR(50) CHECK (length(BetStyle) <= 50),
    SortOrder INTEGER
);
INSERT INTO BetStyle_new (BetStyleID, BetStyle, SortOrder)
SELECT BetStyleID, BetStyle, SortOrder
FROM BetStyle;

CREATE TABLE Week_new (
    WeekID INTEGER PRIMARY KEY AUTOINCREMENT,
    Week VARCHAR(50) CHECK (length(Week) <= 50),
    SortOrder INTEGER
);
INSERT INTO Week_new (WeekID, Week, SortOrder)
SELECT WeekID, Week, SortOrder
FROM Week;

CREATE TABLE OverUnder_new (
    OverUnderID INTEGER PRIMARY KEY AUTOINCREMENT,
    OverUnder VARCHAR(10) CHECK (length(OverUnder) <= 10),
    SortOrder INTEGER
);
INSERT INTO OverUnder_new (OverUnderID, OverUnder, SortOrder)
SELECT OverUnderID, OverUnder, SortOrder
FROM OverUnder;

CREATE TABLE WagerResult_new (
    WagerResultID INTEGER PRIMARY KEY AUTOINCREMENT,
    Result VARCHAR(50) CHECK (length(Result) <= 50),
    SortOrder INTEGER
);
INSERT INTO WagerResult_new (WagerResultID, Result, SortOrder)
SELECT WagerResultID, Result, SortOrder
FROM WagerResult;

CREATE TABLE Download_new (
    DownloadID INTEGER PRIMARY KEY AUTOINCREMENT,
    Download VARCHAR(50) CHECK (length(Download) <= 50),
    SortOrder INTEGER
);
INSERT INTO Download_new (DownloadID, Download, SortOrder)
SELECT DownloadID, Download, SortOrder
FROM Download;

CREATE TABLE GameSort_new (
    GameSortID INTEGER PRIMARY KEY AUTOINCREMENT,
    GameSort VARCHAR(50) CHECK (length(GameSort) <= 50),
    SortOrder INTEGER
);
INSERT INTO GameSort_new (GameSortID, GameSort, SortOrder)
SELECT GameSortID, GameSort, SortOrder
FROM GameSort;

CREATE TABLE PeriodType_new (
    PeriodTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    PeriodName VARCHAR(50) CHECK (length(PeriodName) <= 50)
);
INSERT INTO PeriodType_new (PeriodTypeID, PeriodName)
SELECT PeriodTypeID, PeriodName
FROM PeriodType;

CREATE TABLE TeamTranslate_new (
    TranslateID INTEGER PRIMARY KEY AUTOINCREMENT,
    SportID INTEGER NOT NULL REFERENCES Sport (SportID) ON DELETE CASCADE,
    TeamID INTEGER NOT NULL REFERENCES Team (TeamID) ON DELETE CASCADE,
    Translation VARCHAR(100) CHECK (length(Translation) <= 100)
);
INSERT INTO TeamTranslate_new (TranslateID, SportID, TeamID, Translation)
SELECT TranslateID, SportID, TeamID, Translation
FROM TeamTranslate;

CREATE TABLE Season_new (
    SeasonID INTEGER PRIMARY KEY AUTOINCREMENT,
    Year INTEGER,
    SportID INTEGER NOT NULL REFERENCES Sport (SportID),
    BetStyleID INTEGER REFERENCES BetStyle (BetStyleID),
    Weeks SMALLINT DEFAULT 0 CHECK (Weeks BETWEEN -32768 AND 32767),
    Editable SMALLINT DEFAULT 1 CHECK (Editable IN (0, 1)),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    PeriodWagering SMALLINT DEFAULT 0 CHECK (PeriodWagering IN (0, 1)),
    Periods INTEGER,
    PeriodTypeID INTEGER,
    EndDate DATE,
    Import SMALLINT DEFAULT 0 CHECK (Import IN (0, 1)),
    StartDate DATE,
    Ties SMALLINT DEFAULT 0 CHECK (Ties IN (0, 1)),
    UNIQUE (SportID, Year)
);
INSERT INTO Season_new (SeasonID, Year, SportID, BetStyleID, Weeks, Editable, Active, PeriodWagering, Periods,
       PeriodTypeID, EndDate, Import, StartDate, Ties)
SELECT SeasonID, Year, SportID, BetStyleID, Weeks, (Editable <> 0), (Active <> 0), (PeriodWagering <> 0),
       Periods, PeriodTypeID, EndDate, (Import <> 0), StartDate, (Ties <> 0)
FROM Season;

CREATE TABLE Manager_new (
    ManagerID INTEGER PRIMARY KEY AUTOINCREMENT,
    Alias VARCHAR(50) CHECK (length(Alias) <= 50),
    FirstName VARCHAR(50) CHECK (length(FirstName) <= 50),
    LastName VARCHAR(50) CHECK (length(LastName) <= 50),
    Email VARCHAR(100) CHECK (length(Email) <= 100),
    Phone VARCHAR(30) CHECK (length(Phone) <= 30),
    Fax VARCHAR(30) CHECK (length(Fax) <= 30),
    PasswordRequired SMALLINT DEFAULT 0 CHECK (PasswordRequired IN (0, 1)),
    Password VARCHAR(255) CHECK (length(Password) <= 255),
    CurrencyUnit VARCHAR(50) DEFAULT 'Unit' CHECK (length(CurrencyUnit) <= 50),
    Balance MONEY DEFAULT 0 CHECK (typeof(Balance) = 'integer' OR Balance IS NULL),
    ApplyVig SMALLINT DEFAULT 0 CHECK (ApplyVig IN (0, 1)),
    VigAmt VARCHAR(10) DEFAULT '-110' CHECK (length(VigAmt) <= 10),
    ParlayTiesLose SMALLINT DEFAULT 0 CHECK (ParlayTiesLose IN (0, 1)),
    TeaserTiesPush SMALLINT DEFAULT 0 CHECK (TeaserTiesPush IN (0, 1)),
    ReverseVig SMALLINT DEFAULT 0 CHECK (ReverseVig IN (0, 1)),
    GameSortID INTEGER DEFAULT 1 REFERENCES GameSort (GameSortID),
    InactivateGames SMALLINT DEFAULT 0 CHECK (InactivateGames IN (0, 1)),
    ShowWagerResult SMALLINT DEFAULT 1 CHECK (ShowWagerResult IN (0, 1)),
    AllowOverPayments SMALLINT DEFAULT 0 CHECK (AllowOverPayments IN (0, 1)),
    ConfirmWager SMALLINT DEFAULT 1 CHECK (ConfirmWager IN (0, 1)),
    PlayerVigs SMALLINT DEFAULT 0 CHECK (PlayerVigs IN (0, 1)),
    IgnoreVigOnParlays SMALLINT DEFAULT 0 CHECK (IgnoreVigOnParlays IN (0, 1)),
    NoActionTeaser SMALLINT DEFAULT 0 CHECK (NoActionTeaser IN (0, 1))
);
INSERT INTO Manager_new (ManagerID, Alias, FirstName, LastName, Email, Phone, Fax, PasswordRequired, Password,
       CurrencyUnit, Balance, ApplyVig, VigAmt, ParlayTiesLose, TeaserTiesPush, ReverseVig, GameSortID,
       InactivateGames, ShowWagerResult, AllowOverPayments, ConfirmWager, PlayerVigs, IgnoreVigOnParlays,
       NoActionTeaser)
SELECT ManagerID, Alias, FirstName, LastName, Email, Phone, Fax, (PasswordRequired <> 0), Password,
       CurrencyUnit, CAST(ROUND(Balance * 10000) AS INTEGER), (ApplyVig <> 0), VigAmt, (ParlayTiesLose <> 0),
       (TeaserTiesPush <> 0), (ReverseVig <> 0), GameSortID, (InactivateGames <> 0), (ShowWagerResult <> 0),
       (AllowOverPayments <> 0), (ConfirmWager <> 0), (PlayerVigs <> 0), (IgnoreVigOnParlays <> 0),
       (NoActionTeaser <> 0)
FROM Manager;

CREATE TABLE Role_new (
    RoleID INTEGER PRIMARY KEY AUTOINCREMENT,
    Role VARCHAR(50) CHECK (length(Role) <= 50),
    Description VARCHAR(255) CHECK (length(Description) <= 255),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1))
);
INSERT INTO Role_new (RoleID, Role, Description, Active)
SELECT RoleID, Role, Description, (Active <> 0)
FROM Role;

CREATE TABLE AppFunction_new (
    AppFunctionID INTEGER PRIMARY KEY AUTOINCREMENT,
    AppFunction VARCHAR(50) CHECK (length(AppFunction) <= 50),
    Description VARCHAR(255) CHECK (length(Description) <= 255),
    SortOrder INTEGER
);
INSERT INTO AppFunction_new (AppFunctionID, AppFunction, Description, SortOrder)
SELECT AppFunctionID, AppFunction, Description, SortOrder
FROM AppFunction;

CREATE TABLE User_new (
    UserID VARCHAR(50) NOT NULL PRIMARY KEY CHECK (length(UserID) <= 50), -- SQLite lets a null into a key not spelled INTEGER
    Password VARCHAR(255) CHECK (length(Password) <= 255),
    UserName VARCHAR(100) CHECK (length(UserName) <= 100),
    RoleID INTEGER NOT NULL REFERENCES Role (RoleID) ON DELETE CASCADE,
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    PasswordRequired SMALLINT DEFAULT 0 CHECK (PasswordRequired IN (0, 1)),
    UserIDMatchAlias SMALLINT DEFAULT 0 CHECK (UserIDMatchAlias IN (0, 1))
);
INSERT INTO User_new (UserID, Password, UserName, RoleID, Active, PasswordRequired, UserIDMatchAlias)
SELECT UserID, Password, UserName, RoleID, (Active <> 0), (PasswordRequired <> 0), (UserIDMatchAlias <> 0)
FROM "User";

CREATE TABLE ReverseSetup_new (
    ReverseSetupID INTEGER PRIMARY KEY AUTOINCREMENT,
    Category VARCHAR(20) CHECK (length(Category) <= 20),
    SubCategory VARCHAR(20) CHECK (length(SubCategory) <= 20),
    SetupDesc VARCHAR(50) CHECK (length(SetupDesc) <= 50),
    SetupValue VARCHAR(20) CHECK (length(SetupValue) <= 20),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    SortOrder INTEGER
);
INSERT INTO ReverseSetup_new (ReverseSetupID, Category, SubCategory, SetupDesc, SetupValue, Active, SortOrder)
SELECT ReverseSetupID, Category, SubCategory, SetupDesc, SetupValue, (Active <> 0), SortOrder
FROM ReverseSetup;

CREATE TABLE CustomBet_new (
    CustomBetID INTEGER PRIMARY KEY AUTOINCREMENT,
    Teams INTEGER,
    BetTypeID INTEGER REFERENCES BetType (BetTypeID),
    Odds VARCHAR(20) CHECK (length(Odds) <= 20),
    Points NUMERIC(9,2),
    SportID INTEGER REFERENCES Sport (SportID),
    Description VARCHAR(100) CHECK (length(Description) <= 100),
    OUPoints NUMERIC(9,2),
    VigAmt INTEGER,
    WagerAmts VARCHAR(255) CHECK (length(WagerAmts) <= 255),
    WinPushID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    LossPushID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    WinLossID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    LossLossID INTEGER REFERENCES ReverseSetup (ReverseSetupID),
    Inactive SMALLINT DEFAULT 0 CHECK (Inactive IN (0, 1))
);
INSERT INTO CustomBet_new (CustomBetID, Teams, BetTypeID, Odds, Points, SportID, Description, OUPoints,
       VigAmt, WagerAmts, WinPushID, LossPushID, WinLossID, LossLossID, Inactive)
SELECT CustomBetID, Teams, BetTypeID, Odds, Points, SportID, Description, OUPoints, VigAmt, WagerAmts,
       WinPushID, LossPushID, WinLossID, LossLossID, (Inactive <> 0)
FROM CustomBet;

CREATE TABLE Wagrex_new (
    WagrexID INTEGER PRIMARY KEY AUTOINCREMENT,
    Category VARCHAR(10) CHECK (length(Category) <= 10),
    Code VARCHAR(10) CHECK (length(Code) <= 10),
    "Value" VARCHAR(50) CHECK (length("Value") <= 50),
    Description VARCHAR(100) CHECK (length(Description) <= 100),
    SortOrder INTEGER,
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1))
);
INSERT INTO Wagrex_new (WagrexID, Category, Code, "Value", Description, SortOrder, Active)
SELECT WagrexID, Category, Code, "Value", Description, SortOrder, (Active <> 0)
FROM Wagrex;

CREATE TABLE Schedule_new (
    ScheduleID INTEGER PRIMARY KEY AUTOINCREMENT,
    SeasonID INTEGER NOT NULL REFERENCES Season (SeasonID) ON DELETE CASCADE,
    WeekID INTEGER,
    GameDate DATE,
    GameTime VARCHAR(15) CHECK (length(GameTime) <= 15),
    AwayTeamID INTEGER REFERENCES Team (TeamID),
    HomeTeamID INTEGER REFERENCES Team (TeamID),
    AwayScore INTEGER,
    HomeScore INTEGER,
    Postponed SMALLINT DEFAULT 0 CHECK (Postponed IN (0, 1)),
    Odds VARCHAR(15) CHECK (length(Odds) <= 15),
    PropWinner SMALLINT DEFAULT 0 CHECK (PropWinner IN (0, 1)),
    Web SMALLINT DEFAULT 0 CHECK (Web IN (0, 1)),
    IgnoreWeb SMALLINT DEFAULT 0 CHECK (IgnoreWeb IN (0, 1)),
    NotRegGame SMALLINT DEFAULT 0 CHECK (NotRegGame IN (0, 1))
);
INSERT INTO Schedule_new (ScheduleID, SeasonID, WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, AwayScore,
       HomeScore, Postponed, Odds, PropWinner, Web, IgnoreWeb, NotRegGame)
SELECT ScheduleID, SeasonID, WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, AwayScore, HomeScore,
       (Postponed <> 0), Odds, (PropWinner <> 0), (Web <> 0), (IgnoreWeb <> 0), (NotRegGame <> 0)
FROM Schedule;

CREATE TABLE PeriodScore_new (
    PeriodScoreID INTEGER PRIMARY KEY AUTOINCREMENT,
    ScheduleID INTEGER NOT NULL REFERENCES Schedule (ScheduleID) ON DELETE CASCADE,
    Period INTEGER NOT NULL,
    AwayScore INTEGER,
    HomeScore INTEGER,
    Postponed SMALLINT DEFAULT 0 CHECK (Postponed IN (0, 1)),
    IgnoreWeb SMALLINT DEFAULT 0 CHECK (IgnoreWeb IN (0, 1)),
    UNIQUE (ScheduleID, Period)
);
INSERT INTO PeriodScore_new (PeriodScoreID, ScheduleID, Period, AwayScore, HomeScore, Postponed, IgnoreWeb)
SELECT PeriodScoreID, ScheduleID, Period, AwayScore, HomeScore, (Postponed <> 0), (IgnoreWeb <> 0)
FROM PeriodScore;

CREATE TABLE LinesOdds_new (
    LinesOddsID INTEGER PRIMARY KEY AUTOINCREMENT,
    SeasonID INTEGER NOT NULL REFERENCES Season (SeasonID) ON DELETE CASCADE,
    ScheduleID INTEGER NOT NULL REFERENCES Schedule (ScheduleID) ON DELETE CASCADE,
    Period INTEGER,
    RotAway VARCHAR(10) CHECK (length(RotAway) <= 10),
    RotHome VARCHAR(10) CHECK (length(RotHome) <= 10),
    MoneyLineAway VARCHAR(10) CHECK (length(MoneyLineAway) <= 10),
    MoneyLineHome VARCHAR(10) CHECK (length(MoneyLineHome) <= 10),
    MoneyLineTie VARCHAR(10) CHECK (length(MoneyLineTie) <= 10),
    Line VARCHAR(15) CHECK (length(Line) <= 15),
    OverUnder VARCHAR(10) CHECK (length(OverUnder) <= 10),
    VigLineAway INTEGER,
    VigLineHome INTEGER,
    VigOver INTEGER,
    VigUnder INTEGER,
    Inactive SMALLINT DEFAULT 0 CHECK (Inactive IN (0, 1)),
    IgnoreWeb SMALLINT DEFAULT 0 CHECK (IgnoreWeb IN (0, 1)),
    InfoAway VARCHAR(100) CHECK (length(InfoAway) <= 100),
    InfoHome VARCHAR(100) CHECK (length(InfoHome) <= 100),
    ModifiedDate TIMESTAMP DEFAULT (datetime('now', 'localtime'))
);
INSERT INTO LinesOdds_new (LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway,
       MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, Inactive,
       IgnoreWeb, InfoAway, InfoHome, ModifiedDate)
SELECT LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway, MoneyLineHome,
       MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, (Inactive <> 0),
       (IgnoreWeb <> 0), InfoAway, InfoHome, ModifiedDate
FROM LinesOdds;

CREATE TABLE LinesOddsH_new (
    LinesOddsHID INTEGER PRIMARY KEY AUTOINCREMENT,
    LinesOddsID INTEGER NOT NULL,
    SeasonID INTEGER,
    ScheduleID INTEGER,
    Period INTEGER,
    RotAway VARCHAR(10) CHECK (length(RotAway) <= 10),
    RotHome VARCHAR(10) CHECK (length(RotHome) <= 10),
    MoneyLineAway VARCHAR(10) CHECK (length(MoneyLineAway) <= 10),
    MoneyLineHome VARCHAR(10) CHECK (length(MoneyLineHome) <= 10),
    MoneyLineTie VARCHAR(10) CHECK (length(MoneyLineTie) <= 10),
    Line VARCHAR(15) CHECK (length(Line) <= 15),
    OverUnder VARCHAR(10) CHECK (length(OverUnder) <= 10),
    VigLineAway INTEGER,
    VigLineHome INTEGER,
    VigOver INTEGER,
    VigUnder INTEGER,
    Inactive SMALLINT CHECK (Inactive IN (0, 1)),
    IgnoreWeb SMALLINT CHECK (IgnoreWeb IN (0, 1)),
    InfoAway VARCHAR(100) CHECK (length(InfoAway) <= 100),
    InfoHome VARCHAR(100) CHECK (length(InfoHome) <= 100),
    ModifiedDate TIMESTAMP NOT NULL,
    HistoryDate TIMESTAMP NOT NULL
);
INSERT INTO LinesOddsH_new (LinesOddsHID, LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome,
       MoneyLineAway, MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver,
       VigUnder, Inactive, IgnoreWeb, InfoAway, InfoHome, ModifiedDate, HistoryDate)
SELECT LinesOddsHID, LinesOddsID, SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway,
       MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder,
       (Inactive <> 0), (IgnoreWeb <> 0), InfoAway, InfoHome, ModifiedDate, HistoryDate
FROM LinesOddsH;

CREATE TABLE Wager_new (
    WagerID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlayerID INTEGER NOT NULL REFERENCES Player (PlayerID) ON DELETE CASCADE,
    CustomBetID INTEGER REFERENCES CustomBet (CustomBetID),
    WagerResultID INTEGER NOT NULL DEFAULT 1 REFERENCES WagerResult (WagerResultID),
    WagerAmt MONEY CHECK (typeof(WagerAmt) = 'integer' OR WagerAmt IS NULL),
    OrigWagerAmt MONEY CHECK (typeof(OrigWagerAmt) = 'integer' OR OrigWagerAmt IS NULL),
    PayOut MONEY CHECK (typeof(PayOut) = 'integer' OR PayOut IS NULL),
    TotalPayout MONEY CHECK (typeof(TotalPayout) = 'integer' OR TotalPayout IS NULL),
    AmtPaid MONEY CHECK (typeof(AmtPaid) = 'integer' OR AmtPaid IS NULL),
    ParlayCard SMALLINT DEFAULT 0 CHECK (ParlayCard IN (0, 1)),
    TeaserCard SMALLINT DEFAULT 0 CHECK (TeaserCard IN (0, 1)),
    Period SMALLINT CHECK (Period BETWEEN -32768 AND 32767),
    AddDate TIMESTAMP,
    ModifiedDate TIMESTAMP,
    AddedBy VARCHAR(50) CHECK (length(AddedBy) <= 50),
    ModifiedBy VARCHAR(50) CHECK (length(ModifiedBy) <= 50),
    ExportStatus VARCHAR(1) DEFAULT 'R' CHECK (length(ExportStatus) <= 1),
    ExportDate TIMESTAMP,
    ExtWagerID VARCHAR(50) CHECK (length(ExtWagerID) <= 50)
);
INSERT INTO Wager_new (WagerID, PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, PayOut,
       TotalPayout, AmtPaid, ParlayCard, TeaserCard, Period, AddDate, ModifiedDate, AddedBy, ModifiedBy,
       ExportStatus, ExportDate, ExtWagerID)
SELECT WagerID, PlayerID, CustomBetID, WagerResultID, CAST(ROUND(WagerAmt * 10000) AS INTEGER),
       CAST(ROUND(OrigWagerAmt * 10000) AS INTEGER), CAST(ROUND(PayOut * 10000) AS INTEGER),
       CAST(ROUND(TotalPayout * 10000) AS INTEGER), CAST(ROUND(AmtPaid * 10000) AS INTEGER),
       (ParlayCard <> 0), (TeaserCard <> 0), Period, AddDate, ModifiedDate, AddedBy, ModifiedBy, ExportStatus,
       ExportDate, ExtWagerID
FROM Wager;

CREATE TABLE Picks_new (
    PickID INTEGER PRIMARY KEY AUTOINCREMENT,
    WagerID INTEGER NOT NULL REFERENCES Wager (WagerID) ON DELETE CASCADE,
    SeasonID INTEGER REFERENCES Season (SeasonID),
    ScheduleID INTEGER REFERENCES Schedule (ScheduleID),
    LineTeamID INTEGER,
    Line VARCHAR(15) CHECK (length(Line) <= 15),
    LineVigAmt VARCHAR(10) CHECK (length(LineVigAmt) <= 10),
    LineBuyPoints NUMERIC(9,2),
    LineBuyPointsPrice VARCHAR(10) CHECK (length(LineBuyPointsPrice) <= 10),
    LineResultID INTEGER,
    LineOrder SMALLINT CHECK (LineOrder BETWEEN -32768 AND 32767),
    MoneyLineTeamID INTEGER,
    MoneyLine VARCHAR(10) CHECK (length(MoneyLine) <= 10),
    MoneyLineTie SMALLINT DEFAULT 0 CHECK (MoneyLineTie IN (0, 1)),
    MoneyLineResultID INTEGER,
    MoneyLineOrder SMALLINT CHECK (MoneyLineOrder BETWEEN -32768 AND 32767),
    OverUnderID INTEGER,
    OUAmt VARCHAR(10) CHECK (length(OUAmt) <= 10),
    OUVigAmt VARCHAR(10) CHECK (length(OUVigAmt) <= 10),
    OUBuyPoints NUMERIC(9,2),
    OUBuyPointsPrice VARCHAR(10) CHECK (length(OUBuyPointsPrice) <= 10),
    OUResultID INTEGER,
    OUOrder SMALLINT CHECK (OUOrder BETWEEN -32768 AND 32767),
    PlayerSpecificLine SMALLINT DEFAULT 0 CHECK (PlayerSpecificLine IN (0, 1)),
    AddDate TIMESTAMP,
    ModifiedDate TIMESTAMP
);
INSERT INTO Picks_new (PickID, WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineBuyPoints,
       LineBuyPointsPrice, LineResultID, LineOrder, MoneyLineTeamID, MoneyLine, MoneyLineTie,
       MoneyLineResultID, MoneyLineOrder, OverUnderID, OUAmt, OUVigAmt, OUBuyPoints, OUBuyPointsPrice,
       OUResultID, OUOrder, PlayerSpecificLine, AddDate, ModifiedDate)
SELECT PickID, WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineBuyPoints, LineBuyPointsPrice,
       LineResultID, LineOrder, MoneyLineTeamID, MoneyLine, (MoneyLineTie <> 0), MoneyLineResultID,
       MoneyLineOrder, OverUnderID, OUAmt, OUVigAmt, OUBuyPoints, OUBuyPointsPrice, OUResultID, OUOrder,
       (PlayerSpecificLine <> 0), AddDate, ModifiedDate
FROM Picks;

-- The old tables go (foreign keys are off: their children stay) ...
DROP TABLE Sport;
DROP TABLE Team;
DROP TABLE AppConfig;
DROP TABLE Player;
DROP TABLE PaymentHistory;
DROP TABLE Unit;
DROP TABLE BetType;
DROP TABLE CustomBetOdds;
DROP TABLE BetStyle;
DROP TABLE Week;
DROP TABLE OverUnder;
DROP TABLE WagerResult;
DROP TABLE Download;
DROP TABLE GameSort;
DROP TABLE PeriodType;
DROP TABLE TeamTranslate;
DROP TABLE Season;
DROP TABLE Manager;
DROP TABLE Role;
DROP TABLE AppFunction;
DROP TABLE "User";
DROP TABLE ReverseSetup;
DROP TABLE CustomBet;
DROP TABLE Wagrex;
DROP TABLE Schedule;
DROP TABLE PeriodScore;
DROP TABLE LinesOdds;
DROP TABLE LinesOddsH;
DROP TABLE Wager;
DROP TABLE Picks;

-- ... and the new ones take their names, before any index is made again: each rename reloads
-- the whole schema, which is smallest now.
ALTER TABLE Sport_new RENAME TO Sport;
ALTER TABLE Team_new RENAME TO Team;
ALTER TABLE AppConfig_new RENAME TO AppConfig;
ALTER TABLE Player_new RENAME TO Player;
ALTER TABLE PaymentHistory_new RENAME TO PaymentHistory;
ALTER TABLE Unit_new RENAME TO Unit;
ALTER TABLE BetType_new RENAME TO BetType;
ALTER TABLE CustomBetOdds_new RENAME TO CustomBetOdds;
ALTER TABLE BetStyle_new RENAME TO BetStyle;
ALTER TABLE Week_new RENAME TO Week;
ALTER TABLE OverUnder_new RENAME TO OverUnder;
ALTER TABLE WagerResult_new RENAME TO WagerResult;
ALTER TABLE Download_new RENAME TO Download;
ALTER TABLE GameSort_new RENAME TO GameSort;
ALTER TABLE PeriodType_new RENAME TO PeriodType;
ALTER TABLE TeamTranslate_new RENAME TO TeamTranslate;
ALTER TABLE Season_new RENAME TO Season;
ALTER TABLE Manager_new RENAME TO Manager;
ALTER TABLE Role_new RENAME TO Role;
ALTER TABLE AppFunction_new RENAME TO AppFunction;
ALTER TABLE User_new RENAME TO "User";
ALTER TABLE ReverseSetup_new RENAME TO ReverseSetup;
ALTER TABLE CustomBet_new RENAME TO CustomBet;
ALTER TABLE Wagrex_new RENAME TO Wagrex;
ALTER TABLE Schedule_new RENAME TO Schedule;
ALTER TABLE PeriodScore_new RENAME TO PeriodScore;
ALTER TABLE LinesOdds_new RENAME TO LinesOdds;
ALTER TABLE LinesOddsH_new RENAME TO LinesOddsH;
ALTER TABLE Wager_new RENAME TO Wager;
ALTER TABLE Picks_new RENAME TO Picks;

-- The indexes again. A name users type is found without regard to case through its unique index
-- on lower(name); wagers also by player and date, and lines by game and period as the filters
-- read it (a full game stores Period NULL).
CREATE UNIQUE INDEX ux_Sport_Sport ON Sport (lower(Sport));
CREATE UNIQUE INDEX ux_Team_Team ON Team (SportID, lower(Team));
CREATE UNIQUE INDEX ux_AppConfig_Key ON AppConfig (lower("Key"));
CREATE INDEX ix_AppConfig_Group ON AppConfig ("group", SortOrder);
CREATE UNIQUE INDEX ux_Player_Alias ON Player (lower(Alias));
CREATE INDEX ix_PaymentHistory_PlayerID ON PaymentHistory (PlayerID, PaymentDate);
CREATE INDEX ix_Week_Week ON Week (lower(Week));
CREATE INDEX ix_TeamTranslate_SportID ON TeamTranslate (SportID, lower(Translation));
CREATE INDEX ix_TeamTranslate_TeamID ON TeamTranslate (TeamID);
CREATE INDEX ix_Season_BetStyleID ON Season (BetStyleID);
CREATE INDEX ix_Season_Active ON Season (Active, Year);
CREATE INDEX ix_Manager_Alias ON Manager (lower(Alias));
CREATE INDEX ix_Manager_GameSortID ON Manager (GameSortID);
CREATE UNIQUE INDEX ux_Role_Role ON Role (lower(Role));
CREATE INDEX ix_AppFunction_AppFunction ON AppFunction (lower(AppFunction));
CREATE UNIQUE INDEX ux_User_UserID ON "User" (lower(UserID));
CREATE INDEX ix_User_RoleID ON "User" (RoleID);
CREATE INDEX ix_ReverseSetup_Category ON ReverseSetup (Category, SubCategory);
CREATE INDEX ix_CustomBet_BetTypeID ON CustomBet (BetTypeID, Teams);
CREATE INDEX ix_CustomBet_SportID ON CustomBet (SportID);
CREATE INDEX ix_CustomBet_Description ON CustomBet (lower(Description));
CREATE INDEX ix_CustomBet_WinPushID ON CustomBet (WinPushID);
CREATE INDEX ix_CustomBet_LossPushID ON CustomBet (LossPushID);
CREATE INDEX ix_CustomBet_WinLossID ON CustomBet (WinLossID);
CREATE INDEX ix_CustomBet_LossLossID ON CustomBet (LossLossID);
CREATE INDEX ix_Wagrex_Category ON Wagrex (Category, Code);
CREATE INDEX ix_Schedule_SeasonID ON Schedule (SeasonID, GameDate);
CREATE INDEX ix_Schedule_WeekID ON Schedule (SeasonID, WeekID);
CREATE INDEX ix_Schedule_GameDate ON Schedule (GameDate);
CREATE INDEX ix_Schedule_AwayTeamID ON Schedule (AwayTeamID);
CREATE INDEX ix_Schedule_HomeTeamID ON Schedule (HomeTeamID);
CREATE INDEX ix_LinesOdds_SeasonID ON LinesOdds (SeasonID, ScheduleID, Period);
CREATE INDEX ix_LinesOdds_ScheduleID ON LinesOdds (ScheduleID, COALESCE(Period, 0));
CREATE INDEX ix_LinesOddsH_LinesOddsID ON LinesOddsH (LinesOddsID, ModifiedDate);
CREATE INDEX ix_LinesOddsH_ScheduleID ON LinesOddsH (ScheduleID, Period, ModifiedDate);
CREATE INDEX ix_LinesOddsH_SeasonID ON LinesOddsH (SeasonID, ScheduleID);
CREATE INDEX ix_Wager_PlayerID ON Wager (PlayerID, WagerResultID);
CREATE INDEX ix_Wager_WagerResultID ON Wager (WagerResultID);
CREATE INDEX ix_Wager_AddDate ON Wager (AddDate);
CREATE INDEX ix_Wager_PlayerAddDate ON Wager (PlayerID, AddDate);
CREATE INDEX ix_Wager_CustomBetID ON Wager (CustomBetID);
CREATE INDEX ix_Wager_ExportStatus ON Wager (ExportStatus);
CREATE INDEX ix_Wager_ExtWagerID ON Wager (ExtWagerID);
CREATE INDEX ix_Picks_WagerID ON Picks (WagerID);
CREATE INDEX ix_Picks_SeasonID ON Picks (SeasonID);
CREATE INDEX ix_Picks_ScheduleID ON Picks (ScheduleID);

-- Each rebuilt table goes on after the keys its old self had handed out.
UPDATE sqlite_sequence
SET seq = (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name)
WHERE seq < (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name);
INSERT INTO sqlite_sequence (name, seq)
SELECT O.name, O.seq FROM temp.OldSequence O
WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence S WHERE S.name = O.name);
DROP TABLE temp.OldSequence;

-- The line history, as before.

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

-- Player balances -------------------------------------------------------------------------------
-- "Balance Due" is seen from the player: positive is owed to the player, negative to the book.
-- Only won and lost wagers count towards the balance; pending stakes count as owed by the player
-- in the pending amount and in the balance including pending. Every player has exactly one row
-- in each view.
--
-- Each sum is a subquery per player and result over ix_Wager_PlayerID (PlayerID, WagerResultID),
-- with the results by their fixed keys (1 Pending, 2 Player Won, 3 Player Lost), so that a view
-- read for one player reads that player's wagers alone. The sums of whole ten-thousandths are
-- exact: no rounding.

-- @column vPlayerBalance."Balance Due" MONEY
CREATE VIEW vPlayerBalance AS
SELECT B.PlayerID, B.Alias, B.OverPayment,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias, P.OverPayment,
             COALESCE((SELECT SUM(COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                       WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 2), 0)
             - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                         WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 3), 0)
             - COALESCE(P.OverPayment, 0) AS BalanceDue
      FROM Player P) B;

-- @column vPlayerPendingWagerAmount."Balance Due" MONEY
CREATE VIEW vPlayerPendingWagerAmount AS
SELECT P.PlayerID, P.Alias,
       -COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                  WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 1), 0) AS "Balance Due"
FROM Player P;

-- A balance of exactly 0 reads "To Manager", so the credit check still counts the new stake.
-- @column vPlayerBalanceDueIncludingPending."Balance Due" MONEY
CREATE VIEW vPlayerBalanceDueIncludingPending AS
SELECT B.PlayerID, B.Alias,
       CASE WHEN B.BalanceDue <= 0 THEN 'To Manager' ELSE 'To Player' END AS Recipient,
       B.BalanceDue AS "Balance Due"
FROM (SELECT P.PlayerID, P.Alias,
             COALESCE((SELECT SUM(COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                       WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 2), 0)
             - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                         WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 3), 0)
             - COALESCE(P.OverPayment, 0)
             - COALESCE((SELECT SUM(COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)) FROM Wager W
                         WHERE W.PlayerID = P.PlayerID AND W.WagerResultID = 1), 0) AS BalanceDue
      FROM Player P) B;

-- Available Credit is empty for a player without a credit limit (no limit).
-- @column vPlayerCredit."Balance Due" MONEY
-- @column vPlayerCredit."Available Credit" MONEY
CREATE VIEW vPlayerCredit AS
SELECT P.PlayerID, P.Alias, P.CreditLimit, P.WagerLimit,
       BP.Recipient, BP."Balance Due",
       CASE WHEN COALESCE(P.CreditLimit, 0) > 0 THEN P.CreditLimit + BP."Balance Due" END AS "Available Credit"
FROM Player P
INNER JOIN vPlayerBalanceDueIncludingPending BP ON BP.PlayerID = P.PlayerID;
