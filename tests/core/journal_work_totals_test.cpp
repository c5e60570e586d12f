// The totals the entry editor shows under its grid: sums of the amounts as typed, and a sum
// past the currency range said to be one, never shown wrapped around as a small number.
#include "core/journal/work_lines.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// An empty `debit` marks a case where the totals overflow. The debit and credit strings are then
// not compared, but `balanced` and `difference` are checked in every case.
struct TotalsCase {
    const char* name;
    std::vector<WorkLine> lines;
    bool onlyWithAccount;
    const char* debit; // as Currency::toString gives it; "" when the totals overflowed
    const char* credit;
    bool balanced;
    const char* difference;
};

// Builds a line with only the account and the two typed amounts set, and every other field left
// empty.
WorkLine typed(const char* account, const char* debit, const char* credit) {
    return {QString::fromUtf8(account), {}, {}, {}, QString::fromUtf8(debit),
            QString::fromUtf8(credit)};
}

class WorkTotalsOf : public testing::TestWithParam<TotalsCase> {};

// Whether overflow is expected is derived from the case's debit string, so overflow cases need no
// field of their own.
TEST_P(WorkTotalsOf, SumsTheTypedAmountsOrSaysTheyOverflow) {
    const TotalsCase& c = GetParam();
    const WorkTotals totals = totalsOf(c.lines, c.onlyWithAccount);
    const bool overflow = std::string(c.debit).empty();
    EXPECT_EQ(totals.overflow, overflow);
    if (!overflow) {
        EXPECT_EQ(totals.debit.toString(), c.debit);
        EXPECT_EQ(totals.credit.toString(), c.credit);
    }
    EXPECT_EQ(totals.balanced(), c.balanced);
    EXPECT_EQ(totals.difference().toString(), c.difference);
}

// Half of the currency range, as typed: two of them no longer fit.
const char* const kHalf = "500.000.000.000.000";

// Amounts are read with dot thousands and comma decimals, so "1.521,28" and "1521,28" both give
// 1521.28. In the rounding case, 10.004 and 10 are equal at two decimals, so the case is balanced
// and shows a difference of 0.0000. The difference is debit minus credit: 0 - 5 = -5. In the last
// case each side fits, but 500e12 - (-500e12) does not. When the totals overflow, the case is
// unbalanced and the difference reads 0.0000.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkTotalsOf,
    testing::Values(
        TotalsCase{"Balanced",
                   {typed("1101", "1.521,28", ""), typed("4101", "", "1521,28")},
                   false,
                   "1521.2800",
                   "1521.2800",
                   true,
                   "0.0000"},
        TotalsCase{"EqualOnceRoundedToTwoDecimals",
                   {typed("1101", "10,004", ""), typed("4101", "", "10")},
                   false,
                   "10.0040",
                   "10.0000",
                   true,
                   "0.0000"},
        TotalsCase{"UnreadableAmountCountsZero",
                   {typed("1101", "diez", ""), typed("4101", "", "5")},
                   false,
                   "0.0000",
                   "5.0000",
                   false,
                   "-5.0000"},
        TotalsCase{"LinesWithoutAccountLeftOutWhenAsked",
                   {typed("1101", "7", ""), typed("  ", "3", ""), typed("4101", "", "7")},
                   true,
                   "7.0000",
                   "7.0000",
                   true,
                   "0.0000"},
        TotalsCase{"DebitPastTheRange",
                   {typed("1101", kHalf, ""), typed("1102", kHalf, ""), typed("4101", "", "1")},
                   false,
                   "",
                   "",
                   false,
                   "0.0000"},
        TotalsCase{"CreditPastTheRange",
                   {typed("1101", "", kHalf), typed("1102", "", kHalf)},
                   false,
                   "",
                   "",
                   false,
                   "0.0000"},
        TotalsCase{"DifferencePastTheRange",
                   {typed("1101", kHalf, "-500.000.000.000.000")},
                   false,
                   "",
                   "",
                   false,
                   "0.0000"}),
    [](const testing::TestParamInfo<TotalsCase>& info) { return info.param.name; });

} // namespace
} // namespace zorv
