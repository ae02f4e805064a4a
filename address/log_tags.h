#pragma once

#include <optional>
#include <string_view>

#include "address/address_record.h"

// An address written with "$" tags on one line of a communication log: "$N" name, "$I" ID,
// "$T" phone 1, "$Y" postal code, "$A" address, "$B" birthday, "$1" to "$4" notes, "$F"
// phone 2, "$K" furigana. A value runs to the next "$" or the end of the line; the first
// occurrence of a tag counts. Tags other than the name are taken only when another "$"
// follows the name. Nothing when the line has no "$N". Works bytewise on CP932 or UTF-8.
std::optional<AddressFields> ParseLogLine(std::string_view line);
