// A generated file of cards with every kind of line the reader knows, read the plain way
// (ParseVcards) and by the import, pinned byte for byte: the fields and losses of every card
// against a stored listing, and the records the import writes against the parsed cards.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>

#include "address/vcard.h"
#include "address/vcard_exchange.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

// Lines of a card's inside; several stand for a run of lines (a 2.1 agent's card).
const char* const kLines[] = {
    "VERSION:2.1",
    "VERSION:3.0",
    "VERSION:4.0",
    "FN:山田 太郎",
    "FN:Jo\\,hn\\nSmith\\\\x",
    "fn:lower case",
    "FN;CHARSET=SHIFT_JIS:\x8eR\x93"
    "c \x91\xbe\x98Y",
    "FN:\x8eR\x93"
    "c",
    "FN;CHARSET=UTF-8:bad\xff\xfe byte",
    "FN;CHARSET=ISO-8859-1:caf\xe9",
    "FN;CHARSET=EUC-JP:\xbb\xb3\xc5\xc4",
    "FN;CHARSET=X-NO-SUCH-CHARSET:plain",
    "FN:😀 絵文字〜−",
    "FN:とても長い名前のひとですとても長い名前のひとですとても長い名前のひとですとても長い名前のひとです",
    "N:山田;太郎;;;",
    "N;SORT-AS=\"やまだ,たろう\":Yamada;Taro;;;",
    "N;CHARSET=SHIFT_JIS;SORT-AS=\x82\xe2\x82\xdc\x82\xbe:\x8eR\x93"
    "c;\x91\xbe\x98Y",
    "N:a\\;b;c\\,d;e",
    "N:Only",
    "SORT-STRING:やまだ たろう",
    "SORT-STRING:あんどう;ろいど",
    "X-PHONETIC-LAST-NAME:やまだ",
    "X-PHONETIC-FIRST-NAME:たろう",
    "X-FURIGANA-LAST-NAME:ﾔﾏﾀﾞ",
    "X-FURIGANA-FIRST-NAME:ﾀﾛｳ",
    "SOUND;TYPE=X-IRMC-N;CHARSET=SHIFT_JIS:\x82\xe2\x82\xdc\x82\xbe;\x82\xbd\x82\xeb\x82\xa4;;;",
    "SOUND;TYPE=X-IRMC-N:やまだ;たろう;;;",
    "SOUND;ENCODING=b:QUJD",
    "TEL;TYPE=CELL:090-1111-2222",
    "TEL;TYPE=HOME:03-1234-5678",
    "TEL;TYPE=FAX:03-1234-5679",
    "TEL;TYPE=FAX,VOICE:03-9999-0000",
    "TEL;TYPE=\"home,voice\";VALUE=uri:tel:+81-3-1111-2222",
    "TEL;VALUE=TEXT:tel:not a uri",
    "TEL;TYPE=PAGER:0120",
    "TEL;CELL:080-2.1-bare",
    "TEL;type=modem:0311",
    "TEL:tel:+1-555-0100",
    "ADR;TYPE=HOME:;;千代田1-1;千代田区;東京都;100-0001;日本",
    "ADR;TYPE=WORK:;Suite 5;1 Main St;Springfield;IL;62701;USA",
    "ADR:;;丸の内1丁目 ビル3階;;;1000;Japan",
    "ADR:PO Box 1;;a\\;b\\nc;;;;JP",
    "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=SHIFT_JIS:;;=93=8C=8B=9E=93s;;;1000001;",
    "LABEL:東京都千代田区1-1\\n山田方",
    "LABEL;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab",
    "BDAY:1999-12-25",
    "BDAY:19991225",
    "BDAY:--1225",
    "BDAY:1999-12-25T10:00:00",
    "BDAY;X-APPLE-OMIT-YEAR=1604:1604-12-25",
    "BDAY:S40.1.1",
    "NOTE:年賀状は毎年\\nmemo\\Nthird line",
    "NOTE:ひとつめの長い備考の行は四つの欄のうち一つには入りきらず次の欄へ続いてゆきますそしてさらに続きます"
    "もっと続きますまだまだ続きます",
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=E5=B9=B4=0D=0A=E8=B3=80=\r\n=E7=8A=B6",
    "NOTE;QUOTED-PRINTABLE:soft=\r\nbreak=\r\n and fold",
    "NOTE;ENCODING=QUOTED-PRINTABLE:=41=4g=",
    "NOTE:a\\nb\\nc\\nd\\ne\\nf",
    "X-TOMOKA-ID:S",
    "X-TOMOKA-BIRTHDAY:S40.1.1",
    "X-TOMOKA-CARDS:1;;1",
    "X-TOMOKA-CARDS:1\\;1\\;",
    "EMAIL;TYPE=HOME:taro@example.jp",
    "item1.EMAIL;type=INTERNET:grouped@example.jp",
    "item1.X-ABLABEL:_$!<Other>!$_",
    "URL:https://example.jp/\\;x",
    "ORG:会社;部署",
    "TITLE:課長",
    "PHOTO;ENCODING=b;TYPE=JPEG:AAAABBBBCCCCDDDDEEEEFFFF",
    "CATEGORIES:友人,仕事",
    "X-CUSTOM:ignored",
    "UID:1234",
    "REV:2020-01-01",
    "GEO:35.0;139.0",
    "NICKNAME:たろちゃん",
    "AGENT:BEGIN:VCARD\\nVERSION:3.0\\nFN:代理 花子\\nTEL:03-0000-0000\\nEND:VCARD",
    "AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:秘書\r\nTEL;CELL:090\r\nEND:VCARD",
    "AGENT:http://example.com/agent",
    "no colon on this line",
    "X-QUOTED;X-P=\"a:b;c\":value after quoted colon",
    ";:empty name",
    "",
};

// Lines found outside cards and at odd places.
const char* const kBetween[] = {"", "garbage outside", "END:VCARD", "VERSION:3.0", "BEGIN:VCALENDAR"};
// CRLF stands here three times so that about half of the cards use it; the others get a bare LF, a
// bare CR or a doubled CR.
const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\r\n"};

// A plain remainder instead of a standard distribution: the numbers of mt19937 are fixed by the
// standard, those of the distributions are not, and the stored listings depend on every draw.
std::uint32_t Pick(std::mt19937& random, size_t count)
{
    return static_cast<std::uint32_t>(random() % count);
}

// A line folded at random places (never inside the line end), with a blank or a tab.
std::string Folded(std::mt19937& random, std::string line)
{
    // Entries that bring their own line ends are left whole, and so are three out of four of the
    // others. The draw comes last in the condition, so empty lines and those with a CR use up no
    // random number.
    if (line.empty() || line.find('\r') != std::string::npos || random() % 4 != 0) return line;
    std::string out;
    while (line.size() > 6) {
        // At least one byte is cut off and at least one stays: a line of 10 bytes is cut after 1
        // to 9. The loop therefore ends, no piece is empty, and the last has at most 6 bytes. The
        // cut counts bytes, so it may split a character of several bytes.
        const size_t at = 1 + Pick(random, line.size() - 1);
        out += line.substr(0, at) + (random() % 2 ? "\r\n " : "\r\n\t");
        line.erase(0, at);
    }
    return out + line;
}

// The seed is fixed, so the same number of cards gives the same text on every run. A line added to
// the tables above, or a draw added or moved, changes nearly everything after it and with it the
// stored texts.
std::string Corpus(int cards)
{
    std::mt19937 random(20261220);
    // The UTF-8 byte order mark, which must not keep the first BEGIN line from being recognised.
    std::string out = "\xEF\xBB\xBF";
    for (int c = 0; c < cards; ++c) {
        if (random() % 8 == 0) out += std::string(kBetween[Pick(random, std::size(kBetween))]) + "\r\n";
        // One line end is drawn for the whole card, but folds and the entries with inner line
        // breaks keep CRLF, so a card can mix both.
        const char* const end = kEnds[Pick(random, std::size(kEnds))];
        out += random() % 10 == 0 ? "begin:vcard" : "BEGIN:VCARD";
        out += end;
        // From 0 to 13 lines, so cards with nothing in them occur as well.
        const std::uint32_t lines = Pick(random, 14);
        for (std::uint32_t i = 0; i < lines; ++i)
            out += Folded(random, kLines[Pick(random, std::size(kLines))]) + end;
        // Every card but the last is given an END line here; for the last one a draw decides, so
        // that a file may also stop inside a card.
        if (c + 1 < cards || random() % 2)
            out += std::string(random() % 10 == 0 ? "end:vcard" : "END:VCARD") + end;
    }
    return out;
}

// A value with its control and non-UTF-8 bytes spelled out, one listing line per value.
std::string Shown(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // below.
        const auto b = static_cast<unsigned char>(c);
        // The backslash is spelled out too, so that one in the text is not mistaken for the start
        // of an escape. A line feed, 0x0A, gives the digits 0 and A, hence \x0A; the other bytes
        // go out unchanged.
        if (b < 0x20 || b == '\\') {
            const char digits[] = "0123456789ABCDEF";
            out += std::string("\\x") + digits[b >> 4] + digits[b & 15];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Lists the fields by their index and leaves out the empty ones; the losses follow behind a dash,
// in the order the parser gave them.
std::string Listing(const std::vector<VcardContact>& contacts)
{
    std::string out;
    for (size_t c = 0; c < contacts.size(); ++c) {
        out += "card " + std::to_string(c + 1) + "\n";
        for (int i = 0; i < kAddressFieldCount; ++i)
            if (!contacts[c].fields.values[i].empty())
                out += "  " + std::to_string(i) + " " + Shown(contacts[c].fields.values[i]) + "\n";
        for (const std::string& lost : contacts[c].notHeld) out += "  - " + Shown(lost) + "\n";
    }
    return out;
}

class VcardCorpusTest : public WorldTest {
protected:
    // TOMOKA_WRITE_LISTING=1 stores the text anew after a deliberate change of the reading.
    static void ExpectStored(const std::string& text, const std::string& name)
    {
        const std::string stored = DataPath("vcard/" + name);
        // The stream is a temporary, closed at the end of this statement, so the read below
        // already sees the new text and the comparison holds in such a run.
        if (std::getenv("TOMOKA_WRITE_LISTING")) std::ofstream(stored, std::ios::binary) << text;
        // A plain comparison, because EXPECT_EQ would print both of these long texts.
        EXPECT_TRUE(text == ReadBytes(stored)) << "the text differs from " << stored;
    }
    AddressFile file;
    AddressBook book{world.context, file};
};

}  // namespace

TEST_F(VcardCorpusTest, EveryCardReadsAsTheStoredListingSays)
{
    ExpectStored(Listing(ParseVcards(Corpus(1000))), "corpus_listing.txt");
}

// The cards of one parser reading the bytes line by line.
std::vector<VcardContact> ParsedInOne(const std::string& bytes, bool checkFields)
{
    std::vector<VcardContact> contacts;
    VcardParser parser(
        [&contacts](VcardContact&& contact) {
            contacts.push_back(std::move(contact));
            // True asks the parser for the next card.
            return true;
        },
        checkFields);
    ForEachLine(bytes, [&parser](std::string_view line) { parser.Line(line); });
    // The corpus may end inside a card without an END line, so the parser has to be told that no
    // more lines follow.
    parser.Finish();
    return contacts;
}

TEST_F(VcardCorpusTest, AFileReadInPiecesGivesTheCardsOfOneReading)
{
    // Small pieces put seams at nearly every card: inside agents' cards, after soft line
    // breaks, in files of CR or LF line ends.
    const std::string corpus = Corpus(1500);
    WriteBytes("CARDS.VCF", corpus);
    for (const bool checkFields : {true, false}) {
        // The reading in one go is the yardstick, made anew for each setting of checkFields, as
        // the setting may change what the cards report.
        const std::string expected = Listing(ParsedInOne(corpus, checkFields));
        // The smallest size asks for a seam at every byte, and the largest is 524288 bytes.
        for (const size_t pieceBytes : {1, 64, 700, 5000, 512 << 10})
            for (const unsigned threads : {0u, 2u}) {
                SCOPED_TRACE(testing::Message() << pieceBytes << " bytes, " << threads << " threads, "
                                                << (checkFields ? "checking" : "storing"));
                std::vector<VcardContact> read;
                const VcardFileRead result = ReadVcardFile("CARDS.VCF",
                                                           [&read](VcardContact&& contact) {
                                                               read.push_back(std::move(contact));
                                                               return true;
                                                           },
                                                           checkFields, {pieceBytes, threads});
                EXPECT_EQ(result, VcardFileRead::Done);
                // The listing numbers the cards, so pieces handed over in the wrong order would
                // show as well as lost or doubled cards.
                EXPECT_TRUE(Listing(read) == expected);
            }
    }
    // A receiver that stops is given no card after it.
    for (const unsigned threads : {0u, 2u}) {
        int given = 0;
        const VcardFileRead result = ReadVcardFile(
            "CARDS.VCF", [&given](VcardContact&&) { return ++given < 700; }, true, {64, threads});
        EXPECT_EQ(result, VcardFileRead::Stopped);
        EXPECT_EQ(given, 700);
    }
    EXPECT_EQ(ReadVcardFile("MISSING.VCF", [](VcardContact&&) { return true; }), VcardFileRead::NotOpened);
}

TEST_F(VcardCorpusTest, TheImportWritesTheRecordsOfTheParsedCardsByteForByte)
{
    const std::string corpus = Corpus(3000);
    WriteBytes("CARDS.VCF", corpus);
    std::string expected;
    for (const VcardContact& contact : ParseVcards(corpus)) {
        // The import writes no record for an empty card, so the expected bytes leave it out too.
        if (IsEmptyCard(contact)) continue;
        AddressFields cp932;
        // The parsed values are UTF-8 while the records hold CP932, so each field is converted
        // before the record is laid out.
        for (int i = 0; i < kAddressFieldCount; ++i) cp932.values[i] = EncodeCp932(contact.fields.values[i]);
        const AddressRecord record = EncodeRawRecord(cp932);
        expected.append(record.data(), record.size());
    }
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // Answers have to be queued before the import starts, as it asks its questions while it runs.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    ImportVcardFile(book, "CARDS.VCF");
    EXPECT_EQ(file.RecordCount(), static_cast<std::int32_t>(expected.size() / kRecordSize));
    // The whole file is compared, so the import must also add nothing before, between or after the
    // expected records.
    EXPECT_TRUE(ReadBytes("JYUSHO.DAT") == expected);
    // The question listing the losses, asked before anything was written.
    std::string messages;
    // The separator pins where one message ends and the next begins, which the joined text alone
    // would hide.
    for (const auto& message : world.dialogs.messages) messages += message.text + "\n--\n";
    ExpectStored(messages, "corpus_messages.txt");
}
