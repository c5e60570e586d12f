// The safe-text rule on each kind of value the SQL layer returns.
#include "core/common/safe_text.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

struct SafeTextCase {
    const char* name;
    jet::Value value;
    QString fallback;
    QString expected;
};

void PrintTo(const SafeTextCase& c, std::ostream* os) {
    *os << c.name;
}

class SafeText : public testing::TestWithParam<SafeTextCase> {};

TEST_P(SafeText, NullGivesFallbackOtherwiseCleanText) {
    const auto& c = GetParam();
    EXPECT_EQ(safeText(c.value, c.fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeText,
    testing::Values(SafeTextCase{"NullGivesFallback", jet::Value::null(), u"Sin nombre"_s,
                                 u"Sin nombre"_s},
                    SafeTextCase{"NullWithoutFallback", jet::Value::null(), {}, {}},
                    // The fallback is the caller's own text and is given back as it is.
                    SafeTextCase{"FallbackUntouched", jet::Value::null(), u"a'b"_s, u"a'b"_s},
                    SafeTextCase{"RemovesEveryUnsafeCharacter",
                                 jet::Value::text("O'Hara <S.A.> | A&B"),
                                 {},
                                 u"OHara S.A.  AB"_s},
                    SafeTextCase{"KeepsAccents",
                                 jet::Value::text("Compañía Año \"Único\""),
                                 {},
                                 u"Compañía Año \"Único\""_s},
                    SafeTextCase{"EmptyTextIsNotNull", jet::Value::text(""), u"x"_s, u""_s},
                    SafeTextCase{"CurrencyInRegionalForm",
                                 jet::Value::currency(jet::Currency::fromUnits(15212800)),
                                 {},
                                 u"1521,28"_s},
                    SafeTextCase{"DateInRegionalForm",
                                 jet::Value::date(*jet::DateTime::fromParts(2024, 3, 15)),
                                 {},
                                 u"15/03/2024"_s},
                    SafeTextCase{"Number", jet::Value::integer(-42), {}, u"-42"_s},
                    SafeTextCase{"Boolean", jet::Value::boolean(true), {}, u"Verdadero"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeText, PlainText) {
    EXPECT_EQ(safeText(u"'<>|&"_s), u""_s);
    EXPECT_EQ(safeText(u"Caja & Bancos"_s), u"Caja  Bancos"_s);
}

} // namespace
} // namespace zorv
