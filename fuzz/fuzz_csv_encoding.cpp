// Arbitrary bytes as a CSV file through the check that decides its encoding. The oracle
// reads each line on its own: strict UTF-8 by the helper's own decoder, CP932 by glibc's
// converter; the file is UTF-8 when it starts with a byte order mark or more of its
// non-ASCII lines are UTF-8 than not, and the lines named are those the oracle rejects.
#include <iconv.h>

#include "address/csv_encoding.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kCsv = "IN.CSV";

bool ConverterReadsCp932(iconv_t cd, std::string_view bytes)
{
    std::string in(bytes);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
}

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The oracle's own line splitting: CR LF, CR or LF ends a line; a final end adds none.
std::vector<std::string_view> Lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const iconv_t fromCp932 = iconv_open("UTF-8", "CP932");
    FuzzCheck(fromCp932 != reinterpret_cast<iconv_t>(-1), "glibc has CP932");
    const std::string_view bytes = AsBytes(data, size);
    PutFile(kCsv, bytes, false);
    const CsvEncodingCheck check = CheckCsvEncoding(kCsv);
    FuzzCheck(check.opened && !check.readFailed, "the file is read");

    std::vector<std::string_view> lines = Lines(bytes);
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) lines[0].remove_prefix(3);
    InvalidLines notUtf8, notCp932;
    std::int64_t utf8 = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsAscii(lines[i])) continue;
        const auto number = static_cast<std::int64_t>(i + 1);
        if (IsValidUtf8(lines[i]))
            ++utf8;
        else
            notUtf8.Add(number);
        if (!ConverterReadsCp932(fromCp932, lines[i])) notCp932.Add(number);
    }
    FuzzCheck(check.looksUtf8 == (bom || utf8 > notUtf8.count), "the whole file decides the encoding");
    FuzzCheck(check.notUtf8.count == notUtf8.count && check.notUtf8.first == notUtf8.first,
              "the lines that are not UTF-8 are named");
    FuzzCheck(check.notCp932.count == notCp932.count && check.notCp932.first == notCp932.first,
              "the lines that are not CP932 are named");
    for (const std::string& character : check.unencodable)
        FuzzCheck(!CanEncodeCp932(character) && IsValidUtf8(character),
                  "only characters CP932 lacks are listed");
    if (!check.looksUtf8) FuzzCheck(check.unencodable.empty(), "a CP932 file lists no characters");
    return 0;
}
