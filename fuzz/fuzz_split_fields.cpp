// SplitFields on raw and on decoded lines. The fields put back together with the separators
// they were split at give the line again, up to where the sixth field ends: the key holds no
// "：", the other fields no comma, and only what follows the sixth field is dropped.
#include "core/fields.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kColon = "：";

void Check(std::string_view line)
{
    const Fields fields = SplitFields(line);
    const bool keyed = line.find(kColon) != std::string_view::npos;
    std::string rebuilt;
    size_t first = 0;
    if (keyed) {
        FuzzCheck(fields[0].find(kColon) == std::string::npos, "the key ends at the first colon");
        rebuilt = fields[0] + std::string(kColon);
        first = 1;
    }
    const std::string_view rest = std::string_view(line).substr(rebuilt.size());
    size_t commas = 0;
    for (char c : rest) commas += c == ',';
    const size_t pieces = std::min(commas + 1, fields.size() - first);
    for (size_t i = first; i < fields.size(); ++i) {
        if (i >= first + pieces) {
            FuzzCheck(fields[i].empty(), "the slots after the last piece stay empty");
            continue;
        }
        FuzzCheck(fields[i].find(',') == std::string::npos, "a field holds no comma");
        if (i > first) rebuilt += ',';
        rebuilt += fields[i];
    }
    FuzzCheck(line.substr(0, rebuilt.size()) == rebuilt, "the fields rebuild the start of the line");
    const bool whole = commas + 1 <= fields.size() - first;
    FuzzCheck(!whole || rebuilt.size() == line.size(), "a line of six pieces or fewer is rebuilt whole");
    FuzzCheck(whole || line[rebuilt.size()] == ',', "what is dropped starts at a comma");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    Check(bytes);
    Check(DecodeCp932(bytes));
    return 0;
}
