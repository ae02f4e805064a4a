/*
 * A position arriving within 50 ms of the last report is dropped and answered true.
 */
#include "address/progress.h"

bool ProgressThrottle::operator()(std::int64_t position)
{
    if (!function_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50)) return true;
    last_ = now;
    return function_(position);
}
