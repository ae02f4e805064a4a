#pragma once

#include <string>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/csv_encoding.h"
#include "address/csv_layout.h"
#include "address/progress.h"

// The CSV import reads its file in parts of about partBytes, each from a line's start, on
// `makers` threads side by side, each turning the records of its part into records of the
// address file; the calling thread writes them in the file's order and tells the progress. A
// part that starts inside a quoted value going on over line ends is read again, on the
// calling thread, together with the part before it. The records written, the line numbers
// and the ends (a stop, a read or write that fails) are those of reading the file from its
// start a record at a time.
BatchResult ImportCsvInParts(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress,
                             CsvEncoding encoding, const CsvLayout* layout, long long partBytes, int makers);
