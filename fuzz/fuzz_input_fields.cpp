// InputFields over arbitrary text: every value read moves forward, so reading ends, and
// AtEnd agrees with whether another value can be read.
#include "core/input_fields.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    InputFields input(bytes);
    std::string value;
    long long number = 0;
    size_t values = 0;
    for (;;) {
        const bool atEnd = input.AtEnd();
        const bool read = values % 2 ? input.NextNumber(number) : input.NextText(value);
        FuzzCheck(atEnd != read, "AtEnd agrees with reading");
        if (!read) break;
        FuzzCheck(++values <= bytes.size() + 1, "reading ends");
        FuzzCheck(value.size() <= bytes.size(), "a value is a piece of the text");
    }
    return 0;
}
