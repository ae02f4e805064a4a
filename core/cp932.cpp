#include "core/cp932.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cp932_bytes.h"
#include "core/cp932_table.h"
#include "core/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code point of a lead and trail byte pair, straight from the generated table; 0 where the
// pair is no character.
char32_t PairCodePoint(unsigned lead, unsigned trail)
{
    const unsigned row = lead - kFirstLead;
    const unsigned column = trail - kFirstTrail;
    return row < kCp932Leads && column < kCp932Trails ? kCp932Double[row][column] : 0;
}

struct OneWayCode {
    char32_t codePoint;
    unsigned short code;
};
constexpr OneWayCode kOneWayCodes[] = {
    {0x301C, 0x8160},  // 〜 wave dash (reads back as ～)
    {0x2212, 0x817C},  // − minus sign (reads back as －)
    {0x2016, 0x8161},  // ‖ double vertical line (reads back as ∥)
    {0x00A2, 0x8191},  // ¢ (reads back as ￠)
    {0x00A3, 0x8192},  // £ (reads back as ￡)
    {0x00AC, 0x81CA},  // ¬ (reads back as ￢)
    {0x2014, 0x815C},  // — em dash (reads back as ―)
    // ¥: Japanese fonts draw 0x5C as the yen sign, which is how CP932 files carry it.
    {0x00A5, 0x005C},
};

// The way back, built the first time a text is encoded: reading needs only the generated
// tables, so a start that only reads never builds it.
struct EncodeTables {
    // BMP -> CP932 code; "?" for a character CP932 lacks, which is what it is written as.
    std::vector<unsigned short> encode = std::vector<unsigned short>(65536, '?');
    std::vector<unsigned char> encodable = std::vector<unsigned char>(65536, 0);
    // The same as bits: 8 KB, which a check of a whole file finds in the fastest cache.
    std::vector<std::uint64_t> encodableBits = std::vector<std::uint64_t>(65536 / 64, 0);
    bool Encodable(char32_t cp) const { return (encodableBits[cp / 64] >> (cp % 64) & 1) != 0; }
};

std::unique_ptr<EncodeTables> BuildEncodeTables()
{
    auto t = std::make_unique<EncodeTables>();
    const auto registerFirst = [&](char32_t cp, unsigned code) {
        if (cp == 0 || t->encodable[cp]) return;
        t->encode[cp] = static_cast<unsigned short>(code);
        t->encodable[cp] = 1;
    };
    for (int b = 0; b < 256; ++b) registerFirst(kCp932Single[b], static_cast<unsigned>(b));
    for (int lead = kFirstLead; lead <= kLastLead; ++lead)
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail)
            registerFirst(kCp932Double[lead - kFirstLead][trail - kFirstTrail],
                          static_cast<unsigned>(lead << 8 | trail));
    for (int i = 0; i < kCp932EncodingExceptionCount; ++i) {
        const Cp932Encoding& e = kCp932EncodingExceptions[i];
        const bool writable = e.code <= 0xFFFF;
        t->encode[e.codePoint] = writable ? static_cast<unsigned short>(e.code) : '?';
        t->encodable[e.codePoint] = writable ? 1 : 0;
    }
    // Characters that no CP932 code reads as, but that macOS, phones and spreadsheets write
    // where Windows would write the CP932 character next to them; Windows' own converter and
    // glibc write them so. Reading the code back gives the Windows character.
    for (const OneWayCode& e : kOneWayCodes) {
        t->encode[e.codePoint] = e.code;
        t->encodable[e.codePoint] = 1;
    }
    t->encode[0] = 0;
    t->encodable[0] = 1;
    for (char32_t cp = 0; cp < 65536; ++cp)
        if (t->encodable[cp]) t->encodableBits[cp / 64] |= std::uint64_t{1} << (cp % 64);
    return t;
}

const EncodeTables& GetEncodeTables()
{
    // A function's static is built once, thread-safely, and costs a test of a flag per call.
    static const std::unique_ptr<EncodeTables> tables = BuildEncodeTables();
    return *tables;
}

// One bit for each pair of bytes that is a character, 8 KB in all against the generated
// table's 47 KB, so that checking a file's bytes keeps them in the fastest cache; indexed by
// the bytes themselves, so that no range is checked first.
class PairBits {
public:
    PairBits()
    {
        for (unsigned row = 0; row < kCp932Leads; ++row)
            for (unsigned column = 0; column < kCp932Trails; ++column)
                if (kCp932Double[row][column] != 0) {
                    const unsigned trail = column + kFirstTrail;
                    bits_[row + kFirstLead][trail / 64] |= std::uint64_t{1} << (trail % 64);
                }
    }
    bool IsCharacter(unsigned char lead, unsigned char trail) const
    {
        return (bits_[lead][trail / 64] >> (trail % 64) & 1) != 0;
    }

private:
    std::uint64_t bits_[256][4] = {};
};

const PairBits& GetPairBits()
{
    static const PairBits bits;
    return bits;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Whether the eight bytes at p are all ASCII.
bool AsciiWord(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

}  // namespace

namespace {

// Writes the UTF-8 form of a code point of the basic plane (all CP932 has) at out.
char* PutUtf8(char* out, char32_t cp)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | cp >> 6);
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | cp >> 12);
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Decodes into out, which has room for three bytes per input byte; returns the end.
char* DecodeInto(std::string_view bytes, char* out)
{
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *out++ = static_cast<char>(b);
            continue;
        }
        char32_t cp = 0;
        if (IsCp932Lead(b)) {
            if (i + 1 < n) {
                const auto trail = static_cast<unsigned char>(bytes[i + 1]);
                cp = PairCodePoint(b, trail);
                if (cp != 0) ++i;
            }
        } else {
            cp = kCp932Single[b];
        }
        out = PutUtf8(out, cp == 0 ? kReplacement : cp);
    }
    return out;
}

}  // namespace

Cp932Char Cp932CharAt(std::string_view bytes, size_t i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) return {b, 1};
    if (IsCp932Lead(b)) {
        if (i + 1 < bytes.size()) {
            const char32_t cp = PairCodePoint(b, static_cast<unsigned char>(bytes[i + 1]));
            if (cp != 0) return {cp, 2};
        }
        return {kReplacement, 1};
    }
    return {kCp932Single[b] == 0 ? kReplacement : char32_t{kCp932Single[b]}, 1};
}

namespace {

// The position of the first byte where a and b differ, or the length of the shorter.
size_t FirstDifference(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= common; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
        }
    }
    while (i < common && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

int CompareCp932AsText(std::string_view a, std::string_view b)
{
    // UTF-8 texts sort by their code points, so the texts are compared character by
    // character from the first byte where they differ.
    const size_t differ = FirstDifference(a, b);
    // A byte that cannot begin a double-byte character ends one, so a character starts
    // after the last such byte before the differing one (or at 0).
    size_t start = differ;
    while (start > 0 && IsCp932Lead(static_cast<unsigned char>(a[start - 1]))) --start;
    if (start == differ) {
        // The usual case: the texts differ at a character's start. ASCII stands for itself
        // and sorts before every other character.
        if (differ == a.size() || differ == b.size())
            return a.size() == b.size() ? 0 : differ == a.size() ? -1 : 1;
        const auto x = static_cast<unsigned char>(a[differ]);
        const auto y = static_cast<unsigned char>(b[differ]);
        if (x < 0x80 && y < 0x80) return x < y ? -1 : 1;
        if (x < 0x80 || y < 0x80) return x < 0x80 ? -1 : 1;
    }
    // The character that holds the differing byte is one of those read on from start.
    // Bytes before differ are the same in both texts, so both are read alike up to there.
    while (start + 1 < differ) start += Cp932CharAt(a, start).length;
    size_t i = start;
    size_t j = start;
    while (i < a.size() && j < b.size()) {
        const Cp932Char x = Cp932CharAt(a, i);
        const Cp932Char y = Cp932CharAt(b, j);
        if (x.codePoint != y.codePoint) return x.codePoint < y.codePoint ? -1 : 1;
        i += x.length;
        j += y.length;
    }
    if (i == a.size()) return j == b.size() ? 0 : -1;
    return 1;
}

std::string DecodeCp932(std::string_view bytes)
{
    // Every byte gives at most three bytes of UTF-8. Short texts (most lines) are decoded on
    // the stack and copied once into a string of the right size.
    char local[1024];
    if (bytes.size() <= sizeof local / 3) return std::string(local, DecodeInto(bytes, local));
    std::string out(bytes.size() * 3, '\0');
    out.resize(static_cast<size_t>(DecodeInto(bytes, out.data()) - out.data()));
    return out;
}

void AppendCp932(std::string_view utf8, std::string& out)
{
    const EncodeTables& t = GetEncodeTables();
    // Every character read takes at least one byte and gives at most two, so the output
    // never gets ahead of the input and an ASCII run can be copied eight bytes at a time.
    const size_t start = out.size();
    out.resize(start + 2 * utf8.size());
    char* put = out.data() + start;
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    const auto* p = begin;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            for (; end - p >= 8 && AsciiWord(p); p += 8, put += 8) std::memcpy(put, p, 8);
            for (; p < end && *p < 0x80; ++p) *put++ = static_cast<char>(*p);
            continue;
        }
        // Whole two- and three-byte sequences are read here; everything else as NextCodePoint
        // reads it.
        char32_t cp;
        if (b >= 0xE0 && b < 0xF0 && end - p >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
            cp = char32_t{b & 0x0Fu} << 12 | char32_t{p[1] & 0x3Fu} << 6 | (p[2] & 0x3Fu);
            p += 3;
        } else if (b >= 0xC0 && b < 0xE0 && end - p >= 2 && IsContinuation(p[1])) {
            cp = char32_t{b & 0x1Fu} << 6 | (p[1] & 0x3Fu);
            p += 2;
        } else {
            size_t i = static_cast<size_t>(p - begin);
            cp = NextCodePoint(utf8, i);
            p = begin + i;
        }
        // Both bytes of a code are stored, and the output moves on by one for a single byte:
        // the output is never ahead of the input and has room for twice it.
        const unsigned code = cp <= 0xFFFF ? t.encode[cp] : '?';
        const bool pair = code > 0xFF;
        put[0] = static_cast<char>(pair ? code >> 8 : code);
        put[1] = static_cast<char>(code & 0xFF);
        put += pair ? 2 : 1;
    }
    out.resize(static_cast<size_t>(put - out.data()));
}

std::string EncodeCp932(std::string_view utf8)
{
    std::string out;
    AppendCp932(utf8, out);
    return out;
}

bool CanEncodeCp932(std::string_view utf8)
{
    const EncodeTables& t = GetEncodeTables();
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp > 0xFFFF || !t.encodable[cp]) return false;
    }
    return true;
}

Cp932Measure MeasureCp932(std::string_view utf8)
{
    const EncodeTables& t = GetEncodeTables();
    Cp932Measure measure;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            ++measure.width;
            measure.encodable = measure.encodable && t.encodable[b];
            ++i;
            continue;
        }
        // As Cp932Width counts: two bytes for a double-byte code, one for the rest. The usual
        // three-byte character is read here as NextCodePoint reads it.
        char32_t cp;
        const auto next = [&utf8](size_t k) { return static_cast<unsigned char>(utf8[k]); };
        if (b >= 0xE0 && b < 0xF0 && i + 2 < utf8.size() && (next(i + 1) & 0xC0) == 0x80 &&
            (next(i + 2) & 0xC0) == 0x80) {
            cp = static_cast<char32_t>((b & 0x0F) << 12 | (next(i + 1) & 0x3F) << 6 | (next(i + 2) & 0x3F));
            i += 3;
        } else {
            cp = NextCodePoint(utf8, i);
        }
        const bool has = cp <= 0xFFFF && t.encodable[cp];
        measure.encodable = measure.encodable && has;
        measure.width += has && t.encode[cp] > 0xFF ? 2 : 1;
    }
    return measure;
}

Utf8ForCp932 CheckUtf8ForCp932(std::string_view utf8)
{
    const EncodeTables& t = GetEncodeTables();
    Utf8ForCp932 check;
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    for (const auto* p = begin; p < end;) {
        const unsigned char b = *p;
        if (b < 0x80) {
            while (end - p >= 8 && AsciiWord(p)) p += 8;
            while (p < end && *p < 0x80) ++p;
            continue;
        }
        // Two- and three-byte sequences are what Japanese text is made of; a four-byte one is
        // beyond every CP932 character.
        if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && IsContinuation(p[1])) {
            check.encodable = check.encodable && t.Encodable((b & 0x1Fu) << 6 | (p[1] & 0x3Fu));
            p += 2;
            continue;
        }
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
        if (b >= 0xE0 && b <= 0xEF && end - p >= 3 && p[1] >= low && p[1] <= high && IsContinuation(p[2])) {
            check.encodable =
                check.encodable && t.Encodable((b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu));
            p += 3;
            continue;
        }
        const size_t length = Utf8SequenceLength(utf8, static_cast<size_t>(p - begin));
        if (length == 0) return {false, false};
        check.encodable = false;
        p += length;
    }
    return check;
}

bool IsValidCp932(std::string_view bytes)
{
    const PairBits& pairs = GetPairBits();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            while (end - p >= 8 && AsciiWord(p)) p += 8;
            while (p < end && *p < 0x80) ++p;
        } else if (IsCp932Lead(b)) {
            if (end - p < 2 || !pairs.IsCharacter(b, p[1])) return false;
            p += 2;
        } else {
            if (kCp932Single[b] == 0) return false;
            ++p;
        }
    }
    return true;
}

int Cp932Width(char32_t codePoint)
{
    if (codePoint < 0x80) return 1;
    if (codePoint >= 0xFF61 && codePoint <= 0xFF9F) return 1;
    const EncodeTables& t = GetEncodeTables();
    if (codePoint <= 0xFFFF && t.encodable[codePoint]) return t.encode[codePoint] > 0xFF ? 2 : 1;
    return 1;
}
