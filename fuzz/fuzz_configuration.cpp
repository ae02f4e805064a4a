// The configuration reader: every line of a configuration file through ApplyConfigLine.
#include "core/configuration.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConfigValues config;
    for (const std::string& line : DecodedLines(AsBytes(data, size)))
        ApplyConfigLine(config, SplitFields(line));
    for (const std::string& line : SplitLines(AsBytes(data, size)))
        ApplyConfigLine(config, SplitFields(line));
    return 0;
}
