// The options service on real exercise files: loading as the window shows the row,
// the checks of saving, what saving stores (opening entry, companion path, blanks), the
// retry question on a locked table, and one option set as the window's field would.
#include "core/common/scripted_interaction.h"
#include "core/options/options_service.h"
#include "db_fixtures.h"
#include "printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::column;

class OptionsServiceTest : public testing::Test {
protected:
    OptionsServiceTest()
        : db(test::freshExercise(dir))
        , service(*db, ui) {}

    // A record that saves: a period, a CUIT and nothing else.
    static OptionsRecord validRecord() {
        OptionsRecord r;
        r.firstDate = u"01/07/2024"_s;
        r.lastDate = u"30/06/2025"_s;
        r.cuit = u"30-12345678-1"_s;
        return r;
    }
    std::vector<std::string> stored(const std::string& columns) {
        return column(*db, "SELECT " + columns + " FROM Opciones");
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
    ScriptedInteraction ui;
    OptionsService service;
};

TEST_F(OptionsServiceTest, AFreshExerciseLoadsBlankFields) {
    OptionsRecord r;
    r.address = u"se reemplaza"_s;
    ASSERT_TRUE(service.load(r));
    EXPECT_EQ(r.firstDate, kBlankDateText);
    EXPECT_EQ(r.lastDate, kBlankDateText);
    EXPECT_EQ(r.cuit, kBlankCuitText);
    EXPECT_EQ(r.reiAccount, kBlankAccountText);
    EXPECT_EQ(r.adcAccount, kBlankAccountText);
    EXPECT_EQ(r.retainedEarningsAccount, kBlankAccountText);
    EXPECT_EQ(r.address, u""_s);
    EXPECT_EQ(r.openingEntry, u""_s);
    EXPECT_EQ(r.companionPath, u""_s);
    EXPECT_FALSE(ui.busy()); // the pointer is back
}

TEST_F(OptionsServiceTest, StoredValuesLoadInTheirFieldForms) {
    db->execute("UPDATE Opciones SET EjerFecha1 = #07/01/2024#, EjerFecha2 = #06/30/2025#, "
                "AsiAper = 12, CUIT = '30-12345678-9', REI = '5101', Domicilio = 'O''Higgins 12', "
                "CtaCaja = 'C&a <1>', ZorvPath = '/srv/zorv'");
    OptionsRecord r;
    ASSERT_TRUE(service.load(r));
    EXPECT_EQ(r.firstDate, u"01/07/2024"_s);
    EXPECT_EQ(r.lastDate, u"30/06/2025"_s);
    EXPECT_EQ(r.openingEntry, u"00000012"_s);
    EXPECT_EQ(r.cuit, u"30-12345678-9"_s);
    EXPECT_EQ(r.reiAccount, u"5101"_s);
    EXPECT_EQ(r.address, u"O'Higgins 12"_s); // as stored: only the hidden fields are made safe
    EXPECT_EQ(r.automaticAccounts[0], u"Ca 1"_s);
    EXPECT_EQ(r.companionPath, u"/srv/zorv"_s);
}

TEST_F(OptionsServiceTest, WithoutARowTheFieldsKeepWhatTheyHold) {
    db->execute("DELETE FROM Opciones");
    OptionsRecord r = validRecord();
    ASSERT_TRUE(service.load(r));
    EXPECT_EQ(r.firstDate, u"01/07/2024"_s);
    EXPECT_EQ(r.cuit, u"30-12345678-1"_s);
}

struct RefusalCase {
    const char* name;
    QString firstDate, lastDate, cuit;
    OptionsField field;
    QString message;
};

class OptionsRefusals : public OptionsServiceTest,
                        public testing::WithParamInterface<RefusalCase> {};

TEST_P(OptionsRefusals, NameTheFieldAndStoreNothing) {
    const RefusalCase& c = GetParam();
    OptionsRecord r = validRecord();
    r.firstDate = c.firstDate;
    r.lastDate = c.lastDate;
    r.cuit = c.cuit;
    std::optional<OptionsProblem> problem;
    EXPECT_EQ(service.save(r, &problem), OptionsService::SaveResult::Refused);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, c.field);
    EXPECT_EQ(problem->message, c.message);
    EXPECT_EQ(stored("EjerFecha1 & '|' & EjerFecha2 & '|' & CUIT"), std::vector<std::string>{"||"});
}

const QString kWrongDate = u"La fecha es incorrecta"_s;
const QString kOrder = u"La segunda fecha no puede ser inferior a la primera fecha del ejercicio"_s;
const QString kWrongCuit = u"El número de C.U.I.T es incorrecto"_s;
const QString kWrongCheckDigit = u"El dígito verificador del C.U.I.T es incorrecto"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefusals,
    testing::Values(RefusalCase{"BlankFirstDate", kBlankDateText, u"30/06/2025"_s,
                                u"30-12345678-1"_s, OptionsField::FirstDate, kWrongDate},
                    RefusalCase{"ImpossibleFirstDate", u"31/02/2024"_s, u"30/06/2025"_s,
                                u"30-12345678-1"_s, OptionsField::FirstDate, kWrongDate},
                    RefusalCase{"BlankLastDate", u"01/07/2024"_s, kBlankDateText,
                                u"30-12345678-1"_s, OptionsField::LastDate, kWrongDate},
                    RefusalCase{"EqualDates", u"01/07/2024"_s, u"01/07/2024"_s, u"30-12345678-1"_s,
                                OptionsField::LastDate, kOrder},
                    RefusalCase{"LastBeforeFirst", u"01/07/2024"_s, u"30/06/2024"_s,
                                u"30-12345678-1"_s, OptionsField::LastDate, kOrder},
                    RefusalCase{"DatesBeforeCuit", u"01/07/2024"_s, u"01/07/2024"_s,
                                u"30-1       - "_s, OptionsField::LastDate, kOrder},
                    RefusalCase{"CuitHalfTyped", u"01/07/2024"_s, u"30/06/2025"_s,
                                u"30-1       - "_s, OptionsField::Cuit, kWrongCuit},
                    RefusalCase{"CuitWrongCheckDigit", u"01/07/2024"_s, u"30/06/2025"_s,
                                u"30-12345678-9"_s, OptionsField::Cuit, kWrongCheckDigit}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsServiceTest, SavingStoresEveryFieldAsShown) {
    OptionsRecord r = validRecord();
    r.companyName = u"Distribuidora O'Higgins S.R.L."_s;
    r.address = u"O'Higgins 1250"_s;
    r.locality = u"Rosario"_s;
    r.province = u"SF"_s;
    r.postalCode = u"S2000"_s;
    r.reiAccount = kBlankAccountText;
    r.adcAccount = u"5102"_s;
    r.retainedEarningsAccount = u"3101"_s;
    r.automaticAccounts[10] = u"1105"_s;
    ASSERT_EQ(service.save(r), OptionsService::SaveResult::Saved);
    EXPECT_EQ(stored("EjerFecha1 & '|' & EjerFecha2"),
              std::vector<std::string>{"01/07/2024|30/06/2025"});
    EXPECT_EQ(
        stored("RazonSocial & '|' & CUIT & '|' & Domicilio & '|' & Localidad & '|' & Provincia & "
               "'|' & CodPostal"),
        std::vector<std::string>{
            "Distribuidora O'Higgins S.R.L.|30-12345678-1|O'Higgins 1250|Rosario|SF|S2000"});
    EXPECT_EQ(
        stored("'[' & REI & ']' & ADC & '|' & CuentaAper & '|' & CtaMonedaExt & '|' & CtaCaja"),
        std::vector<std::string>{"[        ]5102|3101|1105|"});
    EXPECT_EQ(stored("Count(*)"), std::vector<std::string>{"1"});
    EXPECT_FALSE(ui.busy());
}

// A new exercise's CUIT is blank: setting only the period is not refused for it.
TEST_F(OptionsServiceTest, ABlankCuitIsNotSetAndThePeriodSaves) {
    OptionsRecord r;
    ASSERT_TRUE(service.load(r));
    ASSERT_EQ(r.cuit, kBlankCuitText);
    ASSERT_EQ(service.setOption(r, u"EjerFecha1"_s, u"01/01/2024"_s), std::nullopt);
    ASSERT_EQ(service.setOption(r, u"EjerFecha2"_s, u"31/12/2024"_s), std::nullopt);
    EXPECT_EQ(service.save(r), OptionsService::SaveResult::Saved);
    EXPECT_EQ(stored("EjerFecha1 & '|' & EjerFecha2"),
              std::vector<std::string>{"01/01/2024|31/12/2024"});
}

TEST_F(OptionsServiceTest, OpeningEntryOfZeroOrBlankStoresOne) {
    for (const auto& [typed, kept] :
         std::vector<std::pair<QString, std::string>>{{u""_s, "1"},
                                                      {u"0"_s, "1"},
                                                      {u"00000000"_s, "1"},
                                                      {u"00000012"_s, "12"},
                                                      {u"7"_s, "7"}}) {
        OptionsRecord r = validRecord();
        r.openingEntry = typed;
        ASSERT_EQ(service.save(r), OptionsService::SaveResult::Saved);
        EXPECT_EQ(stored("AsiAper"), std::vector<std::string>{kept}) << typed.toStdString();
    }
}

TEST_F(OptionsServiceTest, CompanionPathIsStoredOnlyWhenItsDatabaseExists) {
    db->execute("UPDATE Opciones SET ZorvPath = '/antes'");
    const QString folder = QString::fromStdString(dir.path().string());
    OptionsRecord r = validRecord();
    r.companionPath = folder;
    ASSERT_EQ(service.save(r), OptionsService::SaveResult::Saved);
    EXPECT_EQ(stored("ZorvPath"), std::vector<std::string>{"/antes"});

    QFile(QDir(folder).filePath(u"SS.mdb"_s)).open(QIODevice::WriteOnly);
    ASSERT_EQ(service.save(r), OptionsService::SaveResult::Saved);
    EXPECT_EQ(stored("ZorvPath"), std::vector<std::string>{folder.toStdString()});
}

TEST_F(OptionsServiceTest, AnEmptyTableGetsItsRow) {
    db->execute("DELETE FROM Opciones");
    ASSERT_EQ(service.save(validRecord()), OptionsService::SaveResult::Saved);
    EXPECT_EQ(stored("CUIT"), std::vector<std::string>{"30-12345678-1"});
}

TEST_F(OptionsServiceTest, CancelAtTheRetryQuestionLeavesTheRowAsItWas) {
    // Another user holds the table while saving: the busy wait, then the question.
    auto other = jet::Database::open(db->path(), {.password = test::fixturePassword()});
    other->beginTransaction();
    other->execute("UPDATE Opciones SET Domicilio = 'otro'");
    auto now = std::chrono::steady_clock::now();
    OptionsService late(*db, ui, [&now] { return now += std::chrono::seconds(6); });
    ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(late.save(validRecord()), OptionsService::SaveResult::Cancelled);
    other->rollback();
    ASSERT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Question).size(), 1u);
    EXPECT_TRUE(ui.eventsOf(ScriptedInteraction::Kind::Question)[0].text.startsWith(
        u"Se ha producido el error "_s));
    EXPECT_EQ(stored("CUIT"), std::vector<std::string>{"NULL"});
    EXPECT_FALSE(ui.busy());
}

TEST_F(OptionsServiceTest, AccountsAndProvincesAreLookedUpBound) {
    db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'R.E.I.', 0)");
    EXPECT_TRUE(service.accountExists(u"5101"_s));
    EXPECT_FALSE(service.accountExists(u"5102"_s));
    EXPECT_FALSE(service.accountExists(u"' OR '1'='1"_s));
    EXPECT_EQ(service.provinceName(u"sf"_s), std::optional<QString>(u"Santa Fe"_s));
    EXPECT_EQ(service.provinceName(u"ZZ"_s), std::nullopt);
    const LookupRows provinces = service.provinceRows();
    ASSERT_EQ(provinces.rows.size(), 24u);
    EXPECT_EQ(provinces.rows.front().key, u"BA"_s);
    EXPECT_EQ(provinces.rows.back().second, u"Tucumán"_s);
    EXPECT_EQ(service.accountRows().rows.size(), 1u);
}

struct SetCase {
    const char* name;
    QString column, value;
    QString shown;   // the field afterwards ("" when refused: unchanged, checked separately)
    QString refusal; // empty when accepted
};

class SetOption : public OptionsServiceTest, public testing::WithParamInterface<SetCase> {};

TEST_P(SetOption, TakesTheValueAsTheWindowFieldWould) {
    const SetCase& c = GetParam();
    db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'R.E.I.', 0)");
    OptionsRecord r = validRecord();
    const OptionsRecord before = r;
    const std::optional<OptionsProblem> problem = service.setOption(r, c.column, c.value);
    if (c.refusal.isEmpty()) {
        ASSERT_FALSE(problem.has_value()) << problem->message.toStdString();
        EXPECT_EQ(*optionField(r, c.column), c.shown);
    } else {
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, c.refusal);
        EXPECT_EQ(optionColumns(r), optionColumns(before));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetOption,
    testing::Values(
        SetCase{"DateRewritten", u"ejerfecha1"_s, u"1/7/2024"_s, u"01/07/2024"_s, {}},
        SetCase{"DateRefused", u"EjerFecha2"_s, u"31/06/2025"_s, {}, kWrongDate},
        SetCase{"CuitDigits", u"CUIT"_s, u"20123456786"_s, u"20-12345678-6"_s, {}},
        SetCase{"CuitWithDashes", u"CUIT"_s, u"20-12345678-6"_s, u"20-12345678-6"_s, {}},
        SetCase{"CuitRefused", u"CUIT"_s, u"20-1234"_s, {}, kWrongCuit},
        SetCase{"CuitCheckDigitRefused", u"CUIT"_s, u"20123456785"_s, {}, kWrongCheckDigit},
        SetCase{"CuitCleared", u"CUIT"_s, u""_s, kBlankCuitText, {}},
        SetCase{"CompanyName",
                u"razonsocial"_s,
                u"Distribuidora Demo S.R.L."_s,
                u"Distribuidora Demo S.R.L."_s,
                {}},
        SetCase{"ProvinceUpperCased", u"Provincia"_s, u"tu"_s, u"TU"_s, {}},
        SetCase{"ProvinceRefused", u"Provincia"_s, u"ZZ"_s, {}, u"La Provincia no existe"_s},
        SetCase{"AccountKnown", u"REI"_s, u"5101"_s, u"5101"_s, {}},
        SetCase{"AccountBlank", u"ADC"_s, u""_s, kBlankAccountText, {}},
        SetCase{"AccountRefused",
                u"CuentaAper"_s,
                u"9999"_s,
                {},
                u"El código no existe en el plan de cuentas"_s},
        SetCase{"OpeningEntryPadded", u"AsiAper"_s, u"3"_s, u"00000003"_s, {}},
        SetCase{"AutomaticAccount", u"ctacaja"_s, u"1101"_s, u"1101"_s, {}},
        SetCase{"TooLong",
                u"CodPostal"_s,
                u"12345678901"_s,
                {},
                u"El valor supera los 10 caracteres"_s},
        SetCase{"Unknown", u"Empresa"_s, u"1"_s, {}, u"Opción desconocida: Empresa"_s}),
    [](const testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
