-- The product's description and its company: the countries and states of postal addresses, the
-- maker's companies, and the product row's name, texts, addresses and company.

CREATE TABLE Country (
    CountryID INTEGER PRIMARY KEY AUTOINCREMENT,
    CountryCode VARCHAR(10) CHECK (length(CountryCode) <= 10),
    Country VARCHAR(50) CHECK (length(Country) <= 50)
);

-- A state without a country is kept; the company that lies in it then reads as no company.
CREATE TABLE State (
    StateID INTEGER PRIMARY KEY AUTOINCREMENT,
    StateCode VARCHAR(10) CHECK (length(StateCode) <= 10),
    State VARCHAR(50) CHECK (length(State) <= 50),
    CountryID INTEGER REFERENCES Country (CountryID)
);
CREATE INDEX ix_State_CountryID ON State (CountryID);

CREATE TABLE Company (
    CompanyID INTEGER PRIMARY KEY AUTOINCREMENT,
    CompanyCode VARCHAR(10) CHECK (length(CompanyCode) <= 10),
    Company VARCHAR(100) CHECK (length(Company) <= 100),
    Address1 VARCHAR(100) CHECK (length(Address1) <= 100),
    Address2 VARCHAR(100) CHECK (length(Address2) <= 100),
    City VARCHAR(50) CHECK (length(City) <= 50),
    StateID INTEGER REFERENCES State (StateID),
    ZipCode VARCHAR(20) CHECK (length(ZipCode) <= 20),
    Phone VARCHAR(30) CHECK (length(Phone) <= 30),
    Fax VARCHAR(30) CHECK (length(Fax) <= 30),
    EmailGeneral VARCHAR(100) CHECK (length(EmailGeneral) <= 100),
    EmailSuggestions VARCHAR(100) CHECK (length(EmailSuggestions) <= 100),
    EmailSupport VARCHAR(100) CHECK (length(EmailSupport) <= 100),
    WebSite VARCHAR(255) CHECK (length(WebSite) <= 255),
    Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1))
);
CREATE INDEX ix_Company_StateID ON Company (StateID);

-- The description is a message template: its tokens are expanded when the product is loaded.
ALTER TABLE Product ADD COLUMN Product VARCHAR(100) CHECK (length(Product) <= 100);
ALTER TABLE Product ADD COLUMN Description TEXT;
ALTER TABLE Product ADD COLUMN EmailGeneral VARCHAR(100) CHECK (length(EmailGeneral) <= 100);
ALTER TABLE Product ADD COLUMN EmailSuggestions VARCHAR(100) CHECK (length(EmailSuggestions) <= 100);
ALTER TABLE Product ADD COLUMN EmailSupport VARCHAR(100) CHECK (length(EmailSupport) <= 100);
ALTER TABLE Product ADD COLUMN WebSite VARCHAR(255) CHECK (length(WebSite) <= 255);
ALTER TABLE Product ADD COLUMN Active SMALLINT DEFAULT 1 CHECK (Active IN (0, 1));
ALTER TABLE Product ADD COLUMN CompanyID INTEGER REFERENCES Company (CompanyID);
CREATE INDEX ix_Product_CompanyID ON Product (CompanyID);

INSERT INTO Country (CountryID, CountryCode, Country) VALUES (1, 'US', 'United States');
INSERT INTO State (StateID, StateCode, State, CountryID) VALUES (1, 'NV', 'Nevada', 1);
INSERT INTO Company (CompanyID, CompanyCode, Company, StateID, Active) VALUES (1, 'QZV', 'QZV Systems', 1, 1);

UPDATE Product
SET Product = 'Corbalt',
    Description = '<<TITLE>> <<VERSION>>{{crlf}}<<COPYRIGHT>>{{crlf}}<<COMPANY>>',
    Active = 1,
    CompanyID = 1
WHERE ProductCode = 'XQB';
