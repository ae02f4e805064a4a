#pragma once

#include <string_view>

// The integer value of a settings box: the number at the start of the text (leading blanks
// skipped, a sign, digits, a decimal part and an exponent allowed; reading stops at the first
// character that cannot continue the number; no number gives 0), rounded to the nearest whole
// number with halves going to the even neighbour, and kept within 16 bits.
int SettingNumber(std::string_view text);
