#pragma once

#include <string>

// The values of an address that labels and single sheets print, as they stand in the
// address book (UTF-8).
struct AddressToPrint {
    std::string id;
    std::string name;
    std::string postalCode;
    std::string address;
};
