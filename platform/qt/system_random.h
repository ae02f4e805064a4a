#pragma once

#include <random>

#include "platform/random.h"

class SystemRandom : public Random {
public:
    SystemRandom() { Reseed(); }
    double Next() override;
    void Reseed() override;

private:
    std::mt19937_64 engine_;
};
