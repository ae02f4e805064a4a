#include "schedule/parse_date.h"

#include <optional>

#include "core/civil_date.h"
#include "core/era_date.h"
#include "core/text.h"

namespace {

constexpr const char* kRejectReply = " じゃなくて、日付は半角西暦で1999/12/25というふうに入れて欲しい";

// Position (1-based) of the first "/", or of the first "ﾒ" when the text holds no "/"; 0 when
// neither is there.
int FindSeparator(const std::string& text)
{
    const int slash = FindChars(text, "/");
    return slash > 0 ? slash : FindChars(text, "ﾒ");
}

bool AllDigits(const std::string& part)
{
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

// A month or day part: one or two digits.
std::optional<int> MonthOrDay(const std::string& part)
{
    if (part.empty() || part.size() > 2 || !AllDigits(part)) return std::nullopt;
    return std::stoi(part);
}

// Four digits, or two that mean 1900 to 1999.
std::optional<int> Year(const std::string& part)
{
    if ((part.size() != 2 && part.size() != 4) || !AllDigits(part)) return std::nullopt;
    return std::stoi(part) + (part.size() == 2 ? 1900 : 0);
}

// The date of the three parts, when it is a day that exists.
std::optional<std::string> Normalise(const std::string& year, const std::string& month,
                                     const std::string& day)
{
    const auto y = Year(year);
    const auto m = MonthOrDay(month);
    const auto d = MonthOrDay(day);
    if (!y || !m || !d) return std::nullopt;
    const CivilDate date{*y, *m, *d};
    if (!IsRealDate(date)) return std::nullopt;
    return ScheduleDateText(date);
}

std::optional<std::string> NormaliseInput(const std::string& input, const std::string& today)
{
    if (const auto era = ParseEraDate(input)) return ScheduleDateText(*era);
    const std::string thisYear = MidChars(today, 1, 4);
    const int p = FindSeparator(input);
    if (p == 0) {
        if (CharCount(input) >= 3) return std::nullopt;
        return Normalise(thisYear, MidChars(today, 6, 2), input);
    }
    const std::string first = LeftChars(input, p - 1);
    const std::string rest = MidChars(input, p + 1);
    const int q = FindSeparator(rest);
    if (q == 0) return Normalise(thisYear, first, rest);
    return Normalise(first, LeftChars(rest, q - 1), MidChars(rest, q + 1));
}

}  // namespace

DateResult ParseDate(const std::string& input, const Clock& clock, Stage& speech, const std::string& ending)
{
    DateResult result;
    if (input.empty()) return result;
    if (const auto date = NormaliseInput(input, clock.DateText())) {
        result.DateText = *date;
        return result;
    }
    speech.SetSpeech(kRejectReply + ending);
    result.DateError = "ERR";
    return result;
}

std::string TodayScheduleDate(const Clock& clock)
{
    std::string today = clock.DateText();
    if (today.size() >= 8) today[4] = today[7] = '/';
    return today;
}
