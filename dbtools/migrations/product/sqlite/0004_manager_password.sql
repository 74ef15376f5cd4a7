-- The manager's password moves to a column of its hash (PBKDF2-SHA256 with a random salt, of the
-- password as the login compares it: trimmed, in capitals), and the clear-text column goes.
--
-- SQL cannot compute that hash, so a password an older book holds in clear text is carried into
-- the new column marked "plain$"; the program hashes it in place the first time it opens the
-- book or reads the manager, and from then on only the hash is stored. A password of blanks
-- only is no password.
ALTER TABLE Manager ADD COLUMN PasswordHash VARCHAR(300) CHECK (length(PasswordHash) <= 300);
UPDATE Manager SET PasswordHash = 'plain$' || Password WHERE trim(Password) <> '';
ALTER TABLE Manager DROP COLUMN Password;
