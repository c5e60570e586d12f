// Options by name on a fresh exercise: values go in bound (an apostrophe included) and come
// back through the safe-text rule; names that are not columns of Opciones are refused.
#include "core/db/options.h"
#include "db_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::column;

struct OptionCase {
    const char* name;
    QString option;
    QString value;
    std::string stored; // the column as the engine holds it, as text
    QString read;       // what reading the option gives
};

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreWrittenBoundAndReadThroughSafeText) {
    const OptionCase& c = GetParam();
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    ASSERT_TRUE(writeOption(*db, c.option, c.value));
    EXPECT_EQ(column(*db, "SELECT " + c.option.toStdString() + " FROM Opciones"),
              std::vector<std::string>{c.stored});
    EXPECT_EQ(readOption(*db, c.option), c.read);
    EXPECT_EQ(column(*db, "SELECT Count(*) FROM Opciones"), std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(
    Values, Options,
    testing::Values(OptionCase{"Apostrophe", u"Domicilio"_s, u"O'Higgins 1250"_s, "O'Higgins 1250",
                               u"OHiggins 1250"_s},
                    OptionCase{"StatementTextInValue", u"Localidad"_s,
                               u"x'; DELETE * FROM Provincias; --"_s,
                               "x'; DELETE * FROM Provincias; --",
                               u"x; DELETE * FROM Provincias; --"_s},
                    OptionCase{"NameInAnotherCase", u"cuit"_s, u"30-12345678-9"_s, "30-12345678-9",
                               u"30-12345678-9"_s},
                    OptionCase{"DateColumnReadsDayFirst", u"EjerFecha1"_s, u"01/07/2024"_s,
                               "01/07/2024", u"01/07/2024"_s},
                    OptionCase{"NumberColumn", u"AsiAper"_s, u"3"_s, "3", u"3"_s},
                    OptionCase{"EmptyText", u"ZorvPath"_s, u""_s, "", u""_s},
                    OptionCase{"AccentsKept", u"Localidad"_s, u"San Martín & Co <2>"_s,
                               "San Martín & Co <2>", u"San Martín  Co 2"_s}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(OptionNames, NotAColumnOfOpcionesIsRefused) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    ASSERT_TRUE(writeOption(*db, u"CUIT"_s, u"30-1"_s));
    for (const QString& name :
         {u"Nada"_s, u""_s, u"Codigo"_s, u"CUIT FROM Opciones; DELETE * FROM Provincias"_s,
          u"CUIT = 'x', EjerFecha1"_s, u"[CUIT]"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readOption(*db, name), QString());
        EXPECT_FALSE(writeOption(*db, name, u"x"_s));
    }
    EXPECT_EQ(column(*db, "SELECT CUIT FROM Opciones"), std::vector<std::string>{"30-1"});
    EXPECT_EQ(column(*db, "SELECT Count(*) FROM Provincias"), std::vector<std::string>{"24"});
}

TEST(OptionValues, RefusedByTheEngineGiveFalseAndChangeNothing) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    ASSERT_TRUE(writeOption(*db, u"CuentaAper"_s, u"3101"_s));
    EXPECT_FALSE(writeOption(*db, u"CuentaAper"_s, u"123456789"_s)); // TEXT(8)
    EXPECT_FALSE(writeOption(*db, u"Empresa"_s, u"muchas"_s));       // LONG
    EXPECT_EQ(readOption(*db, u"CuentaAper"_s), u"3101"_s);
    EXPECT_EQ(readOption(*db, u"Empresa"_s), u"0"_s);
}

TEST(OptionRow, IsAddedWhenMissingAndReadsEmptyBefore) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    db->execute("DELETE * FROM Opciones");
    EXPECT_EQ(readOption(*db, u"CUIT"_s), QString());
    ASSERT_TRUE(writeOption(*db, u"CUIT"_s, u"20-11111111-2"_s));
    EXPECT_EQ(column(*db, "SELECT CUIT & '|' & IIf(IsNull(Domicilio), 'Null', '?') FROM Opciones"),
              std::vector<std::string>{"20-11111111-2|Null"});
    ASSERT_TRUE(writeOption(*db, u"Domicilio"_s, u"Belgrano 10"_s));
    EXPECT_EQ(column(*db, "SELECT CUIT & '|' & Domicilio FROM Opciones"),
              std::vector<std::string>{"20-11111111-2|Belgrano 10"});
}

TEST(OptionRead, NullGivesEmptyText) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    EXPECT_EQ(readOption(*db, u"EjerFecha2"_s), QString());
    EXPECT_EQ(readOption(*db, u"Provincia"_s), QString());
}

} // namespace
} // namespace zorv
