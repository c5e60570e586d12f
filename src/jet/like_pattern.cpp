// Compiles and matches Jet LIKE patterns on folded code points.
#include "jet/like_pattern.h"

#include "jet/text.h"
#include "jet/utf8.h"

namespace jet {
namespace {

// The text's characters after foldCase().
std::u32string foldedChars(std::string_view text) {
    std::string folded = foldCase(text);
    std::u32string chars;
    chars.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size();)
        chars += utf8::next(folded, i);
    return chars;
}

std::string encode(char32_t c) {
    std::string s;
    utf8::append(s, c);
    return s;
}

} // namespace

LikePattern::LikePattern(std::string_view pattern) {
    std::u32string p = foldedChars(pattern);
    for (std::size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
        case U'*':
            if (m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun)
                m_tokens.push_back({Kind::AnyRun});
            break;
        case U'?':
            m_tokens.push_back({Kind::AnyOne});
            break;
        case U'#':
            m_tokens.push_back({Kind::Digit});
            break;
        case U'[':
            i = compileClass(p, i);
            break;
        default:
            m_tokens.push_back({Kind::Literal, p[i]});
        }
    }
}

// Compiles the class opening at `open`; returns the index of its last character.
std::size_t LikePattern::compileClass(std::u32string_view p, std::size_t open) {
    std::size_t close = p.find(U']', open + 1);
    if (close == std::u32string_view::npos) {
        m_tokens.push_back({Kind::Literal, U'['});
        return open;
    }
    std::u32string_view body = p.substr(open + 1, close - open - 1);
    Token token{Kind::Class};
    if (body.size() > 1 && body[0] == U'!') {
        token.negated = true;
        body.remove_prefix(1);
    }
    token.first = m_ranges.size();
    for (std::size_t k = 0; k < body.size(); ++k) {
        bool range = k + 2 < body.size() && body[k + 1] == U'-';
        m_ranges.push_back({body[k], range ? body[k + 2] : body[k]});
        if (range) k += 2;
    }
    token.count = m_ranges.size() - token.first;
    if (token.count == 1 && !token.negated && m_ranges.back().low == m_ranges.back().high) {
        m_tokens.push_back({Kind::Literal, m_ranges.back().low});
        m_ranges.pop_back();
    } else if (token.count > 0) {
        m_tokens.push_back(token);
    }
    return close;
}

bool LikePattern::inRange(const Range& range, char32_t c) const {
    if (range.low == range.high) return c == range.low;
    std::string low = encode(range.low), high = encode(range.high), ch = encode(c);
    return compareText(low, ch) <= 0 && compareText(ch, high) <= 0;
}

bool LikePattern::matchesOne(const Token& token, char32_t c) const {
    switch (token.kind) {
    case Kind::Literal:
        return c == token.ch;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::Class:
        for (std::size_t k = token.first; k < token.first + token.count; ++k)
            if (inRange(m_ranges[k], c)) return !token.negated;
        return token.negated;
    default:
        return false;
    }
}

// Every token but `*` takes exactly one character, so backtracking to the last `*`
// is enough: a later `*` can absorb whatever an earlier one could.
bool LikePattern::matches(std::string_view value) const {
    std::u32string v = foldedChars(value);
    std::size_t p = 0, i = 0, starToken = std::string::npos, starChar = 0;
    while (i < v.size()) {
        if (p < m_tokens.size() && m_tokens[p].kind == Kind::AnyRun) {
            starToken = p++;
            starChar = i;
        } else if (p < m_tokens.size() && matchesOne(m_tokens[p], v[i])) {
            ++p;
            ++i;
        } else if (starToken != std::string::npos) {
            p = starToken + 1;
            i = ++starChar;
        } else {
            return false;
        }
    }
    while (p < m_tokens.size() && m_tokens[p].kind == Kind::AnyRun)
        ++p;
    return p == m_tokens.size();
}

} // namespace jet
