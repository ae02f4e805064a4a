#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/csv_fit_check.h"

// The encodings of a CSV file. The address book's own is CP932; UTF-8 is what current
// spreadsheets and Linux tools write, often with a byte order mark in front.
enum class CsvEncoding { Cp932, Utf8, Utf8WithBom };

// Lines of a file that are not text in an encoding: the first few numbers (from 1) and how
// many there are.
struct InvalidLines {
    static constexpr size_t kKept = 10;
    std::vector<std::int64_t> first;
    std::int64_t count = 0;
    void Add(std::int64_t line)
    {
        if (count++ < static_cast<std::int64_t>(kKept)) first.push_back(line);
    }
};

struct CsvEncodingCheck {
    bool opened = false;
    bool readFailed = false;
    // The file starts with a UTF-8 byte order mark, or more of its lines beyond ASCII are
    // UTF-8 than are not: the whole file decides, not its first lines. A pure ASCII file
    // reads the same either way and counts as CP932.
    bool looksUtf8 = false;
    // Read as UTF-8: the characters CP932 cannot hold, each once, in order of appearance.
    std::vector<std::string> unencodable;
    // The lines that are not UTF-8, and those that are not CP932.
    InvalidLines notUtf8, notCp932;
    // What the fit check finds reading the file as CP932 in the address book's own fifteen
    // columns, found in the same reading; none when the file turned out to be UTF-8 (or
    // partly so) or could not be read.
    std::optional<CsvFitCheck> cp932Fit;
};

// Reads the whole file once to tell whether it is UTF-8 rather than CP932. A large file is
// checked in parts side by side, with the same findings as from its start.
CsvEncodingCheck CheckCsvEncoding(const std::string& path);
// The same in at most the given number of parts (1: from the start only), on at most
// `threads` threads.
CsvEncodingCheck CheckCsvEncodingInParts(const std::string& path, int parts, int threads);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The line without a leading byte order mark.
std::string_view WithoutUtf8Bom(std::string_view line);
