#pragma once

// What the schedule collection's two halves share (CSchedules.cpp: reading, editing and saving
// games; CSchedules_Calendar.cpp: the calendar, the games' status and the download). Internal to
// business/games.

#include "business/games/CSchedule.h"
#include "common/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace Corbalt::ScheduleRows {

// Seasons that stand for every active season in the season boxes.
inline bool IsPseudoSeason(qint32 id) { return id >= -99 && id <= -96; }

inline QDate DateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return GameDateOf(Variant::Text(value));
}

} // namespace Corbalt::ScheduleRows
