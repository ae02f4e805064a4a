#pragma once

#include "platform/clock.h"

// The machine's local time.
class SystemClock : public Clock {
public:
    ClockReading Now() const override;
};
