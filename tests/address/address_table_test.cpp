#include "address/address_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "address/kana_order.h"
#include "core/cp932.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

AddressFields Person(const std::string& name, const std::string& reading, const std::string& marks = "   ",
                     const std::string& address = "東京都千代田区1-1")
{
    AddressFields fields;
    fields[AddressField::Name] = name;
    fields[AddressField::Furigana] = reading;
    fields[AddressField::Address] = address;
    fields[AddressField::CardMark1] = marks.substr(0, 1);
    fields[AddressField::CardMark2] = marks.substr(1, 1);
    fields[AddressField::CardMark3] = marks.substr(2, 1);
    return fields;
}

class AddressTableTest : public WorldTest {
protected:
    void Write(const std::vector<AddressFields>& people, const std::vector<int>& deleted = {})
    {
        std::string bytes;
        for (size_t i = 0; i < people.size(); ++i)
            bytes += RecordBytes(people[i],
                                 std::count(deleted.begin(), deleted.end(), static_cast<int>(i + 1)) > 0);
        WriteBytes("JYUSHO.DAT", bytes);
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    }
    std::vector<std::int32_t> Rows() const
    {
        std::vector<std::int32_t> rows;
        for (int row = 0; row < table.RowCount(); ++row) rows.push_back(table.RecordAt(row));
        return rows;
    }
    static TableFilter Marks(MarkTest first, MarkTest second = {}, MarkTest third = {})
    {
        return TableFilter::FromTexts("", {first, second, third});
    }

    AddressFile file;
    AddressTable table;
};

}  // namespace

TEST(KanaOrderTest, ReadingsSortAsAnIndexOrdersThem)
{
    // Each reading sorts after the one before it.
    const std::vector<std::string> ordered = {
        "あおき",          // あ row first
        "いとう",          //
        "かとう",          // plain か
        "かどう",          // voiced ど after plain と
        "がとう",          // voiced が after plain か, though later letters are plainer
        "きっかわ",        // small っ before plain つ
        "きつかわ",        //
        "さとう",          // う before お
        "さとー",          // ー read as the vowel of と: おお
        "はら",            //
        "ばら",            //
        "ぱら",            // half-voiced after voiced
        "ﾔﾏﾀﾞ",            // half-width katakana with its voicing mark: やまだ
        "やまだ　たろう",  // a longer reading after its prefix
        "わだ",            //
        "んじゃめな",      // ん last of the kana
        "ABC",             // not kana: after every kana
        "",                // empty: last
    };
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(KanaSortKey(EncodeCp932(ordered[i])), KanaSortKey(EncodeCp932(ordered[i + 1])))
            << ordered[i] << " / " << ordered[i + 1];
    }
    // Katakana as hiragana, blanks left out.
    EXPECT_EQ(KanaSortKey(EncodeCp932("あおき")), KanaSortKey(EncodeCp932("アオ キ　")));
    EXPECT_EQ(KanaSortKey(EncodeCp932("ﾔﾏﾀﾞ")), KanaSortKey(EncodeCp932("やまだ")));
    EXPECT_EQ(KanaSortKey(EncodeCp932("ｶﾞｯﾊﾟﾝ")), KanaSortKey(EncodeCp932("がっぱん")));
}

TEST_F(AddressTableTest, RowsAreLiveRecordsInReadingOrderAndEveryColumnSorts)
{
    Write({Person("佐藤一郎", "さとう いちろう"), Person("消えた人", "ああ"),
           Person("青木花子", "あおき はなこ"), Person("読みなし", ""), Person("伊藤次郎", "ｲﾄｳ ｼﾞﾛｳ")},
          {2});
    ASSERT_TRUE(table.Load(file, {}));
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{3, 5, 1, 4}));
    ASSERT_TRUE(table.Sort(file, TableColumn::Number, true));
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{5, 4, 3, 1}));
    // Names by their CP932 bytes: 伊 (88C9) 佐 (8DB2) 青 (90C2) 読 (93C7).
    ASSERT_TRUE(table.Sort(file, TableColumn::Name, false));
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{5, 1, 3, 4}));
    ASSERT_TRUE(table.Sort(file, TableColumn::Furigana, true));
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{4, 1, 5, 3}));
}

TEST_F(AddressTableTest, CardMarksAndATextNarrowTheRows)
{
    // Marks 1, 2, 3 of each record: sent last season and not yet this one are 1 and 4.
    Write({Person("一", "いち", " 1 "), Person("二", "に", "11 "), Person("三", "さん", "x1 "),
           Person("四", "よん", " 11", "大阪府大阪市"), Person("五", "ご", "   ")});
    const MarkTest empty{MarkTest::Kind::Empty, ""}, one{MarkTest::Kind::Is, "1"};
    struct Case {
        TableFilter filter;
        std::vector<std::int32_t> rows;
    };
    const Case cases[] = {
        {Marks(empty, one), {1, 4}},
        {Marks({MarkTest::Kind::IsNot, "x"}, one), {1, 2, 4}},
        {Marks({MarkTest::Kind::NotEmpty, ""}), {2, 3}},
        {Marks({}, {}, one), {4}},
        {TableFilter::FromTexts("大阪", {}), {4}},
        {TableFilter::FromTexts("🙂", {}), {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.Sort(file, TableColumn::Number, false));
        ASSERT_TRUE(table.Load(file, c.filter));
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(AddressTableTest, AWrittenRecordMovesToItsNewPlaceOrLeaves)
{
    Write({Person("甲", "かい"), Person("乙", "おつ"), Person("丙", "へい")});
    ASSERT_TRUE(table.Load(file, Marks({MarkTest::Kind::Empty, ""})));
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{2, 1, 3}));
    // The reading of record 3 changes to one that comes first; a new record is appended.
    ASSERT_TRUE(file.WriteRecord(3, EncodeRecord(Person("丙", "あい"))));
    ASSERT_TRUE(file.WriteRecord(4, EncodeRecord(Person("丁", "てい"))));
    EXPECT_EQ(table.Remove(3), 2);
    EXPECT_EQ(table.Insert(file, 3), 0);
    EXPECT_EQ(table.Insert(file, 4), 3);
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{3, 2, 1, 4}));
    // Marked, record 1 no longer passes the filter; deleted, record 2 is gone.
    ASSERT_TRUE(file.WriteRecord(1, EncodeRecord(Person("甲", "かい", "1  "))));
    ASSERT_TRUE(file.MarkDeleted(2));
    for (const std::int32_t n : {1, 2}) {
        table.Remove(n);
        EXPECT_EQ(table.Insert(file, n), -1);
    }
    EXPECT_EQ(Rows(), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(AddressTableTest, AFileReadInPartsSideBySideGivesTheOrderOfOneRead)
{
    // Enough records for several parts; every third is deleted and every fifth marked, so the
    // parts leave gaps to close, and readings repeat so that equal keys keep record order.
    const char* const readings[] = {"わだ", "あおき", "さとう", "ｶﾄｳ", "いとう", "やまだ", "", "ばば"};
    constexpr int kRecords = 300000;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(kRecords) * kRecordSize);
    for (int i = 0; i < kRecords; ++i)
        bytes += RecordBytes(Person("人", readings[(i * 7) % 8], i % 5 == 0 ? "1  " : "   "), i % 3 == 0);
    WriteBytes("JYUSHO.DAT", bytes);
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    ASSERT_TRUE(table.Load(file, Marks({MarkTest::Kind::Empty, ""})));
    std::vector<std::pair<std::string, std::int32_t>> expected;
    for (int i = 0; i < kRecords; ++i)
        if (i % 3 != 0 && i % 5 != 0)
            expected.emplace_back(KanaSortKey(EncodeCp932(readings[(i * 7) % 8])), i + 1);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(table.RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < table.RowCount(); ++row)
        ASSERT_EQ(table.RecordAt(row), expected[static_cast<size_t>(row)].second) << row;
}
