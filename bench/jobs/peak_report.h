#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// With TOMOKA_BENCH_PEAK set to a file name, writes the most memory this process held (kB,
// VmHWM of /proc/self/status) there: a process's own high-water mark, which its parent cannot
// see (a child's usage figures start from the parent's size).
inline void ReportPeak()
{
    const char* to = std::getenv("TOMOKA_BENCH_PEAK");
    if (!to) return;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) std::ofstream(to) << std::atoll(line.c_str() + 6) << "\n";
}
