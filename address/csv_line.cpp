#include "address/csv_line.h"

#include <cstdint>

namespace {

std::string_view TrimRight(std::string_view value)
{
    const size_t last = value.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : value.substr(0, last + 1);
}

void AppendQuoted(std::string_view value, std::string& out)
{
    out += '"';
    for (size_t quote; (quote = value.find('"')) != std::string_view::npos; value.remove_prefix(quote + 1)) {
        out.append(value.substr(0, quote + 1));
        out += '"';
    }
    out.append(value);
    out += '"';
}

// Reads a quoted value after its opening quote; returns where the rest of the line starts
// (at the closing quote), or npos when the value runs to the end of the line.
size_t ReadQuoted(std::string_view rest, std::string& value)
{
    size_t from = 0;
    for (;;) {
        const size_t quote = rest.find('"', from);
        if (quote == std::string_view::npos) {
            value.append(rest.substr(from));
            return std::string_view::npos;
        }
        value.append(rest.substr(from, quote - from));
        if (quote + 1 < rest.size() && rest[quote + 1] == '"') {
            value += '"';
            from = quote + 2;
            continue;
        }
        return quote;
    }
}

}  // namespace

void AppendCsvLine(const AddressFields& fields, int csvMode, std::string& out)
{
    RawFieldViews values;
    for (int i = 0; i < kAddressFieldCount; ++i) values[i] = fields.values[i];
    AppendCsvLine(values, csvMode, out);
}

void AppendCsvLine(const RawFieldViews& values, int csvMode, std::string& out)
{
    for (int i = 0; i < kAddressFieldCount; ++i) {
        if (i > 0) out += ',';
        const std::string_view value = TrimRight(values[i]);
        if (csvMode == kCsvQuoted || value.find_first_of(",\"") != std::string_view::npos)
            AppendQuoted(value, out);
        else
            out.append(value);
    }
}

std::string BuildCsvLine(const AddressFields& fields, int csvMode)
{
    std::string line;
    AppendCsvLine(fields, csvMode, line);
    return line;
}

namespace {

// Reads the values of a line in turn, at most maxValues of them, giving each to take(index,
// value). Returns true when the line ends inside a quoted value.
template <typename Take>
bool ReadValues(std::string_view rest, size_t maxValues, std::string& value, Take&& take)
{
    for (size_t index = 0; index < maxValues; ++index) {
        value.clear();
        size_t end;
        const bool quoted = !rest.empty() && rest[0] == '"';
        if (quoted) {
            rest.remove_prefix(1);
            end = ReadQuoted(rest, value);
        } else {
            end = rest.find(',');
            value.assign(rest.substr(0, end));
        }
        take(index, value);
        if (end == std::string_view::npos) return quoted;
        rest.remove_prefix(end);
        if (!rest.empty() && rest[0] == '"') rest.remove_prefix(1);
        if (!rest.empty() && rest[0] == ',') {
            rest.remove_prefix(1);
        } else if (rest.empty()) {
            return false;
        }
    }
    return false;
}

}  // namespace

void ParseCsvLineInto(std::string_view line, AddressFields& fields)
{
    for (std::string& value : fields.values) value.clear();
    std::string value;
    ReadValues(line, kAddressFieldCount, value,
               [&fields](size_t index, std::string& v) { fields.values[index].swap(v); });
}

std::vector<std::string> SplitCsvRecord(std::string_view record)
{
    std::vector<std::string> values;
    std::string value;
    ReadValues(record, SIZE_MAX, value, [&values](size_t, std::string& v) { values.push_back(v); });
    return values;
}

bool EndsInsideQuotes(std::string_view record)
{
    // The walk of ReadValues without keeping the values: it runs on every quoted line.
    size_t i = 0;
    for (;;) {
        if (i < record.size() && record[i] == '"') {
            for (size_t from = i + 1;;) {
                const size_t quote = record.find('"', from);
                if (quote == std::string_view::npos) return true;
                if (quote + 1 < record.size() && record[quote + 1] == '"') {
                    from = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            if (i >= record.size()) return false;
            if (record[i] == ',') ++i;
            continue;
        }
        const size_t comma = record.find(',', i);
        if (comma == std::string_view::npos) return false;
        i = comma + 1;
    }
}

AddressFields ParseCsvLine(std::string_view line)
{
    AddressFields fields;
    ParseCsvLineInto(line, fields);
    return fields;
}
