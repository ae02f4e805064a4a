/*
 * Turns paper settings into lines of the form key, full-width colon and comma-separated values,
 * and reads such lines back into a settings object. Formats and the label paper go to one file,
 * the label kind, label sizes and saved sheets to another. Reading splits a line into a KeyLine,
 * picks a reader by key, and checks the values of a format, paper or sizes line before storing
 * them, so a bad one leaves the earlier settings in place. The writers and readers share the key
 * words, name tables and field order, so these must change together. Saving writes both files,
 * each atomically and independently of the other.
 */
#include "core/paper_settings.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "core/line_file.h"
#include "core/print_settings_files.h"

namespace {

// A full-width colon, several bytes long in UTF-8, so code that skips it must use kColon.size().
// An ASCII colon does not separate a key from its values.
constexpr std::string_view kColon = "：";
// The format number follows directly, as in 単票0; FormatNumber reads it back.
constexpr const char* kFormatKey = "単票";
// The sender's postal code and side and the vertical numbers of each format, on lines of
// their own after the others, so that a file without them reads as it did.
constexpr const char* kSideKey = "宛名面";
constexpr const char* kLabelPaperKey = "ラベル用紙";
constexpr const char* kLabelKindKey = "ラベル種類";
constexpr const char* kLabelSizesKey = "ラベル寸法";
constexpr const char* kSavedSheetKey = "登録シート";
constexpr const char* kVertical = "縦";
constexpr const char* kText = "横";
constexpr const char* kMillimetres = "ミリ";
constexpr const char* kCells = "文字";

// One row of a table that serves both directions: NameOf writes the word and ChoiceOf reads it.
// The first row of each table is also what NameOf falls back to.
template <typename Choice>
struct ChoiceName {
    Choice choice;
    const char* name;
};
// These words are stored in the file. If one is changed, ReadSideLine refuses the lines that still
// hold the old word.
constexpr ChoiceName<SenderCode> kSenderCodeNames[] = {{SenderCode::Automatic, "自動"},
                                                       {SenderCode::Boxes, "枠"},
                                                       {SenderCode::Digits, "数字"},
                                                       {SenderCode::None, "なし"}};
constexpr ChoiceName<SenderSide> kSenderSideNames[] = {
    {SenderSide::Automatic, "自動"}, {SenderSide::Front, "表"}, {SenderSide::Back, "裏"}};
constexpr ChoiceName<VerticalNumbers> kNumberNames[] = {{VerticalNumbers::Digits, "漢数字"},
                                                        {VerticalNumbers::Positional, "位取り"},
                                                        {VerticalNumbers::Across, "縦中横"}};

// A choice missing from the table gets the first row's name, so the written line still holds a
// word that ChoiceOf knows.
template <typename Choice, size_t N>
const char* NameOf(const ChoiceName<Choice> (&names)[N], Choice choice)
{
    for (const auto& entry : names)
        if (entry.choice == choice) return entry.name;
    return names[0].name;
}

// The match is exact, so a space around the word makes it unknown and gives nullopt.
template <typename Choice, size_t N>
std::optional<Choice> ChoiceOf(const ChoiceName<Choice> (&names)[N], const std::string& name)
{
    for (const auto& entry : names)
        if (name == entry.name) return entry.choice;
    return std::nullopt;
}

// Sizes the readers accept; anything else keeps the value before.
constexpr double kLargestPaper = 1000, kSmallestPaper = 10, kLargestAdjustment = 50;
// The limit for rows as well as columns, since ReadCount checks both.
constexpr int kMostLabelsAcross = 50;

// For a rest of "100,148,縦,0,0,A,B", values holds seven texts, while AfterFields can still take
// "A,B" whole from rest.
struct KeyLine {
    std::string key;
    std::vector<std::string> values;  // split at commas; the last may be asked for whole
    std::string rest;                 // everything after the colon
};

// Splits at the first colon only; later ones stay in the values. Nothing is trimmed and empty
// fields are kept: "a,,b" gives three values, and an empty rest gives one empty value, so values
// is never empty.
std::optional<KeyLine> SplitKeyLine(const std::string& line)
{
    const size_t colon = line.find(kColon);
    if (colon == std::string::npos) return std::nullopt;
    KeyLine result{line.substr(0, colon), {}, line.substr(colon + kColon.size())};
    size_t start = 0;
    const std::string& rest = result.rest;
    while (true) {
        const size_t comma = rest.find(',', start);
        result.values.push_back(rest.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return result;
}

// The text after the first count commas of a key line (a name that may hold commas).
std::string AfterFields(const KeyLine& line, size_t count)
{
    // With count 5, "100,148,縦,0,0,A,B" gives "A,B". With fewer commas than count the result is
    // empty, which callers treat as no name.
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        position = line.rest.find(',', position);
        if (position == std::string::npos) return {};
        ++position;
    }
    return line.rest.substr(position);
}

// The whole text must be a number: "", " 12" and "12mm" are refused. from_chars ignores the
// locale, so the decimal sign is always a dot, as MillimetreText writes it.
std::optional<double> ReadMillimetres(const std::string& text, double lowest, double highest)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // The range test is negated as a whole so that NaN, which from_chars can read from "nan", is
    // refused too; value < lowest || value > highest would let it through.
    if (error != std::errc() || next != end || !(value >= lowest && value <= highest)) return std::nullopt;
    return value;
}

std::optional<int> ReadCount(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end || value < 1 || value > kMostLabelsAcross) return std::nullopt;
    return value;
}

// Both sides must be valid, so a paper never mixes a new width with an old height.
std::optional<PaperSize> ReadPaper(const std::string& width, const std::string& height)
{
    const auto w = ReadMillimetres(width, kSmallestPaper, kLargestPaper);
    const auto h = ReadMillimetres(height, kSmallestPaper, kLargestPaper);
    if (!w || !h) return std::nullopt;
    return PaperSize{*w, *h};
}

std::string PaperText(const PaperSize& paper)
{
    return MillimetreText(paper.width) + "," + MillimetreText(paper.height);
}

// columns, rows, label width, height, left, top, pitches and padding, from values[first].
std::string SheetSizesText(const MillimetreSheet& sheet)
{
    // ReadSheetSizes takes the values back by position, so the order here must match its own.
    std::string text = std::to_string(sheet.columns) + "," + std::to_string(sheet.rows);
    for (double value : {sheet.labelWidth, sheet.labelHeight, sheet.left, sheet.top, sheet.pitchX,
                         sheet.pitchY, sheet.padding})
        text += "," + MillimetreText(value);
    return text;
}
// Two counts and seven measures; it must grow with SheetSizesText and ReadSheetSizes, because it
// also tells where a saved sheet's name begins.
constexpr size_t kSheetSizeCount = 9;

// Fills a copy and assigns it only when all nine values are good, so a false result leaves sheet
// untouched. The copy also carries over the sheet's paper and name, which are not among these
// values.
bool ReadSheetSizes(MillimetreSheet& sheet, const std::vector<std::string>& values, size_t first)
{
    if (values.size() < first + kSheetSizeCount) return false;
    MillimetreSheet read = sheet;
    const auto columns = ReadCount(values[first]), rows = ReadCount(values[first + 1]);
    if (!columns || !rows) return false;
    read.columns = *columns;
    read.rows = *rows;
    // The same order as in SheetSizesText; entry i is read from values[first + 2 + i].
    double* sizes[] = {&read.labelWidth, &read.labelHeight, &read.left,   &read.top,
                       &read.pitchX,     &read.pitchY,      &read.padding};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        // Zero is accepted here, unlike for a paper side, since a margin or padding may be
        // nothing; negative values are refused.
        const auto value = ReadMillimetres(values[first + 2 + i], 0, kLargestPaper);
        if (!value) return false;
        *sizes[i] = *value;
    }
    sheet = read;
    return true;
}

// The format number after the key's word, or nothing.
std::optional<size_t> FormatNumber(const KeyLine& line, std::string_view word)
{
    // The caller has checked that the key starts with word; substr would throw for a key shorter
    // than word.
    const std::string_view index = std::string_view(line.key).substr(word.size());
    int number = -1;
    const auto [next, error] = std::from_chars(index.data(), index.data() + index.size(), number);
    // A key without a number fails in from_chars, and trailing text such as "1x" fails the end
    // test. The range test keeps the result a valid index into settings.formats.
    if (error != std::errc() || next != index.data() + index.size() || number < 0 ||
        number >= PaperSettings::kFormats)
        return std::nullopt;
    return static_cast<size_t>(number);
}

void ReadSideLine(PaperSettings& settings, const KeyLine& line)
{
    const auto number = FormatNumber(line, kSideKey);
    if (!number || line.values.size() < 3) return;
    const auto code = ChoiceOf(kSenderCodeNames, line.values[0]);
    const auto side = ChoiceOf(kSenderSideNames, line.values[1]);
    const auto numbers = ChoiceOf(kNumberNames, line.values[2]);
    // One unknown word refuses the whole line, so the format keeps its three earlier choices
    // together.
    if (!code || !side || !numbers) return;
    FormatPaper& format = settings.formats[*number];
    format.senderCode = *code;
    format.senderSide = *side;
    format.numbers = *numbers;
}

void ReadFormatLine(PaperSettings& settings, const KeyLine& line)
{
    const auto formatNumber = FormatNumber(line, kFormatKey);
    if (!formatNumber || line.values.size() < 6) return;
    const size_t number = *formatNumber;
    const auto paper = ReadPaper(line.values[0], line.values[1]);
    const auto x = ReadMillimetres(line.values[3], -kLargestAdjustment, kLargestAdjustment);
    const auto y = ReadMillimetres(line.values[4], -kLargestAdjustment, kLargestAdjustment);
    // Everything is checked before the first assignment below. The adjustments may be negative,
    // from -50 to 50.
    if (!paper || !x || !y || (line.values[2] != kVertical && line.values[2] != kText)) return;
    FormatPaper& format = settings.formats[number];
    format.paper = *paper;
    format.layout = line.values[2] == kVertical ? SheetLayout::Vertical : SheetLayout::Text;
    format.adjustX = *x;
    format.adjustY = *y;
    // The font is the last field and taken whole, so its name may hold commas. An empty one keeps
    // the font set before.
    const std::string font = AfterFields(line, 5);
    if (!font.empty()) format.font = font;
}

}  // namespace

// to_chars without a precision gives the shortest text that reads back as the same double, so
// 148.0 becomes "148" and saving and loading again does not shift a size.
std::string MillimetreText(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::vector<std::string> PaperFileLines(const PaperSettings& settings)
{
    std::vector<std::string> lines;
    for (int i = 0; i < PaperSettings::kFormats; ++i) {
        const FormatPaper& format = settings.formats[static_cast<size_t>(i)];
        lines.push_back(kFormatKey + std::to_string(i) + std::string(kColon) + PaperText(format.paper) + "," +
                        (format.layout == SheetLayout::Vertical ? kVertical : kText) + "," +
                        MillimetreText(format.adjustX) + "," + MillimetreText(format.adjustY) + "," +
                        format.font);
    }
    lines.push_back(kLabelPaperKey + std::string(kColon) + PaperText(settings.labelSheet.paper));
    for (int i = 0; i < PaperSettings::kFormats; ++i) {
        const FormatPaper& format = settings.formats[static_cast<size_t>(i)];
        lines.push_back(
            kSideKey + std::to_string(i) + std::string(kColon) + NameOf(kSenderCodeNames, format.senderCode) +
            "," + NameOf(kSenderSideNames, format.senderSide) + "," + NameOf(kNumberNames, format.numbers));
    }
    return lines;
}

// A saved sheet's line holds two paper values, the nine sizes and then the name, last because it
// may hold commas.
std::vector<std::string> LabelSheetFileLines(const PaperSettings& settings)
{
    std::vector<std::string> lines = {
        kLabelKindKey + std::string(kColon) + (settings.labelsInMillimetres ? kMillimetres : kCells),
        kLabelSizesKey + std::string(kColon) + SheetSizesText(settings.labelSheet)};
    for (const MillimetreSheet& sheet : settings.savedSheets)
        lines.push_back(kSavedSheetKey + std::string(kColon) + PaperText(sheet.paper) + "," +
                        SheetSizesText(sheet) + "," + sheet.name);
    return lines;
}

// Lines without a colon or with an unknown key are skipped, and settings without a valid line keep
// their values. When a key comes twice, the later valid line wins.
void ReadPaperLines(PaperSettings& settings, const std::vector<std::string>& lines)
{
    for (const std::string& text : lines) {
        const auto line = SplitKeyLine(text);
        if (!line) continue;
        if (line->key.starts_with(kFormatKey)) {
            ReadFormatLine(settings, *line);
        } else if (line->key.starts_with(kSideKey)) {
            ReadSideLine(settings, *line);
        } else if (line->key == kLabelPaperKey && line->values.size() >= 2) {
            if (const auto paper = ReadPaper(line->values[0], line->values[1]))
                settings.labelSheet.paper = *paper;
        }
    }
}

void ReadLabelSheetLines(PaperSettings& settings, const std::vector<std::string>& lines)
{
    // The saved sheets are replaced, not added to, so reading twice does not double them; empty
    // lines leave none. The label kind and sizes keep their values until a line sets them.
    settings.savedSheets.clear();
    for (const std::string& text : lines) {
        const auto line = SplitKeyLine(text);
        if (!line) continue;
        if (line->key == kLabelKindKey) {
            // Any word other than ミリ, even an unknown one, selects cells.
            settings.labelsInMillimetres = line->rest == kMillimetres;
        } else if (line->key == kLabelSizesKey) {
            ReadSheetSizes(settings.labelSheet, line->values, 0);
        } else if (line->key == kSavedSheetKey && line->values.size() >= 2) {
            MillimetreSheet sheet;
            const auto paper = ReadPaper(line->values[0], line->values[1]);
            // Values 0 and 1 are the paper and 2 to 10 the sizes, so the name starts after the
            // eleventh comma. A sheet with a bad value or no name is dropped, and the reading goes
            // on with the next line.
            if (!paper || !ReadSheetSizes(sheet, line->values, 2)) continue;
            sheet.paper = *paper;
            sheet.name = AfterFields(*line, 2 + kSheetSizeCount);
            if (!sheet.name.empty()) settings.savedSheets.push_back(sheet);
        }
    }
}

// Returns one entry for each file that could not be written; an empty result means both were. A
// failure of the first does not stop the second, so one file may be new while the other is still
// old.
std::vector<SettingsFileFailure> SavePaperSettings(const PaperSettings& settings)
{
    std::vector<SettingsFileFailure> failures;
    for (const auto& [fileName, lines] : {std::pair{kPaperFileName, PaperFileLines(settings)},
                                          std::pair{kLabelSheetFileName, LabelSheetFileLines(settings)}}) {
        const FileResult result = WriteLinesAtomic(fileName, lines);
        if (!result) failures.push_back({fileName, result.error});
    }
    return failures;
}
