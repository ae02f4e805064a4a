#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/csv_encoding.h"
#include "address/csv_fit_check.h"
#include "address/csv_layout.h"
#include "address/progress.h"

// Appends one record for every record of a CSV file, an empty line giving an empty record.
// A quoted value may go on over line ends. Values longer than their slots are cut there. A
// UTF-8 file is converted to CP932 (characters CP932 cannot hold become "?"), its byte
// order mark dropped. Without a layout the columns are the address book's own fifteen;
// with one, they go where it says and its header row is skipped.
BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress = {},
                      CsvEncoding encoding = CsvEncoding::Cp932, const CsvLayout* layout = nullptr);

// The first records of the file as the import would read them, decoded for showing.
CsvPreview PreviewCsv(const std::string& csvPath, CsvEncoding encoding, size_t maxRows = 10);

// What an import would not store whole (see CsvFitCheck).
// A large file is checked in parts side by side, with the same findings as from its start.
CsvFitCheck CheckCsvFit(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout);
// The same, taken from the encoding check where it found it (a CP932 file read in the own
// columns), made otherwise.
CsvFitCheck CheckCsvFit(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout,
                        const CsvEncodingCheck& checked);
// The same in at most the given number of parts (1: from the start only), on at most
// `threads` threads.
CsvFitCheck CheckCsvFitInParts(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout,
                               int parts, int threads);
