-- @rebuild
-- The vigs of a line become texts, as the players' and the manager's vigs are: "EVEN" is a vig
-- of its own, and a positive vig keeps the "+" it is shown with. A stored 0 meant EVEN.
--
-- SQLite cannot change a column's type: both line tables are built anew, filled from the old
-- ones and put in their place, their indexes and the history triggers made again.

CREATE TEMP TABLE OldSequence AS SELECT name, seq FROM sqlite_sequence
WHERE name IN ('LinesOdds', 'LinesOddsH');

DROP TRIGGER trLinesOdds_HistoryInsert;
DROP TRIGGER trLinesOdds_HistoryUpdate;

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
    VigLineAway VARCHAR(10) CHECK (length(VigLineAway) <= 10),
    VigLineHome VARCHAR(10) CHECK (length(VigLineHome) <= 10),
    VigOver VARCHAR(10) CHECK (length(VigOver) <= 10),
    VigUnder VARCHAR(10) CHECK (length(VigUnder) <= 10),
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
       MoneyLineTie, Line, OverUnder,
       CASE WHEN VigLineAway IS NULL THEN NULL WHEN VigLineAway = 0 THEN 'EVEN'
            WHEN VigLineAway > 0 THEN '+' || CAST(VigLineAway AS TEXT) ELSE CAST(VigLineAway AS TEXT) END,
       CASE WHEN VigLineHome IS NULL THEN NULL WHEN VigLineHome = 0 THEN 'EVEN'
            WHEN VigLineHome > 0 THEN '+' || CAST(VigLineHome AS TEXT) ELSE CAST(VigLineHome AS TEXT) END,
       CASE WHEN VigOver IS NULL THEN NULL WHEN VigOver = 0 THEN 'EVEN'
            WHEN VigOver > 0 THEN '+' || CAST(VigOver AS TEXT) ELSE CAST(VigOver AS TEXT) END,
       CASE WHEN VigUnder IS NULL THEN NULL WHEN VigUnder = 0 THEN 'EVEN'
            WHEN VigUnder > 0 THEN '+' || CAST(VigUnder AS TEXT) ELSE CAST(VigUnder AS TEXT) END,
       Inactive, IgnoreWeb, InfoAway, InfoHome, ModifiedDate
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
    VigLineAway VARCHAR(10) CHECK (length(VigLineAway) <= 10),
    VigLineHome VARCHAR(10) CHECK (length(VigLineHome) <= 10),
    VigOver VARCHAR(10) CHECK (length(VigOver) <= 10),
    VigUnder VARCHAR(10) CHECK (length(VigUnder) <= 10),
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
       MoneyLineHome, MoneyLineTie, Line, OverUnder,
       CASE WHEN VigLineAway IS NULL THEN NULL WHEN VigLineAway = 0 THEN 'EVEN'
            WHEN VigLineAway > 0 THEN '+' || CAST(VigLineAway AS TEXT) ELSE CAST(VigLineAway AS TEXT) END,
       CASE WHEN VigLineHome IS NULL THEN NULL WHEN VigLineHome = 0 THEN 'EVEN'
            WHEN VigLineHome > 0 THEN '+' || CAST(VigLineHome AS TEXT) ELSE CAST(VigLineHome AS TEXT) END,
       CASE WHEN VigOver IS NULL THEN NULL WHEN VigOver = 0 THEN 'EVEN'
            WHEN VigOver > 0 THEN '+' || CAST(VigOver AS TEXT) ELSE CAST(VigOver AS TEXT) END,
       CASE WHEN VigUnder IS NULL THEN NULL WHEN VigUnder = 0 THEN 'EVEN'
            WHEN VigUnder > 0 THEN '+' || CAST(VigUnder AS TEXT) ELSE CAST(VigUnder AS TEXT) END,
       Inactive, IgnoreWeb, InfoAway, InfoHome, ModifiedDate, HistoryDate
FROM LinesOddsH;

DROP TABLE LinesOdds;
DROP TABLE LinesOddsH;
ALTER TABLE LinesOdds_new RENAME TO LinesOdds;
ALTER TABLE LinesOddsH_new RENAME TO LinesOddsH;

CREATE INDEX ix_LinesOdds_SeasonID ON LinesOdds (SeasonID, ScheduleID, Period);
CREATE INDEX ix_LinesOdds_ScheduleID ON LinesOdds (ScheduleID, COALESCE(Period, 0));
CREATE INDEX ix_LinesOddsH_LinesOddsID ON LinesOddsH (LinesOddsID, ModifiedDate);
CREATE INDEX ix_LinesOddsH_ScheduleID ON LinesOddsH (ScheduleID, Period, ModifiedDate);
CREATE INDEX ix_LinesOddsH_SeasonID ON LinesOddsH (SeasonID, ScheduleID);

-- Both tables go on after the keys their old selves had handed out.
UPDATE sqlite_sequence
SET seq = (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name)
WHERE seq < (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name);
INSERT INTO sqlite_sequence (name, seq)
SELECT O.name, O.seq FROM temp.OldSequence O
WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence S WHERE S.name = O.name);
DROP TABLE temp.OldSequence;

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
