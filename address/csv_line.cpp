#include "address/csv_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The first c in text at or after from, or npos. Values are short: sixteen bytes are looked
// at in one step here, where memchr would spend longer on the call and its set-up.
size_t FindByte(std::string_view text, char c, size_t from = 0)
{
    size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    for (; i < text.size(); ++i)
        if (text[i] == c) return i;
    return std::string_view::npos;
}

std::string_view TrimRight(std::string_view value)
{
    const size_t last = value.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : value.substr(0, last + 1);
}

void AppendQuoted(std::string_view value, std::string& out)
{
    out += '"';
    for (size_t quote; (quote = value.find('"')) != std::string_view::npos; value.remove_prefix(quote + 1)) {
        out.append(value.substr(0, quote + 1));
        out += '"';
    }
    out.append(value);
    out += '"';
}

// Reads a quoted value after its opening quote; returns where the rest of the line starts
// (at the closing quote), or npos when the value runs to the end of the line.
size_t ReadQuoted(std::string_view rest, std::string& value)
{
    size_t from = 0;
    for (;;) {
        const size_t quote = FindByte(rest, '"', from);
        if (quote == std::string_view::npos) {
            value.append(rest.substr(from));
            return std::string_view::npos;
        }
        value.append(rest.substr(from, quote - from));
        if (quote + 1 < rest.size() && rest[quote + 1] == '"') {
            value += '"';
            from = quote + 2;
            continue;
        }
        return quote;
    }
}

}  // namespace

void AppendCsvLine(const AddressFields& fields, int csvMode, std::string& out)
{
    RawFieldViews values;
    for (int i = 0; i < kAddressFieldCount; ++i) values[i] = fields.values[i];
    AppendCsvLine(values, csvMode, out);
}

void AppendCsvLine(const RawFieldViews& values, int csvMode, std::string& out)
{
    for (int i = 0; i < kAddressFieldCount; ++i) {
        if (i > 0) out += ',';
        const std::string_view value = TrimRight(values[i]);
        if (csvMode == kCsvQuoted || value.find_first_of(",\"") != std::string_view::npos)
            AppendQuoted(value, out);
        else
            out.append(value);
    }
}

std::string BuildCsvLine(const AddressFields& fields, int csvMode)
{
    std::string line;
    AppendCsvLine(fields, csvMode, line);
    return line;
}

namespace {

// Reads the values of a line in turn, at most maxValues of them, giving each to take(index,
// value). Returns true when the line ends inside a quoted value.
template <typename Take>
bool ReadValues(std::string_view rest, size_t maxValues, std::string& value, Take&& take)
{
    for (size_t index = 0; index < maxValues; ++index) {
        value.clear();
        size_t end;
        const bool quoted = !rest.empty() && rest[0] == '"';
        if (quoted) {
            rest.remove_prefix(1);
            end = ReadQuoted(rest, value);
        } else {
            end = rest.find(',');
            value.assign(rest.substr(0, end));
        }
        take(index, value);
        if (end == std::string_view::npos) return quoted;
        rest.remove_prefix(end);
        if (!rest.empty() && rest[0] == '"') rest.remove_prefix(1);
        if (!rest.empty() && rest[0] == ',') {
            rest.remove_prefix(1);
        } else if (rest.empty()) {
            return false;
        }
    }
    return false;
}

}  // namespace

void ParseCsvLineInto(std::string_view line, AddressFields& fields)
{
    for (std::string& value : fields.values) value.clear();
    std::string value;
    ReadValues(line, kAddressFieldCount, value,
               [&fields](size_t index, std::string& v) { fields.values[index].swap(v); });
}

std::vector<std::string> SplitCsvRecord(std::string_view record)
{
    std::vector<std::string> values;
    std::string value;
    ReadValues(record, SIZE_MAX, value, [&values](size_t, std::string& v) { values.push_back(v); });
    return values;
}

namespace {

#if defined(__x86_64__)
// The quotes and commas of 32 bytes as bits, shifted to their place `at`.
__attribute__((target("avx2"), always_inline)) inline void AddSeparators32(const char* bytes, size_t at,
                                                                          std::uint64_t& quotes,
                                                                          std::uint64_t& commas)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const auto quoteBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"'))));
    const auto commaBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(','))));
    quotes |= std::uint64_t{quoteBits} << at;
    commas |= std::uint64_t{commaBits} << at;
}

// SeparatorBits 32 bytes at a time, for a processor with AVX2.
__attribute__((target("avx2"))) void SeparatorBitsAvx2(const char* bytes, size_t count, std::uint64_t& quotes,
                                                        std::uint64_t& commas)
{
    size_t at = 0;
    for (; at + 32 <= count; at += 32) AddSeparators32(bytes + at, at, quotes, commas);
    if (at < count) {
        // The line's last bytes, with zeros after them.
        char tail[32] = {};
        std::memcpy(tail, bytes + at, count - at);
        AddSeparators32(tail, at, quotes, commas);
    }
}
#endif

// The quotes and commas among the 64 bytes of line from base on, as bits (bit i for byte
// base + i); nothing is read beyond the line.
void SeparatorBits(std::string_view line, size_t base, std::uint64_t& quotes, std::uint64_t& commas)
{
    const char* bytes = line.data() + base;
    const size_t count = std::min<size_t>(64, line.size() - base);
    quotes = commas = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return SeparatorBitsAvx2(bytes, count, quotes, commas);
#endif
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(',');
    const auto add = [&](const char* sixteen, size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
        quotes |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))}
                  << at;
        commas |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)))}
                  << at;
    };
    size_t at = 0;
    for (; at + 16 <= count; at += 16) add(bytes + at, at);
    if (at < count) {
        // The line's last bytes, with zeros after them.
        char tail[16] = {};
        std::memcpy(tail, bytes + at, count - at);
        add(tail, at);
    }
#else
    for (size_t i = 0; i < count; ++i) {
        quotes |= std::uint64_t{bytes[i] == '"'} << i;
        commas |= std::uint64_t{bytes[i] == ','} << i;
    }
#endif
}

// The quotes and commas of a line as bits, 64 bytes at a time and each 64 bytes once, so
// that the end of each value is a bit scan away rather than a search of its own.
class Separators {
public:
    explicit Separators(std::string_view line) : line_(line) {}

    size_t NextQuote(size_t from) { return Next(from, quotes_); }
    size_t NextComma(size_t from) { return Next(from, commas_); }

private:
    size_t Next(size_t from, const std::uint64_t& bits)
    {
        for (size_t at = from; at < line_.size(); at = base_ + 64) {
            if (at < base_ || at >= base_ + 64) Load(at & ~size_t{63});
            if (const std::uint64_t ahead = bits >> (at - base_))
                return at + static_cast<size_t>(std::countr_zero(ahead));
        }
        return std::string_view::npos;
    }

    void Load(size_t base)
    {
        base_ = base;
        SeparatorBits(line_, base, quotes_, commas_);
    }

    std::string_view line_;
    size_t base_ = SIZE_MAX - 64;  // the bits stand for the 64 bytes from here
    std::uint64_t quotes_ = 0, commas_ = 0;
};

}  // namespace

void ParseCsvLineViews(std::string_view line, RawFieldViews& values, std::string& unescaped)
{
    unescaped.clear();
    // Values taken out of their quotes are never longer than the line: no view into
    // unescaped moves while it grows.
    unescaped.reserve(line.size());
    Separators separators(line);
    size_t at = 0;
    // Empties the values after the one at index, the last one the line has.
    const auto lastRead = [&values](size_t index) {
        for (size_t i = index + 1; i < values.size(); ++i) values[i] = {};
    };
    for (size_t index = 0; index < values.size(); ++index) {
        std::string_view& value = values[index];
        if (at >= line.size() || line[at] != '"') {
            const size_t comma = separators.NextComma(at);
            value = line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
            if (comma == std::string_view::npos) return lastRead(index);
            at = comma + 1;
            continue;
        }
        ++at;
        size_t quote = separators.NextQuote(at);
        if (quote != std::string_view::npos && quote + 1 < line.size() && line[quote + 1] == '"') {
            // Doubled quotes: the value is put together without them.
            const size_t start = unescaped.size();
            quote = ReadQuoted(line.substr(at), unescaped);
            if (quote != std::string_view::npos) quote += at;
            value = std::string_view(unescaped).substr(start);
        } else {
            value = line.substr(at, quote == std::string_view::npos ? std::string_view::npos : quote - at);
        }
        if (quote == std::string_view::npos) return lastRead(index);
        at = quote + 1;
        if (at < line.size() && line[at] == ',')
            ++at;
        else if (at >= line.size())
            return lastRead(index);
    }
}

namespace {

// The quotes of a line as the usual quoted line has them: each opens a value (at the start or
// after a comma) or closes one (before a comma or at the end), or is one of a doubled pair
// inside a quoted value. There the quotes take turns opening and closing (a doubled quote
// closes and opens again), so an odd number of them leaves the last value open. The line is
// walked 64 bytes at a time.
class PlainQuoteWalk {
public:
    // The 64 bytes of the line from base: its quotes and commas (not the line's end) as bits,
    // and in odd a bit for each byte with an odd number of the line's quotes up to and with it.
    // False for a block that breaks the pattern (a quote inside a bare value, text after a
    // closing quote): the line needs a walk value by value.
    bool Next(std::string_view line, size_t base, std::uint64_t& quotes, std::uint64_t& commas,
              std::uint64_t& odd)
    {
        SeparatorBits(line, base, quotes, commas);
        // The line's end ends a value as a comma does.
        std::uint64_t separators = quotes | commas;
        if (line.size() - base < 64) separators |= std::uint64_t{1} << (line.size() - base);
        if (closedLast_ && (separators & 1) == 0) return false;
        odd = quotes;
        for (int shift = 1; shift < 64; shift *= 2) odd ^= odd << shift;
        if (inside_) odd = ~odd;
        const std::uint64_t oddBefore = odd ^ quotes;
        const std::uint64_t opening = quotes & ~oddBefore, closing = quotes & oddBefore;
        if ((opening & ~((separators << 1) | std::uint64_t{openAfter_})) != 0) return false;
        if (((closing << 1) & ~separators) != 0) return false;
        closedLast_ = (closing >> 63) != 0;
        openAfter_ = (separators >> 63) != 0;
        inside_ = (odd >> 63) != 0;
        return true;
    }
    // An odd number of quotes so far: a value is open.
    bool Inside() const { return inside_; }

private:
    bool inside_ = false;      // an odd number of quotes before the block
    bool openAfter_ = true;    // the byte before the block is a comma or a quote, or the line starts
    bool closedLast_ = false;  // the byte before the block is a closing quote
};

// Whether a line of plain quotes (see PlainQuoteWalk) ends inside a quoted value; nullopt for
// any other line, which needs the walk.
std::optional<bool> EndsInsidePlainQuotes(std::string_view line)
{
    PlainQuoteWalk walk;
    std::uint64_t quotes, commas, odd;
    for (size_t base = 0; base < line.size(); base += 64)
        if (!walk.Next(line, base, quotes, commas, odd)) return std::nullopt;
    return walk.Inside();
}

// The set bits of a value's quotes: most often none or two, so a bit at a time beats the
// library's count where the processor is not known to count bits itself.
std::uint32_t FewBits(std::uint64_t bits)
{
    std::uint32_t count = 0;
    for (; bits != 0; bits &= bits - 1) ++count;
    return count;
}

}  // namespace

bool PlainValueLengths(std::string_view line, std::array<std::uint32_t, kAddressFieldCount>& lengths)
{
    lengths.fill(0);
    size_t count = 0;        // values told so far
    size_t start = 0;        // where the next value starts
    std::uint32_t held = 0;  // quotes of that value in the blocks before this one
    PlainQuoteWalk walk;
    const auto tell = [&](size_t end, std::uint32_t quotes) {
        // A quoted value loses its two quotes and one of each doubled pair; a bare one has none.
        const auto span = static_cast<std::uint32_t>(end - start);
        lengths[count++] = quotes == 0 ? span : span - quotes / 2 - 1;
        start = end + 1;
    };
    // The whole line is looked at, also past the last value kept, so that a true says the
    // line ends outside quotes.
    for (size_t base = 0; base < line.size(); base += 64) {
        std::uint64_t quotes, commas, odd;
        if (!walk.Next(line, base, quotes, commas, odd)) return false;
        // The commas outside quotes end the values.
        size_t from = 0;  // bit of the block where the current value's quotes are counted from
        for (std::uint64_t outside = commas & ~odd; outside != 0 && count < lengths.size(); outside &= outside - 1) {
            const auto bit = static_cast<size_t>(std::countr_zero(outside));
            const std::uint64_t between = (quotes >> from) & ((std::uint64_t{1} << (bit - from)) - 1);
            tell(base + bit, held + FewBits(between));
            held = 0;
            from = bit + 1;
        }
        if (from < 64) held += FewBits(quotes >> from);
    }
    if (walk.Inside()) return false;
    if (count < lengths.size()) tell(line.size(), held);
    return true;
}

bool EndsInsideQuotes(std::string_view record)
{
    if (const std::optional<bool> plain = EndsInsidePlainQuotes(record)) return *plain;
    // The walk of ReadValues without keeping the values.
    Separators separators(record);
    size_t i = 0;
    for (;;) {
        if (i < record.size() && record[i] == '"') {
            for (size_t from = i + 1;;) {
                const size_t quote = separators.NextQuote(from);
                if (quote == std::string_view::npos) return true;
                if (quote + 1 < record.size() && record[quote + 1] == '"') {
                    from = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            if (i >= record.size()) return false;
            if (record[i] == ',') ++i;
            continue;
        }
        const size_t comma = separators.NextComma(i);
        if (comma == std::string_view::npos) return false;
        i = comma + 1;
    }
}

AddressFields ParseCsvLine(std::string_view line)
{
    AddressFields fields;
    ParseCsvLineInto(line, fields);
    return fields;
}
