-- The wager search and the totals find wagers through the games and seasons of their picks:
-- these indexes lead with the game or season and carry the wager, so the lookup needs no table
-- read.
CREATE INDEX ix_Picks_ScheduleWager ON Picks (ScheduleID, WagerID);
CREATE INDEX ix_Picks_SeasonWager ON Picks (SeasonID, WagerID);
