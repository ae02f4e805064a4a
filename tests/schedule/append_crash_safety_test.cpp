// Appends to the schedule file and the archive, killed at any moment, leave whole lines only
// once the next start has taken back what the killed writer left: every line in the file is
// one that was appended, and none is cut short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "core/cp932.h"
#include "core/leftover_files.h"
#include "core/line_file.h"
#include "schedule/archive.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"
#include "tests/support/kill_loop.h"
#include "tests/support/test_world.h"

namespace {

using AppendCrashSafetyTest = TempDirTest;

// Every line of the file is one of the allowed lines.
void ExpectOnlyWholeLines(const std::string& path, const std::set<std::string>& allowed, int round)
{
    RemoveStaleTemporaryFiles(".");  // what the next start does first
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << "round " << round << ": a cut line at the end";
    for (const std::string& line : SplitLines(bytes))
        ASSERT_TRUE(allowed.count(DecodeCp932(line)) == 1) << "round " << round << ": " << DecodeCp932(line);
}

}  // namespace

TEST_F(AppendCrashSafetyTest, KilledScheduleAppendsLeaveWholeRecords)
{
    const std::string records[2] = {"1999/12/24 クリスマスイブの予定、長めに書いておく",
                                    "2000/01/01~2000/01/03 正月"};
    const auto save = [&](int v) { return AppendAppointment("SCHEDULE.TXT", records[v]).ok; };
    std::mt19937 random = SeededRandom();
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(SaveUntilKilled(save, round % 2 == 1, random));
        ExpectOnlyWholeLines("SCHEDULE.TXT", {kAppointmentMarker, records[0], records[1]}, round);
    }
}

TEST_F(AppendCrashSafetyTest, KilledArchivingLeavesWholeLines)
{
    std::vector<std::string> past;
    for (int i = 0; i < 200; ++i) past.push_back("1999/01/01 過去の予定" + std::to_string(i));
    const std::string xday = "1999/02/02 Ｘデイ済み";
    const auto save = [&](int v) {
        if (v == 1) return ArchiveLine(xday).ok;
        ScheduleList list(past);
        return ArchivePast(list, "1999/12/25").ok && list.empty();
    };
    std::set<std::string> allowed(past.begin(), past.end());
    allowed.insert(xday);
    std::mt19937 random = SeededRandom();
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(SaveUntilKilled(save, round % 2 == 1, random));
        ExpectOnlyWholeLines(kArchiveFileName, allowed, round);
    }
}
