// The CSV line RecordCsvWriter writes straight from a record's slots, against the line the
// plain path builds of its trimmed values, on arbitrary records in every CSV style. The
// record and the line's room are exactly as large as the writer is told, so that the
// sanitizer catches any load or store past them.
#include <algorithm>
#include <memory>

#include "address/csv_line.h"
#include "address/record_csv_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Short inputs are padded with blanks, as most of a record is.
    const auto record = std::make_unique<char[]>(kRecordSize);
    std::fill_n(record.get(), kRecordSize, ' ');
    std::copy_n(reinterpret_cast<const char*>(data), std::min<size_t>(size, kRecordSize), record.get());
    const auto out = std::make_unique<char[]>(RecordCsvWriter::kLineRoom);
    for (const int mode : {kCsvQuoted, kCsvBare}) {
        ContinuedValueStore joined;
        std::string plain;
        AppendCsvLine(RawFieldsOf({record.get(), kRecordSize}, joined), mode, plain);
        const char* end = RecordCsvWriter(mode).Write(record.get(), out.get());
        FuzzCheck(std::string_view(out.get(), static_cast<size_t>(end - out.get())) == plain,
                  "the written line is the plain path's");
    }
    return 0;
}
