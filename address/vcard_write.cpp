#include <algorithm>
#include <optional>

#include "address/vcard.h"
#include "address/vcard_text.h"

// Writing cards: vCard 4.0, escaped, folded at 75 bytes.

namespace {

constexpr size_t kFoldAt = 75;
// The leap year written in place of a birthday's unknown year, as Apple's address books do.
const std::string kOmittedYear = "1604";

// Backslash escapes for a text value or one component of a structured value.
std::string EscapeText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ',' || c == ';') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

std::string QuoteParam(std::string_view text)
{
    std::string out = "\"";
    for (char c : text)
        if (c != '"' && c != '\n' && c != '\r') out.push_back(c);
    return out + "\"";
}

// Appends one content line folded at 75 bytes, never inside a UTF-8 character.
void AppendLine(std::string& out, const std::string& line)
{
    size_t start = 0;
    size_t limit = kFoldAt;
    while (line.size() - start > limit) {
        size_t cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = kFoldAt - 1;  // the leading blank counts
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

// Splits a name at its first blank (half or full width) into family and given name.
std::pair<std::string, std::string> SplitName(const std::string& name)
{
    const std::string fullWidthBlank = "\u3000";
    size_t at = name.find(' ');
    size_t length = 1;
    const size_t wide = name.find(fullWidthBlank);
    if (wide != std::string::npos && (at == std::string::npos || wide < at)) {
        at = wide;
        length = fullWidthBlank.size();
    }
    if (at == std::string::npos) return {name, ""};
    return {name.substr(0, at), name.substr(at + length)};
}

std::optional<std::string> VcardDate(const std::string& birthday)
{
    if (birthday.size() != 8 ||
        !std::all_of(birthday.begin(), birthday.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int month = std::stoi(birthday.substr(4, 2));
    const int day = std::stoi(birthday.substr(6, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return birthday;
}

}  // namespace

std::string BuildVcard(const AddressFields& fields)
{
    const auto& f = fields;
    std::string out;
    AppendLine(out, "BEGIN:VCARD");
    AppendLine(out, "VERSION:4.0");
    const std::string& name = f[AddressField::Name];
    AppendLine(out, "FN:" + EscapeText(name));
    const auto [family, given] = SplitName(name);
    // The reading splits at a half-width blank only, so that it reads back as it was.
    const std::string& furigana = f[AddressField::Furigana];
    const size_t blank = furigana.find(' ');
    const bool split = blank != std::string::npos && blank > 0 && blank + 1 < furigana.size();
    const std::string phoneticFamily = split ? furigana.substr(0, blank) : furigana;
    const std::string phoneticGiven = split ? furigana.substr(blank + 1) : "";
    std::string n = "N";
    if (!furigana.empty()) n += ";SORT-AS=" + QuoteParam(JoinNonEmpty({phoneticFamily, phoneticGiven}, ","));
    AppendLine(out, n + ":" + EscapeText(family) + ";" + EscapeText(given) + ";;;");
    if (!phoneticFamily.empty()) AppendLine(out, "X-PHONETIC-LAST-NAME:" + EscapeText(phoneticFamily));
    if (!phoneticGiven.empty()) AppendLine(out, "X-PHONETIC-FIRST-NAME:" + EscapeText(phoneticGiven));
    // An empty first number is written too when there is a second, so it stays the second.
    if (!f[AddressField::Phone1].empty() || !f[AddressField::Phone2].empty())
        AppendLine(out, "TEL;VALUE=text:" + EscapeText(f[AddressField::Phone1]));
    if (!f[AddressField::Phone2].empty())
        AppendLine(out, "TEL;VALUE=text:" + EscapeText(f[AddressField::Phone2]));
    if (!f[AddressField::Address].empty() || !f[AddressField::PostalCode].empty())
        AppendLine(out, "ADR:;;" + EscapeText(f[AddressField::Address]) + ";;;" +
                            EscapeText(f[AddressField::PostalCode]) + ";");
    const std::string& birthday = f[AddressField::Birthday];
    if (const auto date = VcardDate(birthday))
        AppendLine(out, "BDAY:" + *date);
    else if (const auto yearless =
                 VcardDate(kOmittedYear + birthday.substr(std::min<size_t>(2, birthday.size())));
             yearless && birthday.rfind("--", 0) == 0)
        // A birthday without a year (--MMDD), written as Apple's address books write and read it.
        AppendLine(out, "BDAY;X-APPLE-OMIT-YEAR=" + kOmittedYear + ":" + kOmittedYear + "-" +
                            birthday.substr(2, 2) + "-" + birthday.substr(4, 2));
    else if (!birthday.empty())
        AppendLine(out, "X-TOMOKA-BIRTHDAY:" + EscapeText(birthday));
    std::string notes;
    int lastNote = -1;
    for (int i = 0; i < kVcardNoteSlots; ++i)
        if (!f.values[static_cast<int>(AddressField::Notes1) + i].empty()) lastNote = i;
    for (int i = 0; i <= lastNote; ++i)
        notes += (i ? "\n" : "") + f.values[static_cast<int>(AddressField::Notes1) + i];
    if (!notes.empty()) AppendLine(out, "NOTE:" + EscapeText(notes));
    if (!f[AddressField::Id].empty()) AppendLine(out, "X-TOMOKA-ID:" + EscapeText(f[AddressField::Id]));
    if (!f[AddressField::CardMark1].empty() || !f[AddressField::CardMark2].empty() ||
        !f[AddressField::CardMark3].empty())
        AppendLine(out, "X-TOMOKA-CARDS:" + EscapeText(f[AddressField::CardMark1]) + ";" +
                            EscapeText(f[AddressField::CardMark2]) + ";" +
                            EscapeText(f[AddressField::CardMark3]));
    AppendLine(out, "END:VCARD");
    return out;
}
