// ParseDate on one typed text: it either rejects the text or gives ten characters in the
// form yyyy/mm/dd naming a day that exists; an empty text gives neither.
#include <memory>

#include "core/civil_date.h"
#include "core/text.h"
#include "fuzz/fuzz_support.h"
#include "schedule/parse_date.h"
#include "tests/support/fake_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto world = std::make_unique<TestWorld>();
    const std::string input(AsBytes(data, size));
    const DateResult result = ParseDate(world->context, input);
    if (input.empty()) {
        FuzzCheck(!result.Rejected() && result.DateText.empty(), "an empty text is no date and no error");
        return 0;
    }
    FuzzCheck(result.Rejected() != !result.DateText.empty(), "either a date or an error");
    if (result.Rejected()) {
        FuzzCheck(!world->stage.speech.empty(), "a rejection is explained");
    } else if (IsValidUtf8(input)) {
        const std::string& date = result.DateText;
        FuzzCheck(CharCount(date) == 10 && MidChars(date, 5, 1) == "/" && MidChars(date, 8, 1) == "/",
                  "a date is yyyy/mm/dd");
        const CivilDate day{static_cast<int>(ReadNumber(MidChars(date, 1, 4))),
                            static_cast<int>(ReadNumber(MidChars(date, 6, 2))),
                            static_cast<int>(ReadNumber(MidChars(date, 9, 2)))};
        FuzzCheck(ScheduleDateText(day) == date && IsRealDate(day), "a date names a day that exists");
    }
    return 0;
}
