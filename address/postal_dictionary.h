#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One town of the postal-code dictionary.
struct PostalTown {
    std::string code;      // seven digits
    std::string address;   // prefecture, city and town, UTF-8
    size_t townStart = 0;  // where the town begins in address (its end for a city's own code)
    bool operator==(const PostalTown& other) const { return code == other.code && address == other.address; }
    bool IsCityOnly() const { return townStart >= address.size(); }
};

// The postal-code dictionary: a table file built from Japan Post's published codes
// (scripts/make_postal_table). Nothing is read before the first lookup, which maps the
// file into memory; a missing or damaged file makes every lookup answer nothing.
class PostalDictionary {
public:
    explicit PostalDictionary(std::string path = {}) : path_(std::move(path)) {}
    ~PostalDictionary();
    PostalDictionary(const PostalDictionary&) = delete;
    PostalDictionary& operator=(const PostalDictionary&) = delete;

    // Uses another table from the next lookup on.
    void SetPath(std::string path);
    const std::string& Path() const { return path_; }
    // The table file is there (nothing is read to tell).
    bool Present() const;

    // The towns of a seven-digit code, in the table's order.
    std::vector<PostalTown> TownsOfCode(std::string_view sevenDigits);
    // The towns whose prefecture + city + town is the longest one the address starts with
    // (blanks ignored, so what follows the town, such as 丁目 and 番地, does not matter).
    std::vector<PostalTown> TownsOfAddress(std::string_view address);

private:
    struct Row;
    bool Load();
    void Unload();
    std::string_view Place(const Row& row) const;
    std::string_view Town(const Row& row) const;
    PostalTown TownOf(const Row& row) const;
    // Compares a row's prefecture + city + town with the text, as bytes.
    int CompareKey(const Row& row, std::string_view text) const;

    std::string path_;
    bool tried_ = false;
    const char* data_ = nullptr;
    size_t size_ = 0;
    std::uint32_t rowCount_ = 0, placeCount_ = 0, longestKey_ = 0;
    const char* places_ = nullptr;     // placeCount_ x (offset, length)
    const char* rows_ = nullptr;       // rowCount_ rows by code
    const char* byAddress_ = nullptr;  // rowCount_ row numbers by address
    std::string_view placeBytes_, townBytes_;
};
