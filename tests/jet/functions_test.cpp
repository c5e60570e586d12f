// The jet_* SQL functions, aggregates and the JETTEXT collation, evaluated through a
// real SQLite connection as the translated statements call them.
#include "jet/functions.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

using namespace jet;

struct Case {
    const char* expr;
    const char* expected; // "NULL", "error <n>", reals always with a point ("2.0")
};

class FunctionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        registerFunctions(db);
    }
    void TearDown() override { sqlite3_close(db); }

    // The value of `SELECT <expr>` rendered as text, or "error <n>".
    std::string eval(const std::string& expr, const std::vector<std::string>& params = {}) {
        auto rows = query("SELECT " + expr, params);
        return rows.empty() ? "no row" : rows[0];
    }

    // Every row's columns joined with "|".
    std::vector<std::string> query(const std::string& sql,
                                   const std::vector<std::string>& params = {}) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return {"prepare failed: " + std::string(sqlite3_errmsg(db))};
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> rows;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row += (c ? "|" : "") + render(stmt, c);
            rows.push_back(row);
        }
        if (rc != SQLITE_DONE) rows = {"error " + std::to_string(errorFromSqlite(db, rc).number())};
        sqlite3_finalize(stmt);
        return rows;
    }

    static std::string render(sqlite3_stmt* stmt, int c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(stmt, c));
        case SQLITE_FLOAT: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(stmt, c));
            std::string s(buf, r.ptr);
            return s.find_first_of(".ei") == std::string::npos ? s + ".0" : s;
        }
        default:
            return reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        }
    }

    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
    }

    void exec(const std::string& sql) { execRaw(db, sql); }

    sqlite3* db = nullptr;
};

TEST_F(FunctionTest, TextFunctionsCountCharactersNotBytes) {
    expectAll({
        {"jet_ucase('ñandú árbol')", "ÑANDÚ ÁRBOL"},
        {"jet_lcase('ÑANDÚ Ÿ')", "ñandú ÿ"},
        {"jet_left('Ñandú', 2)", "Ña"},
        {"jet_left('abc', 2.5)", "ab"},
        {"jet_right('Ñandú', 2)", "dú"},
        {"jet_right('ab', 5)", "ab"},
        {"jet_mid('Ñandú', 2, 3)", "and"},
        {"jet_mid('Ñandú', 4)", "dú"},
        {"jet_mid('abc', 9)", ""},
        {"jet_mid('abc', 0)", "error 5"},
        {"jet_left('abc', -1)", "error 5"},
        {"jet_len('Ñandú')", "5"},
        {"jet_len('')", "0"},
        {"jet_trim('  a b  ')", "a b"},
        {"'[' || jet_ltrim('  a ') || ']'", "[a ]"},
        {"'[' || jet_rtrim(' a  ') || ']'", "[ a]"},
        {"'[' || jet_space(3) || ']'", "[   ]"},
        {"jet_string(3, 'ñx')", "ñññ"},
        {"jet_string(2, 65)", "AA"},
        {"jet_string(2, '')", "error 5"},
        {"jet_replace('a-b-c', '-', '+')", "a+b+c"},
        {"jet_replace('aXa', 'x', 'y')", "aXa"},
        {"jet_replace('abc', '', 'y')", "abc"},
        {"jet_chr(209)", "Ñ"},
        {"jet_chr(128)", "€"},
        {"jet_chr(256)", "error 5"},
        {"jet_asc('Ñandú')", "209"},
        {"jet_asc('€')", "128"},
        {"jet_asc('→')", "63"},
        {"jet_asc('')", "error 5"},
    });
}

TEST_F(FunctionTest, InStrIgnoresCaseAndCountsFromStart) {
    expectAll({
        {"jet_instr(1, 'Cuenta CAJA', 'caja')", "8"},
        {"jet_instr(3, 'abcabc', 'B')", "5"},
        {"jet_instr(1, 'abc', 'x')", "0"},
        {"jet_instr(2, 'ÁRBOL árbol', 'árbol')", "7"},
        {"jet_instr(1, 'ÁRBOL', 'árbol')", "1"},
        {"jet_instr(1, 'abc', '')", "1"},
        {"jet_instr(4, 'abc', '')", "0"},
        {"jet_instr(1, '', 'a')", "0"},
        {"jet_instr(0, 'abc', 'a')", "error 5"},
        {"jet_instr('abc', 'C')", "3"},
    });
}

TEST_F(FunctionTest, NullArgumentsGiveNull) {
    expectAll({
        {"jet_left(NULL, 2)", "NULL"},
        {"jet_instr(1, 'a', NULL)", "NULL"},
        {"jet_like(NULL, '*')", "NULL"},
        {"jet_like('a', NULL)", "NULL"},
        {"jet_cur(NULL, 7)", "NULL"},
        {"jet_cstr(NULL, 5)", "NULL"},
        {"jet_format(NULL, 7, '0.00')", "NULL"},
        {"jet_div(NULL, 0)", "NULL"},
        {"jet_cur_mul(100, NULL)", "NULL"},
        {"jet_dateadd('d', NULL, '2024-01-01 00:00:00')", "NULL"},
        {"jet_val(NULL)", "NULL"},
    });
}

TEST_F(FunctionTest, LikeMatchesWholeValuesWithJetWildcards) {
    struct LikeCase {
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Caja", "caja", true},
        {"Caja chica", "caja", false},
        {"Caja chica", "caja*", true},
        {"ÑANDÚ", "ñan*", true},
        {"ñandú", "ÑANDÚ", true},
        {"ñandu", "ÑANDÚ", false},
        {"1101", "11#1", true},
        {"11a1", "11#1", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"añc", "a?c", true},
        {"b", "[a-c]", true},
        {"B", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"Álvarez", "[a-c]*", true},
        {"x", "[xyz]", true},
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"a*b", "a[*]b", true},
        {"a?b", "a[?]b", true},
        {"a#b", "a[#]b", true},
        {"a1b", "a[#]b", false},
        {"-", "[-a]", true},
        {"!", "[!]", true},
        {"abcabd", "*ab?", true},
        {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false},
        {"", "*", true},
        {"", "", true},
        {"x", "", false},
        {"a[b", "a[b", true},
        {"ab", "a[]b", true},
        {"12.50", "*.5#", true},
        {"2101", "[12]1*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval("jet_like(?, ?)", {c.value, c.pattern}), c.matches ? "1" : "0")
            << c.value << " LIKE " << c.pattern;
}

TEST_F(FunctionTest, LikeGivesTheSameAnswerRowByRowWithAConstantOrVaryingPattern) {
    exec("CREATE TABLE t (v TEXT, p TEXT)");
    exec("INSERT INTO t VALUES ('Caja', 'ca*'), ('cama', 'ca*'), ('Banco', 'b*'), "
         "('CAJA CHICA', 'c*a'), ('Deudores', '[a-c]*'), (NULL, '*')");
    EXPECT_EQ(query("SELECT count(*) FROM t WHERE jet_like(v, 'ca*')"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(query("SELECT group_concat(jet_like(v, p), ',') FROM t"),
              std::vector<std::string>{"1,1,1,1,0"});
}

TEST_F(FunctionTest, JetTextSortsCodesAsTextWithoutCaseAndAccentsBesideTheirLetter) {
    exec("CREATE TABLE codes (c TEXT COLLATE JETTEXT)");
    exec("INSERT INTO codes VALUES ('2'), ('20'), ('1999'), ('10'), ('Bravo'), ('Álvarez'), "
         "('alvarez'), ('caja'), ('cajb'), ('cajá'), ('Zeta'), ('ñandú'), ('nube'), ('oso')");
    EXPECT_EQ(query("SELECT group_concat(c, ' ') FROM (SELECT c FROM codes ORDER BY c)"),
              std::vector<std::string>{
                  "10 1999 2 20 alvarez Álvarez Bravo caja cajá cajb ñandú nube oso Zeta"});
    expectAll({
        {"'b' = 'B' COLLATE JETTEXT", "1"},
        {"'Ñandú' = 'ñANDÚ' COLLATE JETTEXT", "1"},
        {"'a' = 'á' COLLATE JETTEXT", "0"},
    });
}

// The collation's in-place ASCII comparison must agree with compareText() everywhere.
TEST_F(FunctionTest, JetTextAgreesWithCompareText) {
    const std::vector<std::string> words = {
        "",  "a", "A", "á", "Á",  "ab", "aB", "áb",     "abc",    "abç", "abC",       "b",
        "ñ", "n", "o", "1", "10", "2",  "_",  "Ab\xff", "ab\xc3", "zz",  "caja chica"};
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& a : words)
        for (const auto& b : words) {
            std::string got = eval("CASE WHEN ?1 < ?2 COLLATE JETTEXT THEN -1 "
                                   "WHEN ?1 = ?2 COLLATE JETTEXT THEN 0 ELSE 1 END",
                                   {a, b});
            EXPECT_EQ(got, std::to_string(sign(compareText(a, b))))
                << "'" << a << "' vs '" << b << "'";
        }
}

TEST_F(FunctionTest, CurrencyConversionRoundsHalfToEven) {
    expectAll({
        {"jet_cur(0.00005, 7)", "0"},
        {"jet_cur(0.00015, 7)", "2"},
        {"jet_cur(2.5, 7)", "25000"},
        {"jet_cur(1.23455, 7)", "12346"},
        {"jet_cur(-1.23455, 7)", "-12346"},
        {"jet_cur('1.234,56', 10)", "12345600"},
        {"jet_cur('1234.56', 10)", "12345600"},
        {"jet_cur('0,00005', 10)", "0"},
        {"jet_cur('abc', 10)", "error 13"},
        {"jet_cur(1e15, 7)", "error 6"},
        {"jet_cur(-1, 1)", "-10000"},
        {"jet_cur(12, 4)", "120000"},
        {"jet_cur('2024-03-15 12:00:00', 8)", "453665000"},
        {"jet_cur(12345, 5)", "12345"},
    });
}

TEST_F(FunctionTest, NumericConversionsFollowCLngCIntAndCDbl) {
    expectAll({
        {"jet_cdbl(12345, 5)", "1.2345"},
        {"jet_cdbl('2024-03-15 18:00:00', 8)", "45366.75"},
        {"jet_cdbl('1.234,5', 10)", "1234.5"},
        {"jet_cdbl(-1, 1)", "-1.0"},
        {"jet_cdbl('x', 10)", "error 13"},
        {"jet_clng(2.5, 7)", "2"},
        {"jet_clng(3.5, 7)", "4"},
        {"jet_clng(-2.5, 7)", "-2"},
        {"jet_clng(25000, 5)", "2"},
        {"jet_clng(35000, 5)", "4"},
        {"jet_clng('2,5', 10)", "2"},
        {"jet_clng(2147483647.5, 7)", "error 6"},
        {"jet_clng(-2147483648.4, 7)", "-2147483648"},
        {"jet_clng(3000000000, 4)", "error 6"},
        {"jet_cint(32767.4, 7)", "32767"},
        {"jet_cint(32767.5, 7)", "error 6"},
        {"jet_cint(-32768, 4)", "-32768"},
    });
}

TEST_F(FunctionTest, DateConversionsReadRegionalTextAndSerials) {
    expectAll({
        {"jet_cdate('15/03/2024', 10)", "2024-03-15 00:00:00"},
        {"jet_cdate('15/3/24 9:05', 10)", "2024-03-15 09:05:00"},
        {"jet_cdate('2024-03-15', 10)", "2024-03-15 00:00:00"},
        {"jet_cdate('29/02/2024', 10)", "2024-02-29 00:00:00"},
        {"jet_cdate('29/02/2023', 10)", "error 13"},
        {"jet_cdate('31/02/2024', 10)", "error 13"},
        {"jet_cdate(45366.25, 7)", "2024-03-15 06:00:00"},
        {"jet_cdate(-1.25, 7)", "1899-12-29 06:00:00"},
        {"jet_cdate(3000000, 7)", "error 6"},
        {"jet_cdate('2024-03-15 10:00:00', 8)", "2024-03-15 10:00:00"},
        {"jet_datevalue('15/03/2024 10:30', 10)", "2024-03-15 00:00:00"},
        {"jet_datevalue('2024-03-15 10:30:00', 8)", "2024-03-15 00:00:00"},
    });
}

TEST_F(FunctionTest, CStrAndStrWriteNumbersTheirOwnWay) {
    expectAll({
        {"jet_cstr(1234.5, 7)", "1234,5"},
        {"jet_cstr(12345000, 5)", "1234,5"},
        {"jet_cstr(-100, 5)", "-0,01"},
        {"jet_cstr(-1, 1)", "Verdadero"},
        {"jet_cstr(0, 1)", "Falso"},
        {"jet_cstr('2024-03-15 00:00:00', 8)", "15/03/2024"},
        {"jet_cstr('2024-03-15 18:30:00', 8)", "15/03/2024 18:30:00"},
        {"jet_cstr(0.1 + 0.2, 7)", "0,3"},
        {"jet_cstr(42, 4)", "42"},
        {"jet_cstr('abc', 10)", "abc"},
        {"jet_cstr(2.5, 0)", "2,5"},
        {"jet_str(1234.5, 7)", " 1234.5"},
        {"jet_str(-1.5, 7)", "-1.5"},
        {"jet_str(0, 4)", " 0"},
        {"jet_str(12345000, 5)", " 1234.5"},
        {"jet_str(-1, 1)", "True"},
        {"jet_str('2024-03-15 00:00:00', 8)", "15/03/2024"},
    });
}

TEST_F(FunctionTest, ValReadsTheLeadingNumber) {
    expectAll({
        {"jet_val('12abc')", "12.0"},
        {"jet_val(' 1 2 3')", "123.0"},
        {"jet_val('-3.5e2x')", "-350.0"},
        {"jet_val('2D2')", "200.0"},
        {"jet_val('abc')", "0.0"},
        {"jet_val('1,5')", "1.0"},
        {"jet_val('.5')", "0.5"},
        {"jet_val('')", "0.0"},
        {"jet_val('1e')", "1.0"},
        {"jet_val('1.2.3')", "1.2"},
        {"jet_val('1e999')", "error 6"},
    });
}

TEST_F(FunctionTest, FormatWritesNumbersInTheRegionalForm) {
    expectAll({
        {"jet_format(1234.5, 7, '#,##0.00')", "1.234,50"},
        {"jet_format(1521.28, 7, '####,##0.00')", "1.521,28"},
        {"jet_format(1234567.891, 7, '#,##0.00')", "1.234.567,89"},
        {"jet_format(0, 7, '#,##0.00')", "0,00"},
        {"jet_format(-1234.5, 7, '#,##0.00')", "-1.234,50"},
        {"jet_format(0.125, 7, '0.00')", "0,13"},
        {"jet_format(2.5, 7, '0')", "3"},
        {"jet_format(-0.001, 7, '0.00')", "-0,00"},
        {"jet_format(123, 4, '0000000')", "0000123"},
        {"jet_format(123, 4, '00000000')", "00000123"},
        {"jet_format(5, 4, '00')", "05"},
        {"jet_format(123, 4, '00')", "123"},
        {"jet_format(12345000, 5, 'Standard')", "1.234,50"},
        {"jet_format(12345, 5, '0.00')", "1,23"},
        {"jet_format(12350, 5, '0.00')", "1,24"},
        {"jet_format(1234.5, 7, 'Fixed')", "1234,50"},
        {"jet_format(0.125, 7, 'Percent')", "12,50%"},
        {"jet_format(1234.5, 7, 'Currency')", "$ 1.234,50"},
        {"jet_format(0, 4, '#')", ""},
        {"jet_format(-1234.5, 7, '0.00;(0.00);\"cero\"')", "(1234,50)"},
        {"jet_format(0, 7, '0.00;(0.00);\"cero\"')", "cero"},
        {"jet_format(1234567, 4, '#,##0,')", "1.235"},
        {"jet_format('1234,5', 10, '#,##0.00')", "1.234,50"},
        {"jet_format('abc', 10, '0.00')", "abc"},
        {"jet_format(3.14159, 7, '0.0#')", "3,14"},
        {"jet_format(3.1, 7, '0.0#')", "3,1"},
        {"jet_format(1234567, 4, '00-000-000')", "01-234-567"},
        {"jet_format(-1, 1, 'Yes/No')", "Sí"},
        {"jet_format(0, 1, 'True/False')", "Falso"},
        {"jet_format(1234.5, 7, 'General Number')", "1234,5"},
        {"jet_format(1234.5, 7, '')", "1234,5"},
    });
}

TEST_F(FunctionTest, FormatWritesDatesWithSpanishNames) {
    const char* d = "'2024-03-05 14:07:09', 8, ";
    struct DateCase {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"mm/yyyy", "03/2024"},
        {"yyyy", "2024"},
        {"Short Date", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"hh:mm:ss", "14:07:09"},
        {"hh:nn", "14:07"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"dddd d \"de\" mmmm", "martes 5 de marzo"},
        {"Long Date", "martes, 5 de marzo de 2024"},
        {"Medium Date", "05-mar-24"},
        {"General Date", "05/03/2024 14:07:09"},
        {"ddd", "mar"},
        {"q", "1"},
        {"y", "65"},
        {"w", "3"},
        {"ww", "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(std::string("jet_format(") + d + "?)", {c.pattern}), c.expected)
            << c.pattern;
    expectAll({
        {"jet_format(45366, 7, 'dd/mm/yyyy')", "15/03/2024"},
        {"jet_format('15/03/2024', 10, 'yyyy')", "2024"},
        {"jet_format('otra cosa', 10, 'yyyy')", "otra cosa"},
    });
}

TEST_F(FunctionTest, CurrencyArithmeticIsExact) {
    expectAll({
        {"jet_cur_mul(25000, 15000)", "37500"},
        {"jet_cur_mul(1, 5000)", "0"},
        {"jet_cur_mul(1, 15000)", "2"},
        {"jet_cur_mul(-1, 15000)", "-2"},
        {"jet_cur_mul(9223372036854775807, 20000)", "error 6"},
        {"jet_cur_scale(12345, 2.0)", "2.469"},
        {"jet_cur_round(12345, 2)", "12300"},
        {"jet_cur_round(12350, 2)", "12400"},
        {"jet_cur_round(12250, 2)", "12200"},
        {"jet_cur_round(-12350, 2)", "-12400"},
        {"jet_cur_round(25000, 0)", "20000"},
        {"jet_cur_round(35000)", "40000"},
        {"jet_cur_round(12345, 4)", "12345"},
        {"jet_cur_round(12345, -1)", "error 5"},
    });
}

TEST_F(FunctionTest, ArithmeticRaisesJetErrors) {
    expectAll({
        {"jet_div(1, 4)", "0.25"},
        {"jet_div(1, 0)", "error 11"},
        {"jet_div(0, 0)", "error 11"},
        {"jet_intdiv(7.5, 2)", "4"},
        {"jet_intdiv(6.5, 2)", "3"},
        {"jet_intdiv(-7, 2)", "-3"},
        {"jet_intdiv(1, 0.4)", "error 11"},
        {"jet_mod(7, 3)", "1"},
        {"jet_mod(-7, 3)", "-1"},
        {"jet_mod(10, 2.5)", "0"},
        {"jet_mod(1, 0)", "error 11"},
        {"jet_pow(2, 10)", "1024.0"},
        {"jet_pow(-8, 0.5)", "error 5"},
        {"jet_pow(0, -1)", "error 5"},
        {"jet_pow(10, 400)", "error 6"},
        {"jet_round(2.5, 0)", "2.0"},
        {"jet_round(3.5, 0)", "4.0"},
        {"jet_round(-2.5, 0)", "-2.0"},
        {"jet_round(2.675, 2)", "2.68"},
        {"jet_round(1.005, 2)", "1.0"},
        {"jet_round(0.125, 2)", "0.12"},
        {"jet_round(7, 2)", "7"},
        {"jet_round(1.5)", "2.0"},
        {"jet_round(1.5, -1)", "error 5"},
        {"jet_int(-2.5)", "-3.0"},
        {"jet_fix(-2.5)", "-2.0"},
        {"jet_int(7)", "7"},
        {"jet_sgn(-0.1)", "-1"},
        {"jet_sgn(0)", "0"},
        {"jet_sqr(16)", "4.0"},
        {"jet_sqr(-1)", "error 5"},
    });
}

TEST_F(FunctionTest, DateArithmeticAndDateSerialCarry) {
    expectAll({
        {"jet_date_add('2024-02-28 00:00:00', 1)", "2024-02-29 00:00:00"},
        {"jet_date_add('2024-03-15 00:00:00', 0.25)", "2024-03-15 06:00:00"},
        {"jet_date_add('2024-03-15 00:00:00', -1.5)", "2024-03-13 12:00:00"},
        {"jet_date_diff_days('2024-03-01 00:00:00', '2024-02-01 00:00:00')", "29.0"},
        {"jet_date_diff_days('2024-03-01 12:00:00', '2024-03-01 00:00:00')", "0.5"},
        {"jet_dateserial(2024, 2, 29)", "2024-02-29 00:00:00"},
        {"jet_dateserial(2023, 2, 29)", "2023-03-01 00:00:00"},
        {"jet_dateserial(2024, 14, 0)", "2025-01-31 00:00:00"},
        {"jet_dateserial(2024, 0, 1)", "2023-12-01 00:00:00"},
        {"jet_dateserial(2024, 1, -1)", "2023-12-30 00:00:00"},
        {"jet_dateserial(24, 3, 15)", "2024-03-15 00:00:00"},
        {"jet_dateserial(99, 1, 1)", "1999-01-01 00:00:00"},
        {"jet_dateserial(10000, 1, 1)", "error 5"},
        {"jet_weekday('2024-03-03 00:00:00')", "1"},
        {"jet_weekday('1899-12-30 00:00:00')", "7"},
        {"jet_weekday('1899-12-29 06:00:00')", "6"},
    });
}

TEST_F(FunctionTest, DateAddKeepsTheDayOrTakesTheMonthEnd) {
    expectAll({
        {"jet_dateadd('m', 1, '2024-01-31 00:00:00')", "2024-02-29 00:00:00"},
        {"jet_dateadd('M', 1, '2023-01-31 10:00:00')", "2023-02-28 10:00:00"},
        {"jet_dateadd('yyyy', 1, '2024-02-29 00:00:00')", "2025-02-28 00:00:00"},
        {"jet_dateadd('q', -1, '2024-05-31 00:00:00')", "2024-02-29 00:00:00"},
        {"jet_dateadd('d', 1, '2024-12-31 00:00:00')", "2025-01-01 00:00:00"},
        {"jet_dateadd('ww', 2, '2024-02-20 08:00:00')", "2024-03-05 08:00:00"},
        {"jet_dateadd('h', 25, '2024-03-15 00:00:00')", "2024-03-16 01:00:00"},
        {"jet_dateadd('n', -1, '2024-03-15 00:00:00')", "2024-03-14 23:59:00"},
        {"jet_dateadd('s', 1.5, '2024-03-15 00:00:00')", "2024-03-15 00:00:02"},
        {"jet_dateadd('x', 1, '2024-03-15 00:00:00')", "error 5"},
        {"jet_dateadd('yyyy', 1, '9999-06-01 00:00:00')", "error 5"},
    });
}

TEST_F(FunctionTest, DateDiffCountsBoundariesAndDatePartReadsFields) {
    expectAll({
        {"jet_datediff('d', '2024-03-15 23:00:00', '2024-03-16 01:00:00')", "1"},
        {"jet_datediff('d', '2024-03-16 00:00:00', '2024-03-15 00:00:00')", "-1"},
        {"jet_datediff('yyyy', '2023-12-31 00:00:00', '2024-01-01 00:00:00')", "1"},
        {"jet_datediff('m', '2024-01-31 00:00:00', '2024-02-01 00:00:00')", "1"},
        {"jet_datediff('q', '2024-03-31 00:00:00', '2024-04-01 00:00:00')", "1"},
        {"jet_datediff('h', '2024-03-15 10:59:00', '2024-03-15 11:00:00')", "1"},
        {"jet_datediff('n', '2024-03-15 10:59:59', '2024-03-15 11:00:00')", "1"},
        {"jet_datediff('s', '2024-03-15 10:59:59', '2024-03-15 11:00:00')", "1"},
        {"jet_datediff('ww', '2024-03-02 00:00:00', '2024-03-03 00:00:00')", "1"},
        {"jet_datediff('w', '2024-03-02 00:00:00', '2024-03-15 00:00:00')", "1"},
        {"jet_datepart('yyyy', '2024-03-05 14:07:09')", "2024"},
        {"jet_datepart('q', '2024-03-05 14:07:09')", "1"},
        {"jet_datepart('m', '2024-03-05 14:07:09')", "3"},
        {"jet_datepart('d', '2024-03-05 14:07:09')", "5"},
        {"jet_datepart('y', '2024-03-05 14:07:09')", "65"},
        {"jet_datepart('w', '2024-03-05 14:07:09')", "3"},
        {"jet_datepart('ww', '2024-03-05 14:07:09')", "10"},
        {"jet_datepart('h', '2024-03-05 14:07:09')", "14"},
        {"jet_datepart('n', '2024-03-05 14:07:09')", "7"},
        {"jet_datepart('s', '2024-03-05 14:07:09')", "9"},
    });
}

TEST_F(FunctionTest, NowAndDateGiveStorageText) {
    std::string now = eval("jet_now()"), today = eval("jet_date()");
    ASSERT_EQ(now.size(), 19u);
    EXPECT_EQ(today.substr(11), "00:00:00");
    EXPECT_LE(today, now);
    EXPECT_EQ(eval("jet_datevalue(jet_now(), 8) = jet_date()"), "1");
}

TEST_F(FunctionTest, FirstAndLastKeepTheRowsValuesNullIncluded) {
    exec("CREATE TABLE g (k INTEGER, v TEXT)");
    exec("CREATE INDEX g_k ON g (k)");
    exec("INSERT INTO g VALUES (1, NULL), (1, 'a'), (1, 'b'), (2, 'x'), (2, NULL)");
    EXPECT_EQ(query("SELECT k, jet_first(v), jet_last(v) FROM g GROUP BY k ORDER BY k"),
              (std::vector<std::string>{"1|NULL|b", "2|x|NULL"}));
    EXPECT_EQ(query("SELECT jet_first(v), jet_last(v) FROM g WHERE k = 3"),
              std::vector<std::string>{"NULL|NULL"});
}

TEST_F(FunctionTest, CurrencyAverageRoundsHalfToEvenAndSkipsNulls) {
    exec("CREATE TABLE a (k INTEGER, u INTEGER)");
    exec("INSERT INTO a VALUES (1, 1), (1, 2), (2, 1), (2, 1), (2, 2), (3, 3), (3, 4), "
         "(4, -1), (4, -2), (5, NULL), (5, 5), (6, NULL)");
    EXPECT_EQ(query("SELECT k, jet_cur_avg(u) FROM a GROUP BY k ORDER BY k"),
              (std::vector<std::string>{"1|2", "2|1", "3|4", "4|-2", "5|5", "6|NULL"}));
}

} // namespace
