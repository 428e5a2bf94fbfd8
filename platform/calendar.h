#pragma once

#include <cstdint>

// By the Gregorian calendar. Months count from 1; a number that is no month gives 31.
constexpr uint8_t DaysInMonth(uint32_t year, uint32_t month) {
    if (month == 2) {
        const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leapYear ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}
