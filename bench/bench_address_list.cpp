// A page of the address list over 100,000 records with a name condition that one record in
// a thousand meets, so the scan runs over the whole file; against LC_ALL=C grep -c of the
// same text on the same file, both run alternately in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "address/address_file.h"
#include "address/address_list.h"
#include "bench/tool_comparison.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

constexpr int kRecords = 100000;
constexpr double kGoalRatio = 1.5;
const char kNeedle[] = "鈴木花子";

void WriteSampleFiles()
{
    std::string records;
    for (int i = 0; i < kRecords; ++i) {
        AddressFields fields;
        const std::string n = std::to_string(i);
        fields[AddressField::Id] = i % 7 == 0 ? "S" : "1";
        fields[AddressField::Name] = (i % 1000 == 999 ? std::string(kNeedle) : "山田太郎") + n;
        fields[AddressField::Phone1] = "03-" + n + "-1234";
        fields[AddressField::PostalCode] = "100" + std::to_string(i % 1000);
        fields[AddressField::Address] = "東京都千代田区丸の内" + n + "丁目 ビル";
        fields[AddressField::Notes1] = "memo " + n;
        const AddressRecord record = EncodeRecord(fields);
        records.append(record.data(), record.size());
    }
    WriteFileAtomic("JYUSHO.DAT", records);
    WriteFileAtomic("NEEDLE.TXT", EncodeCp932(kNeedle));
}

void BM_ListPageWithNameCondition(benchmark::State& state)
{
    AddressFile file;
    if (!file.Open("JYUSHO.DAT")) {
        state.SkipWithError("cannot open the address file");
        return;
    }
    const SelectionConditions conditions = SelectionConditions::FromTexts("", "", "", "", kNeedle, "");
    size_t lines = 0;
    CompareWithTool(
        state, [] {},
        [&] {
            std::int32_t current = 0;
            lines = FillListPage(file, conditions, current).lines.size();
        },
        "LC_ALL=C grep -c -F -f NEEDLE.TXT JYUSHO.DAT > /dev/null; [ $? -le 1 ]", "LC_ALL=C grep -c",
        kGoalRatio);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ListPageWithNameCondition)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunInScratchDirectory(argc, argv, "bench-address-list", WriteSampleFiles);
}
