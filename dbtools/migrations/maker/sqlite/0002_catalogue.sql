-- The report catalogue: the products of the maker, the reports of each product with the class of
-- the report control that produces it, and the parameters each report asks for.

CREATE TABLE Product (
    ProductID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProductCode VARCHAR(10)
);
CREATE INDEX ix_Product_ProductCode ON Product (lower(ProductCode));

CREATE TABLE Report (
    ReportID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProductID INTEGER NOT NULL REFERENCES Product (ProductID) ON DELETE CASCADE,
    Name VARCHAR(100),
    Description VARCHAR(255),
    Active SMALLINT DEFAULT 1,
    Object VARCHAR(100),
    SortOrder INTEGER
);
CREATE INDEX ix_Report_ProductID ON Report (ProductID, SortOrder);

-- The kind of input control of a parameter row.
CREATE TABLE ControlType (
    ControlTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    Object VARCHAR(50)
);

-- A parameter whose control kind is missing is still read, so ControlTypeID carries no foreign key.
CREATE TABLE ReportParameter (
    ReportParameterID INTEGER PRIMARY KEY AUTOINCREMENT,
    ReportID INTEGER NOT NULL REFERENCES Report (ReportID) ON DELETE CASCADE,
    Name VARCHAR(100),
    ControlTypeID INTEGER,
    SourceSQL TEXT,
    Required SMALLINT DEFAULT 0,
    Prompt VARCHAR(1000),
    Description VARCHAR(255),
    DataType VARCHAR(10),
    SortOrder INTEGER
);
CREATE INDEX ix_ReportParameter_ReportID ON ReportParameter (ReportID, SortOrder);

INSERT INTO Product (ProductID, ProductCode) VALUES (1, 'XQB');

INSERT INTO ControlType (ControlTypeID, Object) VALUES
    (1, 'TextBox'), (2, 'ComboBox'), (3, 'DatePicker'), (4, 'LookUp'), (5, 'MultiValue'), (6, 'DateRange');
