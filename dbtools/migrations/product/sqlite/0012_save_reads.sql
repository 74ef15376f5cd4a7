-- Marks of the book's setup: the custom bets and bet types, the bet styles, sports and seasons,
-- the over/under keys, the reverse setup, the manager's settings, the users and roles. A program keeps
-- what it read of them while the marks stay as it read them. Every write to one of those tables
-- gives its mark a new random value, so that a set of marks is not met again after a change (a
-- rolled back one, or a restore of another copy, included). A mark per table: two managers
-- editing different tables never wait for each other's mark.
CREATE TABLE SetupMark (
    TableName VARCHAR(30) PRIMARY KEY CHECK (length(TableName) <= 30),
    Mark BIGINT NOT NULL
);
INSERT INTO SetupMark (TableName, Mark) VALUES
    ('bettype', random()),
    ('betstyle', random()),
    ('overunder', random()),
    ('sport', random()),
    ('season', random()),
    ('manager', random()),
    ('role', random()),
    ('user', random()),
    ('reversesetup', random()),
    ('custombet', random());

CREATE TRIGGER trBetType_SetupMarkInsert AFTER INSERT ON BetType
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'bettype'; END;
CREATE TRIGGER trBetType_SetupMarkUpdate AFTER UPDATE ON BetType
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'bettype'; END;
CREATE TRIGGER trBetType_SetupMarkDelete AFTER DELETE ON BetType
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'bettype'; END;

CREATE TRIGGER trBetStyle_SetupMarkInsert AFTER INSERT ON BetStyle
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'betstyle'; END;
CREATE TRIGGER trBetStyle_SetupMarkUpdate AFTER UPDATE ON BetStyle
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'betstyle'; END;
CREATE TRIGGER trBetStyle_SetupMarkDelete AFTER DELETE ON BetStyle
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'betstyle'; END;

CREATE TRIGGER trOverUnder_SetupMarkInsert AFTER INSERT ON OverUnder
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'overunder'; END;
CREATE TRIGGER trOverUnder_SetupMarkUpdate AFTER UPDATE ON OverUnder
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'overunder'; END;
CREATE TRIGGER trOverUnder_SetupMarkDelete AFTER DELETE ON OverUnder
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'overunder'; END;

CREATE TRIGGER trSport_SetupMarkInsert AFTER INSERT ON Sport
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'sport'; END;
CREATE TRIGGER trSport_SetupMarkUpdate AFTER UPDATE ON Sport
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'sport'; END;
CREATE TRIGGER trSport_SetupMarkDelete AFTER DELETE ON Sport
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'sport'; END;

CREATE TRIGGER trSeason_SetupMarkInsert AFTER INSERT ON Season
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'season'; END;
CREATE TRIGGER trSeason_SetupMarkUpdate AFTER UPDATE ON Season
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'season'; END;
CREATE TRIGGER trSeason_SetupMarkDelete AFTER DELETE ON Season
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'season'; END;

CREATE TRIGGER trManager_SetupMarkInsert AFTER INSERT ON Manager
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'manager'; END;
CREATE TRIGGER trManager_SetupMarkUpdate AFTER UPDATE ON Manager
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'manager'; END;
CREATE TRIGGER trManager_SetupMarkDelete AFTER DELETE ON Manager
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'manager'; END;

CREATE TRIGGER trRole_SetupMarkInsert AFTER INSERT ON Role
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'role'; END;
CREATE TRIGGER trRole_SetupMarkUpdate AFTER UPDATE ON Role
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'role'; END;
CREATE TRIGGER trRole_SetupMarkDelete AFTER DELETE ON Role
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'role'; END;

CREATE TRIGGER trUser_SetupMarkInsert AFTER INSERT ON "user"
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'user'; END;
CREATE TRIGGER trUser_SetupMarkUpdate AFTER UPDATE ON "user"
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'user'; END;
CREATE TRIGGER trUser_SetupMarkDelete AFTER DELETE ON "user"
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'user'; END;

CREATE TRIGGER trReverseSetup_SetupMarkInsert AFTER INSERT ON ReverseSetup
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'reversesetup'; END;
CREATE TRIGGER trReverseSetup_SetupMarkUpdate AFTER UPDATE ON ReverseSetup
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'reversesetup'; END;
CREATE TRIGGER trReverseSetup_SetupMarkDelete AFTER DELETE ON ReverseSetup
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'reversesetup'; END;

CREATE TRIGGER trCustomBet_SetupMarkInsert AFTER INSERT ON CustomBet
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'custombet'; END;
CREATE TRIGGER trCustomBet_SetupMarkUpdate AFTER UPDATE ON CustomBet
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'custombet'; END;
CREATE TRIGGER trCustomBet_SetupMarkDelete AFTER DELETE ON CustomBet
    BEGIN UPDATE SetupMark SET Mark = random() WHERE TableName = 'custombet'; END;
