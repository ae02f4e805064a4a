/*
 * Decides which record field each column of a CSV file fills, and keeps that choice for the next
 * time. FieldOfHeader matches single texts to fields, IsHeaderRow judges a whole row by it, and
 * GuessCsvLayout uses both to propose a layout from the preview. MapCsvValues then applies a
 * layout to one record. Saving and loading tie a layout to its file through HeaderKey, so a change
 * to that key makes layouts saved earlier unusable.
 */
#include "address/csv_layout.h"

#include <algorithm>
#include <cctype>

#include "address/birthday_forms.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "core/text.h"

namespace {

bool Contains(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

// Whether the whole text is the English word, in any case, with perhaps a number after it
// ("TEL2"): unlike the Japanese words, an English one inside a value ("name0") names nothing.
bool IsEnglishHeader(std::string_view text, std::string_view word)
{
    if (text.size() < word.size()) return false;
    // Only the text is lowered, so the word must be given in lower case.
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    // Digits may follow "tel" alone: "TEL2" passes, "phone2" does not.
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(word.size()), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; }) &&
           (text.size() == word.size() || word == "tel");
}

// The header row's texts as one line, to tell a file of the same shape.
std::string HeaderKey(const CsvPreview& preview, bool header)
{
    // With a header the key is like "2,氏名,住所"; without one it is just "2", which fits any
    // headerless file of two columns.
    std::string key = std::to_string(preview.columns);
    if (header && !preview.rows.empty())
        for (const std::string& cell : preview.rows[0]) key += "," + cell;
    return key;
}

}  // namespace

// The first match wins, so the order of the tests matters: "携帯電話" holds both 携帯 and 電話 and must
// reach the mobile test first. The single characters 姓 and 名 are compared whole, since 名 also
// occurs inside unrelated headers.
std::optional<AddressField> FieldOfHeader(std::string_view h)
{
    // Readings first: "氏名(フリガナ)" names the reading, not the name.
    if (Contains(h, {"ふりがな", "フリガナ", "ﾌﾘｶﾞﾅ", "よみ", "ヨミ", "読み", "カナ"}))
        return AddressField::Furigana;
    if (Contains(h, {"郵便", "〒"})) return AddressField::PostalCode;
    if (Contains(h, {"携帯"})) return AddressField::Phone2;
    if (Contains(h, {"電話"}) || IsEnglishHeader(h, "tel") || IsEnglishHeader(h, "phone"))
        return AddressField::Phone1;
    if (Contains(h, {"住所", "所在地"})) return AddressField::Address;
    if (Contains(h, {"誕生日", "生年月日"})) return AddressField::Birthday;
    if (Contains(h, {"備考", "メモ", "ﾒﾓ"})) return AddressField::Notes1;
    if (Contains(h, {"賀状"})) return AddressField::CardMark1;
    if (Contains(h, {"氏名", "名前", "姓名"}) || h == "姓" || h == "名" || IsEnglishHeader(h, "name"))
        return AddressField::Name;
    if (h == "ID" || h == "区分") return AddressField::Id;
    return std::nullopt;
}

bool IsHeaderRow(const std::vector<std::string>& row)
{
    // A value such as "電話は夜に" in a note names no column: a header is short, and names
    // at least two columns and most of those it has text for.
    constexpr int kLongestHeader = 12;
    int named = 0, filled = 0;
    for (const std::string& cell : row) {
        if (cell.empty()) continue;
        ++filled;
        if (CharCount(cell) <= kLongestHeader && FieldOfHeader(cell)) ++named;
    }
    // With five filled cells, three named ones make a header (6 >= 5) and two do not (4 < 5). A
    // row whose one filled cell is named counts too.
    return (named >= 2 || (named == 1 && filled == 1)) && 2 * named >= filled;
}

bool IsOwnCsvFormat(const CsvPreview& preview)
{
    if (preview.rows.empty()) return true;
    return preview.columns <= kAddressFieldCount && !IsHeaderRow(preview.rows[0]);
}

CsvLayout GuessCsvLayout(const CsvPreview& preview)
{
    CsvLayout layout;
    layout.fieldOfColumn.assign(preview.columns, kUnusedColumn);
    const std::vector<std::string> none;
    const std::vector<std::string>& first =
        preview.rows.empty() || !IsHeaderRow(preview.rows[0]) ? none : preview.rows[0];
    // The first row is no wider than preview.columns, the widest row, so c stays inside
    // fieldOfColumn.
    for (size_t c = 0; c < first.size(); ++c) {
        const auto field = FieldOfHeader(first[c]);
        if (!field) continue;
        layout.header = true;
        int chosen = static_cast<int>(*field);
        const auto taken = [&layout](int f) {
            return std::find(layout.fieldOfColumn.begin(), layout.fieldOfColumn.end(), f) !=
                   layout.fieldOfColumn.end();
        };
        // A second phone or note column goes into the next slot of its kind.
        if (*field == AddressField::Phone1 && taken(chosen)) chosen = static_cast<int>(AddressField::Phone2);
        // Just two phone slots exist: a third phone column shares one already taken, and
        // MapCsvValues joins their values.
        if (*field == AddressField::Phone2 && taken(chosen)) chosen = static_cast<int>(AddressField::Phone1);
        // Counting up relies on Notes1 to Notes4 being consecutive; a fifth note column stays on
        // Notes4 and is joined there.
        if (*field == AddressField::Notes1)
            while (taken(chosen) && chosen < static_cast<int>(AddressField::Notes4)) ++chosen;
        layout.fieldOfColumn[c] = chosen;
    }
    // Columns beyond the record's fields stay unused.
    if (!layout.header)
        for (size_t c = 0; c < preview.columns && c < kAddressFieldCount; ++c)
            layout.fieldOfColumn[c] = static_cast<int>(c);
    return layout;
}

void MapCsvValues(const std::vector<std::string>& values, const CsvLayout& layout, AddressFields& fields)
{
    for (std::string& value : fields.values) value.clear();
    for (size_t c = 0; c < values.size() && c < layout.fieldOfColumn.size(); ++c) {
        const int field = layout.fieldOfColumn[c];
        // Skipping empty values keeps stray blanks out: "A", "" and "B" sent to one field give "A
        // B".
        if (field < 0 || field >= kAddressFieldCount || values[c].empty()) continue;
        std::string& slot = fields.values[static_cast<size_t>(field)];
        if (!slot.empty()) slot += ' ';
        slot += values[c];
    }
    // Converted after the loop, when every column given to the birthday has been joined. A text
    // not recognised as a date stays as it was.
    std::string& birthday = fields[AddressField::Birthday];
    if (!birthday.empty())
        if (const auto digits = BirthdayDigits(DecodeCp932(birthday))) birthday = *digits;
}

std::optional<CsvLayout> LoadCsvLayout(const CsvPreview& preview, const std::string& path)
{
    const auto lines = ReadLines(path, 3);
    if (!lines || lines->size() != 3) return std::nullopt;
    CsvLayout layout;
    // The header flag is read before the key is compared, because it decides whether the key
    // includes the header texts.
    layout.header = (*lines)[2] == "1";
    if ((*lines)[0] != HeaderKey(preview, layout.header)) return std::nullopt;
    const std::string& numbers = (*lines)[1];
    size_t start = 0;
    // Running on while start equals the size keeps an empty last column: "0," gives field 0 and an
    // unused column.
    while (start <= numbers.size() && !numbers.empty()) {
        size_t end = numbers.find(',', start);
        if (end == std::string::npos) end = numbers.size();
        const std::string number = numbers.substr(start, end - start);
        int field = kUnusedColumn;
        // At most two digits reach stoi, so it can neither throw nor overflow; anything else
        // leaves the column unused.
        if (!number.empty() && number.size() <= 2 && std::all_of(number.begin(), number.end(), ::isdigit))
            field = std::stoi(number);
        layout.fieldOfColumn.push_back(field < kAddressFieldCount ? field : kUnusedColumn);
        start = end + 1;
    }
    if (layout.fieldOfColumn.size() != preview.columns) return std::nullopt;
    return layout;
}

FileResult SaveCsvLayout(const CsvPreview& preview, const CsvLayout& layout, const std::string& path)
{
    std::string numbers;
    // An unused column is written as an empty entry, so fields 0, unused and 5 become "0,,5",
    // which LoadCsvLayout reads back by position.
    for (size_t c = 0; c < layout.fieldOfColumn.size(); ++c)
        numbers += (c ? "," : "") +
                   (layout.fieldOfColumn[c] < 0 ? std::string() : std::to_string(layout.fieldOfColumn[c]));
    return WriteLinesAtomic(path, {HeaderKey(preview, layout.header), numbers, layout.header ? "1" : "0"});
}
