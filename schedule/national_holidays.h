#pragma once

#include <string>
#include <vector>

// One of Japan's national holidays: a 国民の祝日 of the holiday law, a 振替休日 or a 国民の休日,
// or a day made a holiday by a law of its own (the imperial ceremonies).
struct NationalHoliday {
    int month = 0, day = 0;
    std::string name;
};

// Japan's national holidays of one year in the order of their dates, by the holiday law as it
// stood in that year (from its start on 20 July 1948; nothing before). The equinox days follow
// the usual astronomical approximation, which holds from 1900 to 2150; later years have none.
std::vector<NationalHoliday> NationalHolidays(int year);
