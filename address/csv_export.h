#pragma once

#include <string>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/csv_encoding.h"
#include "address/progress.h"

// Appends BuildCsvLine of every live record to a CSV file (created when missing), each line
// ended by CR LF. A write that fails is taken back to the last whole line. In UTF-8 with a
// byte order mark, the mark is written when the file is new or empty. The records are read and
// their lines made on two threads of the export's own; the file is written, and the progress
// told, on the calling thread.
BatchResult ExportCsv(const AddressFile& file, const std::string& csvPath, int csvMode,
                      const ProgressFunction& progress = {}, CsvEncoding encoding = CsvEncoding::Cp932);
