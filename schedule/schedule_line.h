#pragma once

#include <string>

// A schedule record: "yyyy/mm/dd content" for one day, "yyyy/mm/dd~yyyy/mm/dd content" for a
// range. Positions count characters; a line is a range exactly when its character 11 is "~".

inline constexpr const char* kAppointmentMarker = "* Fa スケジュール";
inline constexpr const char* kXdayMarker = "* Fd Ｘデイ";
inline constexpr const char* kAnniversaryMarker = "* Fc 記念日";

bool IsRangeLine(const std::string& line);
// Characters 1-10.
std::string FirstDate(const std::string& line);
// Characters 12-21 of a range line, characters 1-10 of a single-day line.
std::string LastDate(const std::string& line);

// Builds the record from its parts (lastDate may be empty). Line breaks anywhere in it
// become blanks, so a record always stays one line of the file.
std::string BuildScheduleLine(const std::string& firstDate, const std::string& lastDate,
                              const std::string& content);

// The three boxes a record is split into when it is clicked in the review window.
struct ScheduleLineParts {
    std::string firstDate, lastDate, content;
    bool operator==(const ScheduleLineParts&) const = default;
};
ScheduleLineParts SplitScheduleLine(const std::string& line);

// True when the line's last day is earlier than today (yyyy/mm/dd); lines that begin with
// "*" never are.
bool IsPastLine(const std::string& line, const std::string& today);
