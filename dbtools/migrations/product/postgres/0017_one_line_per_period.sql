-- A game has one line per period (a full game's Period NULL is period 0): the unique index makes
-- the server refuse a second first line that another computer writes at the same instant, which
-- the look-up before the write cannot see until the other commits.
--
-- A book that already holds two keeps the newest (the latest ModifiedDate, then the highest key);
-- the history keeps every version of the others.
DELETE FROM LinesOdds
WHERE LinesOddsID IN (
    SELECT LinesOddsID
    FROM (SELECT LinesOddsID,
                 ROW_NUMBER() OVER (PARTITION BY ScheduleID, COALESCE(Period, 0)
                                    ORDER BY ModifiedDate DESC NULLS LAST, LinesOddsID DESC) AS Place
          FROM LinesOdds) Ranked
    WHERE Place > 1);

-- The unique index serves the look-up by game too, so the plain one goes.
DROP INDEX ix_LinesOdds_ScheduleID;
CREATE UNIQUE INDEX ux_LinesOdds_ScheduleID ON LinesOdds (ScheduleID, (COALESCE(Period, 0)));
