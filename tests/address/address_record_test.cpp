#include "address/address_record.h"

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "tests/address/address_fixture.h"

namespace {

std::string Slot(const AddressRecord& record, int offset, int width)
{
    return std::string(record.data() + offset, static_cast<size_t>(width));
}

}  // namespace

TEST(EncodeRecord, CutsAndPadsEachSlot)
{
    struct Case {
        AddressField field;
        std::string value;
        int offset, width;
        std::string expectedSlot;  // CP932 bytes
        std::string expectedTail = std::string(50, ' ');
    };
    const std::string yamada = EncodeCp932("山田");
    const Case cases[] = {
        {AddressField::Id, "S1", 0, 1, "S"},
        {AddressField::Id, "", 0, 1, " "},
        {AddressField::CardMark1, "1", 1, 1, "1"},
        {AddressField::CardMark3, "x", 3, 1, "x"},
        {AddressField::Birthday, "19991225extra", 4, 8, "19991225"},
        {AddressField::Name, std::string(41, 'a'), 12, 40, std::string(40, 'a')},
        {AddressField::Name, "山田", 12, 40, yamada + std::string(36, ' ')},
        {AddressField::Name, "  abc", 12, 40, "  abc" + std::string(35, ' ')},
        // A double-byte character that would pass the slot end becomes a blank.
        {AddressField::PostalCode, "a山田", 92, 6, "a" + yamada + " "},
        {AddressField::Birthday, "あいうえおか", 4, 8, EncodeCp932("あいうえ")},
        // The postal code and the reading go on into the tail; a short one leaves it blank.
        {AddressField::Furigana, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ", 448, 14, EncodeCp932("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"),
         "  " + EncodeCp932("ｿ") + std::string(47, ' ')},
        {AddressField::PostalCode, "123-4567", 92, 6, "123-45", "67" + std::string(48, ' ')},
        {AddressField::PostalCode, "123-4567890", 92, 6, "123-45", "67" + std::string(48, ' ')},
        {AddressField::PostalCode, "100-00", 92, 6, "100-00"},
        // A double-byte character across the slot's end is split there and read back whole.
        {AddressField::PostalCode, "1２３４", 92, 6, EncodeCp932("1２３４").substr(0, 6),
         EncodeCp932("４").substr(1) + std::string(49, ' ')},
        {AddressField::PostalCode, "12345 7", 92, 6, "12345 ", "7" + std::string(49, ' ')},
        {AddressField::Furigana, "やまだたろうえもんのすけさま", 448, 14, EncodeCp932("やまだたろうえ"),
         "  " + EncodeCp932("もんのすけさま") + std::string(34, ' ')},
        {AddressField::Notes4, std::string(70, 'z'), 378, 70, std::string(70, 'z')},
    };
    for (const Case& c : cases) {
        AddressFields fields;
        fields[c.field] = c.value;
        const AddressRecord record = EncodeRecord(fields);
        EXPECT_EQ(Slot(record, c.offset, c.width), c.expectedSlot) << c.value;
        EXPECT_EQ(Slot(record, 462, 50), c.expectedTail) << c.value;
        if (c.field == AddressField::PostalCode || c.field == AddressField::Furigana) {
            EXPECT_EQ(DecodeRecord(record)[c.field],
                      c.value.substr(0, c.value == "123-4567890" ? 8 : std::string::npos));
        }
    }
}

TEST(EncodeRecord, OddWidthCutNeverSplitsACharacter)
{
    std::string long40 = "a", expected = "a";
    for (int i = 0; i < 40; ++i) long40 += "漢";
    for (int i = 0; i < 34; ++i) expected += "漢";
    AddressFields fields;
    fields[AddressField::Address] = long40;
    const AddressFields back = DecodeRecord(EncodeRecord(fields));
    EXPECT_EQ(back[AddressField::Address], expected);
    EXPECT_EQ(back[AddressField::Address].find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(DecodeRecord, TrimsBlanksAndReadsEveryField)
{
    AddressFields fields;
    const char* values[] = {"S",  "19991225", "山田太郎", "03-1234", "090-1", "100001", "東京都 千代田区",
                            "n1", "n2",       "n3",       "n4",      "ﾔﾏﾀﾞ",  "1",      "2",
                            "3"};
    for (int i = 0; i < kAddressFieldCount; ++i) fields.values[i] = values[i];
    EXPECT_EQ(DecodeRecord(EncodeRecord(fields)), fields);

    AddressFields padded;
    padded[AddressField::Name] = "abc   ";
    padded[AddressField::Phone1] = "  12  ";
    const AddressFields back = DecodeRecord(EncodeRecord(padded));
    EXPECT_EQ(back[AddressField::Name], "abc");
    EXPECT_EQ(back[AddressField::Phone1], "12");
}

TEST(DecodeRecord, DeletedAndGarbageRecords)
{
    AddressRecord record = EncodeRecord(AddressFields{});
    EXPECT_TRUE(IsLive(record));
    record[0] = static_cast<char>(0xFF);
    EXPECT_FALSE(IsLive(record));

    AddressRecord allFF;
    allFF.fill(static_cast<char>(0xFF));
    EXPECT_FALSE(IsLive(allFF));
    const AddressFields decoded = DecodeRecord(allFF);  // no crash; bytes decode to replacements
    EXPECT_FALSE(decoded[AddressField::Name].empty());

    AddressRecord random;
    unsigned seed = 12345;
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    const AddressFields garbage = DecodeRecord(random);
    // What decodes re-encodes into a record of the right size, whatever it held.
    EXPECT_EQ(EncodeRecord(garbage).size(), static_cast<size_t>(kRecordSize));
}
