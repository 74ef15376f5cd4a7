-- The mark of the book's last restore. No trigger moves it: a restore (and an upgrade) moves every
-- mark of SetupMark once the data is in, so a screen that read the book before holds a mark the
-- book no longer has, and its save is refused instead of writing into another book's keys.
INSERT INTO SetupMark (TableName, Mark) VALUES ('restore', random());
