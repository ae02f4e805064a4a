#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

// Hands numbered pieces of a job from the threads that make them, in any order, to the one
// thread that takes them in the order of their numbers, and back again to be made anew. A
// maker takes the next number when its place is free, so a slow piece holds up only itself;
// at most `places` pieces are made or waiting at a time, so the memory stays the same however
// long the job. Piece needs Clear().
template <typename Piece>
class PieceRing {
public:
    explicit PieceRing(size_t places) : placeFreed_(places), pieces_(places), filled_(places, false) {}

    // For a maker: the piece to fill and its number, waiting until its place is free; nullptr
    // once stopped.
    Piece* Claim(std::int64_t& number)
    {
        std::unique_lock lock(mutex_);
        number = claimed_++;
        // The place of a number is free once the piece `places` before it is taken.
        placeFreed_[Place(number)].wait(lock, [&] { return stopped_ || number < released_ + Places(); });
        return stopped_ ? nullptr : &pieces_[Place(number)];
    }
    void Filled(std::int64_t number)
    {
        bool awaited;
        {
            const std::lock_guard lock(mutex_);
            filled_[Place(number)] = true;
            awaited = number == released_;
        }
        // The taker waits for the next piece in order only.
        if (awaited) pieceFilled_.notify_one();
    }

    // For the taker: the next piece in order, waiting until it is made (nullptr when a maker
    // failed); then its place back.
    Piece* Next()
    {
        std::unique_lock lock(mutex_);
        pieceFilled_.wait(lock, [this] { return error_ || filled_[Place(released_)]; });
        return error_ ? nullptr : &pieces_[Place(released_)];
    }
    void Release()
    {
        bool awaited;
        const size_t place = Place(released_);
        {
            const std::lock_guard lock(mutex_);
            pieces_[place].Clear();
            filled_[place] = false;
            ++released_;
            // A maker waits when it holds the number whose place this was.
            awaited = claimed_ > released_ + Places() - 1;
        }
        // Only that maker is woken, so that the others sleep on.
        if (awaited) placeFreed_[place].notify_all();
    }
    // The taker stopped: Claim returns nullptr from now on.
    void Stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        for (std::condition_variable& freed : placeFreed_) freed.notify_all();
    }

    // A maker failed with an exception: the job stops, and the taker's thread throws it.
    void Fail(std::exception_ptr error)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!error_) error_ = error;
            stopped_ = true;
        }
        for (std::condition_variable& freed : placeFreed_) freed.notify_all();
        pieceFilled_.notify_all();
    }
    bool Stopped()
    {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }
    std::exception_ptr Error()
    {
        const std::lock_guard lock(mutex_);
        return error_;
    }

private:
    std::int64_t Places() const { return static_cast<std::int64_t>(pieces_.size()); }
    size_t Place(std::int64_t number) const { return static_cast<size_t>(number % Places()); }

    std::mutex mutex_;
    std::vector<std::condition_variable> placeFreed_;  // makers wait on their place's
    std::condition_variable pieceFilled_;              // the taker waits on it
    std::vector<Piece> pieces_;
    std::vector<bool> filled_;
    std::int64_t claimed_ = 0;   // numbers handed to makers
    std::int64_t released_ = 0;  // pieces taken and given back
    bool stopped_ = false;
    std::exception_ptr error_;
};
