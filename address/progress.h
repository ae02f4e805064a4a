#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Told how far a batch operation has got (a record or line number); returns false to ask
// the operation to stop at the next safe point.
using ProgressFunction = std::function<bool(std::int64_t position)>;

// Passes progress on at most twenty times a second, so a window repaints without slowing
// the work down.
class ProgressThrottle {
public:
    explicit ProgressThrottle(ProgressFunction function) : function_(std::move(function)) {}

    // False when the receiver asked to stop.
    bool operator()(std::int64_t position);

private:
    ProgressFunction function_;
    std::chrono::steady_clock::time_point last_{};  // the first report goes through at once
};
