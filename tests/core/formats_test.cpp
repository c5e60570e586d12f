// Amounts and dates in their Argentine forms: what the strict parsers accept and refuse,
// how amounts are shown and rounded.
#include "core/common/formats.h"
#include "jet/error.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinUnits = std::numeric_limits<std::int64_t>::min();

struct ParseAmountCase {
    const char* name;
    QString text;
    int maxDecimals;
    std::optional<std::int64_t> units; // nullopt: refused
};

void PrintTo(const ParseAmountCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseAmount : public testing::TestWithParam<ParseAmountCase> {};

TEST_P(ParseAmount, ReadsExactlyOrRefuses) {
    const auto& c = GetParam();
    const auto parsed = parseAmount(c.text, c.maxDecimals);
    ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.text.toStdString();
    if (parsed) {
        EXPECT_EQ(parsed->units, *c.units);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseAmount,
    testing::Values(ParseAmountCase{"Plain", u"1521,28"_s, 4, 15212800},
                    ParseAmountCase{"Grouped", u"1.521,28"_s, 4, 15212800},
                    ParseAmountCase{"GridPointOneDigit", u"1521.2"_s, 4, 15212000},
                    ParseAmountCase{"GridPointTwoDigits", u"1521.28"_s, 2, 15212800},
                    ParseAmountCase{"PointThreeDigitsIsThousands", u"1.234"_s, 4, 12340000},
                    ParseAmountCase{"TwoGroups", u"1.234.567,8"_s, 4, 12345678000},
                    ParseAmountCase{"Negative", u"-5"_s, 4, -50000},
                    ParseAmountCase{"NegativeFraction", u"-0,5"_s, 4, -5000},
                    ParseAmountCase{"OnlyFraction", u",5"_s, 4, 5000},
                    ParseAmountCase{"NegativeOnlyFraction", u"-,5"_s, 4, -5000},
                    ParseAmountCase{"GridPointOnlyFraction", u".25"_s, 4, 2500},
                    ParseAmountCase{"FourDecimals", u"1.234,5678"_s, 4, 12345678},
                    ParseAmountCase{"SmallestUnit", u"0,0001"_s, 4, 1},
                    ParseAmountCase{"LeadingZeros", u"007"_s, 4, 70000},
                    ParseAmountCase{"NegativeZero", u"-0"_s, 4, 0},
                    ParseAmountCase{"Largest", u"922.337.203.685.477,5807"_s, 4, kMaxUnits},
                    ParseAmountCase{"Smallest", u"-922337203685477,5808"_s, 4, kMinUnits}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseAmount,
    testing::Values(ParseAmountCase{"FiveDecimals", u"1.234,56789"_s, 4, std::nullopt},
                    ParseAmountCase{"ThreeDecimalsOfTwo", u"1,234"_s, 2, std::nullopt},
                    ParseAmountCase{"DecimalsWhenNoneAllowed", u"1,5"_s, 0, std::nullopt},
                    ParseAmountCase{"PastCurrencyPrecision", u"1,00001"_s, 6, std::nullopt},
                    ParseAmountCase{"Exponent", u"1e3"_s, 4, std::nullopt},
                    ParseAmountCase{"UpperExponent", u"1E3"_s, 4, std::nullopt},
                    ParseAmountCase{"TrailingLetter", u"12a"_s, 4, std::nullopt},
                    ParseAmountCase{"TwoCommas", u"1,2,3"_s, 4, std::nullopt},
                    ParseAmountCase{"ShortGroup", u"1.23,4"_s, 4, std::nullopt},
                    ParseAmountCase{"LongFirstGroup", u"1234.567,8"_s, 4, std::nullopt},
                    ParseAmountCase{"ZeroFirstGroup", u"0.500"_s, 4, std::nullopt},
                    ParseAmountCase{"PointsWithShortGroup", u"1.5.6"_s, 4, std::nullopt},
                    ParseAmountCase{"PointFourDigits", u"1.2345"_s, 4, std::nullopt},
                    ParseAmountCase{"DoublePoint", u"1..234"_s, 4, std::nullopt},
                    ParseAmountCase{"Empty", u""_s, 4, std::nullopt},
                    ParseAmountCase{"SignAlone", u"-"_s, 4, std::nullopt},
                    ParseAmountCase{"CommaAlone", u","_s, 4, std::nullopt},
                    ParseAmountCase{"PointAlone", u"."_s, 4, std::nullopt},
                    ParseAmountCase{"TrailingComma", u"1,"_s, 4, std::nullopt},
                    ParseAmountCase{"TrailingPoint", u"1."_s, 4, std::nullopt},
                    ParseAmountCase{"PlusSign", u"+5"_s, 4, std::nullopt},
                    ParseAmountCase{"DoubleMinus", u"--5"_s, 4, std::nullopt},
                    ParseAmountCase{"LeadingSpace", u" 5"_s, 4, std::nullopt},
                    ParseAmountCase{"TrailingSpace", u"5 "_s, 4, std::nullopt},
                    ParseAmountCase{"CurrencySign", u"$5"_s, 4, std::nullopt},
                    ParseAmountCase{"NonAsciiDigits", u"\u0661\u0662"_s, 4, std::nullopt},
                    ParseAmountCase{"JustPastLargest", u"922337203685477,5808"_s, 4, std::nullopt},
                    ParseAmountCase{"JustPastSmallest", u"-922337203685477,5809"_s, 4,
                                    std::nullopt},
                    ParseAmountCase{"Huge", u"99999999999999999999"_s, 4, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatAmountCase {
    const char* name;
    std::int64_t units;
    int decimals;
    QString text;
};

void PrintTo(const FormatAmountCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatAmount : public testing::TestWithParam<FormatAmountCase> {};

TEST_P(FormatAmount, ShowsArgentineForm) {
    const auto& c = GetParam();
    EXPECT_EQ(formatAmount(jet::Currency{c.units}, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatAmount,
    testing::Values(FormatAmountCase{"Thousands", 15212800, 2, u"1.521,28"_s},
                    FormatAmountCase{"Zero", 0, 2, u"0,00"_s},
                    FormatAmountCase{"NegativeBelowOne", -5000, 2, u"-0,50"_s},
                    FormatAmountCase{"FourDecimals", 12345678, 4, u"1.234,5678"_s},
                    FormatAmountCase{"RoundsUp", 12345678, 2, u"1.234,57"_s},
                    FormatAmountCase{"RoundsDown", 12345, 2, u"1,23"_s},
                    FormatAmountCase{"HalfToEvenDown", 125000, 0, u"12"_s},
                    FormatAmountCase{"HalfToEvenUp", 135000, 0, u"14"_s},
                    FormatAmountCase{"CarryIntoGroup", 9999999, 2, u"1.000,00"_s},
                    FormatAmountCase{"NegativeRoundsToZero", -50, 2, u"0,00"_s},
                    FormatAmountCase{"NegativeHalfToEven", -150, 2, u"-0,02"_s},
                    FormatAmountCase{"Millions", 1000000000000, 2, u"100.000.000,00"_s},
                    FormatAmountCase{"Largest", kMaxUnits, 2, u"922.337.203.685.477,58"_s},
                    FormatAmountCase{"LargestWhole", kMaxUnits, 0, u"922.337.203.685.478"_s},
                    FormatAmountCase{"Smallest", kMinUnits, 2, u"-922.337.203.685.477,58"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatNumber, UsesTheGivenSeparators) {
    const jet::Currency amount{15212800};
    EXPECT_EQ(formatNumber(amount, 2, u"."_s, u","_s), u"1,521.28"_s);
    EXPECT_EQ(formatNumber(amount, 2, u","_s, u""_s), u"1521,28"_s);
}

TEST(FormatAmount, ReadsBackAsTheRoundedAmount) {
    for (std::int64_t units : {std::int64_t(0), std::int64_t(1), std::int64_t(-49),
                               std::int64_t(15212850), std::int64_t(-15212850),
                               std::int64_t(123456789012345), kMaxUnits - 100, kMinUnits + 100}) {
        const jet::Currency amount{units};
        const auto back = parseAmount(formatAmount(amount));
        ASSERT_TRUE(back.has_value()) << units;
        EXPECT_EQ(back->units, roundAmount(amount).units) << units;
    }
}

struct RoundCase {
    const char* name;
    std::int64_t units;
    int decimals;
    std::int64_t rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundAmount : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundAmount, HalfToEven) {
    const auto& c = GetParam();
    EXPECT_EQ(roundAmount(jet::Currency{c.units}, c.decimals).units, c.rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundAmount,
    testing::Values(RoundCase{"HalfDownToEven", 10050, 2, 10000},     // 1,005 -> 1,00
                    RoundCase{"HalfUpToEven", 10150, 2, 10200},       // 1,015 -> 1,02
                    RoundCase{"NegativeHalfUp", -10150, 2, -10200},   // -1,015 -> -1,02
                    RoundCase{"NegativeHalfDown", -10050, 2, -10000}, // -1,005 -> -1,00
                    RoundCase{"BelowHalf", 10049, 2, 10000},
                    RoundCase{"AboveHalf", 10051, 2, 10100},
                    RoundCase{"WholeTwoAndHalf", 25000, 0, 20000},
                    RoundCase{"WholeThreeAndHalf", 35000, 0, 40000},
                    RoundCase{"FourDecimalsUnchanged", 12345, 4, 12345},
                    RoundCase{"SmallestAtTwo", kMinUnits, 2, kMinUnits + 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundAmount, OverflowIsJetErrorSix) {
    for (std::int64_t units : {kMaxUnits, kMinUnits}) {
        try {
            roundAmount(jet::Currency{units}, 0);
            ADD_FAILURE() << units << " rounded without overflow";
        } catch (const jet::Error& e) {
            EXPECT_EQ(e.number(), jet::kErrOverflow);
        }
    }
}

struct DateCase {
    const char* name;
    QString text;
    int y = 0, m = 0, d = 0; // y == 0: refused
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseDate : public testing::TestWithParam<DateCase> {};

TEST_P(ParseDate, ReadsRealDatesOnly) {
    const auto& c = GetParam();
    const auto date = parseDate(c.text);
    ASSERT_EQ(date.has_value(), c.y != 0) << c.text.toStdString();
    if (date) {
        EXPECT_EQ(*date, *jet::DateTime::fromParts(c.y, c.m, c.d));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDate,
    testing::Values(
        DateCase{"Full", u"15/03/2024"_s, 2024, 3, 15},
        DateCase{"LeapDay", u"29/02/2024"_s, 2024, 2, 29},
        DateCase{"ShortDayMonth", u"1/3/2024"_s, 2024, 3, 1},
        DateCase{"LastSupported", u"31/12/9999"_s, 9999, 12, 31},
        DateCase{"FirstSupported", u"01/01/0100"_s, 100, 1, 1},
        DateCase{"NotLeapYear", u"29/02/2023"_s},
        DateCase{"ThirtyFirstOfFebruary", u"31/02/2024"_s}, DateCase{"DayZero", u"00/01/2024"_s},
        DateCase{"MonthThirteen", u"15/13/2024"_s}, DateCase{"TwoDigitYear", u"01/03/24"_s},
        DateCase{"FiveDigitYear", u"15/03/02024"_s},
        DateCase{"BeforeSupportedRange", u"31/12/0099"_s},
        DateCase{"ThreeDigitDay", u"001/03/2024"_s}, DateCase{"Dashes", u"15-03-2024"_s},
        DateCase{"IsoOrder", u"2024/03/15"_s}, DateCase{"TrailingSpace", u"15/03/2024 "_s},
        DateCase{"WithTime", u"15/03/2024 10:00"_s}, DateCase{"ExtraField", u"15/03/2024/1"_s},
        DateCase{"Letters", u"aa/bb/cccc"_s}, DateCase{"Empty", u""_s},
        DateCase{"EmptyMask", u"  /  /    "_s}),
    [](const auto& info) { return std::string(info.param.name); });

jet::DateTime dateOf(int y, int m, int d, int hh = 0) {
    return *jet::DateTime::fromParts(y, m, d, hh);
}

TEST(FormatDate, DayMonthYearWithoutTime) {
    EXPECT_EQ(formatDate(dateOf(2024, 3, 5)), u"05/03/2024"_s);
    EXPECT_EQ(formatDate(dateOf(2024, 12, 31, 18)), u"31/12/2024"_s);
    EXPECT_EQ(formatDate(dateOf(100, 1, 1)), u"01/01/0100"_s);
}

TEST(LastDayOfMonth, FollowsMonthLengthAndLeapYears) {
    struct Case {
        int y, m, last;
    };
    for (Case c : {Case{2024, 2, 29}, Case{2023, 2, 28}, Case{1900, 2, 28}, Case{2000, 2, 29},
                   Case{2024, 4, 30}, Case{2024, 12, 31}, Case{9999, 12, 31}}) {
        EXPECT_EQ(lastDayOfMonth(dateOf(c.y, c.m, 10, 12)), dateOf(c.y, c.m, c.last))
            << c.y << "-" << c.m;
    }
}

} // namespace
} // namespace zorv
