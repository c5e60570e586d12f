// Pages a firm files, laid out from the shipped templates over real work tables: with the
// largest amounts a line holds no text covers another (portrait and landscape), the
// description shows whole in landscape, and the chart listing starts pages only at its
// top-level groups without leaving a page of one line.
#include "core/common/scripted_interaction.h"
#include "core/model_chart/model_chart.h"
#include "core/reports/chart_listing.h"
#include "core/reports/ledger_report.h"
#include "report/page_painter.h"
#include "report/report_engine.h"
#include "ui/report_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// A description of the full 50 characters a ledger line keeps.
const char* const kLongDescription = "Factura B 0003-00012345 servicios de mantenimiento";

// The texts of `page` whose drawn parts meet, as "a / b" pairs.
std::vector<std::string> overlaps(const report::LaidOutPage& page, const QString& family) {
    // One drawn text: its box as the painter draws it in the template's font family, and the text
    // used to name it.
    struct Drawn {
        QRectF extent;
        QString text;
    };
    std::vector<Drawn> drawn;
    for (const report::PlacedBand& band : page.bands)
        for (const report::PlacedItem& item : band.items)
            if (item.kind == report::PlacedItem::Text)
                drawn.push_back({report::drawnExtent(item, family), item.text});
    // Each pair is compared once (j after i), so an empty result means no two texts on the page
    // meet.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].extent.intersects(drawn[j].extent))
                out.push_back((drawn[i].text + u" / "_s + drawn[j].text).toStdString());
    return out;
}

// Points the template at the program directory and the data at the scratch database's Informe
// table, where the report builders write their rows.
report::ReportRequest requestFor(const QString& directory, const QString& templateFile,
                                 const QString& scratchPath, const QStringList& formulas) {
    report::ReportRequest r;
    r.templatePath = directory + u'/' + templateFile;
    r.databasePath = scratchPath;
    r.tableName = u"Informe"_s;
    r.formulas = formulas;
    return r;
}

// Orientation 1 is portrait and 2 landscape in these tests. A failed open or layout is recorded as
// a test failure, but whatever pages were produced are still returned. The template's font family
// is handed back for measuring drawn text.
std::vector<report::LaidOutPage> pagesOf(report::ReportRequest request, int orientation,
                                         QString* family = nullptr) {
    request.paperOrientation = orientation;
    report::Report report(request);
    QString error;
    EXPECT_TRUE(report.open(&error)) << error.toStdString();
    if (family) *family = report.reportTemplate().fontFamily;
    std::vector<report::LaidOutPage> pages = report.layoutPages(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return pages;
}

class LargeLedger : public testing::Test {
protected:
    // The ledger is built once per test, over the first quarter of 2024 and accounts 1 to 4101
    // with the account description. A failed build prints the last recorded message.
    void SetUp() override {
        // Eighty entries of 999.999.999.999,99 each way: Caja's running balance and every
        // total run to 14 and 15 digits, and Caja fills more than one page.
        jet::Database& db = data.exercise();
        // Every existing item is named Caja so that the seeded lines share one description.
        db.execute("UPDATE Asientos_Items SET CuenDesc = 'Caja'");
        for (int n = 10; n < 90; ++n) {
            const std::string number = std::to_string(n);
            db.execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) VALUES (" +
                       number + ", #02/20/2024#, 'FC', 'Grande', 99999)");
            db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                       "Haber) VALUES (" +
                       number + ", #02/20/2024#, '1101', '" + kLongDescription +
                       "', 999999999999.99, 0)");
            db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                       "Haber) VALUES (" +
                       number + ", #02/20/2024#, '2101', '" + kLongDescription +
                       "', 0, 999999999999.99)");
        }
        LedgerSelection(db, *data.context().scratch(), ui).recreate(); // no account marked
        LedgerReport ledger(db, *data.context().scratch(), ui);
        LedgerRequest request;
        request.from = *jet::DateTime::fromParts(2024, 1, 1);
        request.to = *jet::DateTime::fromParts(2024, 3, 31);
        request.fromAccount = u"1"_s;
        request.toAccount = u"4101"_s;
        request.description = LedgerDescription::Account;
        SilentProgress progress;
        ASSERT_EQ(ledger.build(request, progress), LedgerOutcome::Built)
            << (ui.events().empty() ? std::string() : ui.events().back().text.toStdString());
    }

    // The formulas come from the same hand-off the program uses, with the same period and account
    // range as the build.
    report::ReportRequest request(const QString& templateFile) {
        return requestFor(data.directory(), templateFile, data.context().scratchPath(),
                          ledgerHandOff(u"Empresa"_s, templateFile, u"01/01/2024"_s,
                                        u"31/03/2024"_s, u"1"_s, u"4101"_s)
                              .formulas);
    }

    test::LedgerExercise data;
    ScriptedInteraction ui;
};

// Every ledger template is laid out in both orientations. Each must produce more than one page,
// and no page may have two texts that meet.
TEST_F(LargeLedger, NoTextCoversAnotherOnAnyPageOfAnyLedgerTemplate) {
    for (const QString& file :
         {u"Mayor.Rpt"_s, u"Mayor2.Rpt"_s, u"MayorEx.Rpt"_s, u"Mayor2Ex.Rpt"_s})
        for (int orientation : {1, 2}) {
            QString family;
            const std::vector<report::LaidOutPage> pages =
                pagesOf(request(file), orientation, &family);
            ASSERT_GT(pages.size(), 1u) << file.toStdString();
            for (const report::LaidOutPage& page : pages)
                EXPECT_EQ(overlaps(page, family), std::vector<std::string>{})
                    << file.toStdString() << " orientación " << orientation << " hoja "
                    << page.number;
        }
}

// Returns the first item holding the 50-character description, or an empty item after a failure.
TEST_F(LargeLedger, LandscapeShowsTheWholeDescriptionAndPortraitWhatFits) {
    QString family;
    const auto descriptionOf = [&](int orientation) {
        for (const report::LaidOutPage& page :
             pagesOf(request(u"Mayor.Rpt"_s), orientation, &family))
            for (const report::PlacedBand& band : page.bands)
                for (const report::PlacedItem& item : band.items)
                    if (item.text == QString::fromUtf8(kLongDescription)) return item;
        ADD_FAILURE() << "sin la descripción larga";
        return report::PlacedItem{};
    };
    const report::PlacedItem landscape = descriptionOf(2);
    // Landscape keeps all 50 characters. Portrait cuts the text, ends it with an ellipsis (U+2026)
    // and still keeps more than 15 characters.
    EXPECT_EQ(report::fitAtPrint(landscape, family).text.toStdString(), kLongDescription);
    const QString cut = report::fitAtPrint(descriptionOf(1), family).text;
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_GT(cut.size(), 15);
}

// On every page after the first, the first band below the page header must be a group header
// starting "Cuenta:" or the report footer. So an account carried onto a new page repeats its
// title.
TEST_F(LargeLedger, AnAccountContinuedOnANewPageStartsWithItsTitle) {
    const std::vector<report::LaidOutPage> pages = pagesOf(request(u"Mayor.Rpt"_s), 1);
    ASSERT_GT(pages.size(), 2u);
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const std::vector<report::PlacedBand>& bands = pages[i].bands;
        const auto firstBody =
            std::find_if(bands.begin(), bands.end(), [](const report::PlacedBand& b) {
                return b.kind != report::SectionKind::PageHeader;
            });
        ASSERT_NE(firstBody, bands.end());
        EXPECT_TRUE(firstBody->kind == report::SectionKind::GroupHeader ||
                    firstBody->kind == report::SectionKind::ReportFooter)
            << "hoja " << pages[i].number;
        ASSERT_FALSE(firstBody->items.empty());
        if (firstBody->kind == report::SectionKind::GroupHeader) {
            EXPECT_EQ(firstBody->items.front().text, u"Cuenta:"_s) << "hoja " << pages[i].number;
        }
    }
}

// The chart is emptied and rebuilt from the model chart, where nullopt means success, and then the
// listing is built and laid out in portrait.
TEST(ChartListingPages, PagesStartOnlyAtTopLevelGroupsAndNeverHoldOneLine) {
    test::LedgerExercise data;
    ScriptedInteraction ui;
    jet::Database& db = data.exercise();
    db.execute("DELETE FROM Asientos_Items");
    db.execute("DELETE FROM Asientos");
    db.execute("DELETE FROM PlanCuentas");
    ASSERT_EQ(loadModelChart(db, ui), std::nullopt);
    ChartListing listing(db, *data.context().scratch(), ui);
    SilentProgress progress;
    ASSERT_EQ(listing.build({}, progress), ChartListingOutcome::Built);

    QString family;
    const std::vector<report::LaidOutPage> pages =
        pagesOf(requestFor(data.directory(), u"PlanCuentas.Rpt"_s, data.context().scratchPath(),
                           chartListingFormulas(u"Empresa"_s)),
                1, &family);
    ASSERT_GT(pages.size(), 1u);
    // Root rows (no indent) are the top-level groups; the model chart has a few, each with
    // many accounts.
    int topLevelGroups = 0;
    double previousLastTop = 0;
    for (const report::LaidOutPage& page : pages) {
        std::vector<const report::PlacedBand*> lines;
        for (const report::PlacedBand& band : page.bands)
            if (band.kind == report::SectionKind::Detail) lines.push_back(&band);
        // Each page must hold at least two detail lines, so no page carries a single line.
        ASSERT_GT(lines.size(), 1u) << "hoja " << page.number;
        EXPECT_EQ(overlaps(page, family), std::vector<std::string>{}) << "hoja " << page.number;
        // A line whose text does not start with a space is a root row, one top-level group.
        for (const report::PlacedBand* line : lines)
            if (!line->items.front().text.startsWith(u' ')) ++topLevelGroups;
        // A page starts at a top-level group, or continues one that filled the page before
        // (its last line within 25 mm of the footer of the 297 mm page).
        const bool startsGroup = !lines.front()->items.front().text.startsWith(u' ');
        if (page.number > 1 && !startsGroup) {
            // 297 - 15 - 8 - 25 = 249 mm: a page that does not start a group must follow a page
            // whose last line sits below 249 mm.
            EXPECT_GT(previousLastTop, 297 - 15 - 8 - 25) << "hoja " << page.number;
        }
        previousLastTop = lines.back()->top;
    }
    EXPECT_GE(topLevelGroups, 4);
    // Page breaks are limited to about one per top-level group, with a margin of six pages for
    // groups that run over.
    EXPECT_LE(int(pages.size()), topLevelGroups + 6);
}

} // namespace
} // namespace zorv::ui
