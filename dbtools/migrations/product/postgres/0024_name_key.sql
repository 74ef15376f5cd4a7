-- The key of a name people type (a player's alias, a team), made as the program makes it
-- (Corbalt::NameKey) and as the embedded book's corbalt_name function gives it: the blanks
-- QString::trimmed takes away gone from either end (9-13, 32, 133, 160, 5760, 8192-8202, 8232,
-- 8233, 8239, 8287, 12288), the name decomposed (NFKD) with its accents (the combining marks)
-- taken off, and its case folded as the program folds it (one letter for one: ICU's lower case,
-- whatever the database's own locale, with the final sigma as the other). Lists order by
-- the key compared character by character (COLLATE "C"), as SQLite compares it, so both back-ends
-- give one order: "ABE, bea, Cal, DOT, Emile" with the accented E beside the plain one.
CREATE FUNCTION corbalt_name(name TEXT) RETURNS TEXT
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN translate(lower(regexp_replace(
    normalize(btrim(name, E'\t\n\u000b\f\r \u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a\u2028\u2029\u202f\u205f\u3000'),
              NFKD),
    '[\u0300-\u036f\u1ab0-\u1abd\u1abf-\u1ace\u1dc0-\u1dff\u20d0-\u20dc\u20e1\u20e5-\u20f0\ufe20-\ufe2f]', '', 'g')
    COLLATE "und-x-icu"), E'\u03c2', E'\u03c3');

-- A player is looked up by the key of the alias typed.
CREATE INDEX ix_Player_AliasKey ON Player (corbalt_name(Alias));
