// The regional check over a table of application settings and days of the year, with
// the exact warnings a failure gives.
#include "core/common/scripted_interaction.h"
#include "core/exercise/regional_check.h"
#include "printers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

const QString kDateWarning =
    u"El formato de la fecha configurado en Windows es diferente a la que requiere esta "
    u"aplicación para funcionar correctamente. Dirigirse al botón 'Inicio', 'Configuración', "
    u"'Panel de Control', 'Configuración regional'. En la solapa 'Configuración regional' "
    u"elegir 'Español (Argentina)'; en la solapa 'Fecha' en el campo 'Formato de fecha corta' "
    u"elegir el valor dd/MM/yyyy o el valor dd/MM/yyyy. Y luego volver a ejecutar este "
    u"software."_s;

const QString kNumberWarning =
    u"El formato de los números configurado en Windows es diferente a la que requiere esta "
    u"aplicación para funcionar correctamente. Dirigirse al botón 'Inicio', 'Configuración', "
    u"'Panel de Control', 'Configuración regional'. En la solapa 'Configuración regional' "
    u"elegir 'Español (Argentina)'; en la solapa 'Números' en el campo 'Signo decimal' colocar "
    u"una coma (,) y en el campo 'Separador de miles' colocar un punto (.) y luego volver a "
    u"ejecutar este software."_s;

enum class Outcome { Passes, DateFails, NumberFails };

struct RegionalCase {
    const char* name;
    QString shortDate;
    QString decimal;
    QString thousands;
    QDate today;
    Outcome outcome;
};

void PrintTo(const RegionalCase& c, std::ostream* os) {
    *os << c.name;
}

const QDate kMarch5{2024, 3, 5};
const QDate kDecember15{2024, 12, 15};

class RegionalCheck : public testing::TestWithParam<RegionalCase> {
protected:
    std::unique_ptr<UserSettings> settingsFor(const RegionalCase& c) {
        auto settings = UserSettings::fromFile(QString::fromStdString(m_dir.file("usuario.ini")));
        settings->setRegionalFormats(c.shortDate, c.decimal, c.thousands);
        return settings;
    }

private:
    test::TempDir m_dir;
};

TEST_P(RegionalCheck, GivesTheWarningOfTheFailedTest) {
    const auto& c = GetParam();
    const RegionalCheckResult result = checkRegionalFormats(*settingsFor(c), c.today);
    EXPECT_EQ(result.ok, c.outcome == Outcome::Passes);
    const QString expected = c.outcome == Outcome::DateFails     ? kDateWarning
                             : c.outcome == Outcome::NumberFails ? kNumberWarning
                                                                 : QString();
    EXPECT_EQ(result.message, expected);
}

TEST_P(RegionalCheck, WarnsWithOneWarningBox) {
    const auto& c = GetParam();
    ScriptedInteraction ui;
    EXPECT_EQ(checkRegionalFormatsAndWarn(*settingsFor(c), c.today, ui),
              c.outcome == Outcome::Passes);
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), c.outcome == Outcome::Passes ? 0u : 1u);
    EXPECT_EQ(ui.events().size(), messages.size());
    if (!messages.empty()) {
        EXPECT_EQ(messages[0].icon, Icon::Warning);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionalCheck,
    testing::Values(
        RegionalCase{"Argentine", u"dd/MM/yyyy"_s, u","_s, u"."_s, kMarch5, Outcome::Passes},
        RegionalCase{"ShortFormOnSingleDigits", u"d/M/yyyy"_s, u","_s, u"."_s, kMarch5,
                     Outcome::DateFails},
        RegionalCase{"ShortFormOnDoubleDigits", u"d/M/yyyy"_s, u","_s, u"."_s, kDecember15,
                     Outcome::Passes},
        RegionalCase{"Iso", u"yyyy-MM-dd"_s, u","_s, u"."_s, kMarch5, Outcome::DateFails},
        RegionalCase{"YearFirstWithSlashes", u"yyyy/MM/dd"_s, u","_s, u"."_s, kDecember15,
                     Outcome::DateFails},
        RegionalCase{"MonthFirstMisreadsDay", u"MM/dd/yyyy"_s, u","_s, u"."_s, kDecember15,
                     Outcome::DateFails},
        // A month-first pattern reads 05/03 as 3 May and shows digits again: on such days
        // the date test cannot tell, as it never could.
        RegionalCase{"MonthFirstOnAmbiguousDay", u"MM/dd/yyyy"_s, u","_s, u"."_s, kMarch5,
                     Outcome::Passes},
        RegionalCase{"Points", u"dd.MM.yyyy"_s, u","_s, u"."_s, kMarch5, Outcome::DateFails},
        RegionalCase{"DecimalPoint", u"dd/MM/yyyy"_s, u"."_s, u","_s, kMarch5,
                     Outcome::NumberFails},
        RegionalCase{"ThousandsComma", u"dd/MM/yyyy"_s, u","_s, u","_s, kMarch5,
                     Outcome::NumberFails},
        RegionalCase{"NoThousands", u"dd/MM/yyyy"_s, u","_s, u""_s, kMarch5, Outcome::NumberFails},
        RegionalCase{"BothWrongReportsDate", u"yyyy-MM-dd"_s, u"."_s, u","_s, kMarch5,
                     Outcome::DateFails}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
