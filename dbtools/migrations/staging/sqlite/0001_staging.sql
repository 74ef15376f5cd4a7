-- The staging database of an embedded book (Staging.db beside Corbalt.db): the maker's reference
-- data by name, as the loader reads it. The loader attaches it as "staging", so its statements
-- name the tables as on a server, where they live in the schema "staging" of the book.
CREATE TABLE SchemaVersion (
    Version INTEGER PRIMARY KEY,
    AppliedAt TIMESTAMP NOT NULL
);

CREATE TABLE SportStaging (
    SportStagingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Sport VARCHAR(50),
    Editable INTEGER,
    Active INTEGER,
    BuyPointsPrice VARCHAR(10),
    MaxBuyPoints NUMERIC(9,2)
);

CREATE TABLE TeamStaging (
    TeamStagingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Team VARCHAR(50),
    Sport VARCHAR(50),
    Editable INTEGER,
    TeamID INTEGER,
    SportID INTEGER
);

CREATE TABLE TeamTranslateStaging (
    TranslateID INTEGER PRIMARY KEY AUTOINCREMENT,
    Sport VARCHAR(50),
    Team VARCHAR(50),
    Translation VARCHAR(100),
    TeamID INTEGER,
    SportID INTEGER
);

CREATE TABLE WebStaging (
    WebStagingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Sport VARCHAR(50),
    Download VARCHAR(50),
    SiteName VARCHAR(50),
    URL VARCHAR(500),
    SortOrder INTEGER,
    SportID INTEGER,
    DownloadID INTEGER,
    Period SMALLINT
);

-- Year is text as delivered; the load reads its number.
CREATE TABLE SeasonStaging (
    SeasonStagingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Year VARCHAR(10),
    Sport VARCHAR(50),
    BetStyle VARCHAR(50),
    SportID INTEGER,
    BetStyleID INTEGER,
    Weeks SMALLINT,
    Editable SMALLINT,
    Active SMALLINT,
    PeriodWagering SMALLINT,
    Periods INTEGER,
    PeriodTypeID INTEGER,
    StartDate DATE,
    EndDate DATE,
    PeriodName VARCHAR(50)
);

-- Season is the season's display name: the year, one blank, the sport.
CREATE TABLE ScheduleStaging (
    ScheduleStagingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Season VARCHAR(60),
    Week VARCHAR(50),
    GameDate DATE,
    GameTime VARCHAR(15),
    AwayTeam VARCHAR(50),
    HomeTeam VARCHAR(50),
    Odds VARCHAR(15),
    Web SMALLINT,
    IgnoreWeb SMALLINT,
    SeasonID INTEGER,
    WeekID INTEGER,
    AwayTeamID INTEGER,
    HomeTeamID INTEGER,
    AwayScore INTEGER,
    HomeScore INTEGER,
    PropWinner SMALLINT,
    Postponed SMALLINT
);
CREATE INDEX ix_ScheduleStaging_Season ON ScheduleStaging (Season, GameDate);
