-- Marks of the book's setup: the custom bets and bet types, the bet styles, sports and seasons,
-- the over/under keys, the reverse setup, the manager's settings, the users and roles. A program keeps
-- what it read of them while the marks stay as it read them. Every write to one of those tables
-- gives its mark a new random value, so that a set of marks is not met again after a change (a
-- rolled back one, or a restore of another copy, included). A mark per table: two managers
-- editing different tables never wait for each other's mark.
CREATE TABLE SetupMark (
    TableName VARCHAR(30) PRIMARY KEY,
    Mark BIGINT NOT NULL
);
INSERT INTO SetupMark (TableName, Mark) VALUES
    ('bettype', floor(random() * 9007199254740991)::BIGINT),
    ('betstyle', floor(random() * 9007199254740991)::BIGINT),
    ('overunder', floor(random() * 9007199254740991)::BIGINT),
    ('sport', floor(random() * 9007199254740991)::BIGINT),
    ('season', floor(random() * 9007199254740991)::BIGINT),
    ('manager', floor(random() * 9007199254740991)::BIGINT),
    ('role', floor(random() * 9007199254740991)::BIGINT),
    ('user', floor(random() * 9007199254740991)::BIGINT),
    ('reversesetup', floor(random() * 9007199254740991)::BIGINT),
    ('custombet', floor(random() * 9007199254740991)::BIGINT);

-- Once per statement: a load of many rows changes the mark once.
CREATE FUNCTION fnSetupMark() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE SetupMark SET Mark = floor(random() * 9007199254740991)::BIGINT WHERE TableName = TG_TABLE_NAME;
    RETURN NULL;
END
$$;

CREATE TRIGGER trBetType_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON BetType
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trBetStyle_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON BetStyle
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trOverUnder_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON OverUnder
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trSport_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Sport
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trSeason_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Season
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trManager_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Manager
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trRole_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Role
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trUser_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "user"
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trReverseSetup_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON ReverseSetup
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();
CREATE TRIGGER trCustomBet_SetupMark AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON CustomBet
    FOR EACH STATEMENT EXECUTE FUNCTION fnSetupMark();

-- A wager's save takes its player's row for the check under the lock in one round trip: the row
-- locked first, then his limits, his balance with his pending wagers and the server's clock. Each
-- statement of a volatile function reads what was committed before it began, so the balance
-- counts a wager another clerk committed while this one waited for the row.
CREATE FUNCTION fnLockPlayerForSave(p_PlayerID INTEGER)
RETURNS TABLE (CreditLimit NUMERIC(19,4), WagerLimit NUMERIC(19,4), Recipient TEXT, BalanceDue NUMERIC(19,4),
               ServerNow TIMESTAMP)
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM 1 FROM Player P WHERE P.PlayerID = p_PlayerID FOR UPDATE;
    RETURN QUERY
        SELECT P.CreditLimit, P.WagerLimit, B.Recipient, B."balance due", date_trunc('second', LOCALTIMESTAMP)
        FROM vPlayerBalanceDueIncludingPending B INNER JOIN Player P ON P.PlayerID = B.PlayerID
        WHERE B.PlayerID = p_PlayerID;
END
$$;
