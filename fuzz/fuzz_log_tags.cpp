// The log tag parser on arbitrary bytes, compared with a plain reading of the rule: each
// tag's value runs from its first "$X" to the next "$"; other tags count only when another
// "$" follows the name.
#include <utility>

#include "address/log_tags.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string ValueOf(std::string_view line, size_t tag)
{
    const size_t end = line.find('$', tag + 2);
    return std::string(line.substr(tag + 2, end == std::string_view::npos ? end : end - tag - 2));
}

std::optional<AddressFields> PlainReading(std::string_view line)
{
    const size_t name = line.find("$N");
    if (name == std::string_view::npos) return std::nullopt;
    AddressFields fields;
    fields[AddressField::Name] = ValueOf(line, name);
    if (line.find('$', name + 2) == std::string_view::npos) return fields;
    const std::pair<const char*, AddressField> tags[] = {
        {"$I", AddressField::Id},      {"$T", AddressField::Phone1},   {"$Y", AddressField::PostalCode},
        {"$A", AddressField::Address}, {"$B", AddressField::Birthday}, {"$1", AddressField::Notes1},
        {"$2", AddressField::Notes2},  {"$3", AddressField::Notes3},   {"$4", AddressField::Notes4},
        {"$F", AddressField::Phone2},  {"$K", AddressField::Furigana},
    };
    for (const auto& [tag, field] : tags)
        if (const size_t at = line.find(tag); at != std::string_view::npos) fields[field] = ValueOf(line, at);
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line = AsBytes(data, size);
    FuzzCheck(ParseLogLine(line) == PlainReading(line), "the tags read as the rule says");
    return 0;
}
