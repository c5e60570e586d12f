// The lookup tree's two-level layout on real charts (grouping accounts side by side at the
// top, postable accounts under their parent, the unplaced at the top, the unflagged left
// out) and its forward search without wrap-around.
#include "accounts_fixtures.h"
#include "core/accounts/account_tree.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/scripted_interaction.h"
#include "db_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// The tree as indented lines: two spaces per level, "+" before a grouping account.
QStringList outline(const std::vector<AccountNode>& nodes, const QString& indent = {}) {
    // Depth first: each node's line comes before its children's, which gain two spaces per level.
    QStringList lines;
    for (const AccountNode& n : nodes) {
        lines << indent + (n.grouping ? u"+"_s : QString()) + n.text;
        lines << outline(n.children, indent + u"  "_s);
    }
    return lines;
}

struct TreeCase {
    const char* name;
    test::ChartBuilder chart;
    QStringList expected;
};

class AccountTree : public testing::TestWithParam<TreeCase> {};

// The empty-chart case expects no lines, which shows that a fresh exercise holds no accounts of
// its own.
TEST_P(AccountTree, ShowsTwoLevels) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    GetParam().chart.insertInto(*db);
    EXPECT_EQ(outline(buildAccountTree(*db)), GetParam().expected);
}

// Grouping account 11 sits beside 1 at the top even though its parent is 1. 0001, with no parent,
// and 0002, whose parent is missing, follow the grouping accounts at the top, and unflagged 6 is
// left out. Parents "ab", "Ab" and "AB" all match AB, and children sort as text: ab1999, ab2,
// ab20. 31 stays under the postable 3, while 2, whose code sorts before its parent's, is shown at
// the top.
INSTANTIATE_TEST_SUITE_P(
    Charts, AccountTree,
    testing::Values(TreeCase{"GroupingAccountsSideBySide",
                             test::ChartBuilder{}
                                 .grouping("1", "Activo")
                                 .grouping("11", "Caja y Bancos", "1")
                                 .postable("1101", "Caja", "11")
                                 .postable("1102", "Banco", "11")
                                 .grouping("2", "Pasivo")
                                 .postable("2101", "Proveedores", "2"),
                             {u"+1 - Activo"_s, u"+11 - Caja y Bancos"_s, u"  1101 - Caja"_s,
                              u"  1102 - Banco"_s, u"+2 - Pasivo"_s, u"  2101 - Proveedores"_s}},
                    TreeCase{"UnplacedAtTheTopAfterTheGroupingAccounts",
                             test::ChartBuilder{}
                                 .postable("0001", "Sin padre")
                                 .postable("0002", "Padre borrado", "99")
                                 .grouping("5", "Resultados")
                                 .unflagged("6", "Sin marca", "5")
                                 .postable("5101", "Ventas", "5"),
                             {u"+5 - Resultados"_s, u"  5101 - Ventas"_s, u"0001 - Sin padre"_s,
                              u"0002 - Padre borrado"_s}},
                    TreeCase{"ParentMatchedWithoutCaseCodesInTextOrder",
                             test::ChartBuilder{}
                                 .grouping("AB", "Letras")
                                 .postable("ab20", "Veinte", "ab")
                                 .postable("ab1999", "Mil", "Ab")
                                 .postable("ab2", "Dos", "AB"),
                             {u"+AB - Letras"_s, u"  ab1999 - Mil"_s, u"  ab2 - Dos"_s,
                              u"  ab20 - Veinte"_s}},
                    TreeCase{"ParentTurnedPostableKeepsItsLaterChildren",
                             test::ChartBuilder{}
                                 .postable("3", "Antes agrupadora")
                                 .postable("31", "Hija", "3")
                                 .postable("2", "Anterior", "3"),
                             {u"2 - Anterior"_s, u"3 - Antes agrupadora"_s, u"  31 - Hija"_s}},
                    TreeCase{"EmptyChart", test::ChartBuilder{}, {}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// The program refuses to delete a grouping account with children; a file changed by other
// means may still hold them, and the tree shows them at the top.
TEST(AccountTreeAfterDeletion, ChildrenOfAGroupingAccountDeletedElsewhereMoveToTheTop) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    test::ChartBuilder{}
        .grouping("1", "Activo")
        .postable("1101", "Caja", "1")
        .grouping("2", "Pasivo")
        .insertInto(*db);
    // Deleting the parent directly leaves 1101 pointing at a code that is gone, and it lands at
    // the top after the grouping account 2.
    db->execute("DELETE FROM PlanCuentas WHERE Numero = '1'");
    EXPECT_EQ(outline(buildAccountTree(*db)), (QStringList{u"+2 - Pasivo"_s, u"1101 - Caja"_s}));
}

TEST(AccountTreeOrder, ListsEachNodeBeforeItsChildren) {
    const std::vector<AccountNode> roots{
        {u"1"_s, u"1 - A"_s, true, {{u"11"_s, u"11 - B"_s, false, {}}}},
        {u"2"_s, u"2 - C"_s, true, {}}};
    // The node texts in depth-first order; the codes are not part of the output.
    EXPECT_EQ(treeOrder(roots), (QStringList{u"1 - A"_s, u"11 - B"_s, u"2 - C"_s}));
}

struct SearchCase {
    const char* name;
    int current;
    QString search;
    std::optional<int> found;
};

class AccountTreeSearch : public testing::TestWithParam<SearchCase> {};

// The search returns the index of the first text after current that contains the search text,
// ignoring case, or nothing when none does.
TEST_P(AccountTreeSearch, LooksForwardOnlyIgnoringCase) {
    const QStringList texts{u"1 - Activo"_s, u"11 - Caja y Bancos"_s, u"1101 - Caja"_s,
                            u"1102 - Banco Nación"_s, u"2 - Pasivo"_s};
    EXPECT_EQ(findNodeAfter(texts, GetParam().current, GetParam().search), GetParam().found);
}

// From node 0, "1" finds node 1, even though node 0 also matches. From node 2, "activo" finds
// nothing, because node 0 lies behind. From the last node nothing is found. "nación" with its
// accent finds node 3. An apostrophe is matched as plain text, and no text contains one.
INSTANTIATE_TEST_SUITE_P(
    Texts, AccountTreeSearch,
    testing::Values(SearchCase{"FirstSearchStartsAtTheSecondNode", 0, u"1"_s, 1},
                    SearchCase{"IgnoresCase", 0, u"CAJA"_s, 1},
                    SearchCase{"FromTheCurrentNode", 1, u"caja"_s, 2},
                    SearchCase{"AccentsAsTyped", 0, u"nación"_s, 3},
                    SearchCase{"NoWrapAround", 2, u"activo"_s, std::nullopt},
                    SearchCase{"NothingAfterTheLast", 4, u"o"_s, std::nullopt},
                    SearchCase{"ApostropheIsPlainText", 0, u"'"_s, std::nullopt}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
