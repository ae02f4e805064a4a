#pragma once

#include <string>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/progress.h"

// Appends one record for every line of a CSV file, an empty line giving an empty record.
// Values longer than their slots are cut there.
BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress = {});
