#pragma once

#include <cstdint>
#include <string_view>

#include "address/address_file.h"
#include "address/progress.h"

struct SearchResult {
    enum Status { Found, NotFound, ReadError, Stopped };
    Status status = NotFound;
    std::int32_t recordNo = 0;  // the record found, or the last one looked at
};

// The first live record from number from on whose 512 stored bytes contain the CP932 text,
// the match starting on a character boundary (so double-byte characters are taken whole;
// blanks count, and a match may run across two adjacent fields). Reads the file in large
// blocks and compares bytes without decoding the records. An empty needle matches nothing. A
// postal code or reading that goes on in the record's tail is also matched whole.
// True when the record's 512 stored bytes, or its postal code or reading continued in the
// tail, hold the CP932 needle starting on a character boundary, as the search matches.
bool RecordHoldsText(std::string_view record, std::string_view cp932Needle);

SearchResult FindText(const AddressFile& file, std::string_view cp932Needle, std::int32_t from,
                      const ProgressFunction& progress = {});
// The same scan in up to `parts` parts side by side (a file of a few windows is scanned
// whole), its result the one a single scan gives.
SearchResult FindTextInParts(const AddressFile& file, std::string_view cp932Needle, std::int32_t from,
                             const ProgressFunction& progress, int parts);
