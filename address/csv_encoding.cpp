#include "address/csv_encoding.h"

#include <unordered_set>

#include "core/cp932.h"
#include "core/line_file.h"
#include "core/utf8.h"

std::string_view WithoutUtf8Bom(std::string_view line)
{
    if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom) line.remove_prefix(kUtf8Bom.size());
    return line;
}

CsvEncodingCheck CheckCsvEncoding(const std::string& path)
{
    CsvEncodingCheck check;
    LineReader reader(path);
    if (!reader.IsOpen()) return check;
    check.opened = true;
    bool bom = false, first = true;
    std::int64_t utf8Lines = 0, number = 0;
    std::unordered_set<std::string> seen;
    std::vector<std::string> unencodable;
    std::string_view line;
    LineRead read;
    while ((read = reader.Next(line)) == LineRead::Line) {
        ++number;
        std::string_view text = line;
        if (first && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            bom = true;
            text.remove_prefix(kUtf8Bom.size());
        }
        first = false;
        size_t i = SkipAscii(text, 0);
        if (i == text.size()) continue;  // ASCII reads alike in both
        if (!IsValidCp932(text.substr(i))) check.notCp932.Add(number);
        const Utf8ForCp932 utf8 = CheckUtf8ForCp932(text.substr(i));
        // Most lines hold nothing CP932 lacks; only the others are looked at character by character.
        if (utf8.wellFormed && !utf8.encodable) {
            for (; i < text.size(); i = SkipAscii(text, i)) {
                const std::string_view character = text.substr(i, Utf8SequenceLength(text, i));
                if (!CanEncodeCp932(character) && seen.emplace(character).second)
                    unencodable.emplace_back(character);
                i += character.size();
            }
        }
        if (utf8.wellFormed)
            ++utf8Lines;
        else
            check.notUtf8.Add(number);
    }
    check.readFailed = read == LineRead::Error;
    check.looksUtf8 = bom || utf8Lines > check.notUtf8.count;
    if (check.looksUtf8) check.unencodable = std::move(unencodable);
    return check;
}
