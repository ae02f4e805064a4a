// The CP932 decoder and encoder on arbitrary bytes: decoding always gives valid UTF-8,
// and a decoded text that CP932 can hold encodes back to bytes that decode to the same text.
#include "core/cp932.h"
#include "core/utf8.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    const std::string text = DecodeCp932(bytes);
    FuzzCheck(IsValidUtf8(text), "DecodeCp932 gives valid UTF-8");
    const std::string encoded = EncodeCp932(text);
    if (CanEncodeCp932(text)) FuzzCheck(DecodeCp932(encoded) == text, "decode(encode(text)) == text");
    // The raw bytes read as (possibly broken) UTF-8 must not upset the encoder either.
    EncodeCp932(bytes);
    CanEncodeCp932(bytes);
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t before = i;
        Cp932Width(NextCodePoint(bytes, i));
        FuzzCheck(i > before && i <= bytes.size(), "NextCodePoint moves forward inside the text");
    }
    return 0;
}
