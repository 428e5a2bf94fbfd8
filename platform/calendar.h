#pragma once

#include "platform/uefi/types.h"

#include <array>
#include <cstdint>

// By the Gregorian calendar. Months count from 1; a number that is no month gives 31.
constexpr uint8_t DaysInMonth(uint32_t year, uint32_t month) {
    if (month == 2) {
        const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leapYear ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// 0 is Sunday, 6 Saturday. Zeller's congruence, whose year starts in March. The calendar repeats every 400 years, which
// keeps year 0 positive.
constexpr uint8_t DayOfWeek(const EFI_TIME& date) {
    const bool beforeMarch = date.Month < 3;
    const unsigned month = beforeMarch ? date.Month + 10 : date.Month - 2;
    const unsigned year = date.Year + 400 - (beforeMarch ? 1 : 0);
    const unsigned century = year / 100;
    const unsigned yearOfCentury = year % 100;
    return (date.Day + (13 * month - 1) / 5 + yearOfCentury + yearOfCentury / 4 + century / 4 + 5 * century) % 7;
}

inline constexpr uint8_t DAYS_IN_WEEK = 7;

// Indexed by DayOfWeek.
inline constexpr std::array<const char16_t*, DAYS_IN_WEEK> gWeekdayNames = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
