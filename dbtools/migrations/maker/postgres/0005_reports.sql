-- The reports of the product and the parameters each asks for, in the order of its control's
-- parameters. A parameter's SourceSQL fills its option list from this database.

INSERT INTO Report (ReportID, ProductID, Name, Description, Active, Object, SortOrder) VALUES
    (1, 1, 'Pick Sheet', 'The games of a season within a range of game dates, with money lines, spreads and totals for the game and each half.', 1, 'QZXBPickSheetRpt.XBPickSheetRpt', 1),
    (2, 1, 'Account Summary', 'The amounts wagered, won and lost, summed by player, season or bet type.', 1, 'QZXBAcctSummRpt.XBAcctSummRpt', 2),
    (3, 1, 'Account Detail', 'Every wager with its amounts, payouts, payments and balance due, grouped by player, result, bet type or season.', 1, 'QZXBAcctDetailRpt.XBAcctDetailRpt', 3),
    (4, 1, 'Wager Tickets', 'The tickets of the chosen wagers with their picks and lines.', 1, 'QZXBWagerTicketRpt.XBWagerTicketRpt', 4),
    (5, 1, 'Activity Summary', 'The number and the amounts of the wagers by day, by month and in total.', 1, 'QZXBActivitySummRpt.XBActivitySummRpt', 5),
    (6, 1, 'Balance Summary', 'The wagers, payouts, payments and balance due of each player or bet type.', 1, 'QZXBBalanceSummRpt.XBBalanceSummRpt', 6),
    (7, 1, 'Exposure Report', 'What the book would pay on each side of every game and period with straight wagers, with the current lines.', 1, 'QZXBExposureRpt.XBExposureRpt', 7),
    (8, 1, 'Hot Game Report', 'The sides that draw the wagers in a range of game dates, with each game''s last four line moves.', 1, 'QZXBHotGameRpt.XBHotGameRpt', 8);

-- Pick Sheet
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (1, 'Season', 2, NULL, 0, 'The season whose games are listed.{crlf}Leave it empty for every season.', 'Season', 'Long', 1),
    (1, 'Game Date Range', 6, NULL, 1, 'The first and the last game date to list.', 'Game dates', 'Date', 2),
    (1, 'Period', 2, 'SELECT 120, ''All Periods'', 1 UNION ALL SELECT 0, ''Full Game'', 2 UNION ALL SELECT 12, ''Both Halves'', 3 UNION ALL SELECT 1, ''First Half'', 4 UNION ALL SELECT 2, ''Second Half'', 5 ORDER BY 3', 0, 'The periods whose lines are shown.{crlf}Choose none for every period.', 'Periods', 'Long', 3),
    (1, 'Active Games Only', 2, 'SELECT 1, ''Yes'', 1 UNION ALL SELECT 2, ''No'', 2 ORDER BY 3', 0, 'Yes, or no choice, leaves out the games that are not active.', 'Active games only', 'String', 4),
    (1, 'Display Vig', 2, 'SELECT 1, ''Yes'', 1 UNION ALL SELECT 3, ''No'', 2 ORDER BY 3', 0, 'Whether the vig is shown beside the lines and totals.', 'Display vig', 'Long', 5);

-- Account Summary
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (2, 'Group By', 2, 'SELECT 1, ''Player'', 1 UNION ALL SELECT 2, ''Bet Type'', 2 UNION ALL SELECT 3, ''Season'', 3 UNION ALL SELECT 4, ''Season & Player'', 4 UNION ALL SELECT 5, ''Bet Type & Player'', 5 ORDER BY 3', 1, 'How the report groups its wagers.', 'Grouping', 'String', 1),
    (2, 'Player Alias', 5, NULL, 0, 'The players to report on.{crlf}Choose none for every player.', 'Players', 'Long', 2),
    (2, 'Season', 5, NULL, 0, 'The seasons to report on, parlay and teaser cards among them.{crlf}Choose none for every season.', 'Seasons', 'Long', 3),
    (2, 'Game Date Range', 6, NULL, 0, 'The first and the last game date.{crlf}Leave a date empty for no limit on that side.', 'Game dates', 'Date', 4),
    (2, 'Wager Date Range', 6, NULL, 0, 'The first and the last date on which the wagers were entered.{crlf}Leave a date empty for no limit on that side.', 'Wager dates', 'Date', 5),
    (2, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 6);

-- Account Detail
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (3, 'Group By', 2, 'SELECT 1, ''Player'', 1 UNION ALL SELECT 2, ''Wager Result'', 2 UNION ALL SELECT 3, ''Bet Type'', 3 UNION ALL SELECT 4, ''Season'', 4 UNION ALL SELECT 5, ''Season & Player'', 5 UNION ALL SELECT 6, ''None (Raw Data)'', 6 ORDER BY 3', 1, 'How the report groups its wagers.', 'Grouping', 'String', 1),
    (3, 'Player Alias', 5, NULL, 0, 'The players to report on.{crlf}Choose none for every player.', 'Players', 'Long', 2),
    (3, 'Season', 5, NULL, 0, 'The seasons to report on, parlay and teaser cards among them.{crlf}Choose none for every season.', 'Seasons', 'Long', 3),
    (3, 'Game Date Range', 6, NULL, 0, 'The first and the last game date.{crlf}Leave a date empty for no limit on that side.', 'Game dates', 'Date', 4),
    (3, 'Wager Date Range', 6, NULL, 0, 'The first and the last date on which the wagers were entered.{crlf}Leave a date empty for no limit on that side.', 'Wager dates', 'Date', 5),
    (3, 'Wager Result', 5, NULL, 0, 'The wager results to report on.{crlf}Choose none for every result.', 'Wager results', 'Long', 6),
    (3, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 7);

-- Wager Tickets
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (4, 'Group By', 2, 'SELECT 1, ''Player'', 1 UNION ALL SELECT 2, ''Wager Result'', 2 UNION ALL SELECT 3, ''Bet Type'', 3 UNION ALL SELECT 4, ''Season'', 4 ORDER BY 3', 1, 'How the report groups its wagers.', 'Grouping', 'String', 1),
    (4, 'Player Alias', 5, NULL, 0, 'The players to report on.{crlf}Choose none for every player.', 'Players', 'Long', 2),
    (4, 'Season', 5, NULL, 0, 'The seasons to report on, parlay and teaser cards among them.{crlf}Choose none for every season.', 'Seasons', 'Long', 3),
    (4, 'Game Date Range', 6, NULL, 0, 'The first and the last game date.{crlf}Leave a date empty for no limit on that side.', 'Game dates', 'Date', 4),
    (4, 'Wager Date Range', 6, NULL, 0, 'The first and the last date on which the wagers were entered.{crlf}Leave a date empty for no limit on that side.', 'Wager dates', 'Date', 5),
    (4, 'Wager Result', 5, NULL, 0, 'The wager results to report on.{crlf}Choose none for every result.', 'Wager results', 'Long', 6),
    (4, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 7),
    (4, 'Wager ID', 1, NULL, 0, 'The numbers of the wagers to print, separated by commas.{crlf}Leave it empty for every wager.', 'Wager IDs', 'String', 8);

-- Activity Summary
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (5, 'Display Activity By', 5, 'SELECT 1, ''Grand Total'', 1 UNION ALL SELECT 2, ''Month'', 2 UNION ALL SELECT 3, ''Day'', 3 ORDER BY 3', 1, 'The sections the report shows: the grand total, each month, each day.', 'Sections', 'String', 1),
    (5, 'Summarize By', 2, 'SELECT 1, ''Wager Date'', 1 UNION ALL SELECT 2, ''Game Date'', 2 ORDER BY 3', 0, 'Whether the wagers are counted by the date they were entered or by the date of their games.', 'Date type', 'String', 2),
    (5, 'Date Range', 6, NULL, 0, 'The first and the last date.{crlf}Leave a date empty for no limit on that side.', 'Dates', 'Date', 3),
    (5, 'Player Alias', 5, NULL, 0, 'The players to report on.{crlf}Choose none for every player.', 'Players', 'Long', 4),
    (5, 'Season', 5, NULL, 0, 'The seasons to report on, parlay and teaser cards among them.{crlf}Choose none for every season.', 'Seasons', 'Long', 5),
    (5, 'Wager Result', 5, NULL, 0, 'The wager results to report on.{crlf}Choose none for every result.', 'Wager results', 'Long', 6),
    (5, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 7);

-- Balance Summary
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (6, 'Group By', 2, 'SELECT 1, ''Player'', 1 UNION ALL SELECT 2, ''Bet Type'', 2 ORDER BY 3', 1, 'How the report groups its wagers.', 'Grouping', 'String', 1),
    (6, 'Player Alias', 5, NULL, 0, 'The players to report on.{crlf}Choose none for every player.', 'Players', 'Long', 2),
    (6, 'Wager Date Range', 6, NULL, 0, 'The first and the last date on which the wagers were entered.{crlf}Leave a date empty for no limit on that side.', 'Wager dates', 'Date', 3),
    (6, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 4);

-- Exposure Report
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (7, 'Player Alias', 4, NULL, 0, 'One player, or none for every player.', 'Player', 'Long', 1),
    (7, 'Season', 2, NULL, 0, 'The season, or none for every season.', 'Season', 'Long', 2),
    (7, 'Game Date Range', 6, NULL, 0, 'The first and the last game date.{crlf}Leave a date empty for no limit on that side.', 'Game dates', 'Date', 3);

-- Hot Game Report
INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, SortOrder) VALUES
    (8, 'Bet Type', 5, NULL, 0, 'The bet types to report on.{crlf}Choose none for every bet type.', 'Bet types', 'Long', 1),
    (8, 'Game Date Range', 6, NULL, 1, 'The first and the last game date.', 'Game dates', 'Date', 2),
    (8, 'Period', 5, 'SELECT 0, ''Full Game'', 1 UNION ALL SELECT 1, ''First Half'', 2 UNION ALL SELECT 2, ''Second Half'', 3 ORDER BY 3', 0, 'The periods to report on.{crlf}Choose none for every period.', 'Periods', 'Long', 3),
    (8, 'Season', 5, NULL, 0, 'The seasons to report on, parlay and teaser cards among them.{crlf}Choose none for every season.', 'Seasons', 'Long', 4),
    (8, 'Report Notes', 1, NULL, 0, 'This report does not read this value.', 'Not used', 'String', 5);

-- The reports above carry fixed keys: move the identity past them.
SELECT setval(pg_get_serial_sequence('report', 'reportid'), (SELECT MAX(ReportID) FROM Report));
