#pragma once

#include <string>

#include "core/context.h"

// The character's answer for one day (yyyy/mm/dd) from the schedule file: the day's
// appointments, the ranges that hold it and the X-days still ahead, or "の予定はない". Only
// the first 2000 lines of the file are read.
std::string QueryDay(Context& context, const std::string& date);

// True when a record of the given section is announced on the date.
bool LineMatchesDay(const std::string& line, const std::string& date, bool xdaySection);

// The main window's schedule question: asks for a day until the answer is a date (an empty
// answer is today) and shows QueryDay for it in the speech box.
void AskSchedule(Context& context);
