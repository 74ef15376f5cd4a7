-- Each row of the payment log says what it is: P money handed over (a payment), A an adjustment
-- typed in the debit/credit dialog, M an amount paid on a wager moved to the debit/credit (the
-- wager regraded, given to another player or deleted), N the debit/credit set against wins or
-- losses paid in full. Only P is cash that changed hands.
--
-- Rows logged before are told apart by script 0021, from their comments and signs as logged.
ALTER TABLE PaymentHistory ADD COLUMN PaymentType VARCHAR(1) NOT NULL DEFAULT 'P'
    CHECK (PaymentType IN ('P', 'A', 'M', 'N'));
