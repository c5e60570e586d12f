// Lexer of the Jet SQL dialect: splits a statement into tokens (names, [bracketed
// names], numbers, '...' and "..." strings, #dates#, operators) for the parser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jet {

enum class TokenKind {
    End,        // end of the text; always the last token
    Name,       // plain identifier or keyword, as written
    QuotedName, // [bracketed] name, without the brackets; never a keyword
    Integer,    // digits only
    Decimal,    // digits with a decimal point: "1.50", ".5"
    Float,      // with an exponent: "1E3", "2.5e-2"
    String,     // '...' or "...", quotes removed and doubled quotes undone
    Date,       // #...#, the text between the marks
    LParen,
    RParen,
    Comma,
    Dot,
    Bang,
    Semicolon,
    Question,
    Star,
    Slash,
    Backslash,
    Caret,
    Plus,
    Minus,
    Amp,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Invalid, // unterminated string, bracket or date, or a stray character
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // Name, QuotedName, numbers, String, Date; empty for symbols
    int position = 0; // byte offset of the token's first character
};

// Splits `sql` into tokens, ending with an End token. Never throws on bad input: the
// scan stops at the first malformed token, which comes back as Invalid (followed by
// End), so the parser reports it with the error number of the clause it was in.
// Bytes from 0x80 up count as letters, so UTF-8 names like DiseñoAsientos are names.
std::vector<Token> tokenize(std::string_view sql);

// ASCII case-insensitive comparison of a token text with a keyword written in capitals.
bool isKeyword(std::string_view text, std::string_view upperKeyword);

} // namespace jet
