#include "core/fields.h"

namespace {
constexpr std::string_view kFullWidthColon = "：";
}

Fields SplitFields(std::string_view line)
{
    Fields fields;
    size_t n = 0;
    const size_t colon = line.find(kFullWidthColon);
    if (colon != std::string_view::npos) {
        fields[0] = std::string(line.substr(0, colon));
        line = line.substr(colon + kFullWidthColon.size());
        n = 1;
    }
    for (;;) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            fields[n] = std::string(line);
            break;
        }
        fields[n] = std::string(line.substr(0, comma));
        line = line.substr(comma + 1);
        if (++n > 5) break;
    }
    return fields;
}
