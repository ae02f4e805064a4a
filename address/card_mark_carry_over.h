#pragma once

#include "address/address_file.h"
#include "address/batch_result.h"
#include "address/progress.h"

// Starts a new card season in every live record: card mark 3 takes mark 2, mark 2 takes
// mark 1, and mark 1 becomes blank. Deleted records and all other bytes stay as they are.
BatchResult CarryOverCardMarks(AddressFile& file, const ProgressFunction& progress = {});
