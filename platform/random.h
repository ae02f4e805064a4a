#pragma once

// Uniform random numbers in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
    // Reseed from the clock (the conversation does this before each answer).
    virtual void Reseed() = 0;
};
