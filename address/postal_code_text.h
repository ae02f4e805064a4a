#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading postal codes and addresses the way people type them, for the postal-code dictionary.

// The digits of a typed code, ASCII or full-width, in order; everything else is skipped.
std::string PostalCodeDigits(std::string_view text);
// The seven digits of a complete code: seven digits, optionally with one hyphen after the
// third ("1000001", "100-0001", "１００－０００１", "〒100-0001"); nothing for anything else.
std::optional<std::string> SevenDigitCode(std::string_view text);
// Seven digits as the address book stores them: "100-0001".
std::string FormatPostalCode(std::string_view sevenDigits);
// An address as the dictionary compares it: without blanks, with ASCII letters and digits
// made full-width as the dictionary writes them.
std::string AddressKey(std::string_view address);
