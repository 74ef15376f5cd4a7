/*
 * Lays out the season, date and period lists in a two-row grid and passes every choice on as a
 * signal without acting on it. The screen that holds the bar answers those signals and calls back
 * in: LoadPeriods and Restore set the lists, OpenCalendar follows CalendarAsked, and ChooseDay
 * follows DayClicked. ChooseDay ends by moving the date list, so a day picked on the calendar
 * comes out as DateChosen just like one picked in the list. The calendar is a child of the screen
 * and not of the bar, so its position is worked out in the screen's coordinates.
 */
#include "app/screenkit/SeasonDateBar.h"

#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/ScreenControls.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>

namespace Corbalt::ScreenKit {

SeasonDateBar::SeasonDateBar(QWidget *screen)
    : QWidget(screen),
      m_screen(screen)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 6, 8, 6);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *Label1 = label("Label1", QStringLiteral("Season:"));
    m_seasons = new QComboBox(this);
    m_seasons->setObjectName(ControlArrayName("cboData", 0));
    m_seasons->setMinimumContentsLength(22);
    Label1->setBuddy(m_seasons);
    m_dateLabel = label("lblGameDate", QStringLiteral("Game Date:"));
    m_dates = new QComboBox(this);
    m_dates->setObjectName(ControlArrayName("cboData", 1));
    m_dates->setMinimumContentsLength(18);
    m_dateLabel->setBuddy(m_dates);
    m_calendarButton = new QPushButton(QStringLiteral("..."), this);
    m_calendarButton->setObjectName(QStringLiteral("cmdGameDate"));
    m_calendarButton->setToolTip(QStringLiteral("Choose the game date on a calendar"));
    m_calendarButton->setFixedWidth(Widgets::TwipsToPixelsX(450, screen));
    // Nothing in the bar enables the button again; that is left to the holder, through
    // CalendarButton().
    m_calendarButton->setEnabled(false);
    m_periodLabel = label("lblPeriod", QStringLiteral("Period:"));
    m_periods = new QComboBox(this);
    m_periods->setObjectName(QStringLiteral("cboPeriod"));
    m_periods->setMinimumContentsLength(10);
    m_periodLabel->setBuddy(m_periods);
    m_periodLabel->hide();
    m_periods->hide();
    m_grid->addWidget(Label1, 0, 0);
    m_grid->addWidget(m_seasons, 0, 1, 1, 4);
    m_grid->addWidget(m_dateLabel, 1, 0);
    m_grid->addWidget(m_dates, 1, 1);
    m_grid->addWidget(m_calendarButton, 1, 2);
    m_grid->addWidget(m_periodLabel, 1, 3);
    m_grid->addWidget(m_periods, 1, 4);
    m_grid->setColumnStretch(5, 1);

    m_calendar = new QCalendarWidget(screen);
    m_calendar->setObjectName(QStringLiteral("mvGameDate"));
    m_calendar->setAutoFillBackground(true);
    m_calendar->hide();
    m_calendar->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this, &SeasonDateBar::DayClicked);
    // activated brings in the Enter key, so that a day can be chosen without the mouse.
    connect(m_calendar, &QCalendarWidget::activated, this, &SeasonDateBar::DayClicked);
    connect(m_calendarButton, &QPushButton::clicked, this, &SeasonDateBar::CalendarAsked);
    // These follow the index, not the click: choosing the current entry again raises nothing,
    // while filling an empty list or clearing one with a choice does raise the signal.
    connect(m_seasons, &QComboBox::currentIndexChanged, this, &SeasonDateBar::SeasonChosen);
    connect(m_dates, &QComboBox::currentIndexChanged, this, &SeasonDateBar::DateChosen);
    connect(m_periods, &QComboBox::currentIndexChanged, this, &SeasonDateBar::PeriodChosen);

    setTabOrder(m_seasons, m_dates);
    setTabOrder(m_dates, m_calendarButton);
    setTabOrder(m_calendarButton, m_periods);
}

bool SeasonDateBar::LoadPeriods(const std::function<bool(QComboBox &periods)> &fill)
{
    // The list is handed over uncleared, so the entries of the last season are still in it unless
    // fill removes them.
    const bool byPeriod = fill(*m_periods);
    if (byPeriod)
        m_periods->setCurrentIndex(0);
    else
        m_periods->clear();
    m_periodLabel->setVisible(byPeriod);
    m_periods->setVisible(byPeriod);
    return byPeriod;
}

void SeasonDateBar::Restore(qint32 seasonID, qint16 period, const QString &dateOrWeek)
{
    // The season goes first, and each later entry is looked up only after the choice before it: a
    // handler of SeasonChosen or PeriodChosen may refill the lists, which would make an index
    // found earlier wrong.
    const int season = m_seasons->findData(seasonID);
    if (season >= 0)
        m_seasons->setCurrentIndex(season);
    const int periodEntry = m_periods->findData(period);
    if (periodEntry >= 0)
        m_periods->setCurrentIndex(periodEntry);
    if (dateOrWeek.isEmpty())
        return;
    const int entry = FindDateOrWeek(*m_dates, dateOrWeek);
    if (entry >= 0)
        m_dates->setCurrentIndex(entry);
}

void SeasonDateBar::OpenCalendar(bool weeks, bool highlightTitle)
{
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QDate value = Clock::Now().date();
    if (!weeks && !m_dates->currentText().trimmed().isEmpty()) {
        // An entry giving "03/09/2024" opens the calendar on 9 March 2024; text that does not
        // parse gives an invalid date, and today stays.
        const QDate chosen =
            QDate::fromString(DateOrWeekOf(*m_dates, m_dates->currentIndex()), QStringLiteral("MM/dd/yyyy"));
        if (chosen.isValid())
            value = chosen;
    }
    // Selecting a day from code does not raise clicked or activated, so opening the calendar
    // chooses nothing.
    m_calendar->setSelectedDate(value);
    if (highlightTitle) {
        QTextCharFormat title;
        title.setBackground(m_screen->palette().color(QPalette::Highlight));
        title.setForeground(Qt::white);
        m_calendar->setHeaderTextFormat(title);
    }
    // mapTo needs the screen to be an ancestor of the list. With the list at (90, 40) in the
    // screen and 24 high, this gives (90, 64), and the calendar's top edge goes at 64.
    const QPoint under = m_dates->mapTo(m_screen, QPoint(0, m_dates->height()));
    m_calendar->adjustSize();
    m_calendar->move(under.x() + Widgets::TwipsToPixelsX(100, m_screen), under.y());
    m_calendar->show();
    m_calendar->raise();
    m_calendar->setFocus();
}

void SeasonDateBar::CloseCalendar()
{
    m_calendar->hide();
    m_screen->update();
}

bool SeasonDateBar::InCalendar(const QWidget *widget) const
{
    // A null widget, as when no widget of the program has the focus, counts as outside.
    return widget == m_calendar || m_calendar->isAncestorOf(widget);
}

void SeasonDateBar::ChooseDay(const std::function<int()> &findEntry, const QString &dayText, bool futures)
{
    // Hidden before the search, so that it does not stay open behind a message or after an
    // exception.
    m_calendar->hide();
    int entry = -1;
    try {
        entry = findEntry();
    } catch (const CorbaltError &) {
        // Only a CorbaltError is taken as no entry; other exceptions go on to the caller.
        entry = -1;
    }
    if (entry < 0) {
        if (futures)
            Prompts().Show(QStringLiteral("No events scheduled on ") + dayText, MsgBox::Information,
                           QStringLiteral("No Events Found"));
        else
            Prompts().Show(QStringLiteral("No games scheduled on ") + dayText, MsgBox::Information,
                           QStringLiteral("No Games Found"));
        // The date list keeps its earlier choice, and no signal is raised.
        return;
    }
    // Selecting the entry raises the list's own choice, which loads it.
    m_dates->setCurrentIndex(entry);
}

bool SeasonDateBar::eventFilter(QObject *watched, QEvent *event)
{
    // The calendar closes as the focus leaves it.
    if (watched == m_calendar && event->type() == QEvent::FocusOut && !InCalendar(QApplication::focusWidget()))
        CloseCalendar();
    return QWidget::eventFilter(watched, event);
}

} // namespace Corbalt::ScreenKit
