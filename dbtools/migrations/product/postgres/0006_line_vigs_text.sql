-- The vigs of a line become texts, as the players' and the manager's vigs are: "EVEN" is a vig
-- of its own, and a positive vig keeps the "+" it is shown with. A stored 0 meant EVEN.
-- Changing a column's type fires no row trigger, so the history gains no versions here.

ALTER TABLE LinesOdds
    ALTER COLUMN VigLineAway TYPE VARCHAR(10) USING (CASE WHEN VigLineAway = 0 THEN 'EVEN'
        WHEN VigLineAway > 0 THEN '+' || VigLineAway::text ELSE VigLineAway::text END),
    ALTER COLUMN VigLineHome TYPE VARCHAR(10) USING (CASE WHEN VigLineHome = 0 THEN 'EVEN'
        WHEN VigLineHome > 0 THEN '+' || VigLineHome::text ELSE VigLineHome::text END),
    ALTER COLUMN VigOver TYPE VARCHAR(10) USING (CASE WHEN VigOver = 0 THEN 'EVEN'
        WHEN VigOver > 0 THEN '+' || VigOver::text ELSE VigOver::text END),
    ALTER COLUMN VigUnder TYPE VARCHAR(10) USING (CASE WHEN VigUnder = 0 THEN 'EVEN'
        WHEN VigUnder > 0 THEN '+' || VigUnder::text ELSE VigUnder::text END);

ALTER TABLE LinesOddsH
    ALTER COLUMN VigLineAway TYPE VARCHAR(10) USING (CASE WHEN VigLineAway = 0 THEN 'EVEN'
        WHEN VigLineAway > 0 THEN '+' || VigLineAway::text ELSE VigLineAway::text END),
    ALTER COLUMN VigLineHome TYPE VARCHAR(10) USING (CASE WHEN VigLineHome = 0 THEN 'EVEN'
        WHEN VigLineHome > 0 THEN '+' || VigLineHome::text ELSE VigLineHome::text END),
    ALTER COLUMN VigOver TYPE VARCHAR(10) USING (CASE WHEN VigOver = 0 THEN 'EVEN'
        WHEN VigOver > 0 THEN '+' || VigOver::text ELSE VigOver::text END),
    ALTER COLUMN VigUnder TYPE VARCHAR(10) USING (CASE WHEN VigUnder = 0 THEN 'EVEN'
        WHEN VigUnder > 0 THEN '+' || VigUnder::text ELSE VigUnder::text END);
