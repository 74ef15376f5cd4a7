/*
 * Shows a month calendar as a popup belonging to a date picker and hands the chosen date back to
 * it. The constructor loads the picker's date and records the window as the current one, showing
 * it positions it against the picker, and a click or Enter runs Choose, which sets the value and
 * then closes the window.
 */
#include "controls/datepicker/frmDate.h"

#include "controls/datepicker/DatePicker.h"

#include "common/Variant.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

namespace Corbalt::Controls {

namespace {
frmDate *g_current = nullptr; // not owned: the window open now
}

frmDate::frmDate(DatePicker *picker)
    : QDialog(picker, Qt::Popup)
    , m_picker(picker)
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("frmDate"));
    setWindowTitle(QStringLiteral("Select Date"));
    m_calendar->setObjectName(QStringLiteral("calMain"));
    // Weeks start on the day the user's locale starts them, as in every calendar of the program;
    // no week numbers.
    m_calendar->setFirstDayOfWeek(QLocale::system().firstDayOfWeek());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    const QVariant value = picker->Value();
    m_calendar->setSelectedDate(Variant::IsNull(value) ? picker->Today() : value.toDate());
    connect(m_calendar, &QCalendarWidget::clicked, this, &frmDate::Choose);
    connect(m_calendar, &QCalendarWidget::activated, this, &frmDate::Choose);
    g_current = this;
}

frmDate::~frmDate()
{
    // A later window may have taken the slot since, and its entry must survive the end of this
    // one.
    if (g_current == this)
        g_current = nullptr;
}

frmDate *frmDate::Current() { return g_current; }

QPoint frmDate::Placement(const QRect &controlRect, const QSize &size, const QRect &screen)
{
    // Uses x plus width because QRect::right() is one pixel less.
    const int left = controlRect.x() + controlRect.width() - size.width();
    int top = controlRect.y() + controlRect.height();
    if (top + size.height() > screen.y() + screen.height())
        top = controlRect.y() - size.height();
    return {left, top};
}

void frmDate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed once its size is final.
    if (!m_picker)
        return;
    const QRect control(m_picker->mapToGlobal(QPoint(0, 0)), m_picker->size());
    const QScreen *shown = m_picker->screen() ? m_picker->screen() : QGuiApplication::primaryScreen();
    // With no screen known, a large area keeps the calendar below the control at ordinary
    // positions.
    const QRect screen = shown ? shown->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    move(Placement(control, size(), screen));
}

void frmDate::Choose(const QDate &date)
{
    // Set before accept(), so handlers of the picker's Change run while this window is still open.
    if (m_picker)
        m_picker->SetValue(date);
    accept();
}

} // namespace Corbalt::Controls
