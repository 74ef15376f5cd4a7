-- @rebuild
-- The types PostgreSQL enforces, on SQLite too: flags hold 0 or 1 (a true value written as
-- anything else, such as -1, becomes 1) and VARCHAR(n) columns at most n characters.
--
-- SQLite cannot add a CHECK to a table: each table is built anew under a temporary name, filled
-- from the old one and put in its place, its indexes made again. The runner turns foreign keys
-- off around this script (a dropped parent must not take its children with it) and checks every
-- key before the version is written.

-- The keys AUTOINCREMENT has handed out stay spent: each rebuilt table goes on after them.
CREATE TEMP TABLE OldSequence AS SELECT name, seq FROM sqlite_sequence;

CREATE TABLE Product_new (
    ProductID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProductCode VARCHAR(10) CHECK (length(ProductCode) <= 10)
);
INSERT INTO Product_new (ProductID, ProductCode)
SELECT ProductID, ProductCode
FROM Product;

CREATE TABLE Report_new (
    ReportID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProductID INTEGER NOT NULL REFERENCES Product (ProductID) ON DELETE CASCADE,
    Name VARCHAR(100) CHECK (length(Name) <= 100),
    Description VARCHAR(255) CHECK (length(Description) <= 255),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1)),
    Object VARCHAR(100) CHECK (length(Object) <= 100),
    SortOrder INTEGER
);
INSERT INTO Report_new (ReportID, ProductID, Name, Description, Active, Object, SortOrder)
SELECT ReportID, ProductID, Name, Description, (Active <> 0), Object, SortOrder
FROM Report;

CREATE TABLE ControlType_new (
    ControlTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    Object VARCHAR(50) CHECK (length(Object) <= 50)
);
INSERT INTO ControlType_new (ControlTypeID, Object)
SELECT ControlTypeID, Object
FROM ControlType;

CREATE TABLE ReportParameter_new (
    ReportParameterID INTEGER PRIMARY KEY AUTOINCREMENT,
    ReportID INTEGER NOT NULL REFERENCES Report (ReportID) ON DELETE CASCADE,
    Name VARCHAR(100) CHECK (length(Name) <= 100),
    ControlTypeID INTEGER,
    SourceSQL TEXT,
    Required SMALLINT DEFAULT 0 CHECK (Required IN (0, 1)),
    Prompt VARCHAR(1000) CHECK (length(Prompt) <= 1000),
    Description VARCHAR(255) CHECK (length(Description) <= 255),
    DataType VARCHAR(10) CHECK (length(DataType) <= 10),
    SortOrder INTEGER
);
INSERT INTO ReportParameter_new (ReportParameterID, ReportID, Name, ControlTypeID, SourceSQL, Required,
       Prompt, Description, DataType, SortOrder)
SELECT ReportParameterID, ReportID, Name, ControlTypeID, SourceSQL, (Required <> 0), Prompt, Description,
       DataType, SortOrder
FROM ReportParameter;

-- The old tables go (foreign keys are off: their children stay) ...
DROP TABLE Product;
DROP TABLE Report;
DROP TABLE ControlType;
DROP TABLE ReportParameter;

-- ... and the new ones take their names, before any index is made again: each rename reloads
-- the whole schema, which is smallest now.
ALTER TABLE Product_new RENAME TO Product;
ALTER TABLE Report_new RENAME TO Report;
ALTER TABLE ControlType_new RENAME TO ControlType;
ALTER TABLE ReportParameter_new RENAME TO ReportParameter;

-- The indexes again.
CREATE INDEX ix_Product_ProductCode ON Product (lower(ProductCode));
CREATE INDEX ix_Report_ProductID ON Report (ProductID, SortOrder);
CREATE INDEX ix_ReportParameter_ReportID ON ReportParameter (ReportID, SortOrder);

-- Each rebuilt table goes on after the keys its old self had handed out.
UPDATE sqlite_sequence
SET seq = (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name)
WHERE seq < (SELECT O.seq FROM temp.OldSequence O WHERE O.name = sqlite_sequence.name);
INSERT INTO sqlite_sequence (name, seq)
SELECT O.name, O.seq FROM temp.OldSequence O
WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence S WHERE S.name = O.name);
DROP TABLE temp.OldSequence;
