// CSV export and import into a full file system report the failure; the old CSV stays as
// it was and the address file keeps its records, followed by whole new records only.
#include <gtest/gtest.h>

#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "tests/address/address_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"

using AddressFullDiskTest = TempDirTest;

TEST_F(AddressFullDiskTest, ExportKeepsTheOldCsvAndImportAppendsWholeRecordsOnly)
{
    FullDisk disk(directory + "/disk");
    std::vector<std::string> names;
    // A thousand records of 512 bytes take 512,000 bytes, far more than either amount of room left
    // below, and their CSV is too large for it as well.
    for (int i = 0; i < 1000; ++i) names.push_back("名前 " + std::to_string(i));
    WriteBytes("BIG.DAT", FixtureBytes(names));
    std::string csv;
    for (const std::string& name : names) csv += ",," + name + "\r\n";
    WriteBytes("IN.CSV", EncodeCp932(csv));
    const std::string oldRecords = FixtureBytes({"古い 1", "古い 2"});

    for (const off_t leave : {off_t{0}, off_t{8192}}) {
        SCOPED_TRACE(std::to_string(leave) + " bytes free");
        const std::string out = disk.Path() + "/OUT.CSV", dat = disk.Path() + "/JYUSHO.DAT";
        // Both old files have to be written before the disk is filled, since afterwards there may
        // be no room for them.
        WriteBytes(out, "old,line\r\n");
        WriteBytes(dat, oldRecords);
        disk.FillLeaving(leave);

        AddressFile source;
        ASSERT_TRUE(source.Open("BIG.DAT"));
        const BatchResult exported = ExportCsv(source, out, kCsvQuoted);
        EXPECT_TRUE(exported.writeFailed);
        EXPECT_EQ(ReadBytes(out), "old,line\r\n");

        AddressFile file;
        ASSERT_TRUE(file.Open(dat));
        const BatchResult imported = ImportCsv(file, "IN.CSV");
        EXPECT_TRUE(imported.writeFailed);
        const std::string bytes = ReadBytes(dat);
        EXPECT_EQ(bytes.substr(0, oldRecords.size()), oldRecords);
        EXPECT_EQ(bytes.size() % kRecordSize, 0u);
        // The number that got in is not fixed here, only tied to the count the import reports: a
        // file of 3584 bytes less the 1024 of the two old records leaves 2560, which is 5 records.
        EXPECT_EQ(static_cast<std::int64_t>(bytes.size() - oldRecords.size()) / kRecordSize,
                  imported.records);
        EXPECT_EQ(bytes.substr(oldRecords.size()),
                  FixtureBytes(names).substr(0, bytes.size() - oldRecords.size()));
        file.Close();
        // The next round writes both old files anew, so it needs the room back.
        disk.Free();
    }
}
