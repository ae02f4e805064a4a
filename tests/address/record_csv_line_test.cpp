#include "address/record_csv_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "address/csv_line.h"
#include "tests/address/address_fixture.h"

namespace {

// A blank record with bytes put at offsets, in a buffer of its exact size so that a sanitizer
// catches a read past it.
struct Record {
    std::unique_ptr<char[]> bytes = std::make_unique<char[]>(kRecordSize);
    Record() { std::fill_n(bytes.get(), kRecordSize, ' '); }
    void Put(int offset, const std::string& text)
    {
        std::copy(text.begin(), text.end(), bytes.get() + offset);
    }
    std::string_view View() const { return {bytes.get(), kRecordSize}; }
};

std::string PlainLine(const Record& record, int mode)
{
    ContinuedValueStore joined;
    std::string line;
    AppendCsvLine(RawFieldsOf(record.View(), joined), mode, line);
    return line;
}

std::string WrittenLine(const Record& record, int mode, bool vector = true)
{
    // Exactly the room the writer asks for, so that a sanitizer catches a write past it.
    const auto out = std::make_unique<char[]>(RecordCsvWriter::kLineRoom);
    const char* end = RecordCsvWriter(mode, vector).Write(record.bytes.get(), out.get());
    return std::string(out.get(), static_cast<size_t>(end - out.get()));
}

void ExpectSameAsPlain(const Record& record)
{
    for (const int mode : {kCsvQuoted, kCsvBare, 2})
        for (const bool vector : {true, false})
            EXPECT_EQ(WrittenLine(record, mode, vector), PlainLine(record, mode))
                << "mode " << mode << (vector ? "" : ", the plain way");
}

}  // namespace

TEST(RecordCsvWriter, WritesTheLineThePlainPathBuilds)
{
    const std::string yamada = EncodeCp932("山田 太郎");
    // Each case: texts put at offsets of a blank record.
    using Pieces = std::vector<std::pair<int, std::string>>;
    const Pieces cases[] = {
        {},
        {{0, "S1"}, {4, "19991225"}, {12, yamada}, {52, "03-1234"}},
        // Blanks before, inside and after a value; a value filling its slot to the last byte.
        {{12, "  a b  "}, {98, std::string(70, 'x')}, {168, " " + std::string(69, 'y')}},
        // Quotes and commas at the start, in the middle, and as a slot's last byte.
        {{4, "1234567\""}, {12, "\"a\",b"}, {52, ","}, {72, "x\"\"y"}, {447, "\""}},
        {{98, std::string(69, ' ') + "\""}, {168, std::string(70, '"')}, {238, "a,b"}},
        // Bytes that are no CP932 text pass through as they are.
        {{12, std::string("\xff\x00\x81\"\x7f", 5)}, {52, "\x82\xa0,"}},
        // Postal codes and readings going on in the tail, joined as the record holds them.
        {{92, "100-00"}, {462, "01"}},
        {{92, "10 0"}, {462, " 1"}},
        {{462, " 7"}},
        {{448, " " + EncodeCp932("ﾔﾏﾀﾞﾀﾛｳｴﾓﾝ")}, {464, EncodeCp932("ﾉｽｹ\"ﾀﾞ ")}},
        {{464, "  x,y"}},
        {{464, std::string(26, '"')}},
        {{490, "reserved, \"no\" value"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Record record;
        for (const auto& [offset, text] : cases[i]) record.Put(offset, text);
        ExpectSameAsPlain(record);
    }
}

TEST(RecordCsvWriter, TheLongestLineFitsItsRoom)
{
    Record record;
    record.Put(0, std::string(kRecordSize, '"'));
    EXPECT_LE(WrittenLine(record, kCsvQuoted).size() + 96, RecordCsvWriter::kLineRoom);
    ExpectSameAsPlain(record);
}

TEST(RecordCsvWriter, RandomRecordsMatchThePlainPath)
{
    // Mostly blanks, with the bytes that matter to trimming and quoting, and now and then any byte.
    std::mt19937 random(27);
    const std::string common = "    \"\",,ab\x82\xa0";
    for (int n = 0; n < 20000; ++n) {
        Record record;
        const int runs = static_cast<int>(random() % 40);
        for (int r = 0; r < runs; ++r) {
            std::string text(random() % 12, ' ');
            for (char& c : text)
                c = random() % 8 == 0 ? static_cast<char>(random()) : common[random() % common.size()];
            record.Put(static_cast<int>(random() % (kRecordSize - text.size())), text);
        }
        ExpectSameAsPlain(record);
        if (HasFailure()) {
            ADD_FAILURE() << "record " << n << ": [" << record.View() << "]";
            return;
        }
    }
}
