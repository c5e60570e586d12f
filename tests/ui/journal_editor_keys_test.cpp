// The entry editor's lookups and typing details, driven by keys and clicks: the entry
// search from the number field, the line-description lookup from the description column,
// the type lookup moving on, the account cell's button, "." as the decimal comma, the
// totals' bold face and the key legend.
#include "ui/journal/entry_grid.h"
#include "ui/journal/line_description_dialog.h"
#include "ui/journal_editor_fixture.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

namespace zorv::test {
namespace {

// The entry search and the type lookup answer from queues.
class EditorLookupsTest : public EditorTest {
public:
    ui::EntryEditorHooks hooks() override {
        ui::EntryEditorHooks h = EditorTest::hooks();
        h.searchEntry = [this] {
            ++searches;
            return pop(entriesFound);
        };
        h.pickType = [this] { return pop(typesPicked); };
        h.openChart = [this] { ++chartsOpened; };
        return h;
    }
    std::deque<QString> entriesFound;
    std::deque<QString> typesPicked;
    int searches = 0;
    int chartsOpened = 0;
};

struct SearchCase {
    const char* name;
    QString found; // what the entry search hands back
    QString number;
    QStringList messages;
};

class EditorSearchResults : public EditorLookupsTest,
                            public testing::WithParamInterface<SearchCase> {};

TEST_P(EditorSearchResults, LoadTheEntryOrRefuseIt) {
    saveEntry(12, u"1101"_s, u"4101"_s);
    entriesFound.push_back(GetParam().found);
    press(Qt::Key_F1);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(window->numberField()->text(), GetParam().number);
    EXPECT_EQ(messages(), GetParam().messages);
    const bool loaded = GetParam().found == u"12"_s;
    EXPECT_EQ(rows(), loaded ? 2 : 0);
    EXPECT_EQ(window->numberField()->isEnabled(), !loaded);
    EXPECT_EQ(focus(), loaded ? window->dateField()->lineEdit() : window->numberField());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorSearchResults,
    testing::Values(
        SearchCase{"Found", u"12"_s, u"0000012"_s, {}},
        SearchCase{"Cancelled", QString(), u"0000002"_s, {}},
        SearchCase{"MoreThanSevenDigits",
                   u"12345678"_s,
                   u"0000002"_s,
                   {u"El asiento 12345678 no puede cargarse. El número supera los 7 digitos"_s}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(EditorLookupsTest, TheSearchButtonAndADoubleClickOpenTheSearchToo) {
    auto* field = qobject_cast<ui::CodeField*>(window->numberField()->parentWidget());
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field->searchButton(), Qt::LeftButton);
    QTest::mouseDClick(window->numberField(), Qt::LeftButton);
    EXPECT_EQ(searches, 2);
}

// The number field keeps the form's keys to itself, but Esc there closes the window.
TEST_F(EditorLookupsTest, TheNumberFieldTakesOnlyEscFromTheForm) {
    press(Qt::Key_F10);
    press(Qt::Key_F8);
    EXPECT_EQ(questions(), QStringList());
    EXPECT_EQ(focus(), window->numberField());
    EXPECT_TRUE(window->isVisible());
    press(Qt::Key_Escape);
    EXPECT_TRUE(questions().isEmpty()) << "no reset question";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EditorLookupsTest, InsertOnAnAccountOpensTheChart) {
    openEntry(u"2"_s);
    enter();
    enter();
    ASSERT_EQ(column(), ui::kAccountColumn);
    press(Qt::Key_Insert);
    EXPECT_EQ(chartsOpened, 1);
    EXPECT_EQ(rows(), 1) << "no line added";
    EXPECT_EQ(column(), ui::kAccountColumn);
}

TEST_F(EditorLookupsTest, ATypeChosenInItsLookupMovesOnToTheDescription) {
    openEntry(u"2"_s);
    typesPicked.push_back(u"fc"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(window->typeField()->text(), u"FC"_s);
    EXPECT_EQ(window->typeField()->name(), u"Factura de compra"_s);
    EXPECT_EQ(rows(), 3) << "the template's lines";
    EXPECT_EQ(focus(), window->descriptionField());
    press(Qt::Key_Backtab);
    typesPicked.push_back(u"ZZ"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(messages(), QStringList{u"El Tipo de Asiento no existe"_s});
    EXPECT_EQ(focus(), window->typeField()->lineEdit()) << "a refused type keeps the focus";
}

// ---- the line-description lookup (the real window)

// From the type field of entry 2: type FC, `description`, and on the first line the text
// `first` with 100 on the debit side; the cursor ends in the description of line 2.
void typeEntryUpToSecondDescription(EditorTest& t, const QString& description,
                                    const QString& first) {
    t.type(u"FC"_s);
    t.enter();
    t.type(description);
    t.enter();
    t.enter();
    t.type(first);
    t.enter();
    t.type(u"100"_s);
    t.enter();
    t.enter();
    t.enter();
    ASSERT_EQ(t.row(), 1);
    ASSERT_EQ(t.column(), ui::kDescriptionColumn);
}

TEST_F(EditorTest, F1InTheDescriptionRepeatsATextOfTheEntry) {
    const QString longDescription =
        u"Compra de mercaderia segun factura 0001-00012345 del proveedor"_s;
    openEntry(u"2"_s);
    typeEntryUpToSecondDescription(*this, longDescription, u"Factura 0001"_s);
    QStringList offered;
    {
        WhenDialogOpens<ui::LineDescriptionDialog> pick([&](ui::LineDescriptionDialog* d) {
            for (int i = 0; i < d->list()->count(); ++i)
                offered << d->list()->item(i)->text();
            press(Qt::Key_Down);
            enter();
            if (d->isVisible()) d->reject();
        });
        press(Qt::Key_F1);
    }
    EXPECT_EQ(offered, (QStringList{longDescription.left(50), u"Factura 0001"_s}));
    EXPECT_EQ(cell(1, ui::kDescriptionColumn), u"Factura 0001"_s);
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(column(), ui::kDescriptionColumn);
    {
        WhenDialogOpens<ui::LineDescriptionDialog> pick([&](ui::LineDescriptionDialog* d) {
            enter(); // the first text: the entry's description, cut to a line's 50 characters
            if (d->isVisible()) d->reject();
        });
        press(Qt::Key_F1);
    }
    EXPECT_EQ(cell(1, ui::kDescriptionColumn), longDescription.left(50));
}

TEST_F(EditorTest, AnEntryWithoutTextsOffersAnEmptyListThatAnyKeyCloses) {
    openEntry(u"2"_s);
    enter();
    enter();
    type(u"1101"_s);
    enter();
    ASSERT_EQ(column(), ui::kDescriptionColumn);
    {
        WhenDialogOpens<ui::LineDescriptionDialog> pick([&](ui::LineDescriptionDialog* d) {
            EXPECT_EQ(d->list()->count(), 0);
            press(Qt::Key_X);
            if (d->isVisible()) d->reject();
        });
        press(Qt::Key_F1);
    }
    EXPECT_EQ(cell(0, ui::kDescriptionColumn), QString());
    EXPECT_EQ(column(), ui::kDescriptionColumn);
}

// ---- the grid

TEST_F(EditorTest, TheAccountCellsButtonActsAsF1) {
    openEntry(u"2"_s);
    enter();
    enter();
    ASSERT_EQ(column(), ui::kAccountColumn);
    accountsPicked.push_back(u"1101"_s);
    QTableView* grid = window->grid();
    const QRect button = ui::EntryGridDelegate::buttonRect(grid->visualRect(grid->currentIndex()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(accountsPicked.empty()) << "the account tree was asked";
    EXPECT_EQ(cell(0, ui::kAccountColumn), u"1101"_s);
    EXPECT_EQ(cell(0, ui::kNameColumn), u"Caja"_s);
    EXPECT_EQ(column(), ui::kDescriptionColumn) << "and Enter was applied";
}

struct DotCase {
    const char* name;
    int column;
    QString typed;
    QString stored;
};

class EditorDecimalComma : public EditorTest, public testing::WithParamInterface<DotCase> {};

// A user line on 1101: Enter on the account, then Right to the column, the text typed into
// the closed cell (its first key opens it) and Enter.
TEST_P(EditorDecimalComma, DotIsTheDecimalCommaOnlyInAmounts) {
    openEntry(u"2"_s);
    enter();
    enter();
    type(u"1101"_s);
    enter();
    press(Qt::Key_Right, GetParam().column - ui::kDescriptionColumn);
    ASSERT_EQ(column(), GetParam().column);
    type(GetParam().typed);
    enter();
    EXPECT_EQ(cell(0, GetParam().column), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorDecimalComma,
    testing::Values(DotCase{"FirstKeyInDebit", ui::kDebitColumn, u".5"_s, u"0,50"_s},
                    DotCase{"InsideCredit", ui::kCreditColumn, u"12.25"_s, u"12,25"_s},
                    DotCase{"DescriptionKeepsDots", ui::kDescriptionColumn, u"S.A."_s, u"S.A."_s}),
    [](const testing::TestParamInfo<DotCase>& info) { return info.param.name; });

TEST_F(EditorTest, F1InDebitBalancesAndTheTotalsTurnBold) {
    openEntry(u"2"_s);
    enter();
    enter();
    type(u"1101"_s);
    enter();
    enter();
    type(u"100"_s);
    enter();
    EXPECT_EQ(window->creditTotal()->text(), u"100,00"_s);
    EXPECT_EQ(window->debitTotal()->text(), u"0,00"_s);
    EXPECT_FALSE(window->debitTotal()->font().bold());
    EXPECT_FALSE(window->creditTotal()->font().bold());
    type(u"4101"_s);
    enter();
    press(Qt::Key_Right);
    ASSERT_EQ(column(), ui::kDebitColumn);
    press(Qt::Key_F1); // the last blank line takes what balances the entry
    EXPECT_EQ(cell(1, ui::kDebitColumn), u"100,00"_s);
    EXPECT_EQ(cell(1, ui::kCreditColumn), QString());
    EXPECT_EQ(window->difference().units, 0);
    EXPECT_TRUE(window->debitTotal()->font().bold());
    EXPECT_TRUE(window->creditTotal()->font().bold());
}

// Amounts whose sum is past the currency range: the totals say so, never a wrapped-around
// number, and there is no difference for F1 to put on a line.
TEST_F(EditorTest, TotalsPastTheCurrencyRangeSaySo) {
    openEntry(u"2"_s);
    enter();
    enter();
    for (const QString& account : {u"1101"_s, u"4101"_s}) {
        type(account);
        enter();
        enter();
        type(u"500000000000000"_s); // half of the range, in the credit column
        enter();
    }
    EXPECT_EQ(cell(1, ui::kCreditColumn), u"500000000000000,00"_s);
    EXPECT_EQ(window->creditTotal()->text(), u"Desbordamiento"_s);
    EXPECT_EQ(window->debitTotal()->text(), u"Desbordamiento"_s);
    EXPECT_FALSE(window->creditTotal()->font().bold());
    EXPECT_EQ(window->difference().units, 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EditorTest, TheStatusBarShowsTheKeyLegend) {
    QStringList legend;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        legend << label->text();
    EXPECT_EQ(legend, (QStringList{u"[F10] Grabar Asiento"_s, u"[F1] Buscar"_s, u"[ESC] Cancelar"_s,
                                   u"[F8] Eliminar Asiento"_s, u"[F5] Eliminar Renglón"_s,
                                   u"[F4] Imprimir Asiento"_s}));
}

} // namespace
} // namespace zorv::test
