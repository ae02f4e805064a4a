#pragma once

#include <string>

#include "core/context.h"

// The outcome of one ParseDate call. Callers test DateError first and take DateText only
// when it is empty.
struct DateResult {
    std::string DateText;   // yyyy/mm/dd, or empty
    std::string DateError;  // "ERR" when the input was rejected, otherwise empty

    bool Rejected() const { return !DateError.empty(); }
};

// Turns one of the short date forms (yyyy/mm/dd, yy/mm/dd, mm/dd, dd; "ﾒ" also separates)
// or a Japanese era date (令和8年12月25日, R8/12/25; see ParseEraDate) into yyyy/mm/dd,
// taking the missing parts from today's date. Only days that exist in the Gregorian calendar
// are accepted, written in half-width digits. An empty input is no error and gives an empty
// date. On rejection the character explains the date form in the speech box, followed by the
// character's sentence ending (no voice).
DateResult ParseDate(const std::string& input, const Clock& clock, Stage& speech, const std::string& ending);
inline DateResult ParseDate(Context& context, const std::string& input)
{
    return ParseDate(input, context.platform.clock, context.stage, context.state.words.ending);
}

// Today's date as yyyy/mm/dd.
std::string TodayScheduleDate(const Clock& clock);
