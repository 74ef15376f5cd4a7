#pragma once

class QTimeEdit;

namespace Corbalt::Controls {
class DatePicker;
}

namespace Corbalt::ScreenKit {

// A payment's date and time boxes, shared by the payouts screen and the wager result window:
// now when a payment can be saved, empty otherwise.
void ResetPaymentMoment(Controls::DatePicker &date, QTimeEdit &time, bool payable);

} // namespace Corbalt::ScreenKit
