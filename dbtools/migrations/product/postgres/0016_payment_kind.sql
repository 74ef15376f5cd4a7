-- Each row of the payment log says what it is: P money handed over (a payment), A an adjustment
-- typed in the debit/credit dialog, M an amount paid on a wager moved to the debit/credit (the
-- wager regraded, given to another player or deleted), N the debit/credit set against wins or
-- losses paid in full. Only P is cash that changed hands.
--
-- Rows logged before: those whose comment the program wrote for a move or a netting take that
-- kind; every other row stays a payment, as a dialog adjustment cannot be told from one. A move
-- or a netting never carries a negative amount: such a row turns its sign and its recipient,
-- which leaves what it did to the debit/credit as it was.
ALTER TABLE PaymentHistory ADD COLUMN PaymentType VARCHAR(1) NOT NULL DEFAULT 'P'
    CHECK (PaymentType IN ('P', 'A', 'M', 'N'));
UPDATE PaymentHistory SET PaymentType = 'M' WHERE Comment LIKE 'Wager % moved to debit/credit';
UPDATE PaymentHistory SET PaymentType = 'N'
WHERE Comment LIKE 'Wins paid in full: % netted against them'
   OR Comment LIKE 'Losses paid in full: % netted against them';
UPDATE PaymentHistory
SET PaymentAmt = -PaymentAmt,
    Recipient = CASE Recipient WHEN 'Manager' THEN 'Player' ELSE 'Manager' END
WHERE PaymentType IN ('M', 'N') AND PaymentAmt < 0;
