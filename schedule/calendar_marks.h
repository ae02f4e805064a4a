#pragma once

#include <string>

#include "schedule/calendar.h"
#include "schedule/schedule_list.h"

// Marks the cell of today (yyyy/mm/dd) and the cells of the days that an appointment or an
// X-day falls on; a range line marks every day from its first to its last date. Lines whose
// dates are not written as yyyy/mm/dd mark nothing.
void MarkCalendar(CalendarModel& calendar, const std::string& today, const ScheduleList& appointments,
                  const ScheduleList& xdays);
