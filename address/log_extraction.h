#pragma once

#include <string>

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/progress.h"

// Appends one record for every line of a communication log that carries a "$N" tag
// (ParseLogLine); all other lines are passed over.
BatchResult ExtractFromLog(AddressFile& file, const std::string& logPath,
                           const ProgressFunction& progress = {});
