#pragma once

#include <filesystem>
#include <vector>

// Where the program looks for one of its private files (the voice helper, the printing
// module), in this order: beside the program, in the private folder an installation puts
// them in (lib/tomoka beside bin), and, for a program run from the build folder (a test, a
// benchmark), where the build made it (built).
std::vector<std::filesystem::path> PrivateFilePlaces(const char* name, const char* built);
