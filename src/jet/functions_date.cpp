// Date functions of Jet SQL on dates in storage form: Now, Date, date arithmetic,
// DateSerial, DateAdd, DateDiff, DatePart and Weekday.
#include "jet/date_util.h"
#include "jet/functions_impl.h"
#include "jet/text.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace jet::fn {
namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalArg(sqlite3_value* arg) {
    static constexpr std::pair<std::string_view, Interval> kNames[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    std::string_view name = textArg(arg);
    for (const auto& [text, interval] : kNames)
        if (equalsIgnoreCase(name, text)) return interval;
    raise(kErrInvalidCall, std::string(name));
}

DateTime dateArg(sqlite3_value* arg) {
    return readArg(arg, Type::Date).toDate();
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Seconds from day 0 at midnight: one line through negative and positive days alike.
std::int64_t timeline(const DateTime& d) {
    return std::int64_t(d.days) * kSecondsPerDay + d.seconds;
}

DateTime fromTimeline(std::int64_t t) {
    auto d = dateFromDays(floorDiv(t, kSecondsPerDay),
                          std::int32_t(t - floorDiv(t, kSecondsPerDay) * kSecondsPerDay));
    if (!d) raise(kErrInvalidCall);
    return *d;
}

// Month arithmetic keeps the day when it can and otherwise takes the month's last
// day: 31/01/2024 plus one month is 29/02/2024.
DateTime addMonths(const DateTime& date, std::int64_t months) {
    int y, m, d, hh, mi, ss;
    date.toParts(y, m, d, hh, mi, ss);
    std::int64_t total = std::int64_t(y) * 12 + (m - 1) + months;
    std::int64_t year = floorDiv(total, 12);
    int month = int(total - year * 12) + 1;
    if (year < 100 || year > 9999) raise(kErrInvalidCall);
    int day = std::min(d, daysInMonth(int(year), month));
    return *dateFromDays(dayNumber(int(year), month, day), date.seconds);
}

void now(sqlite3_context* ctx, int, sqlite3_value**) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    auto d =
        DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    setText(ctx, d->toStorage());
}

void today(sqlite3_context* ctx, int, sqlite3_value**) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    setText(
        ctx,
        DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)->toStorage());
}

// date + days works on serial numbers, as Jet's own date arithmetic does.
void dateAddDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double serial = dateArg(argv[0]).toSerial() + sqlite3_value_double(argv[1]);
    setText(ctx, DateTime::fromSerial(serial).toStorage());
}

void dateDiffDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, dateArg(argv[0]).toSerial() - dateArg(argv[1]).toSerial());
}

// DateSerial(y, m, d): years 0-29 are 2000-2029 and 30-99 are 1930-1999; months and
// days outside their range carry into the year and month (DateSerial(2024, 14, 0)
// is 31/01/2025). Error 5 when the result is outside Jet's dates.
void dateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t y = intArg(argv[0]), m = intArg(argv[1]), d = intArg(argv[2]);
    if (y >= 0 && y <= 99) y += y < 30 ? 2000 : 1900;
    std::int64_t total = y * 12 + (m - 1);
    std::int64_t year = floorDiv(total, 12);
    if (year < -100000 || year > 100000) raise(kErrInvalidCall);
    int month = int(total - year * 12) + 1;
    auto date = dateFromDays(dayNumber(int(year), month, 1) + d - 1);
    if (!date) raise(kErrInvalidCall);
    setText(ctx, date->toStorage());
}

DateTime addInterval(Interval interval, std::int64_t n, const DateTime& d) {
    switch (interval) {
    case Interval::Year:
        return addMonths(d, n * 12);
    case Interval::Quarter:
        return addMonths(d, n * 3);
    case Interval::Month:
        return addMonths(d, n);
    case Interval::Week:
        return fromTimeline(timeline(d) + n * 7 * kSecondsPerDay);
    case Interval::Hour:
        return fromTimeline(timeline(d) + n * 3600);
    case Interval::Minute:
        return fromTimeline(timeline(d) + n * 60);
    case Interval::Second:
        return fromTimeline(timeline(d) + n);
    default:
        return fromTimeline(timeline(d) + n * kSecondsPerDay); // y, d, w
    }
}

void dateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Interval interval = intervalArg(argv[0]);
    setText(ctx, addInterval(interval, intArg(argv[1]), dateArg(argv[2])).toStorage());
}

// DateDiff counts the interval's boundaries crossed from a to b ("yyyy" from 31/12 to
// 1/1 is 1); "w" counts whole weeks and "ww" the Sundays passed.
std::int64_t difference(Interval interval, const DateTime& a, const DateTime& b) {
    int ya, ma, da, yb, mb, db, h, mi, s;
    a.toParts(ya, ma, da, h, mi, s);
    b.toParts(yb, mb, db, h, mi, s);
    std::int64_t days = std::int64_t(b.days) - a.days;
    switch (interval) {
    case Interval::Year:
        return yb - ya;
    case Interval::Quarter:
        return (yb * 4 + (mb - 1) / 3) - (ya * 4 + (ma - 1) / 3);
    case Interval::Month:
        return (yb * 12 + mb) - (ya * 12 + ma);
    case Interval::Weekday:
        return days / 7;
    case Interval::Week:
        return floorDiv(b.days - 1, 7) - floorDiv(a.days - 1, 7);
    case Interval::Hour:
        return floorDiv(timeline(b), 3600) - floorDiv(timeline(a), 3600);
    case Interval::Minute:
        return floorDiv(timeline(b), 60) - floorDiv(timeline(a), 60);
    case Interval::Second:
        return timeline(b) - timeline(a);
    default:
        return days; // y, d
    }
}

void dateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Interval interval = intervalArg(argv[0]);
    sqlite3_result_int64(ctx, difference(interval, dateArg(argv[1]), dateArg(argv[2])));
}

void datePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Interval interval = intervalArg(argv[0]);
    DateTime d = dateArg(argv[1]);
    int y, m, day, hh, mi, ss;
    d.toParts(y, m, day, hh, mi, ss);
    int parts[] = {y,
                   (m - 1) / 3 + 1,
                   m,
                   dayOfYear(d.days),
                   day,
                   weekdayOf(d.days),
                   weekOfYear(d.days),
                   hh,
                   mi,
                   ss};
    sqlite3_result_int(ctx, parts[int(interval)]);
}

void weekday(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, weekdayOf(dateArg(argv[0]).days));
}

constexpr Definition kDates[] = {
    {"jet_now", 0, nullPropagating<now>, false},
    {"jet_date", 0, nullPropagating<today>, false},
    {"jet_date_add", 2, nullPropagating<dateAddDays>},
    {"jet_date_diff_days", 2, nullPropagating<dateDiffDays>},
    {"jet_dateserial", 3, nullPropagating<dateSerial>},
    {"jet_dateadd", 3, nullPropagating<dateAdd>},
    {"jet_datediff", 3, nullPropagating<dateDiff>},
    {"jet_datepart", 2, nullPropagating<datePart>},
    {"jet_weekday", 1, nullPropagating<weekday>},
};

} // namespace

void registerDateFunctions(sqlite3* db) {
    for (const Definition& d : kDates)
        define(db, d);
}

} // namespace jet::fn
