#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// With TOMOKA_BENCH_PEAK set to a file name, a job writes there the most memory its process
// held (kB, VmHWM of /proc/self/status), a process's own high-water mark, which its parent
// cannot see (a child's usage figures start from the parent's size), and what the process
// held when the job began (VmRSS then): the memory the work itself took is the difference.

// The kB of /proc/self/status's line that starts with name.
inline long long StatusKb(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = name;
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
    return 0;
}

// Call first thing in main.
inline long long& MemoryAtStartKb()
{
    static long long kb = std::getenv("TOMOKA_BENCH_PEAK") ? StatusKb("VmRSS:") : 0;
    return kb;
}

inline void ReportPeak()
{
    const char* to = std::getenv("TOMOKA_BENCH_PEAK");
    if (!to) return;
    std::ofstream(to) << StatusKb("VmHWM:") << " " << MemoryAtStartKb() << "\n";
}
