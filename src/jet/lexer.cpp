// Lexer of the Jet SQL dialect. One pass over the bytes, no backtracking; malformed
// input ends the scan with an Invalid token instead of throwing.
#include "jet/lexer.h"

namespace jet {

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// '$' ends VBA's string functions (Left$, Mid$, Format$), which Jet accepts.
bool isNamePart(unsigned char c) {
    return isNameStart(c) || isDigit(c) || c == '$';
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

class Scanner {
public:
    explicit Scanner(std::string_view sql)
        : m_sql(sql) {}

    std::vector<Token> run() {
        while (true) {
            skipSpace();
            if (m_pos >= m_sql.size()) break;
            Token t = next();
            bool bad = t.kind == TokenKind::Invalid;
            m_tokens.push_back(std::move(t));
            if (bad) break;
        }
        m_tokens.push_back(Token{TokenKind::End, {}, int(m_sql.size())});
        return std::move(m_tokens);
    }

private:
    unsigned char at(std::size_t i) const { return i < m_sql.size() ? m_sql[i] : 0; }

    void skipSpace() {
        while (m_pos < m_sql.size() && isSpace(m_sql[m_pos]))
            ++m_pos;
    }

    Token make(TokenKind kind, std::size_t start, std::string text = {}) {
        return Token{kind, std::move(text), int(start)};
    }

    // A '.' starts a number only where a qualifier dot cannot stand: "t.5" is t dot 5.
    bool dotStartsNumber() const {
        if (!isDigit(at(m_pos + 1))) return false;
        if (m_tokens.empty()) return true;
        TokenKind prev = m_tokens.back().kind;
        return prev != TokenKind::Name && prev != TokenKind::QuotedName &&
               prev != TokenKind::RParen;
    }

    Token next() {
        std::size_t start = m_pos;
        unsigned char c = m_sql[m_pos];
        if (isNameStart(c)) return name();
        if (isDigit(c) || (c == '.' && dotStartsNumber())) return number();
        switch (c) {
        case '\'':
        case '"':
            return quoted(c, TokenKind::String);
        case '[':
            return bracketed();
        case '#':
            return date();
        }
        ++m_pos;
        switch (c) {
        case '(':
            return make(TokenKind::LParen, start);
        case ')':
            return make(TokenKind::RParen, start);
        case ',':
            return make(TokenKind::Comma, start);
        case '.':
            return make(TokenKind::Dot, start);
        case '!':
            return make(TokenKind::Bang, start);
        case ';':
            return make(TokenKind::Semicolon, start);
        case '?':
            return make(TokenKind::Question, start);
        case '*':
            return make(TokenKind::Star, start);
        case '/':
            return make(TokenKind::Slash, start);
        case '\\':
            return make(TokenKind::Backslash, start);
        case '^':
            return make(TokenKind::Caret, start);
        case '+':
            return make(TokenKind::Plus, start);
        case '-':
            return make(TokenKind::Minus, start);
        case '&':
            return make(TokenKind::Amp, start);
        case '=':
            return make(TokenKind::Eq, start);
        case '<':
            return lessThan(start);
        case '>':
            return greaterThan(start);
        }
        return make(TokenKind::Invalid, start);
    }

    Token lessThan(std::size_t start) {
        if (at(m_pos) == '>') return ++m_pos, make(TokenKind::Ne, start);
        if (at(m_pos) == '=') return ++m_pos, make(TokenKind::Le, start);
        return make(TokenKind::Lt, start);
    }

    Token greaterThan(std::size_t start) {
        if (at(m_pos) == '=') return ++m_pos, make(TokenKind::Ge, start);
        return make(TokenKind::Gt, start);
    }

    Token name() {
        std::size_t start = m_pos;
        while (m_pos < m_sql.size() && isNamePart(m_sql[m_pos]))
            ++m_pos;
        return make(TokenKind::Name, start, std::string(m_sql.substr(start, m_pos - start)));
    }

    void skipDigits() {
        while (isDigit(at(m_pos)))
            ++m_pos;
    }

    Token number() {
        std::size_t start = m_pos;
        TokenKind kind = TokenKind::Integer;
        skipDigits();
        if (at(m_pos) == '.') {
            kind = TokenKind::Decimal;
            ++m_pos;
            skipDigits();
        }
        unsigned char e = at(m_pos);
        if (e == 'e' || e == 'E') {
            std::size_t digits = m_pos + 1;
            if (at(digits) == '+' || at(digits) == '-') ++digits;
            if (isDigit(at(digits))) {
                kind = TokenKind::Float;
                m_pos = digits;
                skipDigits();
            }
        }
        // "12abc" or "1E" is no number Jet would read.
        if (isNamePart(at(m_pos)) || at(m_pos) == '.') return make(TokenKind::Invalid, start);
        return make(kind, start, std::string(m_sql.substr(start, m_pos - start)));
    }

    // '...' or "...": a doubled quote stands for one quote character. A NUL byte ends no
    // text Jet could store, so the literal is malformed.
    Token quoted(unsigned char quote, TokenKind kind) {
        std::size_t start = m_pos++;
        std::string text;
        while (m_pos < m_sql.size()) {
            char c = m_sql[m_pos++];
            if (c == '\0') return make(TokenKind::Invalid, start);
            if (static_cast<unsigned char>(c) != quote) {
                text += c;
            } else if (at(m_pos) == quote) {
                text += c;
                ++m_pos;
            } else {
                return make(kind, start, std::move(text));
            }
        }
        return make(TokenKind::Invalid, start);
    }

    Token delimited(char close, TokenKind kind) {
        std::size_t start = m_pos++;
        std::size_t end = m_sql.find(close, m_pos);
        if (end == std::string_view::npos || end == m_pos) return make(TokenKind::Invalid, start);
        std::string text(m_sql.substr(m_pos, end - m_pos));
        m_pos = end + 1;
        return make(kind, start, std::move(text));
    }

    Token bracketed() { return delimited(']', TokenKind::QuotedName); }
    Token date() { return delimited('#', TokenKind::Date); }

    std::string_view m_sql;
    std::size_t m_pos = 0;
    std::vector<Token> m_tokens;
};

} // namespace

std::vector<Token> tokenize(std::string_view sql) {
    return Scanner(sql).run();
}

bool isKeyword(std::string_view text, std::string_view upperKeyword) {
    if (text.size() != upperKeyword.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upperKeyword[i]) return false;
    }
    return true;
}

} // namespace jet
