/*
 * Checks that an address record turned into vCard text reads back unchanged, that cards laid out
 * in other ways land in the right fields, and that what finds no place is reported. Most tests
 * hand text or fixture bytes straight to ParseVcards and compare the fields and the notHeld list
 * of the cards that come back. The import and export tests go through an AddressBook on an open
 * AddressFile: dialog answers are queued first, the job runs, then messages and records are
 * examined. Messages pile up in world.dialogs between jobs, so they are cleared before they are
 * counted again.
 */
#include "address/vcard.h"

#include <gtest/gtest.h>

#include "address/vcard_exchange.h"
#include "core/cp932.h"
#include "core/text.h"
#include "core/utf8.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

class VcardTest : public WorldTest {
protected:
    std::vector<VcardContact> ReadFixture(const std::string& name)
    {
        return ParseVcards(ReadBytes(DataPath("vcard/" + name)));
    }
    // Must stay above book, whose initializer takes it: members are built in declaration order and
    // destroyed in reverse.
    AddressFile file;
    AddressBook book{world.context, file};
};

// Matches by substring, so a test can give just the telling part of an item, such as "鍵", and
// leave the wording around it free. A card with an empty notHeld list mentions nothing.
bool Mentions(const VcardContact& contact, const std::string& words)
{
    for (const std::string& item : contact.notHeld)
        if (item.find(words) != std::string::npos) return true;
    return false;
}

// A record chosen to be hard to carry over. Phone2 and Notes3 hold the comma, semicolon and
// backslash that vCard text has to escape. Notes2 is left empty between two filled notes, and
// CardMark2 between two set marks, so a reader that closes up gaps would put the later values in
// the wrong slot.
AddressFields Everything()
{
    AddressFields f;
    f[AddressField::Id] = "S";
    f[AddressField::Birthday] = "19991225";
    f[AddressField::Name] = "山田 太郎(やまちゃん)";
    f[AddressField::Phone1] = "03-1234-5678";
    f[AddressField::Phone2] = "090,1;2\\3";
    f[AddressField::PostalCode] = "100-0001";
    f[AddressField::Address] = "東京都千代田区千代田1-1 皇居前ビル3F";
    f[AddressField::Notes1] = "一行目";
    f[AddressField::Notes3] = "三行目: a;b,c";
    f[AddressField::Furigana] = "ﾔﾏﾀﾞ ﾀﾛｳ";
    f[AddressField::CardMark1] = "1";
    f[AddressField::CardMark3] = "1";
    return f;
}

}  // namespace

TEST_F(VcardTest, ACardReadsBackAsTheAddressItWasMadeOf)
{
    AddressFields odd = NamedFields("ひとり");
    odd[AddressField::Birthday] = "S40.1.1";  // not a date: kept in a property of our own
    odd[AddressField::Furigana] = "ひとり";
    // The blank record matters too: it must still make exactly one card, and that card must read
    // back as a blank record.
    for (const AddressFields& fields : {Everything(), odd, AddressFields{}}) {
        const std::string card = BuildVcard(fields);
        const std::vector<VcardContact> back = ParseVcards(card);
        ASSERT_EQ(back.size(), 1u) << card;
        EXPECT_EQ(back[0].fields, fields) << card;
        EXPECT_TRUE(back[0].notHeld.empty()) << (back[0].notHeld.empty() ? "" : back[0].notHeld[0]);
    }
}

TEST_F(VcardTest, CardsAreVersionFourWithFoldedCrLfLines)
{
    AddressFields fields = Everything();
    // 30 letters and 20 kana of three bytes each make 90 bytes of UTF-8, more than one 75-byte
    // line can hold, so the note has to be folded.
    fields[AddressField::Notes2] = std::string(30, 'x') + "あいうえおかきくけこさしすせそたちつてと";
    const std::string card = BuildVcard(fields);
    // The first line is 13 bytes with its CR LF and the second 11, so 25 bytes reach just past the
    // second line's CR.
    EXPECT_EQ(card.substr(0, 25), "BEGIN:VCARD\r\nVERSION:4.0\r");
    EXPECT_NE(card.find("\r\nFN:山田 太郎(やまちゃん)\r\n"), std::string::npos);
    // The space splits both the name and its reading into family and given parts. The bracketed
    // nickname stays with the given name, and the comma between the two readings needs the quotes
    // around the parameter value.
    EXPECT_NE(card.find("\r\nN;SORT-AS=\"ﾔﾏﾀﾞ,ﾀﾛｳ\":山田;太郎(やまちゃん);;;\r\n"), std::string::npos);
    EXPECT_NE(card.find("\r\nX-PHONETIC-LAST-NAME:ﾔﾏﾀﾞ\r\n"), std::string::npos);
    // The stored number is 090,1;2\3: each of its three special characters gains one backslash.
    EXPECT_NE(card.find("\r\nTEL;VALUE=text:090\\,1\\;2\\\\3\r\n"), std::string::npos);
    // The address goes whole into the third of the seven ADR parts, the street, and the postal
    // code into the sixth.
    EXPECT_NE(card.find("\r\nADR:;;東京都千代田区千代田1-1 皇居前ビル3F;;;100-0001;\r\n"), std::string::npos);
    EXPECT_NE(card.find("\r\nBDAY:19991225\r\n"), std::string::npos);
    // Only the start of the note is looked for, since a fold further on would break up a longer
    // match.
    EXPECT_NE(card.find("\r\nNOTE:一行目\\n"), std::string::npos);
    size_t start = 0;
    // Walks the physical lines. The 75 counts bytes, not characters, and leaves out the CR LF,
    // which the step of two skips.
    while (start < card.size()) {
        const size_t end = card.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        EXPECT_LE(end - start, 75u) << card.substr(start, end - start);
        start = end + 2;
    }
    // Folding must leave no trace once the card is read again.
    EXPECT_EQ(ParseVcards(card)[0].fields, fields);
}

TEST_F(VcardTest, ReadsTheVersionFourExampleAndReportsWhatHasNoPlace)
{
    const std::vector<VcardContact> cards = ReadFixture("rfc6350_example.vcf");
    ASSERT_EQ(cards.size(), 1u);
    const AddressFields& f = cards[0].fields;
    EXPECT_EQ(f[AddressField::Name], "Pat Example");
    // Two hyphens take the place of a missing year, followed by month and day.
    EXPECT_EQ(f[AddressField::Birthday], "--0203");
    EXPECT_EQ(f[AddressField::PostalCode], "G1V 2M2");
    // The parts of the address are joined with a comma and a space, while the postal code is taken
    // out into its own field.
    EXPECT_EQ(f[AddressField::Address], "Suite D2-630, 2875 Laurier, Quebec, QC, Canada");
    EXPECT_EQ(f[AddressField::Phone1], "+1-418-555-0154;ext=102");
    EXPECT_EQ(f[AddressField::Phone2], "+1-418-555-0101");
    // Some entries check a value together with its label, others the label alone, because Mentions
    // accepts any part of an item.
    for (const char* lost : {"メール pat@example.com", "所属 Example Labs", "URL http://example.org",
                             "記念日", "位置", "鍵", "言語 fr"})
        EXPECT_TRUE(Mentions(cards[0], lost)) << lost;
}

TEST_F(VcardTest, ReadsSeveralVersionThreeCards)
{
    const std::vector<VcardContact> cards = ReadFixture("rfc2426_two_cards.vcf");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].fields[AddressField::Name], "Robin Sample");
    EXPECT_EQ(cards[0].fields[AddressField::Address], "6544 Long Drive, Raleigh, NC, U.S.A.");
    EXPECT_EQ(cards[0].fields[AddressField::PostalCode], "27613-3502");
    // The fax is no phone number: it is listed.
    EXPECT_EQ(cards[0].fields[AddressField::Phone1], "+1-919-555-9515");
    EXPECT_EQ(cards[0].fields[AddressField::Phone2], "");
    EXPECT_TRUE(Mentions(cards[0], "FAX +1-919-555-9564"));
    EXPECT_TRUE(Mentions(cards[0], "メール robin@example.com"));
    EXPECT_EQ(cards[1].fields[AddressField::Name], "Jo Sample");
    EXPECT_EQ(cards[1].fields[AddressField::Birthday], "19531015");
    EXPECT_EQ(cards[1].fields[AddressField::Notes1], "First line");
    EXPECT_EQ(cards[1].fields[AddressField::Notes2], "second, with a comma");
    // Losses are kept per card: those of the first must not show up in the second.
    EXPECT_TRUE(cards[1].notHeld.empty());
}

TEST_F(VcardTest, ReadsShiftJisAndQuotedPrintableFromAPhone)
{
    // ParseVcards is given bare bytes and no character set, so it has to work that out from the
    // input itself. The expected values below are UTF-8.
    const std::vector<VcardContact> cards = ReadFixture("phone_v30_sjis_qp.vcf");
    ASSERT_EQ(cards.size(), 1u);
    const AddressFields& f = cards[0].fields;
    EXPECT_EQ(f[AddressField::Name], "山田 太郎");
    EXPECT_EQ(f[AddressField::Furigana], "ﾔﾏﾀﾞ ﾀﾛｳ");
    EXPECT_EQ(f[AddressField::Phone1], "090-1234-5678");
    EXPECT_EQ(f[AddressField::Address], "東京都千代田区千代田1-1");
    EXPECT_EQ(f[AddressField::PostalCode], "100-0001");
    EXPECT_EQ(f[AddressField::Notes1], "電話は夜に。");
}

TEST_F(VcardTest, WhatARecordCannotHoldIsReported)
{
    // Goes past each limit of a record in one card: a character that code page 932 lacks, a third
    // telephone number, a second address, and a note longer than the note fields together.
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + std::string(30, 'A') +
                             "🍣\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\n"
                             "ADR:;;a;;;1;\r\nADR:;;b;;;2;\r\nNOTE:" +
                             std::string(300, 'n') +
                             "\r\nEND:VCARD\r\n"
                             // No END line: the last card is still read.
                             "BEGIN:VCARD\r\nFN:Last\r\n";
    const std::vector<VcardContact> cards = ParseVcards(card);
    ASSERT_EQ(cards.size(), 2u);
    for (const char* lost :
         {"3番目からの電話 3", "2番目からの住所", "備考の入りきらない部分", "氏名の保存できない文字"})
        EXPECT_TRUE(Mentions(cards[0], lost)) << lost;
    // The four note fields take 70 bytes each, 280 of the 300 letters; the 20 left over are what
    // the list reports.
    EXPECT_EQ(cards[0].fields[AddressField::Notes4], std::string(70, 'n'));
    EXPECT_EQ(cards[1].fields[AddressField::Name], "Last");
    // Lines outside a BEGIN:VCARD are not taken for a card, even when they look like properties.
    EXPECT_TRUE(ParseVcards("no cards here\r\nFN:x\r\n").empty());
}

TEST_F(VcardTest, ImportListsLossesFirstAndExportAppendsEveryLiveRecord)
{
    // The second record is written as deleted, so three records hold only two live ones.
    WriteBytes("JYUSHO.DAT", RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("gone"), true) +
                                 RecordBytes(NamedFields("ﾔﾏﾀﾞ")));
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    world.dialogs.answers = {DialogAnswer::Ok};
    ExportVcardFile(book, "OUT.VCF");
    EXPECT_EQ(ParseVcards(ReadBytes("OUT.VCF")).size(), 2u);
    // Record numbers count the deleted record, so the last live one exported is number 3, not 2.
    EXPECT_EQ(world.state.CurrentRecordNo, 3);

    // The exported cards come back without a question about losses.
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok};
    ImportVcardFile(book, "OUT.VCF");
    // Just the opening question was shown. A second message would mean that the import found
    // something it could not keep.
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    // The two cards are appended behind the three existing records, as numbers 4 and 5; the
    // deleted slot is not used again.
    ASSERT_EQ(file.RecordCount(), 5);
    EXPECT_EQ(NameOf(file, 4), "山田");
    EXPECT_EQ(NameOf(file, 5), "ﾔﾏﾀﾞ");

    // A card that loses something is listed, and Cancel writes nothing.
    WriteBytes("IN.VCF", "BEGIN:VCARD\r\nFN:Mail Only\r\nEMAIL:m@example.com\r\nEND:VCARD\r\n");
    world.dialogs.messages.clear();
    // Ok starts the import and Cancel answers the list of losses, which is shown before anything
    // is written.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    ImportVcardFile(book, "IN.VCF");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    // An entry gives the card's position in the file, its name, and then what would be lost.
    EXPECT_NE(world.dialogs.messages[1].text.find("1件目 Mail Only: メール m@example.com"),
              std::string::npos);
    EXPECT_EQ(file.RecordCount(), 5);

    // Never into a CSV file, which the cards would spoil.
    world.dialogs.messages.clear();
    // The second Ok is for the message that refuses the target; the bytes of the CSV file must
    // then be unchanged.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    WriteBytes("JYUSHO.CSV", "a\r\n");
    ExportVcardFile(book, "JYUSHO.CSV");
    EXPECT_EQ(ReadBytes("JYUSHO.CSV"), "a\r\n");
    EXPECT_EQ(world.dialogs.messages.size(), 2u);
}

TEST_F(VcardTest, ReadsAJapanesePhonesVersionTwoOneExport)
{
    const std::vector<VcardContact> cards = ReadFixture("phone_v21_sjis.vcf");
    // The agent's card is a card of its own, given before the card that holds it; the card
    // with only an e-mail address is read, to be listed rather than added.
    ASSERT_EQ(cards.size(), 3u);
    const AddressFields& agent = cards[0].fields;
    EXPECT_EQ(agent[AddressField::Name], "秘書 花子");
    EXPECT_EQ(agent[AddressField::Phone1], "03-9999-0000");
    const VcardContact& keiko = cards[1];
    const AddressFields& f = keiko.fields;
    EXPECT_EQ(f[AddressField::Name], "高橋 恵子");
    EXPECT_EQ(f[AddressField::Furigana], "ﾀｶﾊｼ ｹｲｺ");
    EXPECT_EQ(f[AddressField::Phone1], "03-3333-4444");
    EXPECT_EQ(f[AddressField::Phone2], "090-7777-8888");
    EXPECT_EQ(f[AddressField::Address], "〒150-0001 東京都渋谷区");
    // A backslash is an ordinary character in this vCard 2.1 text. Treated as an escape, as in
    // 3.0, the \n of the path would become a line break and split the note.
    EXPECT_EQ(f[AddressField::Notes1], "保存先 C:\\temp\\new");
    for (const char* lost : {"FAX 03-1111-2222", "ポケベル 020-555-6666", "メール keiko@example.jp"})
        EXPECT_TRUE(Mentions(keiko, lost)) << lost;
    EXPECT_FALSE(Mentions(keiko, "音声"));
    // A card counts as empty when none of its content has a place in a record, even though its
    // e-mail address is there to be listed.
    EXPECT_TRUE(IsEmptyCard(cards[2]));
    EXPECT_FALSE(IsEmptyCard(keiko));
}

TEST_F(VcardTest, ReadsLineEndsReadingsAndMarksAsOtherProgramsWriteThem)
{
    // One input card and the single field it is meant to prove; what names the case in a failure
    // message.
    struct Case {
        const char* what;
        std::string card;
        AddressField field;
        const char* expected;
    };
    // Builds a card from a body whose lines are separated by |, so that one body can be tried with
    // different line ends. "FN:a|TEL:1" gives five lines: BEGIN, VERSION, FN:a, TEL:1 and END. A
    // value in the body can therefore not contain a | itself.
    const auto card = [](const std::string& body, const std::string& end = "\r\n") {
        std::string text = "BEGIN:VCARD" + end + "VERSION:3.0" + end;
        size_t start = 0;
        while (start < body.size()) {
            const size_t stop = body.find('|', start);
            text += body.substr(start, stop - start) + end;
            // The last piece has no | behind it. Without this exit, npos + 1 would wrap to 0 and
            // the loop would start over for ever.
            if (stop == std::string::npos) break;
            start = stop + 1;
        }
        return text + "END:VCARD" + end;
    };
    // In the first case the continuation line starts with two spaces: the first only marks the
    // fold, the second is text, which gives "二 行目". In the birthday cases the year is dropped only
    // if it equals the one named in the parameter, so 1604 becomes --1225 but 1960 stays. In the
    // last case the number typed as both work and fax is passed over, and the plain work number
    // becomes Phone1.
    const Case cases[] = {
        {"CR CR LF line ends", card("FN:山田 花子|NOTE:一行目\\n二|  行目", "\r\r\n"), AddressField::Notes2,
         "二 行目"},
        {"CR line ends", card("FN:山田 花子|TEL:03-1", "\r"), AddressField::Phone1, "03-1"},
        {"a byte order mark in front, as Outlook exports", "\xEF\xBB\xBF" + card("FN:山田 花子|TEL:03-1"),
         AddressField::Phone1, "03-1"},
        {"SORT-AS with a comma", card("N;SORT-AS=\"たなか,じろう\":田中;次郎;;;"), AddressField::Furigana,
         "たなか じろう"},
        {"SORT-AS with a semicolon", card("N;SORT-AS=\"あんどう;ろいど\":安藤;ろいど;;;"),
         AddressField::Furigana, "あんどう ろいど"},
        {"SORT-STRING of vCard 3.0", card("FN:a|SORT-STRING:すずき いちろう"), AddressField::Furigana,
         "すずき いちろう"},
        {"a yearless birthday", card("FN:a|BDAY;X-APPLE-OMIT-YEAR=1604:1604-12-25"), AddressField::Birthday,
         "--1225"},
        {"a real year beside the omitted one", card("FN:a|BDAY;X-APPLE-OMIT-YEAR=1604:1960-12-25"),
         AddressField::Birthday, "19601225"},
        {"escaped card marks", card("FN:a|X-TOMOKA-CARDS:1\\;0\\;1"), AddressField::CardMark3, "1"},
        {"a capital N escape is a line break", card("FN:a|NOTE:上\\N下"), AddressField::Notes2, "下"},
        {"a 3.0 backslash is an escape", card("FN:a|NOTE:C:\\\\temp"), AddressField::Notes1, "C:\\temp"},
        {"a label when there is no address", card("FN:a|LABEL:大阪府大阪市北区1-1"), AddressField::Address,
         "大阪府大阪市北区1-1"},
        {"the address rather than the label", card("FN:a|LABEL:x|ADR:;;大阪市;;;530-0001;"),
         AddressField::Address, "大阪市"},
        {"a work number is a phone", card("FN:a|TEL;TYPE=WORK,FAX:1|TEL;TYPE=WORK:2"), AddressField::Phone1,
         "2"},
    };
    for (const Case& c : cases) {
        const std::vector<VcardContact> cards = ParseVcards(c.card);
        ASSERT_EQ(cards.size(), 1u) << c.what;
        EXPECT_EQ(cards[0].fields[c.field], c.expected) << c.what;
    }
    // The same marks seen from their other end: 1;0;1 sets the first as well as the third. The
    // card has no name and is still returned.
    EXPECT_EQ(ParseVcards(card("X-TOMOKA-CARDS:1\\;0\\;1"))[0].fields[AddressField::CardMark1], "1");
}

TEST_F(VcardTest, AnAgentCardNeverWipesTheCardThatHoldsIt)
{
    // vCard 2.1 writes the agent's card on its own lines, 3.0 as one escaped text.
    for (const std::string& agent :
         {std::string("AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Agent;Ann\r\nTEL:2\r\nEND:VCARD\r\n"),
          std::string("AGENT:BEGIN:VCARD\\nVERSION:3.0\\nFN:Agent Ann\\nTEL:2\\nEND:VCARD\\n\r\n")}) {
        // The agent sits in the middle, with properties of the holder on both sides, so the reader
        // must put the outer card aside and take it up again. The differing numbers and names show
        // any mixing of the two.
        const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Boss Bea\r\nTEL:1\r\n" + agent +
                                 "NOTE:after the agent\r\nEND:VCARD\r\n";
        const std::vector<VcardContact> cards = ParseVcards(text);
        // The inner card is finished first and therefore comes first.
        ASSERT_EQ(cards.size(), 2u) << text;
        EXPECT_EQ(cards[0].fields[AddressField::Name], "Agent Ann");
        EXPECT_EQ(cards[0].fields[AddressField::Phone1], "2");
        EXPECT_EQ(cards[1].fields[AddressField::Name], "Boss Bea");
        EXPECT_EQ(cards[1].fields[AddressField::Phone1], "1");
        EXPECT_EQ(cards[1].fields[AddressField::Notes1], "after the agent");
    }
}

TEST_F(VcardTest, LongLinesFoldAtSeventyFiveBytesBetweenCharacters)
{
    // Notes of every length around the folds, ASCII and three-byte characters at each
    // offset, so that the second and third folds are met too.
    for (int lead = 0; lead < 3; ++lead) {
        for (const std::string& unit : {std::string("x"), std::string("あ")}) {
            AddressFields fields;
            for (int slot = 0; slot < 4; ++slot) {
                // The run of a's is zero to five bytes long over all rounds, which shifts the
                // three-byte characters so that a fold meets them at their first, second and third
                // byte. The note is then filled until one more unit would pass the 70 a field
                // holds.
                std::string note(static_cast<size_t>(lead + slot), 'a');
                while (ByteWidth(note + unit) <= 70) note += unit;
                // Relies on the four note fields having consecutive enumerator values.
                fields.values[static_cast<int>(AddressField::Notes1) + slot] = note;
            }
            const std::string card = BuildVcard(fields);
            size_t start = 0, longest = 0;
            while (start < card.size()) {
                const size_t end = card.find("\r\n", start);
                ASSERT_NE(end, std::string::npos);
                const std::string line = card.substr(start, end - start);
                EXPECT_LE(line.size(), 75u) << line;
                // Every physical line is whole UTF-8: no character is cut by a fold.
                for (size_t i = 0; i < line.size();) {
                    // A length of zero means a broken sequence. The assertion must stop the test
                    // there, as i would no longer move forward.
                    const size_t length = Utf8SequenceLength(line, i);
                    ASSERT_NE(length, 0u) << line;
                    i += length;
                }
                longest = std::max(longest, line.size());
                start = end + 2;
            }
            // ASCII lines use the whole width: a fold is never made early.
            if (unit == "x") {
                // Kana lines are not held to this: a character that does not fit moves down whole
                // and can leave up to two bytes unused.
                EXPECT_EQ(longest, 75u);
            }
            EXPECT_EQ(ParseVcards(card)[0].fields, fields) << card;
        }
    }
}

TEST_F(VcardTest, ABirthdayWithoutAYearGoesOutAsItCameIn)
{
    AddressFields fields = NamedFields("a");
    fields[AddressField::Birthday] = "--1225";
    const std::string card = BuildVcard(fields);
    // The card carries a full date and a parameter naming 1604 as the year to ignore, so reading
    // it gives --1225 again.
    EXPECT_NE(card.find("\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-12-25\r\n"), std::string::npos) << card;
    EXPECT_EQ(ParseVcards(card)[0].fields, fields);
}

TEST_F(VcardTest, ACardWithNothingToKeepIsListedNotAddedAndStoppingFirstWritesNothing)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.VCF",
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kept\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:only@example.jp\r\nEND:VCARD\r\n");
    // One answer each for the opening question, the list of losses and the closing count.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    ImportVcardFile(book, "IN.VCF");
    const std::vector<std::string> texts = world.dialogs.Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Nothing stands between the number and the colon because this card has no name.
    EXPECT_NE(texts[1].find("2件目 : 住所録に入る項目がないため追加しません、メール only@example.jp"),
              std::string::npos)
        << texts[1];
    // The first figure counts the cards read, the second the records written, so the listed card
    // is in the first only.
    EXPECT_EQ(texts[2], "2件のvCardを読み、1件追加しました。");
    ASSERT_EQ(file.RecordCount(), 1);
    EXPECT_EQ(NameOf(file, 1), "Kept");

    // Cancel while the file is first read: nothing is written.
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    // The callback stops the job by returning false. The closing message must then say that
    // nothing was added, and the one record from the first import must still be alone.
    ImportVcardFile(book, "IN.VCF", [](std::int64_t) { return false; });
    EXPECT_EQ(world.dialogs.Texts().back(), "中止しました。0件追加しました。");
    EXPECT_EQ(file.RecordCount(), 1);

    // A huge name is shown cut in the list.
    WriteBytes("IN.VCF", "BEGIN:VCARD\r\nFN:" + std::string(100000, 'A') + "\r\nEMAIL:a@b\r\nEND:VCARD\r\n");
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    ImportVcardFile(book, "IN.VCF");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    // The name alone is 100000 bytes, so this holds only if it is shortened; the next check finds
    // 40 letters and an ellipsis.
    EXPECT_LT(world.dialogs.messages[1].text.size(), 300u);
    EXPECT_NE(world.dialogs.messages[1].text.find("1件目 " + std::string(40, 'A') + "…:"), std::string::npos);
}
