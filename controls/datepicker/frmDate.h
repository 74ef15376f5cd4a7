#pragma once

#include <QDialog>
#include <QPointer>

class QCalendarWidget;

namespace Corbalt::Controls {

class DatePicker;

// The drop-down month calendar of a date picker: a popup that starts on the picker's date (or
// today), sets the picker's Value when a date is clicked (or chosen with Enter) and closes. A
// click outside it or Escape closes it without a change. One is open at a time per process.
class frmDate : public QDialog
{
    Q_OBJECT

public:
    explicit frmDate(DatePicker *picker);
    ~frmDate() override;

    QCalendarWidget *calendar() const { return m_calendar; }
    DatePicker *dpMain() const { return m_picker; }

    // The window open now, if any.
    static frmDate *Current();

    // Where the window goes for a control at controlRect (screen pixels): right-aligned with it
    // and below it, or above it when it would run past the screen's bottom.
    static QPoint Placement(const QRect &controlRect, const QSize &size, const QRect &screen);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Choose(const QDate &date);

    QPointer<DatePicker> m_picker;
    QCalendarWidget *m_calendar; // owned by this window
};

} // namespace Corbalt::Controls
