/*
 * Sets a payment's date and time boxes together, to the present moment or to their unset state.
 */
#include "app/screenkit/PaymentMoment.h"

#include "common/Clock.h"
#include "controls/datepicker/DatePicker.h"

#include <QTimeEdit>

namespace Corbalt::ScreenKit {

void ResetPaymentMoment(Controls::DatePicker &date, QTimeEdit &time, bool payable)
{
    if (payable) {
        // Read once for both boxes, so that date and time agree even around midnight.
        const QDateTime now = Clock::Now();
        date.SetValue(now.date());
        time.setTime(now.time());
    } else {
        date.SetValue(QVariant());
        // A QTimeEdit always holds a time, so midnight stands for none.
        time.setTime(QTime(0, 0));
    }
}

} // namespace Corbalt::ScreenKit
