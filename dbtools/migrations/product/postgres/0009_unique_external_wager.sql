-- A wager of another system comes into the book once: its external key is unique wherever it is
-- set. Wagers entered here store no key (NULL or empty text) and stay free of the rule.
--
-- A book that already holds a key twice keeps it on the first wager (the lowest WagerID); the
-- later ones lose it, so the book migrates as it is and every such wager stays.
UPDATE Wager SET ExtWagerID = NULL
WHERE ExtWagerID <> ''
  AND EXISTS (SELECT 1 FROM Wager W2 WHERE W2.ExtWagerID = Wager.ExtWagerID AND W2.WagerID < Wager.WagerID);

-- The unique index serves the look-up by key too, so the plain one goes.
DROP INDEX ix_Wager_ExtWagerID;
CREATE UNIQUE INDEX ux_Wager_ExtWagerID ON Wager (ExtWagerID) WHERE ExtWagerID <> '';
