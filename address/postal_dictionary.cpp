/*
 * Answers which towns a postal code or an address belongs to, from a table file mapped into
 * memory. The first query maps and checks the table through Load, and later ones reuse that result
 * until Unload or SetPath clears it. Rows are searched by halving in two orders: as they lie for
 * codes, and through the index byAddress_ for addresses. Both searches rely on the file being
 * sorted that way, as Load checks offsets and sizes but not the order.
 */
#include "address/postal_dictionary.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "address/postal_code_text.h"

namespace {

constexpr char kMagic[] = "TMKPOST1";
constexpr size_t kMagicSize = 8, kHeaderSize = kMagicSize + 5 * 4;
constexpr size_t kPlaceSize = 8, kRowSize = 12;

std::uint32_t U32(const char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);  // the table is little-endian, as the machines it runs on
    return value;
}

std::uint16_t U16(const char* p)
{
    std::uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

// One row unpacked from its 12 bytes: code at 0, town offset at 4, place number at 8, town length
// at 10; the byte at 11 is not read. Fields are copied out one by one, so the struct's own padding
// does not matter.
struct PostalDictionary::Row {
    std::uint32_t code;
    std::uint32_t townOffset;
    std::uint16_t place;
    std::uint8_t townLength;

    static Row At(const char* rows, std::uint32_t i)
    {
        const char* p = rows + static_cast<size_t>(i) * kRowSize;
        return {U32(p), U32(p + 4), U16(p + 8), static_cast<std::uint8_t>(p[10])};
    }
};

PostalDictionary::~PostalDictionary()
{
    Unload();
}

void PostalDictionary::SetPath(std::string path)
{
    Unload();
    path_ = std::move(path);
}

bool PostalDictionary::Present() const
{
    struct stat info {};
    return !path_.empty() && ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The pointers into the mapping are not cleared here. Each query calls Load first, which sets them
// anew or answers false, so they must not be used on any path around Load.
void PostalDictionary::Unload()
{
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    rowCount_ = 0;
    tried_ = false;
}

bool PostalDictionary::Load()
{
    if (tried_) return rowCount_ > 0;
    // Set before the work, so a file that is absent or damaged is not opened again at each query;
    // only Unload, which SetPath calls, allows another try.
    tried_ = true;
    if (path_.empty()) return false;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    void* mapped = MAP_FAILED;
    // The size is tested before mapping because the header is read below without a further check.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) >= kHeaderSize)
        mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // The mapping outlives the closed descriptor.
    if (mapped == MAP_FAILED) return false;
    data_ = static_cast<const char*>(mapped);
    size_ = static_cast<size_t>(info.st_size);

    // Every offset is checked once here, so that a damaged table answers nothing instead of
    // reading outside the file.
    const std::uint32_t rows = U32(data_ + kMagicSize), places = U32(data_ + kMagicSize + 4);
    const std::uint64_t placeBytes = U32(data_ + kMagicSize + 8), townBytes = U32(data_ + kMagicSize + 12);
    // Summed in 64 bits, so large counts from the file cannot wrap round to a matching size. The 4
    // added to each row is its entry in the address index.
    const std::uint64_t expected = kHeaderSize + std::uint64_t{places} * kPlaceSize +
                                   std::uint64_t{rows} * (kRowSize + 4) + placeBytes + townBytes;
    bool sound = std::memcmp(data_, kMagic, kMagicSize) == 0 && expected == size_;
    if (sound) {
        places_ = data_ + kHeaderSize;
        rows_ = places_ + static_cast<size_t>(places) * kPlaceSize;
        byAddress_ = rows_ + static_cast<size_t>(rows) * kRowSize;
        placeBytes_ = std::string_view(byAddress_ + static_cast<size_t>(rows) * 4, placeBytes);
        townBytes_ = std::string_view(placeBytes_.data() + placeBytes, townBytes);
        for (std::uint32_t i = 0; sound && i < places; ++i) {
            const char* p = places_ + static_cast<size_t>(i) * kPlaceSize;
            sound = std::uint64_t{U32(p)} + U32(p + 4) <= placeBytes;
        }
        for (std::uint32_t i = 0; sound && i < rows; ++i) {
            const Row row = Row::At(rows_, i);
            // The code's limit keeps it to seven digits for TownOf; the other tests keep the row's
            // place, its town text and the index entry inside the table.
            sound = row.code <= 9999999 && row.place < places &&
                    std::uint64_t{row.townOffset} + row.townLength <= townBytes &&
                    U32(byAddress_ + static_cast<size_t>(i) * 4) < rows;
        }
    }
    if (!sound) {
        Unload();
        // Unload has just cleared the flag; without this the damaged file would be mapped and
        // checked at each query.
        tried_ = true;
        return false;
    }
    rowCount_ = rows;
    placeCount_ = places;
    longestKey_ = U32(data_ + kMagicSize + 16);
    return rowCount_ > 0;
}

std::string_view PostalDictionary::Place(const Row& row) const
{
    const char* p = places_ + static_cast<size_t>(row.place) * kPlaceSize;
    return placeBytes_.substr(U32(p), U32(p + 4));
}

std::string_view PostalDictionary::Town(const Row& row) const
{
    return townBytes_.substr(row.townOffset, row.townLength);
}

PostalTown PostalDictionary::TownOf(const Row& row) const
{
    std::string code = std::to_string(row.code);
    // Puts back the leading zeros a number loses: 600000 becomes "0600000".
    code.insert(0, 7 - std::min<size_t>(code.size(), 7), '0');
    std::string address(Place(row));
    const size_t townStart = address.size();
    address += Town(row);
    return {std::move(code), std::move(address), townStart};
}

// Orders a row against text as if place and town were one string, without joining them. For place
// "AB" and town "C", the text "ABD" gives a negative result from the towns, and "A" a positive one
// because the place is longer.
int PostalDictionary::CompareKey(const Row& row, std::string_view text) const
{
    const std::string_view place = Place(row);
    const std::string_view head = text.substr(0, std::min(text.size(), place.size()));
    if (const int c = place.compare(head); c != 0 || text.size() < place.size()) return c != 0 ? c : 1;
    return Town(row).compare(text.substr(place.size()));
}

std::vector<PostalTown> PostalDictionary::TownsOfCode(std::string_view sevenDigits)
{
    std::vector<PostalTown> towns;
    if (sevenDigits.size() != 7 ||
        !std::all_of(sevenDigits.begin(), sevenDigits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        !Load())
        return towns;
    const auto code = static_cast<std::uint32_t>(std::stoul(std::string(sevenDigits)));
    std::uint32_t low = 0, high = rowCount_;
    // Ends on the first row whose code is not smaller, so the loop below meets all towns that
    // share the code.
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (Row::At(rows_, middle).code < code)
            low = middle + 1;
        else
            high = middle;
    }
    for (std::uint32_t i = low; i < rowCount_ && Row::At(rows_, i).code == code; ++i)
        towns.push_back(TownOf(Row::At(rows_, i)));
    return towns;
}

std::vector<PostalTown> PostalDictionary::TownsOfAddress(std::string_view address)
{
    std::vector<PostalTown> towns;
    if (!Load()) return towns;
    const std::string key = AddressKey(address);
    const auto rowAt = [this](std::uint32_t i) {
        return Row::At(rows_, U32(byAddress_ + static_cast<size_t>(i) * 4));
    };
    // The longest key first: each shorter head of the address, cut at a character's start,
    // is looked up exactly.
    for (size_t length = std::min<size_t>(key.size(), longestKey_); length > 0; --length) {
        // Skips a cut before a UTF-8 continuation byte (0x80 to 0xBF): a key of two three-byte
        // characters is looked up at lengths 6 and 3 only.
        if (length < key.size() && (static_cast<unsigned char>(key[length]) & 0xC0) == 0x80) continue;
        const std::string_view head(key.data(), length);
        std::uint32_t low = 0, high = rowCount_;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (CompareKey(rowAt(middle), head) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        for (std::uint32_t i = low; i < rowCount_ && CompareKey(rowAt(i), head) == 0; ++i)
            towns.push_back(TownOf(rowAt(i)));
        // The longest matching head wins, so a row that names the town is preferred to one for its
        // city alone.
        if (!towns.empty()) break;
    }
    return towns;
}
