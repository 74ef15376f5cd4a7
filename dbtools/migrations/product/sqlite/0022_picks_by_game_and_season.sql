-- The grading run finds a day's wagers through the games of their picks and each pick's season:
-- with the season between the game and the wager, the index answers that alone, reading no pick.
-- It serves the wager search's lookups by game as the index it replaces did.
DROP INDEX ix_Picks_ScheduleWager;
CREATE INDEX ix_Picks_ScheduleSeasonWager ON Picks (ScheduleID, SeasonID, WagerID);
