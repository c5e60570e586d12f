// Entry types on a real exercise: what a save writes for each grouping kind, the refusals,
// deletion against templates, and "Generar Diseño" with its built-in types, the typing of
// untyped entries, the template it writes, its all-or-nothing failure and its batch form.
#include "accounts_fixtures.h"
#include "core/accounts/entry_types.h"
#include "core/common/scripted_interaction.h"
#include "db_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::rows;

// Each row comes back as its columns joined by "|", with Null read as "NULL" and an empty text as
// nothing, as the expected strings show; ordering by Codigo keeps the comparison independent of
// the order the rows were written.
const std::string kTypeRows =
    "SELECT Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa FROM TipoComp ORDER BY Codigo";

// Every test gets a fresh exercise in its own temporary directory. Members are initialised in
// declaration order, so dir exists before freshExercise uses it and db exists before types is
// built from it; reordering them would use them before they are constructed.
class EntryTypesTest : public testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<jet::Database> db = test::freshExercise(dir);
    ScriptedInteraction ui;
    EntryTypes types{*db, ui};
};

// stored is the single TipoComp row expected after the save; readBack is the kind that find
// reports, which need not equal the kind saved.
struct SaveCase {
    const char* name;
    EntryType type;
    std::string stored;
    GroupingKind readBack;
};

class EntryTypeSaves : public EntryTypesTest, public testing::WithParamInterface<SaveCase> {};

// The save goes into an empty TipoComp, so exactly one row is expected. find is given the code in
// lower case, so the lookup has to match whatever the case.
TEST_P(EntryTypeSaves, WriteTheKindAndItsSourceForEveryType) {
    const SaveCase& c = GetParam();
    ASSERT_TRUE(types.save(c.type, SaveMode::Add).ok());
    EXPECT_EQ(rows(*db, kTypeRows), std::vector<std::string>{c.stored});
    const auto found = types.find(c.type.code.toLower());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, c.readBack);
    EXPECT_EQ(found->grouping, c.type.grouping);
}

// The stored TipoAgrupa and AsientoAgrupa pairs: Purchases gives 1 and XC, CashAndBanks 3 and XB,
// OfType 4 and the typed code, Manual 5 and nothing, NotChosen nothing at all. In the ordinary
// case the Agrupa flag is N, yet the kind and its built-in source XB are still written and the
// typed "ZZ" is ignored. A row with no kind reads back as Purchases.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntryTypeSaves,
    testing::Values(SaveCase{"GroupingPurchases",
                             {u"GC"_s, u"Agrupado compras"_s, true, GroupingKind::Purchases, {}},
                             "GC|Agrupado compras|S|1|XC",
                             GroupingKind::Purchases},
                    SaveCase{
                        "OrdinaryStillWritesTheSelectedOption",
                        {u"FC"_s, u"Factura compra"_s, false, GroupingKind::CashAndBanks, u"ZZ"_s},
                        "FC|Factura compra|N|3|XB",
                        GroupingKind::CashAndBanks},
                    SaveCase{"OfTypeWritesTheTypedCode",
                             {u"GR"_s, u"Agrupa recibos"_s, true, GroupingKind::OfType, u"RC"_s},
                             "GR|Agrupa recibos|S|4|RC",
                             GroupingKind::OfType},
                    SaveCase{"ManualHasNoSource",
                             {u"GM"_s, u"Manual"_s, true, GroupingKind::Manual, {}},
                             "GM|Manual|S|5|",
                             GroupingKind::Manual},
                    SaveCase{"NoOptionChosenReadsAsPurchases",
                             {u"AJ"_s, u"Ajustes"_s, false, GroupingKind::NotChosen, {}},
                             "AJ|Ajustes|N||",
                             GroupingKind::Purchases}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// FC is saved first so that the duplicate-code case has a row to clash with.
TEST_F(EntryTypesTest, RefusalsNameTheirFieldAndChangeNothing) {
    ASSERT_TRUE(
        types.save({u"FC"_s, u"Factura"_s, false, GroupingKind::Purchases, {}}, SaveMode::Add)
            .ok());
    const auto before = rows(*db, kTypeRows);
    struct Case {
        EntryType type;
        SaveMode mode;
        MaintenanceStatus status;
        EntryTypeField field;
    };
    // In order: a blank code gives Blank, not Refused; a three-character code is refused while two
    // characters are accepted; a 21-character name is refused; an OfType source code of three
    // characters is refused; "fc" clashes with the stored FC despite its case; Modify of a code
    // that is not stored is refused.
    const Case cases[] = {
        {{u" "_s, u"x"_s}, SaveMode::Add, MaintenanceStatus::Blank, EntryTypeField::Code},
        {{u"ABC"_s, u"x"_s}, SaveMode::Add, MaintenanceStatus::Refused, EntryTypeField::Code},
        {{u"NC"_s, QString(21, u'x')},
         SaveMode::Add,
         MaintenanceStatus::Refused,
         EntryTypeField::Name},
        {{u"NC"_s, u"x"_s, true, GroupingKind::OfType, u"ABC"_s},
         SaveMode::Add,
         MaintenanceStatus::Refused,
         EntryTypeField::SourceCode},
        {{u"fc"_s, u"x"_s}, SaveMode::Add, MaintenanceStatus::Refused, EntryTypeField::Code},
        {{u"NC"_s, u"x"_s}, SaveMode::Modify, MaintenanceStatus::Refused, EntryTypeField::Code},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the trace labels a failure with its code and name.
        SCOPED_TRACE(c.type.code.toStdString() + "/" + c.type.name.toStdString());
        const EntryTypeResult result = types.save(c.type, c.mode);
        EXPECT_EQ(result.status, c.status);
        // Blank results are not checked for a field or a message; only Refused ones are.
        if (c.status == MaintenanceStatus::Refused) {
            EXPECT_EQ(result.field, c.field);
            EXPECT_FALSE(result.message.isEmpty());
        }
    }
    // The table still equals the snapshot, so no refused or blank save wrote anything.
    EXPECT_EQ(rows(*db, kTypeRows), before);
}

// FC has a template row; RC has none but is used by entry 2. The test shows that an entry using
// the type does not block its deletion, while a template does.
TEST_F(EntryTypesTest, DeleteIsRefusedOnlyByATemplate) {
    db->execute("INSERT INTO TipoComp (Codigo, Nombre) VALUES ('FC', 'Factura')");
    db->execute("INSERT INTO TipoComp (Codigo, Nombre) VALUES ('RC', 'Recibo')");
    db->execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '5101', 0)");
    test::EntryBuilder{}.number(2).type("RC").debit("1101", 5).credit("4101", 5).insertInto(*db);
    const EntryTypeResult refused = types.remove(u"FC"_s);
    EXPECT_EQ(refused.status, MaintenanceStatus::Refused);
    EXPECT_EQ(refused.message, u"Imposible eliminarlo. Tiene un modelo de asiento relacionado; "
                               u"debe eliminar primero el modelo"_s);
    EXPECT_TRUE(types.remove(u"RC"_s).ok());
    // Only RC went; the refused FC is still there.
    EXPECT_EQ(test::column(*db, "SELECT Codigo FROM TipoComp"), std::vector<std::string>{"FC"});
    // Neither deletion asked a confirmation question.
    EXPECT_TRUE(ui.eventsOf(ScriptedInteraction::Kind::Question).empty());
}

// Untyped entries of purchases, sales and the rest, one typed entry, and an old template.
class DesignTest : public EntryTypesTest {
protected:
    // Entry 2 has no type() call and is stored with a Null type; entry 3 has an empty type, which
    // is still treated as untyped. Entry 5's detail starts with "FCX" and ends up in the cash and
    // banks type, not purchases. Entry 6 is already typed RC and keeps it. The GC row with account
    // 9999 is an old template that the design must replace.
    void SetUp() override {
        test::EntryBuilder{}
            .number(2)
            .detail("FC 0001-123 Proveedor")
            .debit("5101", 100)
            .credit("2101", 100)
            .insertInto(*db);
        test::EntryBuilder{}
            .number(3)
            .detail("NDC 7")
            .type("")
            .debit("5101", 10)
            .credit("2101", 10)
            .debit("2101", 5)
            .credit("1101", 5)
            .insertInto(*db);
        test::EntryBuilder{}
            .number(4)
            .detail("FV 0002-9")
            .debit("1301", 200)
            .credit("4101", 200)
            .insertInto(*db);
        test::EntryBuilder{}
            .number(5)
            .detail("FCX no es compra")
            .debit("1101", 1)
            .credit("1102", 1)
            .insertInto(*db);
        test::EntryBuilder{}
            .number(6)
            .detail("Cobranza")
            .type("RC")
            .debit("1101", 50)
            .credit("1301", 50)
            .insertInto(*db);
        db->execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('GC', '9999', 0)");
    }
    // Ordering by Cuenta and then DH gives each template as a sorted list of "account|side"
    // strings. The code is spliced into the statement as given.
    std::vector<std::string> templateOf(const std::string& code) {
        return rows(*db, "SELECT Cuenta, DH FROM Modelos WHERE Codigo = '" + code +
                             "' ORDER BY Cuenta, DH");
    }
};

// A purchases design over the fixture: entries 2 and 3 become XC and give 5101 debit (twice), 2101
// credit, 2101 debit and 1101 credit. The template keeps one row per account and side, so 5101|0
// appears once, giving 4 lines. DH 0 is the debit side and 1 the credit side. The old 9999 row is
// gone. Entry 4 goes to XV, entry 5 to XB, and entry 6 stays RC.
TEST_F(DesignTest, TypesTheEntriesAndBuildsTheTemplateFromTheSourceAccounts) {
    const DesignResult result = types.generateDesign(u"GC"_s, GroupingKind::Purchases, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(templateOf("GC"), (std::vector<std::string>{"1101|1", "2101|0", "2101|1", "5101|0"}));
    EXPECT_EQ(rows(*db, "SELECT Asiento, TComp FROM Asientos ORDER BY Asiento"),
              (std::vector<std::string>{"2|XC", "3|XC", "4|XV", "5|XB", "6|RC"}));
    // The built-in names are cut to the column: TipoComp.Nombre is TEXT(20).
    EXPECT_EQ(rows(*db, kTypeRows),
              (std::vector<std::string>{"XB|ASIENTOS DE CAJA Y B|N|NULL|NULL",
                                        "XC|ASIENTOS DE COMPRAS|N|NULL|NULL",
                                        "XV|ASIENTOS DE VENTAS|N|NULL|NULL"}));
}

// typed is the source code given for OfType; lines is the expected sorted template.
struct DesignCase {
    const char* name;
    GroupingKind kind;
    QString typed;
    std::vector<std::string> lines;
};

class DesignKinds : public DesignTest, public testing::WithParamInterface<DesignCase> {};

// Each kind builds the template from the entries that end up with its source type. Sales takes
// entry 4 and CashAndBanks entry 5. OfType with "rc" in lower case still takes entry 6, typed RC.
// Manual leaves no template, so the old 9999 row is deleted and the count is 0.
TEST_P(DesignKinds, TakeTheirSourceType) {
    const DesignCase& c = GetParam();
    const DesignResult result = types.generateDesign(u"GC"_s, c.kind, c.typed);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(templateOf("GC"), c.lines);
    // The reported line count equals the number of template rows written.
    EXPECT_EQ(result.lines, int(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DesignKinds,
    testing::Values(DesignCase{"Sales", GroupingKind::Sales, {}, {"1301|0", "4101|1"}},
                    DesignCase{
                        "CashAndBanks", GroupingKind::CashAndBanks, {}, {"1101|0", "1102|1"}},
                    DesignCase{"OfType", GroupingKind::OfType, u"rc"_s, {"1101|0", "1301|1"}},
                    DesignCase{"ManualDeletesTheTemplate", GroupingKind::Manual, {}, {}}),
    [](const testing::TestParamInfo<DesignCase>& info) { return std::string(info.param.name); });

// XC already exists with Agrupa S before the design runs.
TEST_F(DesignTest, ExistingBuiltInTypesAreKeptAndAWiderColumnKeepsTheWholeName) {
    db->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('XC', 'Compras', 'S')");
    // Dropping the column erases XC's name, which is why it reads NULL afterwards. Re-adding it as
    // TEXT(30) lets "ASIENTOS DE CAJA Y BANCOS" fit whole, so the cut follows the column's real
    // width. XC is not rewritten: its name stays Null and its Agrupa stays S, and only XB and XV
    // are added.
    db->execute("ALTER TABLE TipoComp DROP COLUMN Nombre");
    db->execute("ALTER TABLE TipoComp ADD COLUMN Nombre TEXT(30)");
    ASSERT_TRUE(types.generateDesign(u"GC"_s, GroupingKind::Manual, {}).ok);
    EXPECT_EQ(rows(*db, "SELECT Codigo, Nombre, Agrupa FROM TipoComp ORDER BY Codigo"),
              (std::vector<std::string>{"XB|ASIENTOS DE CAJA Y BANCOS|N", "XC|NULL|S",
                                        "XV|ASIENTOS DE VENTAS|N"}));
}

// Dropping Modelos makes the template write fail after entries could already have been typed.
TEST_F(DesignTest, AFailurePartWayKeepsEverythingAsItWas) {
    const auto entries = rows(*db, "SELECT Asiento, TComp FROM Asientos ORDER BY Asiento");
    db->execute("DROP TABLE Modelos");
    const DesignResult result = types.generateDesign(u"GC"_s, GroupingKind::Purchases, {});
    EXPECT_FALSE(result.ok);
    // Only the prefix of the message is checked; the rest is not fixed by this test.
    EXPECT_TRUE(result.error.startsWith(u"Se ha producido el error 3078. "_s))
        << result.error.toStdString();
    // Every entry keeps its type, and no built-in type row is left behind, so nothing from the
    // failed run survives.
    EXPECT_EQ(rows(*db, "SELECT Asiento, TComp FROM Asientos ORDER BY Asiento"), entries);
    EXPECT_TRUE(rows(*db, kTypeRows).empty());
}

// GC groups with an empty kind, which reads as Purchases. GR's lowercase 's' still counts as
// grouping, with kind 4 over RC. OV has Agrupa N and must be skipped even though it names a kind
// and a source.
TEST_F(DesignTest, UpdateAllDesignsEveryGroupingTypeAsStored) {
    db->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa) "
                "VALUES ('GC', 'Compras', 'S', '', NULL)");
    db->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa) "
                "VALUES ('GR', 'Recibos', 's', '4', 'RC')");
    db->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa) "
                "VALUES ('OV', 'Ordinario', 'N', '2', 'XV')");
    const DesignResult result = types.updateAllDesigns();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Only GC and GR are designed; OV is not counted.
    EXPECT_EQ(result.types, 2);
    // 6 is GC's 4 lines plus GR's 2, the same templates the single designs produce.
    EXPECT_EQ(result.lines, 6);
    EXPECT_EQ(templateOf("GC"), (std::vector<std::string>{"1101|1", "2101|0", "2101|1", "5101|0"}));
    EXPECT_EQ(templateOf("GR"), (std::vector<std::string>{"1101|0", "1301|1"}));
    EXPECT_TRUE(templateOf("OV").empty());
}

} // namespace
} // namespace zorv
