#include "platform/qt/private_files.h"

#include <string>

namespace fs = std::filesystem;

std::vector<fs::path> PrivateFilePlaces(const char* name, const char* built)
{
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return {};
    std::vector<fs::path> places = {folder / name, folder / TOMOKA_PRIVATE_FROM_BIN / name};
    if ((folder.string() + "/").starts_with(TOMOKA_BUILD_DIR "/")) places.emplace_back(built);
    return places;
}
