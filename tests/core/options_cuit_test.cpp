// The C.U.I.T. check digit and the company line of the books, as tables of cases.
#include "core/options/company_heading.h"
#include "core/options/cuit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

TEST(Cuit, FormAndCheckDigit) {
    const QString wrongForm = u"El número de C.U.I.T es incorrecto"_s;
    const QString wrongDigit = u"El dígito verificador del C.U.I.T es incorrecto"_s;
    const struct {
        const char* name;
        QString value;
        std::optional<QString> problem;
    } cases[] = {
        {"person", u"20-12345678-6"_s, std::nullopt},
        {"company", u"30-71234567-1"_s, std::nullopt},
        {"digits only", u"30712345671"_s, std::nullopt},
        {"check digit 0 (remainder 0)", u"20-00000006-0"_s, std::nullopt},
        {"last digit mistyped", u"30-71234567-8"_s, wrongDigit},
        {"two digits swapped", u"30-17234567-1"_s, wrongDigit},
        {"remainder 10 is never issued", u"20-00000001-0"_s, wrongDigit},
        {"half typed", u"30-7123    - "_s, wrongForm},
        {"letters", u"30-7123456A-1"_s, wrongForm},
        {"twelve digits", u"307123456712"_s, wrongForm},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cuitProblem(c.value), c.problem) << c.name;
}

TEST(CompanyHeading, NameAndCuitWhenSetElseTheExercise) {
    const struct {
        const char* name;
        QString companyName, cuit, expected;
    } cases[] = {
        {"both", u"Distribuidora Demo S.R.L."_s, u"30-71234567-1"_s,
         u"Distribuidora Demo S.R.L. - C.U.I.T. 30-71234567-1"_s},
        {"no CUIT", u"Distribuidora Demo S.R.L."_s, u"  -        - "_s,
         u"Distribuidora Demo S.R.L."_s},
        {"no name", u"  "_s, u"30-71234567-1"_s, u"Demo2024"_s},
        {"nothing", u""_s, u""_s, u"Demo2024"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(companyHeading(c.companyName, c.cuit, u"Demo2024"_s), c.expected) << c.name;
}

} // namespace
} // namespace zorv
