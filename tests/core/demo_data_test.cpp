#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/configuration.h"
#include "core/cp932.h"
#include "core/fields.h"
#include "core/holidays.h"
#include "core/line_file.h"
#include "core/print_settings_files.h"
#include "core/word_tables.h"

namespace {

std::string DemoPath(const std::string& name)
{
    const char* root = std::getenv("TOMOKA_DEMO_DATA");
    return std::string(root ? root : "data/demo") + "/" + name;
}

std::vector<std::string> DemoLines(const std::string& name)
{
    return ReadLines(DemoPath(name)).value_or(std::vector<std::string>{});
}

ConfigValues DemoConfiguration()
{
    ConfigValues config;
    for (const std::string& line : DemoLines("TOMOKA.CFG"))
        EXPECT_TRUE(ApplyConfigLine(config, SplitFields(line)));
    return config;
}

void ExpectVoiceExists(const std::string& voice)
{
    if (voice.empty()) return;
    EXPECT_TRUE(FileExists(DemoPath(voice))) << voice;
}

TEST(DemoData, TextFilesAreCp932WithCrLf)
{
    for (const char* name : {"TOMOKA.CFG", "WORDS.TXT", "TOMOKA.USR", "SCHEDULE.TXT", "TOMOKA.HDY",
                             "TOMOKA.ADR", "TOMOKA.YOS", "TOMOKA.LAB", "TOMOKA.PAP"}) {
        const std::string bytes = ReadFileBytes(DemoPath(name)).value_or("");
        ASSERT_FALSE(bytes.empty()) << name;
        const std::string text = DecodeCp932(bytes);
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << name << " has bytes that are not CP932";
        EXPECT_EQ(EncodeCp932(text), bytes) << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " has a line end without CR at byte " << i;
    }
}

TEST(DemoData, ConfigurationNamesFilesThatExist)
{
    const ConfigValues config = DemoConfiguration();
    EXPECT_EQ(config.CharacterName, "みどり");
    EXPECT_EQ(config.LearnedFileName, "TOMOKA.USR");  // the exit sequence writes it, so learning carries over
    for (const std::string& file : {config.WordFileName, config.LearnedFileName, config.ScheduleFileName})
        EXPECT_TRUE(FileExists(DemoPath(file))) << file;
    for (int i = kFaceTired; i <= kFaceTitle; ++i)
        EXPECT_TRUE(!config.FaceFiles[i].empty() && FileExists(DemoPath(config.FaceFiles[i])))
            << "face " << i;
}

TEST(DemoData, WordFileFillsEveryCategoryAndItsVoicesExist)
{
    WordTables tables;
    ResetListCounters(tables);
    for (const std::string& line : DemoLines(DemoConfiguration().WordFileName)) {
        const Fields fields = SplitFields(line);
        EXPECT_TRUE(ApplyWordLine(tables, fields)) << line;
        ExpectVoiceExists(fields[2]);
    }
    for (const WordEntry* entry :
         {&tables.morning, &tables.daytime, &tables.night, &tables.evening, &tables.sleepy, &tables.tired,
          &tables.questionEnding, &tables.confirmation, &tables.invitation, &tables.silence, &tables.farewell,
          &tables.insistEnding}) {
        EXPECT_FALSE(entry->text.empty());
        EXPECT_FALSE(entry->voice.empty()) << entry->text;
    }
    for (const std::string* value : {&tables.asleep, &tables.conjunction, &tables.ending})
        EXPECT_FALSE(value->empty());

    struct ListNeed {
        const WordList& list;
        int rows;
        bool voiced;
    };
    const ListNeed needs[] = {
        {tables.playDumb, 1, true},    {tables.sulky, 3, true},        {tables.excuses, 5, true},
        {tables.rightAnswer, 7, true}, {tables.praiseWords, 3, false}, {tables.scoldWords, 3, false},
        {tables.shy, 15, true},        {tables.vague, 2, true},
    };
    for (const ListNeed& need : needs) {
        EXPECT_GE(need.list.count, need.rows);
        for (int row = 1; row <= need.rows; ++row) {
            EXPECT_FALSE(need.list.Row(row).text.empty()) << "row " << row;
            if (need.voiced) {
                EXPECT_FALSE(need.list.Row(row).voice.empty()) << need.list.Row(row).text;
            }
        }
    }
}

TEST(DemoData, LearnedPairsHoldKeysRepliesAndExistingVoices)
{
    const std::vector<std::string> lines = DemoLines("TOMOKA.USR");
    EXPECT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        const Fields fields = SplitFields(line);
        EXPECT_FALSE(fields[0].empty() || fields[1].empty()) << line;
        ExpectVoiceExists(fields[2]);
    }
}

TEST(DemoData, StateFilesReadBack)
{
    HolidayTable holidays;
    ReadHolidayLines(holidays, DemoLines("TOMOKA.HDY"));
    // The user's own days off; the national holidays are computed.
    for (const auto& [month, day] : {std::pair{1, 3}, {8, 13}, {8, 15}, {12, 29}, {12, 31}})
        EXPECT_TRUE(holidays.IsHoliday(month, day)) << month << "/" << day;
    EXPECT_FALSE(holidays.IsHoliday(1, 1));

    PrintSettings settings;
    ReadFormatsText(settings, DecodeCp932(ReadFileBytes(DemoPath("TOMOKA.YOS")).value_or("")));
    ReadLabelLayoutText(settings, DecodeCp932(ReadFileBytes(DemoPath("TOMOKA.LAB")).value_or("")));
    ReadSenderLines(settings, DemoLines("TOMOKA.ADR"));
    EXPECT_EQ(settings.SingleSheetFormats[0].FormatName, "ﾊｶﾞｷ 148 X 100");
    EXPECT_EQ(settings.LabelLayout.LabelsPerRow, 3);
    const LabelSheetLayout& layout = settings.LabelLayout;
    // Three labels and their gaps fit into a line buffer.
    EXPECT_LE(layout.LabelsPerRow * layout.LabelWidth + (layout.LabelsPerRow - 1) * layout.LabelGap,
              layout.PaperWidth - layout.SheetLeftColumns - 1);
    EXPECT_FALSE(settings.sender.name.empty());
    // A new user's first "印刷" gives a postcard's vertical address side.
    ReadPaperLines(settings.paper, DemoLines("TOMOKA.PAP"));
    EXPECT_EQ(settings.paper.formats[0].paper, (PaperSize{100, 148}));
    EXPECT_EQ(settings.paper.formats[0].layout, SheetLayout::Vertical);

    const std::vector<std::string> schedule = DemoLines(DemoConfiguration().ScheduleFileName);
    EXPECT_GT(std::count(schedule.begin(), schedule.end(), "* Fa スケジュール"), 0);
    EXPECT_EQ(std::count(schedule.begin(), schedule.end(), "* Fd Ｘデイ"), 1);
}

}  // namespace
