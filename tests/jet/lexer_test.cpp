// The Jet SQL lexer: token kinds, texts and offsets for names, brackets, numbers,
// both string quote styles, dates and operators, and where a malformed token stops it.
#include "jet/lexer.h"

#include <gtest/gtest.h>

namespace jet {
namespace {

const char* kindWord(TokenKind k) {
    static const char* const kWords[] = {
        "End", "Name", "QName", "Int", "Dec", "Float", "Str", "Date", "(",      ")",
        ",",   ".",    "!",     ";",   "?",   "*",     "/",   "\\",   "^",      "+",
        "-",   "&",    "=",     "<>",  "<",   "<=",    ">",   ">=",   "Invalid"};
    return kWords[int(k)];
}

// "Name:abc@0 ,@3 ..." — kind, text when there is one, offset.
std::string dump(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty()) out += ' ';
        out += kindWord(t.kind);
        if (!t.text.empty()) out += ":" + t.text;
        out += "@" + std::to_string(t.position);
    }
    return out;
}

struct LexCase {
    const char* name;
    const char* sql;
    const char* tokens;
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.sql;
}

class Lexer : public testing::TestWithParam<LexCase> {};

TEST_P(Lexer, Tokens) {
    EXPECT_EQ(dump(tokenize(GetParam().sql)), GetParam().tokens);
}

const LexCase kCases[] = {
    {"Names", "ai.Cuenta, [Nro. Asiento]",
     "Name:ai@0 .@2 Name:Cuenta@3 ,@9 QName:Nro. Asiento@11 End@25"},
    {"Utf8Names", "DiseñoAsientos [Año]", "Name:DiseñoAsientos@0 QName:Año@16 End@22"},
    {"DollarFunction", "Left$(x)", "Name:Left$@0 (@5 Name:x@6 )@7 End@8"},
    {"Numbers", "12 1.50 1E3 2.5e-2 .5 7.",
     "Int:12@0 Dec:1.50@3 Float:1E3@8 Float:2.5e-2@12 Dec:.5@19 Dec:7.@22 End@24"},
    {"DotAfterNameIsQualifier", "t.5", "Name:t@0 .@1 Int:5@2 End@3"},
    {"SingleQuotes", "'It''s' ''", "Str:It's@0 Str@8 End@10"},
    {"DoubleQuotes", "\"a\"\"b'c\"", "Str:a\"b'c@0 End@8"},
    {"Date", "#12/31/2024 10:00#", "Date:12/31/2024 10:00@0 End@18"},
    {"Operators", "<> <= >= < > = & \\ ^ ? ! ;",
     "<>@0 <=@3 >=@6 <@9 >@11 =@13 &@15 \\@17 ^@19 ?@21 !@23 ;@25 End@26"},
    {"GluedOperators", "a<=-1", "Name:a@0 <=@1 -@3 Int:1@4 End@5"},
    {"Whitespace", "\r\n\ta\v\fb ", "Name:a@3 Name:b@6 End@8"},
    {"UnterminatedString", "a = 'abc", "Name:a@0 =@2 Invalid@4 End@8"},
    {"UnterminatedDoubleQuote", "\"abc\"\"", "Invalid@0 End@6"},
    {"UnterminatedBracket", "[abc", "Invalid@0 End@4"},
    {"EmptyBracket", "[] x", "Invalid@0 End@4"},
    {"EmptyDate", "## x", "Invalid@0 End@4"},
    {"NumberGluedToLetters", "1E x", "Invalid@0 End@4"},
    {"StrayCharacter", "a { b", "Name:a@0 Invalid@2 End@5"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Lexer, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LexerKeyword, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(isKeyword("sElEcT", "SELECT"));
    EXPECT_FALSE(isKeyword("SELECTX", "SELECT"));
    EXPECT_FALSE(isKeyword("[SELECT]", "SELECT"));
    EXPECT_FALSE(isKeyword("a", "A ")); // length differs
}

} // namespace
} // namespace jet
