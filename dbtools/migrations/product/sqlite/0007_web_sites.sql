-- The catalogue of download sites: one row per site, sport, kind of download and period, with
-- the site's address and its place in the order the sites are visited. The site-list refresh
-- changes only URL and SortOrder of rows that exist; the rows themselves are installed data.
-- SportID -99 stands for every sport, so it is not a key of Sport. Period NULL or 0 is the
-- full game.

CREATE TABLE Web (
    WebID INTEGER PRIMARY KEY AUTOINCREMENT,
    SiteName VARCHAR(50) CHECK (length(SiteName) <= 50),
    URL VARCHAR(500) CHECK (length(URL) <= 500),
    SportID INTEGER,
    DownloadID INTEGER REFERENCES Download (DownloadID),
    Period SMALLINT CHECK (Period BETWEEN -32768 AND 32767),
    SortOrder INTEGER
);
CREATE INDEX ix_Web_Sport ON Web (SportID, DownloadID, SortOrder);
CREATE INDEX ix_Web_DownloadID ON Web (DownloadID);
