// Jet dates: day numbers from 30/12/1899, serial numbers with Jet's rule for negative
// days, the storage and display text forms and the reader of typed dates.
#include "jet/date_util.h"

#include "jet/error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace jet {
namespace {

// Days from 1970-01-01 to 1899-12-30, the day Jet counts from.
constexpr std::int64_t kUnixOffset = 25569;

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Splits "a<sep>b<sep>c" into fields of 1..maxDigits digits each; empty on any other text.
std::optional<std::vector<std::string_view>> digitFields(std::string_view s, char sep,
                                                         std::size_t maxDigits) {
    std::vector<std::string_view> fields;
    while (true) {
        std::size_t end = s.find(sep);
        std::string_view field = s.substr(0, end);
        if (field.empty() || field.size() > maxDigits ||
            field.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        fields.push_back(field);
        if (end == std::string_view::npos) return fields;
        s.remove_prefix(end + 1);
    }
}

int toNumber(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "hh:mm" or "hh:mm:ss" as seconds in the day.
std::optional<int> parseTime(std::string_view s) {
    auto f = digitFields(s, ':', 2);
    if (!f || f->size() < 2 || f->size() > 3) return std::nullopt;
    int hh = toNumber((*f)[0]), mi = toNumber((*f)[1]);
    int ss = f->size() == 3 ? toNumber((*f)[2]) : 0;
    if (hh > 23 || mi > 59 || ss > 59) return std::nullopt;
    return hh * 3600 + mi * 60 + ss;
}

// "d/m/yy", "dd/mm/yyyy" or "yyyy-mm-dd".
std::optional<DateTime> parseDay(std::string_view s) {
    bool slashes = s.find('/') != std::string_view::npos;
    auto f = digitFields(s, slashes ? '/' : '-', 4);
    if (!f || f->size() != 3) return std::nullopt;
    auto [yearField, monthField, dayField] =
        slashes ? std::tuple((*f)[2], (*f)[1], (*f)[0]) : std::tuple((*f)[0], (*f)[1], (*f)[2]);
    if (monthField.size() > 2 || dayField.size() > 2) return std::nullopt;
    int y = toNumber(yearField);
    if (slashes && yearField.size() == 2)
        y += y < 30 ? 2000 : 1900;
    else if (yearField.size() != 4)
        return std::nullopt;
    return DateTime::fromParts(y, toNumber(monthField), toNumber(dayField));
}

} // namespace

std::int64_t dayNumber(int y, int m, int d) {
    // Howard Hinnant's days_from_civil, shifted to Jet's day 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * unsigned(m > 2 ? m - 3 : m + 9) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468 + kUnixOffset;
}

void civilDate(std::int64_t day, int& y, int& m, int& d) {
    std::int64_t z = day - kUnixOffset + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(std::int64_t(yoe) + era * 400 + (m <= 2));
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

int weekdayOf(std::int64_t day) {
    // Day 1 (31/12/1899) was a Sunday.
    std::int64_t r = (day - 1) % 7;
    return int(r < 0 ? r + 7 : r) + 1;
}

int dayOfYear(std::int64_t day) {
    int y, m, d;
    civilDate(day, y, m, d);
    return int(day - dayNumber(y, 1, 1)) + 1;
}

int weekOfYear(std::int64_t day) {
    int y, m, d;
    civilDate(day, y, m, d);
    std::int64_t first = dayNumber(y, 1, 1);
    return int(day - first + weekdayOf(first) - 1) / 7 + 1;
}

std::optional<DateTime> dateFromDays(std::int64_t day, std::int32_t seconds) {
    if (day < kMinDay || day > kMaxDay) return std::nullopt;
    return DateTime{std::int32_t(day), seconds};
}

std::optional<DateTime> parseDateText(std::string_view text) {
    std::string_view s = trimSpaces(text);
    if (auto stored = DateTime::fromStorage(s)) return stored;
    std::size_t space = s.find(' ');
    std::string_view day = s.substr(0, space);
    std::string_view time = space == std::string_view::npos ? "" : trimSpaces(s.substr(space));
    if (space == std::string_view::npos && s.find(':') != std::string_view::npos) {
        auto seconds = parseTime(s);
        if (!seconds) return std::nullopt;
        return DateTime{0, *seconds};
    }
    auto date = parseDay(day);
    if (!date) return std::nullopt;
    if (space != std::string_view::npos) {
        auto seconds = parseTime(time);
        if (!seconds) return std::nullopt;
        date->seconds = *seconds;
    }
    return date;
}

std::optional<DateTime> DateTime::fromParts(int y, int m, int d, int hh, int mi, int ss) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return std::nullopt;
    if (hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59) return std::nullopt;
    return DateTime{std::int32_t(dayNumber(y, m, d)), hh * 3600 + mi * 60 + ss};
}

// Jet reads a serial's whole part as the day and the magnitude of its fraction as the
// time, so -1.25 is 29/12/1899 06:00 (day -1 plus six hours). Throws Error(6) outside
// 1/1/100 .. 31/12/9999.
DateTime DateTime::fromSerial(double serial) {
    if (!std::isfinite(serial) || serial < double(kMinDay) || serial >= double(kMaxDay + 1))
        raise(kErrOverflow);
    double whole = std::trunc(serial);
    auto seconds = std::int64_t(std::llround(std::fabs(serial - whole) * kSecondsPerDay));
    auto day = std::int64_t(whole);
    if (seconds == kSecondsPerDay) { // rounds up to the next midnight
        ++day;
        seconds = 0;
    }
    auto date = dateFromDays(day, std::int32_t(seconds));
    if (!date) raise(kErrOverflow);
    return *date;
}

double DateTime::toSerial() const {
    double fraction = double(seconds) / kSecondsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

void DateTime::toParts(int& y, int& m, int& d, int& hh, int& mi, int& ss) const {
    civilDate(days, y, m, d);
    hh = seconds / 3600;
    mi = seconds / 60 % 60;
    ss = seconds % 60;
}

// Written by hand rather than with snprintf: it runs once per bound date, and a bulk load
// binds millions of them.
std::string DateTime::toStorage() const {
    int y, m, d, hh, mi, ss;
    toParts(y, m, d, hh, mi, ss);
    std::string out(19, '0');
    auto put = [&out](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + std::size_t(i)] = char('0' + value % 10);
    };
    put(0, y, 4);
    out[4] = '-';
    put(5, m, 2);
    out[7] = '-';
    put(8, d, 2);
    out[10] = ' ';
    put(11, hh, 2);
    out[13] = ':';
    put(14, mi, 2);
    out[16] = ':';
    put(17, ss, 2);
    return out;
}

std::optional<DateTime> DateTime::fromStorage(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t len) { // the shape check saw digits
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    return fromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                     number(17, 2));
}

std::string DateTime::toDisplay() const {
    int y, m, d, hh, mi, ss;
    toParts(y, m, d, hh, mi, ss);
    char buf[32];
    if (seconds == 0)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d, m, y, hh, mi, ss);
    return buf;
}

} // namespace jet
