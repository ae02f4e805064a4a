/*
 * Growing moves the written bytes to a larger block, which ends pointers from Room and views from
 * Bytes.
 */
#include "address/csv_export_pieces.h"

#include <algorithm>

void LineBuffer::Grow(size_t bytes)
{
    // Doubling 0 gives 0, so the first request sets the size.
    capacity_ = std::max(2 * capacity_, size_ + bytes);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
    std::copy_n(bytes_.get(), size_, grown.get());
    bytes_ = std::move(grown);
}

void LineBuffer::Append(std::string_view bytes)
{
    Keep(std::copy(bytes.begin(), bytes.end(), Room(bytes.size())));
}
