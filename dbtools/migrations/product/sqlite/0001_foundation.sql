-- The version table and the first tables of the book: sports, teams, application settings,
-- players and their payments.

CREATE TABLE SchemaVersion (
    Version INTEGER PRIMARY KEY,
    AppliedAt TIMESTAMP NOT NULL
);

CREATE TABLE Sport (
    SportID INTEGER PRIMARY KEY AUTOINCREMENT,
    Sport VARCHAR(50),
    Editable SMALLINT DEFAULT 1,
    Active SMALLINT DEFAULT 1,
    BuyPointsPrice VARCHAR(10),
    MaxBuyPoints NUMERIC(9,2),
    Reverse SMALLINT DEFAULT 0,
    LineInactivateAmt NUMERIC(9,2)
);
CREATE INDEX ix_Sport_Sport ON Sport (lower(Sport));

CREATE TABLE Team (
    TeamID INTEGER PRIMARY KEY AUTOINCREMENT,
    Team VARCHAR(50),
    SportID INTEGER NOT NULL REFERENCES Sport (SportID) ON DELETE CASCADE,
    Editable SMALLINT DEFAULT 1
);
CREATE INDEX ix_Team_SportID ON Team (SportID);
CREATE INDEX ix_Team_Team ON Team (lower(Team));

CREATE TABLE AppConfig (
    AppConfigID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Key" VARCHAR(50),
    "Value" VARCHAR(255),
    "Group" VARCHAR(50),
    SortOrder INTEGER
);
CREATE INDEX ix_AppConfig_Key ON AppConfig ("key");
CREATE INDEX ix_AppConfig_Group ON AppConfig ("group", SortOrder);

CREATE TABLE Player (
    PlayerID INTEGER PRIMARY KEY AUTOINCREMENT,
    Active SMALLINT DEFAULT 1,
    Alias VARCHAR(50),
    FirstName VARCHAR(50),
    LastName VARCHAR(50),
    Email VARCHAR(100),
    Phone VARCHAR(30),
    Fax VARCHAR(30),
    OverPayment MONEY DEFAULT 0,
    StraightVig VARCHAR(10),
    ParlayVig VARCHAR(10),
    TeaserVig VARCHAR(10),
    ReverseVig VARCHAR(10),
    RoundRobinVig VARCHAR(10),
    IfVig VARCHAR(10),
    CreditLimit MONEY DEFAULT 0,
    WagerLimit MONEY DEFAULT 0,
    Notes TEXT
);
CREATE INDEX ix_Player_Alias ON Player (lower(Alias));

CREATE TABLE PaymentHistory (
    PaymentHistoryID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlayerID INTEGER NOT NULL REFERENCES Player (PlayerID) ON DELETE CASCADE,
    Recipient VARCHAR(20),
    PaymentAmt MONEY,
    PaymentDate TIMESTAMP,
    AddedBy VARCHAR(50),
    Comment VARCHAR(1000)
);
CREATE INDEX ix_PaymentHistory_PlayerID ON PaymentHistory (PlayerID, PaymentDate);
