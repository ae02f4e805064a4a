#include "schedule/national_holidays.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

extern char** environ;

namespace {

using HolidayMap = std::map<std::string, std::string>;  // "yyyy-mm-dd" -> name

// Every holiday of Japan from 1949 (the first whole year of the holiday law) to 2099 by
// Debian's python3-holidays, one "yyyy-mm-dd name" a line. Its 振替休日 are a table written out
// by hand that ends with 2050; for the later years the script adds them by the rule of the law
// (a holiday on a Sunday gives the next day that is no holiday). Debian's own python3 holds the
// package, so it is started by its full path.
constexpr const char* kReferenceScript = R"(
import datetime
import holidays
for year in range(1949, 2100):
    days = holidays.Japan(years=year)
    if year > 2050:
        for day in sorted(days):
            if day.weekday() == 6:
                substitute = day + datetime.timedelta(days=1)
                while substitute in days:
                    substitute += datetime.timedelta(days=1)
                if substitute.year == year:
                    days[substitute] = "振替休日"
    for day, name in sorted(days.items()):
        print(day.isoformat(), name)
)";

// Runs the reference and gives its output; an empty text when it cannot run.
std::string RunReference(std::string& error)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return error = "no pipe", "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char python[] = "/usr/bin/python3";
    char option[] = "-c";
    std::string script = kReferenceScript;
    char* argv[] = {python, option, script.data(), nullptr};
    setenv("PYTHONIOENCODING", "utf-8", 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, python, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "read failed";
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return error = "cannot start /usr/bin/python3", "";
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return error = "python3-holidays failed (scripts/setup installs it)", "";
    return output;
}

HolidayMap ParseReference(const std::string& output)
{
    HolidayMap map;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) map[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return map;
}

std::string IsoDate(int year, int month, int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// Where Debian's python3-holidays 0.10 lags the law, the law holds: each of these days replaces
// the reference's entry (an empty name: no holiday on that day).
struct Correction {
    std::string date, name;
};

std::vector<Correction> Corrections()
{
    std::vector<Correction> corrections = {
        // Days made holidays by laws of their own.
        {"1959-04-10", "皇太子明仁親王の結婚の儀"},
        {"1989-02-24", "昭和天皇の大喪の礼"},
        {"1990-11-12", "即位礼正殿の儀"},
        {"1993-06-09", "皇太子徳仁親王の結婚の儀"},
        // The name the 2018 law gives.
        {"2019-10-22", "即位礼正殿の儀の行われる日"},
        // 2021: the Tokyo games moved 海の日, スポーツの日 and 山の日.
        {"2021-07-19", ""},
        {"2021-07-22", "海の日"},
        {"2021-07-23", "スポーツの日"},
        {"2021-08-08", "山の日"},
        {"2021-08-09", "振替休日"},
        {"2021-08-11", ""},
        {"2021-10-11", ""},
        // 振替休日 missing from the reference's table: こどもの日 1974 and 天皇誕生日 on a Sunday.
        {"1974-05-06", "振替休日"},
        {"2025-02-24", "振替休日"},
        {"2031-02-24", "振替休日"},
        {"2042-02-24", "振替休日"},
        {"2048-02-24", "振替休日"},
        // 秋分の日 falls on 22 September in 2065, so the day is no 国民の休日 (the reference
        // joins both names).
        {"2065-09-22", "秋分の日"},
    };
    // 建国記念の日 began in 1967.
    for (int year = 1949; year <= 1966; ++year) corrections.push_back({IsoDate(year, 2, 11), ""});
    return corrections;
}

// The reference still calls 体育の日 by its old name after it became スポーツの日 in 2020.
void RenameSportsDay(HolidayMap& map)
{
    for (auto& [date, name] : map)
        if (date >= "2020" && name == "体育の日") name = "スポーツの日";
}

TEST(NationalHolidaysTest, EveryHolidayFrom1949To2099MatchesTheReference)
{
    std::string error;
    const std::string output = RunReference(error);
    ASSERT_TRUE(error.empty()) << error;
    HolidayMap expected = ParseReference(output);
    ASSERT_GT(expected.size(), 2000u);
    RenameSportsDay(expected);
    for (const Correction& correction : Corrections()) {
        if (correction.name.empty()) {
            EXPECT_EQ(expected.erase(correction.date), 1u)
                << correction.date << " is no longer in the reference";
        } else {
            expected[correction.date] = correction.name;
        }
    }

    HolidayMap computed;
    for (int year = 1949; year <= 2099; ++year)
        for (const NationalHoliday& holiday : NationalHolidays(year))
            computed[IsoDate(year, holiday.month, holiday.day)] = holiday.name;

    for (const auto& [date, name] : expected) {
        const auto found = computed.find(date);
        EXPECT_TRUE(found != computed.end() && found->second == name)
            << date << ": reference " << name << ", computed "
            << (found == computed.end() ? "(none)" : found->second);
    }
    for (const auto& [date, name] : computed)
        EXPECT_TRUE(expected.count(date)) << date << ": computed " << name << ", not in the reference";
}

TEST(NationalHolidaysTest, TheLawBeganOn20July1948)
{
    EXPECT_TRUE(NationalHolidays(1947).empty());
    const std::vector<NationalHoliday> holidays = NationalHolidays(1948);
    ASSERT_FALSE(holidays.empty());
    EXPECT_EQ(holidays.front().month * 100 + holidays.front().day, 923);  // 秋分の日
    EXPECT_EQ(holidays.front().name, "秋分の日");
}

}  // namespace
