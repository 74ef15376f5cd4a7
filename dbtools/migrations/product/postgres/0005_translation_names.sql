-- Translations of one sport may not repeat one another (without regard to case and outer
-- blanks): the screens check first, and the index decides when two computers save at once.

-- @refuse TeamTranslate: translations of one sport may no longer repeat one another; remove one of each pair, then run the installer again.
SELECT string_agg(Translation, ' / ') FROM TeamTranslate WHERE Translation IS NOT NULL
GROUP BY SportID, lower(trim(Translation)) HAVING COUNT(*) > 1;

CREATE UNIQUE INDEX ux_TeamTranslate_Translation ON TeamTranslate (SportID, lower(trim(Translation)));
