// SplitFields on raw and on decoded lines: the fields are pieces of the line.
#include "core/fields.h"
#include "fuzz/fuzz_support.h"

namespace {
void Check(std::string_view line)
{
    const Fields fields = SplitFields(line);
    size_t total = 0;
    for (const std::string& field : fields) {
        FuzzCheck(line.find(field) != std::string_view::npos, "every field is a piece of the line");
        total += field.size();
    }
    FuzzCheck(total <= line.size(), "the fields are no longer than the line");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    Check(bytes);
    Check(DecodeCp932(bytes));
    return 0;
}
