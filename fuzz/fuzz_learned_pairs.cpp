// The learned-pairs reader and the lines saved from it: at most 1000 lines, one for each
// filled row; row 0 stays empty.
#include <memory>

#include "core/learned_pairs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto pairs = std::make_unique<LearnedPairs>();
    LoadLearnedLines(*pairs, DecodedLines(AsBytes(data, size)));
    const std::vector<std::string> saved = LearnedLinesToSave(*pairs);
    FuzzCheck(saved.size() <= LearnedPairs::kRows, "at most 1000 lines are saved");
    int filled = 0;
    for (int r = 1; r <= LearnedPairs::kRows; ++r) filled += pairs->IsFree(r) ? 0 : 1;
    FuzzCheck(saved.size() == static_cast<size_t>(filled), "one saved line for each filled row");
    FuzzCheck(pairs->rows[0].key.empty(), "row 0 stays empty");
    return 0;
}
