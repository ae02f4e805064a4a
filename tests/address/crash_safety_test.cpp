// A CSV import killed at any moment leaves JYUSHO.DAT holding whole records only, each one
// the import meant to write, in its order.
#include <gtest/gtest.h>

#include "address/csv_import.h"
#include "address/csv_line.h"
#include "tests/support/kill_loop.h"
#include "tests/support/test_world.h"

using AddressCrashSafetyTest = TempDirTest;

TEST_F(AddressCrashSafetyTest, KilledImportLeavesWholeRecordsOnly)
{
    constexpr int kLines = 6000;  // more than one write of the importer
    std::string csv;
    std::vector<std::string> expected;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = std::to_string(i % 10) + ",,name " + std::to_string(i) + ",03-" +
                                 std::to_string(i) + ",,,address " + std::string(i % 60, 'x');
        csv += line + "\r\n";
        const AddressRecord record = EncodeRawRecord(ParseCsvLine(line));
        expected.emplace_back(record.data(), record.size());
    }
    WriteBytes("IN.CSV", csv);
    // The child imports the file again and again into one open address file.
    const auto import = [](int) {
        static AddressFile file;
        if (!file.IsOpen() && !file.Open("JYUSHO.DAT")) return false;
        const BatchResult result = ImportCsv(file, "IN.CSV");
        return result.opened && !result.writeFailed && result.records == kLines;
    };

    std::mt19937 random = SeededRandom();
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(RemoveFile("JYUSHO.DAT"));
        ASSERT_TRUE(SaveUntilKilled(import, false, random, 20000));
        const std::string bytes = ReadBytes("JYUSHO.DAT");
        ASSERT_EQ(bytes.size() % kRecordSize, 0u) << "round " << round;
        ASSERT_GE(bytes.size(), expected.size() * kRecordSize) << "round " << round;
        for (size_t k = 0; k < bytes.size() / kRecordSize; ++k)
            ASSERT_EQ(bytes.compare(k * kRecordSize, kRecordSize, expected[k % kLines]), 0)
                << "round " << round << ", record " << k + 1;
    }
}
