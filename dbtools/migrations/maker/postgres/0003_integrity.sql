-- Flags hold 0 or 1, as on SQLite: a true value written as anything else (such as -1) becomes 1 first.
UPDATE Report SET Active = 1 WHERE Active NOT IN (0, 1);
UPDATE ReportParameter SET Required = 1 WHERE Required NOT IN (0, 1);
ALTER TABLE Report ADD CHECK (Active IN (0, 1));
ALTER TABLE ReportParameter ADD CHECK (Required IN (0, 1));
