#include "platform/qt/system_random.h"

#include <chrono>

double SystemRandom::Next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void SystemRandom::Reseed()
{
    engine_.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}
