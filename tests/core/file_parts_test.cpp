#include "core/file_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

// Every part is read once, whatever the threads; a read that throws is thrown on by the call,
// and only after every other part has been read, so that nothing a part uses is gone under it.
TEST(ReadSideBySide, ReadsEveryPartOnceAndThrowsOnAfterAll)
{
    for (const int threads : {1, 3, 8}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::vector<std::atomic<int>> reads(200);
        ReadSideBySide(reads.size(), threads, [&](size_t i) { ++reads[i]; });
        for (const std::atomic<int>& count : reads) EXPECT_EQ(count.load(), 1);

        std::vector<std::atomic<int>> others(200);
        EXPECT_THROW(ReadSideBySide(others.size(), threads,
                                    [&](size_t i) {
                                        if (i == 7) throw std::runtime_error("part 7");
                                        ++others[i];
                                    }),
                     std::runtime_error);
        for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(others[i].load(), i == 7 ? 0 : 1) << i;
    }
}
