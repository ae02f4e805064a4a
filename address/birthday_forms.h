#pragma once

#include <optional>
#include <string>
#include <string_view>

// A birthday as spreadsheets and people write it: 1960/4/1, 1960-04-01, 1960.4.1,
// 1960年4月1日, and Japanese era dates 昭和35年4月1日, S35.4.1 (明治, 大正, 昭和, 平成 and
// 令和, or M, T, S, H and R; 元年 for the first year), with half- or full-width digits, as
// the eight digits yyyymmdd of the birthday field; nullopt when the text is no such date.
std::optional<std::string> BirthdayDigits(std::string_view text);
