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

ExportPieceLine::ExportPieceLine()
{
    for (ExportPiece& piece : pieces_) empty_.push_back(&piece);
}

ExportPiece* ExportPieceLine::TakeEmpty()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || !empty_.empty(); });
    if (stopped_) return nullptr;
    ExportPiece* piece = empty_.front();
    empty_.pop_front();
    return piece;
}

void ExportPieceLine::GiveFull(ExportPiece* piece)
{
    {
        const std::lock_guard lock(mutex_);
        full_.push_back(piece);
    }
    changed_.notify_all();
}

void ExportPieceLine::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool ExportPieceLine::Stopped()
{
    const std::lock_guard lock(mutex_);
    return stopped_;
}

ExportPiece* ExportPieceLine::TakeFull()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty(); });
    ExportPiece* piece = full_.front();
    full_.pop_front();
    return piece;
}

void ExportPieceLine::GiveEmpty(ExportPiece* piece)
{
    piece->Clear();
    {
        const std::lock_guard lock(mutex_);
        empty_.push_back(piece);
    }
    changed_.notify_all();
}
