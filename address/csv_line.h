#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_record.h"

// One address as one CSV line, fifteen columns in the order of AddressField. Mode 0 ("CSV1")
// quotes every value, mode 1 ("CSV2") leaves values bare. In both, a value holding a comma
// or a double quote is quoted with its quotes doubled, so that it reads back unchanged.
// Both work bytewise on UTF-8 and CP932 text alike: the quote and the comma never occur
// inside a multi-byte character of either.
constexpr int kCsvQuoted = 0;
constexpr int kCsvBare = 1;

std::string BuildCsvLine(const AddressFields& fields, int csvMode);
void AppendCsvLine(const AddressFields& fields, int csvMode, std::string& out);
void AppendCsvLine(const RawFieldViews& values, int csvMode, std::string& out);

// Columns the line does not reach stay empty; columns after the fifteenth are dropped. A
// quoted value ends at a quote that is not doubled; a doubled quote inside it is one quote.
AddressFields ParseCsvLine(std::string_view line);
void ParseCsvLineInto(std::string_view line, AddressFields& fields);
// The same values as views into the line, or into unescaped for a value whose quotes are
// doubled (it must outlive the views and not change before they are used), so that no
// value is copied.
void ParseCsvLineViews(std::string_view line, RawFieldViews& values, std::string& unescaped);

// All values of a record, however many (a spreadsheet's rows), by the same rules.
std::vector<std::string> SplitCsvRecord(std::string_view record);
// The lengths of the values ParseCsvLineViews would give, found from the line's quotes and
// commas 64 bytes at a time without taking the values out. Only for a line whose every quote
// opens a value, closes one or is one of a doubled pair, and which ends outside quotes (the
// usual quoted line); false for any other, which needs ParseCsvLineViews. True also says that
// the line ends outside quotes (EndsInsideQuotes is false).
bool PlainValueLengths(std::string_view line, std::array<std::uint32_t, kAddressFieldCount>& lengths);

// True when the record ends inside a quoted value: the value goes on on the next line.
bool EndsInsideQuotes(std::string_view record);
