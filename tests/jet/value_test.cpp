// Currency rounding, Jet dates and the Value conversions (CLng, CDbl, CCur, CDate,
// CStr, CBool) in the regional forms.
#include "jet/error.h"
#include "jet/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace jet;

// The Jet error number `f` throws, or 0.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

DateTime date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return *DateTime::fromParts(y, m, d, hh, mi, ss);
}

TEST(ValueCurrency, FromDoubleRoundsTheShortestDecimalHalfToEven) {
    struct Case {
        double v;
        std::int64_t units;
    } cases[] = {
        {0.00005, 0},      {0.00015, 2},          {0.00025, 2},
        {-0.00015, -2},    {2.5, 25000},          {-2.5, -25000},
        {1.23455, 12346},  {1.23445, 12344},      {-1.23455, -12346},
        {0.1 + 0.2, 3000}, {1234.5678, 12345678}, {922337203685477.5, 9223372036854775000},
        {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.v).units, c.units) << c.v;
}

TEST(ValueCurrency, OutOfRangeIsOverflow) {
    for (double v : {1e15, -922337203685477.7, 1e300, std::nan(""), HUGE_VAL})
        EXPECT_EQ(errorOf([&] { Currency::fromDouble(v); }), kErrOverflow) << v;
    EXPECT_EQ(errorOf([] { Currency::fromDecimal("922337203685477.5808"); }), kErrOverflow);
}

TEST(ValueCurrency, FromDecimalReadsOnlyThePlainFormExactly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> units;
    } cases[] = {
        {"-12.3456", -123456},
        {"7", 70000},
        {"0.00005", 0},
        {"0.00015", 2},
        {"1.23455", 12346},
        {"+3.5", 35000},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"", std::nullopt},
        {"1.", std::nullopt},
        {" 1", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = Currency::fromDecimal(c.text);
        EXPECT_EQ(got ? std::optional(got->units) : std::nullopt, c.units) << c.text;
    }
}

TEST(ValueCurrency, ToStringHasFourDecimals) {
    EXPECT_EQ(Currency{-100}.toString(), "-0.0100");
    EXPECT_EQ(Currency{12345000}.toString(), "1234.5000");
    EXPECT_EQ(Currency{0}.toString(), "0.0000");
    EXPECT_EQ(Currency{std::numeric_limits<std::int64_t>::min()}.toString(),
              "-922337203685477.5808");
}

TEST(ValueDate, FromPartsRefusesDatesThatDoNotExist) {
    struct Case {
        int y, m, d, hh;
        bool valid;
    } cases[] = {
        {2024, 2, 29, 0, true},  {2023, 2, 29, 0, false},  {2024, 2, 31, 0, false},
        {1900, 2, 29, 0, false}, {2000, 2, 29, 0, true},   {99, 12, 31, 0, false},
        {100, 1, 1, 0, true},    {9999, 12, 31, 23, true}, {10000, 1, 1, 0, false},
        {2024, 13, 1, 0, false}, {2024, 0, 1, 0, false},   {2024, 4, 31, 0, false},
        {2024, 1, 1, 24, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::fromParts(c.y, c.m, c.d, c.hh).has_value(), c.valid)
            << c.d << "/" << c.m << "/" << c.y << " " << c.hh;
}

TEST(ValueDate, DayNumbersCountFromThe30thOfDecember1899) {
    EXPECT_EQ(date(1899, 12, 30).days, 0);
    EXPECT_EQ(date(1900, 1, 1).days, 2);
    EXPECT_EQ(date(1900, 3, 1).days, 61);
    EXPECT_EQ(date(2024, 3, 15).days, 45366);
    EXPECT_EQ(date(100, 1, 1).days, -657434);
    EXPECT_EQ(date(9999, 12, 31).days, 2958465);
    int y, m, d, hh, mi, ss;
    date(2024, 2, 29, 13, 14, 15).toParts(y, m, d, hh, mi, ss);
    EXPECT_EQ((std::vector{y, m, d, hh, mi, ss}), (std::vector{2024, 2, 29, 13, 14, 15}));
}

TEST(ValueDate, SerialsKeepAPositiveTimeOnNegativeDays) {
    struct Case {
        double serial;
        const char* stored;
    } cases[] = {
        {-1.25, "1899-12-29 06:00:00"},        {-0.5, "1899-12-30 12:00:00"},
        {0.5, "1899-12-30 12:00:00"},          {45366.75, "2024-03-15 18:00:00"},
        {2.9999999999, "1900-01-02 00:00:00"}, {-2.0, "1899-12-28 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::fromSerial(c.serial).toStorage(), c.stored) << c.serial;
    EXPECT_EQ((DateTime{-1, 21600}.toSerial()), -1.25);
    EXPECT_EQ(date(2024, 3, 15, 18).toSerial(), 45366.75);
    for (double bad : {3e6, -657435.0, std::nan("")})
        EXPECT_EQ(errorOf([&] { DateTime::fromSerial(bad); }), kErrOverflow) << bad;
}

TEST(ValueDate, StorageFormIsStrict) {
    EXPECT_EQ(date(100, 1, 1).toStorage(), "0100-01-01 00:00:00");
    EXPECT_EQ(DateTime::fromStorage("2024-02-29 23:59:59"), date(2024, 2, 29, 23, 59, 59));
    for (const char* bad : {"2024-02-30 00:00:00", "2024-3-15 00:00:00", "2024-03-15",
                            "2024-03-15 24:00:00", "2024-03-15T00:00:00", "15/03/2024 00:00:00"})
        EXPECT_FALSE(DateTime::fromStorage(bad)) << bad;
}

TEST(ValueDate, DisplayShowsTheTimeOnlyWhenThereIsOne) {
    EXPECT_EQ(date(2024, 3, 5).toDisplay(), "05/03/2024");
    EXPECT_EQ(date(2024, 3, 5, 18, 30, 5).toDisplay(), "05/03/2024 18:30:05");
}

TEST(ValueConversion, ToTextIsCStrInTheRegionalForm) {
    struct Case {
        Value v;
        const char* text;
    } cases[] = {
        {Value::boolean(true), "Verdadero"},
        {Value::boolean(false), "Falso"},
        {Value::dbl(1234.5), "1234,5"},
        {Value::dbl(-1.5), "-1,5"},
        {Value::dbl(0.1 + 0.2), "0,3"},
        {Value::dbl(1e20), "1E+20"},
        {Value::dbl(1.5e-7), "1,5E-07"},
        {Value::dbl(0.0001), "0,0001"},
        {Value::dbl(123456789012345.0), "123456789012345"},
        {Value::dbl(double(3.1415927f), Type::Single), "3,141593"},
        {Value::currency(Currency{12345000}), "1234,5"},
        {Value::currency(Currency{-100}), "-0,01"},
        {Value::currency(Currency{0}), "0"},
        {Value::date(date(2024, 3, 15)), "15/03/2024"},
        {Value::integer(42), "42"},
        {Value::text("abc"), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toText(), c.text);
}

TEST(ValueConversion, ToIntIsCLngHalfToEvenWithinLong) {
    struct Case {
        Value v;
        std::int64_t result; // or the error number when error is set
        bool error = false;
    } cases[] = {
        {Value::dbl(2.5), 2},
        {Value::dbl(3.5), 4},
        {Value::dbl(-2.5), -2},
        {Value::currency(Currency{25000}), 2},
        {Value::currency(Currency{35000}), 4},
        {Value::currency(Currency{-25001}), -3},
        {Value::text("2,5"), 2},
        {Value::text("1.234,56"), 1235},
        {Value::boolean(true), -1},
        {Value::date(date(2024, 3, 15, 12)), 45366},
        {Value::dbl(2147483647.4), 2147483647},
        {Value::dbl(2147483647.5), kErrOverflow, true},
        {Value::text("abc"), kErrTypeMismatch, true},
        {Value::null(), kErrInvalidUseOfNull, true},
    };
    for (const auto& c : cases) {
        if (c.error)
            EXPECT_EQ(errorOf([&] { c.v.toInt(); }), c.result) << c.v.toText();
        else
            EXPECT_EQ(c.v.toInt(), c.result) << c.v.toText();
    }
}

// Text numbers: a comma is always the decimal sign; without one, a single point is a
// decimal point and several points are thousands separators.
TEST(ValueConversion, TextNumbersAcceptRegionalAndPlainForms) {
    struct Case {
        const char* text;
        double v; // NaN: not a number
    } cases[] = {
        {"1.234,56", 1234.56},
        {"1234.56", 1234.56},
        {"1.5", 1.5},
        {"1.234", 1.234},
        {"1.234.567", 1234567},
        {"1,5", 1.5},
        {"-0,5", -0.5},
        {" 12 ", 12},
        {"+7", 7},
        {",5", 0.5},
        {"1E3", 1000},
        {"1,5E-05", 1.5e-05},
        {"1.23,5", NAN},
        {"12abc", NAN},
        {"", NAN},
        {"1.234,5E2", NAN},
        {"1,2,3", NAN},
        {"1.234.56", NAN},
        {"$5", NAN},
        {"-", NAN},
    };
    for (const auto& c : cases) {
        Value v = Value::text(c.text);
        if (std::isnan(c.v))
            EXPECT_EQ(errorOf([&] { v.toDouble(); }), kErrTypeMismatch) << c.text;
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.v) << c.text;
    }
}

TEST(ValueConversion, ToCurrencyIsExactFromText) {
    EXPECT_EQ(Value::text("1.234,56").toCurrency().units, 12345600);
    EXPECT_EQ(Value::text("0,00005").toCurrency().units, 0);
    EXPECT_EQ(Value::text("0,00015").toCurrency().units, 2);
    EXPECT_EQ(Value::integer(5).toCurrency().units, 50000);
    EXPECT_EQ(Value::date(date(1900, 1, 1, 12)).toCurrency().units, 25000);
    EXPECT_EQ(errorOf([] { Value::dbl(1e15).toCurrency(); }), kErrOverflow);
    EXPECT_EQ(errorOf([] { Value::integer(std::int64_t(1) << 62).toCurrency(); }), kErrOverflow);
    EXPECT_EQ(errorOf([] { Value::text("x").toCurrency(); }), kErrTypeMismatch);
}

TEST(ValueConversion, ToDateReadsTheRegionalShortDate) {
    struct Case {
        Value v;
        const char* stored; // nullptr: type mismatch
    } cases[] = {
        {Value::text("15/03/2024"), "2024-03-15 00:00:00"},
        {Value::text("5/3/24 9:05"), "2024-03-05 09:05:00"},
        {Value::text("05/03/1999 10:30:15"), "1999-03-05 10:30:15"},
        {Value::text("01/01/30"), "1930-01-01 00:00:00"},
        {Value::text("2024-03-15"), "2024-03-15 00:00:00"},
        {Value::text("2024-03-15 18:00:00"), "2024-03-15 18:00:00"},
        {Value::text("10:30"), "1899-12-30 10:30:00"},
        {Value::text(" 29/02/2024 "), "2024-02-29 00:00:00"},
        {Value::dbl(45366.5), "2024-03-15 12:00:00"},
        {Value::integer(-1), "1899-12-29 00:00:00"},
        {Value::text("31/02/2024"), nullptr},
        {Value::text("29/02/2023"), nullptr},
        {Value::text("12/31/2024"), nullptr},
        {Value::text("15/03/2024 25:00"), nullptr},
        {Value::text("15-03-2024"), nullptr},
        {Value::text("45366"), nullptr},
        {Value::text("15/03/024"), nullptr},
    };
    for (const auto& c : cases) {
        if (c.stored)
            EXPECT_EQ(c.v.toDate().toStorage(), c.stored) << c.v.toText();
        else
            EXPECT_EQ(errorOf([&] { c.v.toDate(); }), kErrTypeMismatch) << c.v.toText();
    }
}

TEST(ValueConversion, ToBoolReadsRegionalAndEnglishWords) {
    EXPECT_TRUE(Value::text("Verdadero").toBool());
    EXPECT_TRUE(Value::text("TRUE").toBool());
    EXPECT_FALSE(Value::text("falso").toBool());
    EXPECT_FALSE(Value::text("0").toBool());
    EXPECT_TRUE(Value::text("-1").toBool());
    EXPECT_TRUE(Value::dbl(0.1).toBool());
    EXPECT_FALSE(Value::currency(Currency{0}).toBool());
    EXPECT_EQ(errorOf([] { Value::text("quizás").toBool(); }), kErrTypeMismatch);
    EXPECT_EQ(errorOf([] { Value().toBool(); }), kErrInvalidUseOfNull);
}

} // namespace
