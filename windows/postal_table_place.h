#pragma once

#include <string>

// Where the postal-code dictionary's table is: installed beside the program
// (../share/tomoka/postal_codes.bin), or in the build folder when the program runs from it.
// Empty when neither is there; nothing is read to tell.
std::string PostalTablePath();
