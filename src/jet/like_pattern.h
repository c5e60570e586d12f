// Jet's LIKE patterns, compiled once per statement and matched against whole values
// without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jet {

// Pattern syntax:
// 1. `*` any run of characters, `?` one character, `#` one digit 0-9.
// 2. `[abc]` one of the characters, `[a-z]` one in the range by the text sort order
//    (so accented letters fall beside their base letter), `[!a-c]` one not in the
//    class; `-` first or last in a class is itself; `[*]`, `[?]`, `[#]`, `[[]` match
//    those characters.
// 3. `[]` matches nothing (it is dropped); a `[` without its `]` is an ordinary character.
// Letters compare after foldCase(), so "ÑANDÚ" is like "ñan*".
class LikePattern {
public:
    explicit LikePattern(std::string_view pattern);
    bool matches(std::string_view value) const;

private:
    enum class Kind { Literal, AnyRun, AnyOne, Digit, Class };
    struct Range {
        char32_t low, high; // folded; a single character has low == high
    };
    struct Token {
        Kind kind;
        char32_t ch = 0; // Literal, folded
        bool negated = false;
        std::size_t first = 0, count = 0; // Class: its slice of m_ranges
    };

    std::size_t compileClass(std::u32string_view pattern, std::size_t open);
    bool matchesOne(const Token& token, char32_t c) const;
    bool inRange(const Range& range, char32_t c) const;

    std::vector<Token> m_tokens;
    std::vector<Range> m_ranges;
};

} // namespace jet
