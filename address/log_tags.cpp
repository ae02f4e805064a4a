/*
 * Reads one log line in two steps: a single scan notes where each known tag first stands, then
 * each value is cut out between its tag and the next dollar sign. The name decides first, since a
 * line without it gives nothing.
 */
#include "address/log_tags.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<std::pair<char, AddressField>, 11> kOtherTags = {{
    {'I', AddressField::Id},
    {'T', AddressField::Phone1},
    {'Y', AddressField::PostalCode},
    {'A', AddressField::Address},
    {'B', AddressField::Birthday},
    {'1', AddressField::Notes1},
    {'2', AddressField::Notes2},
    {'3', AddressField::Notes3},
    {'4', AddressField::Notes4},
    {'F', AddressField::Phone2},
    {'K', AddressField::Furigana},
}};

constexpr size_t kNone = std::string_view::npos;

// Positions of the first "$N", "$I", ... found in one pass over the line, so that a long line
// full of "$" is read once and not once per tag.
struct TagPositions {
    std::array<size_t, 256> at;
    explicit TagPositions(std::string_view line)
    {
        at.fill(kNone);
        const char* data = line.data();
        size_t i = 0;
        int wanted = 1 + static_cast<int>(kOtherTags.size());
        while (wanted > 0 && i + 1 < line.size()) {
            // The last character is left out of the search, so data[i + 1] stays inside the line
            // and a dollar sign at the very end is no tag.
            const void* dollar = std::memchr(data + i, '$', line.size() - i - 1);
            if (!dollar) break;
            i = static_cast<size_t>(static_cast<const char*>(dollar) - data);
            size_t& slot = at[static_cast<unsigned char>(data[i + 1])];
            if (slot == kNone && IsTag(data[i + 1])) {
                slot = i;
                --wanted;
            }
            // Moves on by one, not two: in "$$N" the second dollar sign still starts the name tag.
            ++i;
        }
    }
    static bool IsTag(char c)
    {
        static const std::array<bool, 256> table = [] {
            std::array<bool, 256> t{};
            t['N'] = true;
            for (const auto& tag : kOtherTags) t[static_cast<unsigned char>(tag.first)] = true;
            return t;
        }();
        return table[static_cast<unsigned char>(c)];
    }
};

std::string_view ValueAt(std::string_view line, size_t tag)
{
    // At most the line's size, since a tag has its letter after the dollar sign; "$N" at the end
    // gives an empty value.
    const size_t start = tag + 2;
    const size_t end = line.find('$', start);
    return line.substr(start, end == kNone ? kNone : end - start);
}

}  // namespace

std::optional<AddressFields> ParseLogLine(std::string_view line)
{
    const TagPositions tags(line);
    const size_t name = tags.at[static_cast<unsigned char>('N')];
    if (name == kNone) return std::nullopt;
    AddressFields fields;
    fields[AddressField::Name] = std::string(ValueAt(line, name));
    // "$T03$NSato" gives the name alone, while "$T03$NSato$" gives phone 1 as well, though its tag
    // stands before the name.
    if (line.find('$', name + 2) == kNone) return fields;
    for (const auto& [tag, field] : kOtherTags) {
        const size_t at = tags.at[static_cast<unsigned char>(tag)];
        if (at != kNone) fields[field] = std::string(ValueAt(line, at));
    }
    return fields;
}
