#pragma once

#include "controls/datepicker/DatePicker.h"

#include <QLabel>
#include <QWidget>

namespace Corbalt::Reporting {

// The width a date picker needs for a whole date at the program's font.
int DateBoxWidth(const Controls::DatePicker &box);

// A date picker that tells its host when the user has left it, after the picker has turned the
// typed text into a date or put its last good date back.
class RangeDatePicker final : public Controls::DatePicker
{
    Q_OBJECT

public:
    using Controls::DatePicker::DatePicker;

signals:
    void Validate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The input of a "DateRange" parameter: the start and the end date side by side, each a text
// that may be empty. No rule keeps the start before the end. 3090 by 330 twips, or what the
// program's font needs for two whole dates.
class RptDateRange final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3090;
    static constexpr int kHeightTwips = 330;

    explicit RptDateRange(QWidget *parent = nullptr);

    // As last assigned, or as the box showed it when the user left it.
    QString StartDate() const { return m_startDate; }
    void SetStartDate(const QString &sStartDate);
    QString EndDate() const { return m_endDate; }
    void SetEndDate(const QString &sEndDate);
    void Validate() {}

    RangeDatePicker *dpStartValue() const { return m_start; }
    RangeDatePicker *dpEndValue() const { return m_end; }

private:
    void showDate(RangeDatePicker &box, const QString &text);
    void boxLeft(RangeDatePicker &box, bool start);

    QString m_startDate;
    QString m_endDate;
    RangeDatePicker *m_start = nullptr; // owned by this widget
    QLabel *m_dash = nullptr;           // owned by this widget
    RangeDatePicker *m_end = nullptr;   // owned by this widget
};

} // namespace Corbalt::Reporting
