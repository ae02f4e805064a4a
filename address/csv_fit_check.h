#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an import would not store whole: values longer than their slots, in words for the
// user, the first few of them and how many there are.
struct CsvFitCheck {
    bool readFailed = false;
    std::int64_t records = 0;
    std::int64_t withValues = 0;  // records that hold a value at all
    std::int64_t overlong = 0;    // values cut at their slot
    std::vector<std::string> shown;
};
