#pragma once

#include <optional>
#include <string_view>

#include "core/civil_date.h"

// Reads a date written in a Japanese era, as it is typed in Japan: the era's name or letter
// (令和 R, 平成 H, 昭和 S, 大正 T, 明治 M; the letter in either case), the year in the era
// (digits or 元 for the first year), then month and day either as "年", "月", "日" (the last
// one optional) or separated by "/": 令和8年12月25日, R8/12/25, 平成元年1月8日, s64/1/7.
// Digits may be half or full width. Nothing else may stand before or after the date.
//
// A date before its era began (令和元年4月30日) does not exist and gives nothing. A date past
// its era's end counts the era's years on (平成31年5月1日 is 2019/05/01, 昭和100年 is 2025),
// as papers printed before a change of era still carry the old name. Meiji dates are read
// from 明治6年1月1日 on, when Japan took up the Gregorian calendar.
std::optional<CivilDate> ParseEraDate(std::string_view text);
