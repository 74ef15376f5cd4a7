#pragma once

#include <QWidget>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace Corbalt::ScreenKit {

// The season / date-or-week / period bar of the board screens, with the game date calendar that
// drops under its date list. A choice in a list raises its signal whether the clerk or the code
// made it; the screens keep the code's out with their loading flag.
class SeasonDateBar final : public QWidget
{
    Q_OBJECT

public:
    // The calendar is a child of the screen, so that it drops over the board under the bar.
    explicit SeasonDateBar(QWidget *screen);

    QComboBox *Seasons() const { return m_seasons; }
    QComboBox *Dates() const { return m_dates; }
    QComboBox *Periods() const { return m_periods; }
    QLabel *DateLabel() const { return m_dateLabel; }
    QLabel *PeriodLabel() const { return m_periodLabel; }
    QPushButton *CalendarButton() const { return m_calendarButton; }
    QCalendarWidget *Calendar() const { return m_calendar; }
    // Hands out the controls to the screen's own names for them.
    void Controls(QComboBox *(&data)[2], QComboBox *&period, QPushButton *&calendarButton, QCalendarWidget *&calendar,
                  QLabel *&dateLabel, QLabel *&periodLabel) const
    {
        data[0] = m_seasons;
        data[1] = m_dates;
        period = m_periods;
        calendarButton = m_calendarButton;
        calendar = m_calendar;
        dateLabel = m_dateLabel;
        periodLabel = m_periodLabel;
    }
    // The bar's grid, for a screen's controls after the period list (column 5 on).
    QGridLayout *Grid() const { return m_grid; }

    // Fills the period list with `fill`, which says whether the season takes wagers by period:
    // then its first period is chosen (the list's signal runs) and the list and its caption are
    // shown; else the list is emptied and both are hidden. Returns what `fill` said.
    bool LoadPeriods(const std::function<bool(QComboBox &periods)> &fill);
    // Chooses again the season and the period by their item data, and the date or week by its
    // text when there is one; a value no longer listed leaves its list as it is.
    void Restore(qint32 seasonID, qint16 period, const QString &dateOrWeek);

    // Opens the calendar under the date list on the listed date, or on today in a season of
    // weeks or with no date chosen; highlightTitle draws its title in the highlight colour.
    void OpenCalendar(bool weeks, bool highlightTitle);
    // Closes the calendar and repaints the screen under it.
    void CloseCalendar();
    bool InCalendar(const QWidget *widget) const;
    // A day clicked on the calendar: closes it and chooses the entry findEntry gives; with none
    // (or when it raises), says that nothing is scheduled on dayText.
    void ChooseDay(const std::function<int()> &findEntry, const QString &dayText, bool futures);

signals:
    void SeasonChosen();
    void DateChosen();
    void PeriodChosen();
    void CalendarAsked();
    void DayClicked(const QDate &day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_screen;
    QGridLayout *m_grid;
    QComboBox *m_seasons;
    QComboBox *m_dates;
    QComboBox *m_periods;
    QLabel *m_dateLabel;
    QLabel *m_periodLabel;
    QPushButton *m_calendarButton;
    QCalendarWidget *m_calendar;
};

} // namespace Corbalt::ScreenKit
