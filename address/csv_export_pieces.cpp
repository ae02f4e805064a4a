#include "address/csv_export_pieces.h"

#include <algorithm>

void LineBuffer::Grow(size_t bytes)
{
    capacity_ = std::max(2 * capacity_, size_ + bytes);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
    std::copy_n(bytes_.get(), size_, grown.get());
    bytes_ = std::move(grown);
}

void LineBuffer::Append(std::string_view bytes)
{
    Keep(std::copy(bytes.begin(), bytes.end(), Room(bytes.size())));
}

ExportPiece* ExportPieceRing::Claim(std::int64_t& number)
{
    std::unique_lock lock(mutex_);
    number = claimed_++;
    // The place of a number is free once the piece kPieces before it is written.
    placeFreed_.wait(lock, [&] { return stopped_ || number < released_ + kPieces; });
    return stopped_ ? nullptr : &pieces_[number % kPieces];
}

void ExportPieceRing::Filled(std::int64_t number)
{
    bool awaited;
    {
        const std::lock_guard lock(mutex_);
        filled_[number % kPieces] = true;
        awaited = number == released_;
    }
    // The writer waits for the next piece in order only.
    if (awaited) pieceFilled_.notify_one();
}

bool ExportPieceRing::Stopped()
{
    const std::lock_guard lock(mutex_);
    return stopped_;
}

ExportPiece* ExportPieceRing::Next()
{
    std::unique_lock lock(mutex_);
    pieceFilled_.wait(lock, [this] { return error_ || filled_[released_ % kPieces]; });
    return error_ ? nullptr : &pieces_[released_ % kPieces];
}

void ExportPieceRing::Release()
{
    bool awaited;
    {
        const std::lock_guard lock(mutex_);
        const auto place = released_ % kPieces;
        pieces_[place].Clear();
        filled_[place] = false;
        ++released_;
        // A maker waits when it holds the number whose place this was.
        awaited = claimed_ > released_ + kPieces - 1;
    }
    if (awaited) placeFreed_.notify_all();
}

void ExportPieceRing::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    placeFreed_.notify_all();
}

void ExportPieceRing::Fail(std::exception_ptr error)
{
    {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = error;
        stopped_ = true;
    }
    placeFreed_.notify_all();
}

std::exception_ptr ExportPieceRing::Error()
{
    const std::lock_guard lock(mutex_);
    return error_;
}
