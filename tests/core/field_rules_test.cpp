// The shared field rules: Val-style numbers and zero padding, month days and calendar
// cells, files named in fields, the lookup search, and the grid appearance settings.
#include "core/common/field_rules.h"
#include "core/common/grid_appearance.h"
#include "core/common/lookup_rows.h"
#include "core/common/scripted_interaction.h"
#include "printers.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

struct NumberCase {
    QString text;
    double value;
    QString padded; // with 8 digits
};

class NumericValue : public testing::TestWithParam<NumberCase> {};

TEST_P(NumericValue, ReadsTheLeadingNumberAndPadsIt) {
    const NumberCase& c = GetParam();
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(zeroPadded(c.text, 8), c.padded) << c.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, NumericValue,
                         testing::Values(NumberCase{u""_s, 0, u"00000000"_s},
                                         NumberCase{u"abc"_s, 0, u"00000000"_s},
                                         NumberCase{u"0"_s, 0, u"00000000"_s},
                                         NumberCase{u"12"_s, 12, u"00000012"_s},
                                         NumberCase{u"  0007"_s, 7, u"00000007"_s},
                                         NumberCase{u"12ab34"_s, 12, u"00000012"_s},
                                         NumberCase{u"3.75"_s, 3.75, u"00000003"_s},
                                         NumberCase{u"1.2.3"_s, 1.2, u"00000001"_s},
                                         NumberCase{u"-5"_s, -5, u"-00000005"_s},
                                         NumberCase{u"123456789"_s, 123456789, u"123456789"_s}));

TEST(MonthDays, LastDayFollowsTheCalendarIncludingCenturyLeapYears) {
    struct Case {
        int month, year, last;
    };
    for (const Case c : {Case{1, 2024, 31}, Case{4, 2024, 30}, Case{2, 2024, 29}, Case{2, 2023, 28},
                         Case{2, 2000, 29}, Case{2, 1900, 28}, Case{12, 9998, 31},
                         Case{13, 2024, 0}, Case{0, 2024, 0}})
        EXPECT_EQ(lastDayOfMonth(c.month, c.year), c.last) << c.month << "/" << c.year;
}

// Days as a 6x7 text picture, "." for blank cells, rows separated by "|".
std::string picture(const std::array<int, 42>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i && i % 7 == 0) out += '|';
        out += cells[i] ? std::to_string(cells[i]) + " " : ". ";
    }
    return out;
}

TEST(CalendarCells, MonthsStartInTheColumnOfTheirWeekdayFromSunday) {
    // February 2000 began on a Tuesday and had 29 days; February 1900 on a Thursday, 28.
    EXPECT_EQ(picture(calendarCells(2000, 2)),
              ". . 1 2 3 4 5 |6 7 8 9 10 11 12 |13 14 15 16 17 18 19 |20 21 22 23 24 25 26 "
              "|27 28 29 . . . . |. . . . . . . ");
    EXPECT_EQ(picture(calendarCells(1900, 2)),
              ". . . . 1 2 3 |4 5 6 7 8 9 10 |11 12 13 14 15 16 17 |18 19 20 21 22 23 24 "
              "|25 26 27 28 . . . |. . . . . . . ");
    // A month starting on Saturday with 31 days uses the sixth row.
    const auto march2025 = calendarCells(2025, 3);
    EXPECT_EQ(march2025[6], 1);
    EXPECT_EQ(march2025[36], 31);
    const auto sunday = calendarCells(2024, 9); // 1 September 2024 was a Sunday
    EXPECT_EQ(sunday[0], 1);
}

TEST(CalendarYears, AreKeptBetween1900And9998) {
    EXPECT_EQ(clampCalendarYear(1899), 1900);
    EXPECT_EQ(clampCalendarYear(0), 1900);
    EXPECT_EQ(clampCalendarYear(2024), 2024);
    EXPECT_EQ(clampCalendarYear(9999), 9998);
}

TEST(FileExists, OnlyExistingFilesCount) {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.file("SS.mdb"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(u"  "_s + file + u"  "_s));
    EXPECT_FALSE(fileExists(QString::fromStdString(dir.path().string()))); // a folder
    EXPECT_FALSE(fileExists(QString::fromStdString(dir.file("otro.mdb"))));
    EXPECT_FALSE(fileExists(u"   "_s));
    EXPECT_EQ(valueOrDefault(u""_s, u"x"_s), u"x"_s);
    EXPECT_EQ(valueOrDefault(u"a"_s, u"x"_s), u"a"_s);
}

TEST(Confirm, AsksYesNoTitledConfirmacionAfterRestoringThePointer) {
    ScriptedInteraction ui;
    ui.setBusy(true);
    ui.showWait(u"Procesando"_s);
    ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(confirm(ui, u"¿Desea continuar?"_s));
    EXPECT_FALSE(ui.busy());
    EXPECT_FALSE(ui.waitText().has_value());
    const auto questions = ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, u"Confirmacion"_s);
    EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
    EXPECT_EQ(questions[0].icon, Icon::Question);
    EXPECT_FALSE(confirm(ui, u"¿Otra vez?"_s)); // nobody answers: No
}

LookupRows provinces() {
    LookupRows rows{u"Codigo"_s, u"Nombre"_s, {}};
    for (const auto& [code, name] :
         std::vector<std::pair<QString, QString>>{{u"BA"_s, u"Buenos Aires"_s},
                                                  {u"CB"_s, u"Córdoba"_s},
                                                  {u"ER"_s, u"Entre Ríos"_s},
                                                  {u"SA"_s, u"Salta"_s},
                                                  {u"SF"_s, u"Santa Fe"_s},
                                                  {u"TF"_s, u"Tierra d'Fuego"_s}})
        rows.rows.push_back({code, name, code});
    return rows;
}

struct SearchCase {
    const char* name;
    int current;
    LookupColumn column;
    QString text;
    int found;
};

class LookupSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(LookupSearch, GoesForwardFromTheCurrentRowThenBackward) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(searchLookupRows(provinces(), c.current, c.column, c.text), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupSearch,
    testing::Values(
        SearchCase{"FirstSearchStartsAfterTheFirstRow", 0, LookupColumn::Second, u"a"_s, 1},
        SearchCase{"ForwardBeforeBackward", 2, LookupColumn::Second, u"Sa"_s, 3},
        SearchCase{"WrapsToTheNearestEarlierRow", 4, LookupColumn::Second, u"r"_s, 5},
        SearchCase{"BackwardWhenNothingFollows", 5, LookupColumn::Second, u"res"_s, 0},
        SearchCase{"CurrentRowAloneIsNotFound", 3, LookupColumn::Second, u"Salta"_s, -1},
        SearchCase{"IgnoresCase", 0, LookupColumn::Second, u"SANTA"_s, 4},
        SearchCase{"FirstColumn", 0, LookupColumn::First, u"f"_s, 4},
        SearchCase{"ApostropheIsJustACharacter", 0, LookupColumn::Second, u"d'F"_s, 5},
        SearchCase{"QuoteMatchingNothing", 0, LookupColumn::Second, u"x' OR '1'='1"_s, -1},
        SearchCase{"NothingMatches", 2, LookupColumn::First, u"ZZ"_s, -1}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(LookupSearch, NoRowsFindNothing) {
    EXPECT_EQ(searchLookupRows(LookupRows{}, -1, LookupColumn::First, u"a"_s), -1);
}

class GridAppearanceTest : public testing::Test {
protected:
    QString path() const { return QString::fromStdString(m_dir.file("usuario.ini")); }
    test::TempDir m_dir;
};

TEST_F(GridAppearanceTest, MissingSettingsAreWrittenWithTheirDefaults) {
    auto settings = UserSettings::fromFile(path());
    const GridAppearance look = readGridAppearance(*settings);
    EXPECT_TRUE(look.showLines);
    EXPECT_EQ(look.fontName, u"Ms Sans Serif"_s);
    EXPECT_EQ(look.fontColor, 0);
    EXPECT_EQ(look.fontSize, 8);
    EXPECT_FALSE(look.bold || look.italic || look.strikeOut || look.underline);
    QSettings stored(path(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(u"Velmarin/"_s + kGridLinesKey).toString(), u"Si"_s);
    EXPECT_EQ(stored.value(u"Velmarin/"_s + kGridFontNameKey).toString(), u"Ms Sans Serif"_s);
    EXPECT_EQ(stored.value(u"Velmarin/"_s + kGridFontColorKey).toString(), u"0"_s);
    EXPECT_EQ(stored.value(u"Velmarin/"_s + kGridFontFormatKey).toString(), u"08NNNN"_s);
}

TEST_F(GridAppearanceTest, StoredSettingsAreReadAsTheUserLeftThem) {
    auto settings = UserSettings::fromFile(path());
    settings->setValue(kGridLinesKey, u"No"_s);
    settings->setValue(kGridFontNameKey, u"DejaVu Sans"_s);
    settings->setValue(kGridFontColorKey, u"255"_s);
    settings->setValue(kGridFontFormatKey, u"12SNSN"_s);
    const GridAppearance look = readGridAppearance(*settings);
    EXPECT_FALSE(look.showLines);
    EXPECT_EQ(look.fontName, u"DejaVu Sans"_s);
    EXPECT_EQ(look.fontColor, 255);
    EXPECT_EQ(look.fontSize, 12);
    EXPECT_TRUE(look.bold);
    EXPECT_FALSE(look.italic);
    EXPECT_TRUE(look.strikeOut);
    EXPECT_FALSE(look.underline);
    settings->setValue(kGridFontFormatKey, u"xxS"_s); // a size that is no number: 8
    const GridAppearance odd = readGridAppearance(*settings);
    EXPECT_EQ(odd.fontSize, 8);
    EXPECT_TRUE(odd.bold);
    EXPECT_FALSE(odd.underline);
}

} // namespace
} // namespace zorv
