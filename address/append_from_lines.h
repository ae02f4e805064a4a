#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/progress.h"
#include "core/line_file.h"

// Turns a raw CP932 line into the CP932 values of a new record; false skips the line.
using LineToFields = std::function<bool(std::string_view line, AddressFields& fields)>;

// Reads a text file line by line and appends one record for each line that gives one.
// Progress reports the number of lines read. Records appended before a failed write or a
// stop stay in the file.
BatchResult AppendFromLines(AddressFile& file, const std::string& path, const LineToFields& toFields,
                            const ProgressFunction& progress);

// The next record of an input (a line, or a CSV record of several lines).
using NextRecord = std::function<LineRead(std::string_view& record)>;
// The same for records from any source; progress counts the records.
BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const LineToFields& toFields,
                              const ProgressFunction& progress);
// The same with the values as views (into the record or storage of the caller's), so that
// they go into their slots without a copy.
using RecordToValues = std::function<bool(std::string_view record, RawFieldViews& values)>;
BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const RecordToValues& toValues,
                              const ProgressFunction& progress);
