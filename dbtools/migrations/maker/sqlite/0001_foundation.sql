-- The maker's database: its version table; the product catalogue follows with its own migrations.
CREATE TABLE SchemaVersion (
    Version INTEGER PRIMARY KEY,
    AppliedAt TIMESTAMP NOT NULL
);
