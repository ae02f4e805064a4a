#include "address/postal_dictionary.h"

#include <gtest/gtest.h>

#include "address/postal_code_check.h"
#include "address/postal_code_text.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

// The table built from the few real rows of tests/data/postal/rows.json.
PostalDictionary SmallDictionary()
{
    return PostalDictionary(TOMOKA_POSTAL_SMALL_TABLE);
}

std::vector<std::string> Codes(const std::vector<PostalTown>& towns)
{
    std::vector<std::string> codes;
    for (const PostalTown& town : towns) codes.push_back(town.code);
    return codes;
}

// A record with more than the code and the address, so that a rewrite shows what it keeps.
AddressFields Postal(const std::string& name, const std::string& code, const std::string& address)
{
    AddressFields fields = PostalFields(name, code, address);
    fields[AddressField::Phone1] = "03-1111-2222";
    fields[AddressField::Notes1] = "  備考 ";
    return fields;
}

}  // namespace

TEST(PostalCodeText, ReadsTypedCodes)
{
    const struct {
        const char* typed;
        const char* digits;  // "" when it is no complete code
    } cases[] = {
        {"1000001", "1000001"},
        {"100-0001", "1000001"},
        {"１００－０００１", "1000001"},
        {"１０００００１", "1000001"},
        {"〒100-0001", "1000001"},
        {" 100ー0001 ", "1000001"},
        {"100-01", ""},
        {"10000011", ""},
        {"1000-001", ""},
        {"100--0001", ""},
        {"a1000001", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> code = SevenDigitCode(c.typed);
        EXPECT_EQ(code.value_or(""), c.digits) << c.typed;
    }
    EXPECT_EQ(PostalCodeDigits("１００-01"), "10001");
    EXPECT_EQ(FormatPostalCode("0600001"), "060-0001");
    EXPECT_EQ(AddressKey("東京都 千代田区\u3000大手町1-2"), "東京都千代田区大手町１-２");
}

TEST(PostalDictionary, FindsTheTownsOfACode)
{
    PostalDictionary dictionary = SmallDictionary();
    EXPECT_EQ(dictionary.TownsOfCode("1000001"),
              (std::vector<PostalTown>{{"1000001", "東京都千代田区千代田"}}));
    EXPECT_EQ(dictionary.TownsOfCode("0600001"),
              (std::vector<PostalTown>{{"0600001", "北海道札幌市中央区北一条西"}}));
    // One code, two towns, in the table's order.
    EXPECT_EQ(dictionary.TownsOfCode("0110951"),
              (std::vector<PostalTown>{{"0110951", "秋田県秋田市土崎港古川町"},
                                       {"0110951", "秋田県秋田市土崎港相染町"}}));
    // An office's own code is not a town.
    EXPECT_TRUE(dictionary.TownsOfCode("0018501").empty());
    for (const char* unknown : {"1000002", "9999999", "0000000", "100000", "abcdefg"})
        EXPECT_TRUE(dictionary.TownsOfCode(unknown).empty()) << unknown;
}

TEST(PostalDictionary, FindsTheLongestTownAnAddressStartsWith)
{
    PostalDictionary dictionary = SmallDictionary();
    const struct {
        const char* address;
        std::vector<std::string> codes;
    } cases[] = {
        {"東京都千代田区千代田1-1", {"1000001"}},
        {"東京都 千代田区 大手町１丁目２番地", {"1000004"}},
        {"東京都千代田区丸の内二丁目", {"1000005"}},
        {"東京都千代田区永田町1", {"1000000"}},  // a town the rows do not hold: the city's code
        {"東京都大島町元町3", {"1000101"}},
        {"北海道札幌市北区北十条西4丁目", {"0010010", "0600810"}},
        {"沖縄県八重山郡与那国町与那国", {"9071801"}},
        {"千代田区千代田1-1", {}},
        {"東京都", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Codes(dictionary.TownsOfAddress(c.address)), c.codes) << c.address;
}

class PostalTableFileTest : public TempDirTest {};

TEST_F(PostalTableFileTest, AMissingOrDamagedTableAnswersNothing)
{
    const std::string bytes = ReadBytes(TOMOKA_POSTAL_SMALL_TABLE);
    ASSERT_GT(bytes.size(), 100u);
    // Cut short; the first row (behind the header and the cities) with its town outside the
    // file or a code beyond seven digits; another kind of file; an empty file.
    const size_t cities = static_cast<unsigned char>(bytes[12]);
    std::string pointing = bytes;
    pointing[28 + cities * 8 + 7] = '\x7f';
    std::string longCode = bytes;
    longCode[28 + cities * 8 + 3] = '\x7f';
    std::string magic = bytes;
    magic[0] = 'X';
    for (const std::string& broken :
         {bytes.substr(0, bytes.size() - 1), pointing, longCode, magic, std::string()}) {
        WriteBytes("postal_codes.bin", broken);
        PostalDictionary dictionary("postal_codes.bin");
        EXPECT_TRUE(dictionary.Present());
        EXPECT_TRUE(dictionary.TownsOfCode("1000001").empty());
        EXPECT_TRUE(dictionary.TownsOfAddress("東京都千代田区千代田").empty());
    }
    PostalDictionary missing("missing_postal_codes.bin");
    EXPECT_FALSE(missing.Present());
    EXPECT_TRUE(missing.TownsOfCode("1000001").empty());
    // Another table from the next lookup on.
    missing.SetPath(TOMOKA_POSTAL_SMALL_TABLE);
    EXPECT_EQ(missing.TownsOfCode("1000001").size(), 1u);
}

TEST(PostalDictionary, TheWholeTableWhenTheBuildHasIt)
{
    if (std::string(TOMOKA_POSTAL_FULL_TABLE).empty()) GTEST_SKIP() << "the build has no postal-code table";
    PostalDictionary dictionary(TOMOKA_POSTAL_FULL_TABLE);
    EXPECT_EQ(dictionary.TownsOfCode("1000001"),
              (std::vector<PostalTown>{{"1000001", "東京都千代田区千代田"}}));
    EXPECT_EQ(Codes(dictionary.TownsOfAddress("東京都千代田区永田町１丁目７－１")),
              std::vector<std::string>{"1000014"});
    EXPECT_EQ(Codes(dictionary.TownsOfAddress("大阪府大阪市北区梅田3丁目1番1号")),
              std::vector<std::string>{"5300001"});
    EXPECT_EQ(dictionary.TownsOfCode("9071801").size(), 1u);
}

class PostalCheckTest : public TempDirTest {};

TEST_F(PostalCheckTest, ProposesSevenDigitCodesAndRewritesOnlyTheAcceptedRecords)
{
    const std::vector<AddressFields> records = {
        Postal("旧番号", "100-01", "東京都大島町元町1-2"),      // 1: old code in its area
        Postal("正しい", "100-0001", "東京都千代田区千代田1"),  // 2: right
        Postal("空", "", "東京都千代田区大手町1丁目"),          // 3: missing
        Postal("違う", "060-0001", "東京都千代田区丸の内2"),    // 4: another town's code
        Postal("不明", "", "どこか"),                           // 5: an address the dictionary does not know
        Postal("消した", "", "東京都千代田区千代田"),           // 6: deleted
        Postal("事業所", "001-8501", "北海道札幌市北区北二十九条西2丁目"),  // 7: an office's code
        Postal("旧番号2", "100", "東京都大島町岡田"),                       // 8: three digits
        // 9: a town the rows do not hold finds only its city, whose town's code it has
        Postal("町名違い", "100-0004", "東京都千代田区永田町1"),
    };
    std::string bytes;
    for (size_t i = 0; i < records.size(); ++i) bytes += RecordBytes(records[i], i == 5);
    WriteBytes("JYUSHO.DAT", bytes);
    AddressFile file;
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    PostalDictionary dictionary = SmallDictionary();

    const PostalCheck check = CheckPostalCodes(file, dictionary);
    EXPECT_FALSE(check.readFailed);
    std::vector<std::pair<int, std::string>> proposed;
    for (const PostalProposal& p : check.proposals)
        proposed.emplace_back(p.recordNo, p.oldCode + ">" + p.newCode);
    EXPECT_EQ(proposed,
              (std::vector<std::pair<int, std::string>>{
                  {1, "100-01>100-0101"}, {3, ">100-0004"}, {4, "060-0001>100-0005"}, {8, "100>100-0102"}}));

    // Records 1 and 4 are accepted; 3 and 8 are not.
    const PostalRewrite rewrite = RewritePostalCodes(file, {check.proposals[0], check.proposals[2]});
    EXPECT_FALSE(rewrite.writeFailed);
    EXPECT_EQ(rewrite.changed, (std::vector<std::int32_t>{1, 4}));
    std::string expected = bytes;
    // The slot holds "100-01", its continuation in the tail the last two digits.
    expected.replace(92, 6, "100-01").replace(462, 2, "01");
    expected.replace(3 * 512 + 92, 6, "100-00").replace(3 * 512 + 462, 2, "05");
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), expected);
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(1))[AddressField::PostalCode], "100-0101");

    // Once written, the check has nothing more to say about them, and an outdated proposal
    // is not written again.
    EXPECT_EQ(CheckPostalCodes(file, dictionary).proposals.size(), 2u);
    EXPECT_TRUE(RewritePostalCodes(file, {check.proposals[0]}).changed.empty());
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), expected);
}

TEST_F(PostalCheckTest, NeighboursAreWrittenWholeAndARecordChangedSinceTheCheckIsLeftAlone)
{
    std::string bytes;
    for (const char* name : {"一", "二", "三", "四"})
        bytes += RecordBytes(Postal(name, "100-01", "東京都大島町元町"));
    WriteBytes("JYUSHO.DAT", bytes);
    AddressFile file;
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    PostalDictionary dictionary = SmallDictionary();
    std::vector<PostalProposal> proposals = CheckPostalCodes(file, dictionary).proposals;
    ASSERT_EQ(proposals.size(), 4u);
    // Record 3 gets another code after the check; the proposals come in any order.
    AddressFields third = Postal("三", "100-0102", "東京都大島町元町");
    ASSERT_TRUE(file.WriteRecord(3, EncodeRecord(third)));
    std::swap(proposals[0], proposals[3]);

    const PostalRewrite rewrite = RewritePostalCodes(file, proposals);
    EXPECT_FALSE(rewrite.writeFailed);
    EXPECT_EQ(rewrite.changed, (std::vector<std::int32_t>{1, 2, 4}));
    std::string expected = bytes;
    for (const int n : {0, 1, 3}) expected.replace(static_cast<size_t>(n) * 512 + 462, 2, "01");
    expected.replace(2 * 512, 512, RecordBytes(third));
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), expected);
}
