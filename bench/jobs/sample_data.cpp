/*
 * Builds the benchmarks' sample data from a record count alone, so equal counts describe equal
 * work. Address records are encoded and joined in memory, written as one DAT file, then read back
 * through the program's own export to make both CSV files. The schedule bytes are made separately,
 * from random dates. A step that fails ends the run with 1 and leaves the files already written.
 */
#include "bench/jobs/sample_data.h"

#include <cstdio>
#include <random>
#include <vector>

#include "address/address_file.h"
#include "address/address_record.h"
#include "address/csv_export.h"
#include "address/csv_line.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"

AddressFields SampleFields(int i)
{
    AddressFields fields;
    const std::string n = std::to_string(i);
    fields[AddressField::Id] = i % 7 == 0 ? "S" : "1";
    fields[AddressField::Birthday] = "1970/1/" + std::to_string(i % 28 + 1);
    // The rare name falls on records 9999, 19999 and so on, so 100,000 records hold ten and fewer
    // than 10,000 hold none.
    fields[AddressField::Name] = (i % 10000 == 9999 ? std::string(kRareName) : "山田太郎") + n + "(ﾔﾏﾁｬﾝ)";
    fields[AddressField::Phone1] = "03-" + n + "-1234";
    fields[AddressField::Phone2] = "090-" + n;
    fields[AddressField::PostalCode] = "100" + std::to_string(i % 1000);
    fields[AddressField::Address] = "東京都千代田区丸の内" + n + "丁目 ビル" + std::to_string(i % 50) + "階";
    // The comma and the double quotes are characters that CSV must quote.
    fields[AddressField::Notes1] = "友人, 同窓会 \"幹事\"";
    fields[AddressField::Notes2] = "memo " + n;
    fields[AddressField::Furigana] = "ﾔﾏﾀﾞ";
    fields[AddressField::CardMark1] = "1";
    return fields;
}

namespace {

// Days stop at 28 so that the date exists in every month, February included.
std::string RandomDate(std::mt19937& random)
{
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", 1995 + static_cast<int>(random() % 10),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    return date;
}

}  // namespace

std::string ScheduleSampleBytes(int count)
{
    // The fixed seed repeats the same sequence on each call.
    std::mt19937 random(42);
    std::vector<std::string> lines = {kAppointmentMarker};
    lines.reserve(static_cast<size_t>(count));
    int records = 0;
    // The marker counts as a line: for 100, this stops at 70 lines with 69 appointments, then the
    // second marker and 29 X-days follow.
    while (static_cast<int>(lines.size()) < count * 7 / 10) {
        const std::string first = RandomDate(random);
        const std::string last = records % 5 == 0 ? RandomDate(random) : "";
        lines.push_back(
            BuildScheduleLine(first, last, "打ち合わせ 第" + std::to_string(records++) + "会議室"));
    }
    lines.push_back(kXdayMarker);
    while (static_cast<int>(lines.size()) < count)
        lines.push_back(
            BuildScheduleLine(RandomDate(random), "", "締め切り　報告書 " + std::to_string(records++)));
    return EncodeLines(lines);
}

int MakeSamples(int count, const std::string& folder)
{
    const std::string n = std::to_string(count);
    const std::string dat = folder + "/JYUSHO-" + n + ".DAT";
    std::string records;
    records.reserve(static_cast<size_t>(count) * kRecordSize);
    for (int i = 0; i < count; ++i) {
        const AddressRecord record = EncodeRecord(SampleFields(i));
        records.append(record.data(), record.size());
    }
    if (!WriteFileAtomic(dat, records)) return 1;
    if (!WriteFileAtomic(folder + "/SCHED-" + n + ".SCH", ScheduleSampleBytes(count))) return 1;
    AddressFile file;
    if (!file.Open(dat)) return 1;
    // Clears what an earlier run left under these names before exporting.
    for (const std::string& csv : {folder + "/ALL-" + n + ".CSV", folder + "/ALL-" + n + "-UTF8.CSV"})
        RemoveFile(csv);
    if (ExportCsv(file, folder + "/ALL-" + n + ".CSV", kCsvQuoted).writeFailed) return 1;
    if (ExportCsv(file, folder + "/ALL-" + n + "-UTF8.CSV", kCsvQuoted, {}, CsvEncoding::Utf8).writeFailed)
        return 1;
    return 0;
}
