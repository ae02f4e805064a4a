#pragma once

#include <fstream>
#include <string>

// A value of this process's /proc/self/status in kB (VmRSS:, VmHWM:), 0 when missing.
inline double ProcessStatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}
