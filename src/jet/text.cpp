#include "jet/text.h"

#include "jet/utf8.h"

#include <cstdint>

namespace jet {
namespace {

char32_t decode(std::string_view s, std::size_t& i) { return utf8::next(s, i); }
void encode(char32_t cp, std::string& out) { utf8::append(out, cp); }

char32_t lowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    return c;
}

char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x101 && c <= 0x137 && c % 2 == 1) return c - 1;
    if (c >= 0x13A && c <= 0x148 && c % 2 == 0) return c - 1;
    if (c >= 0x14B && c <= 0x177 && c % 2 == 1) return c - 1;
    if (c >= 0x17A && c <= 0x17E && c % 2 == 0) return c - 1;
    return c;
}

// Base letter of a lower-case Latin-1 letter, for the first level of the order.
char32_t baseOf(char32_t c) {
    if (c < 0xE0 || c > 0xFF) return c;
    static constexpr char kBase[] = "aaaaaaaceeeeiiii" // e0-ef
                                    "dnooooo/ouuuuyty"; // f0-ff
    return static_cast<unsigned char>(kBase[c - 0xE0]);
}

template <typename Map> std::string mapText(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += char(map(b));
            ++i;
            continue;
        }
        encode(map(decode(s, i)), out);
    }
    return out;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

int compareAscii(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Compares at one level: with `base`, accents are ignored too.
int compareLevel(std::string_view a, std::string_view b, bool base) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = lowerOf(decode(a, i)), y = lowerOf(decode(b, j));
        if (base) {
            x = baseOf(x);
            y = baseOf(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace

std::string foldCase(std::string_view s) { return mapText(s, lowerOf); }
std::string toLower(std::string_view s) { return mapText(s, lowerOf); }
std::string toUpper(std::string_view s) { return mapText(s, upperOf); }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return a.size() == b.size() && compareAscii(a, b) == 0;
    return compareLevel(a, b, false) == 0;
}

int compareText(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return compareAscii(a, b);
    int primary = compareLevel(a, b, true);
    return primary != 0 ? primary : compareLevel(a, b, false);
}

std::size_t charLength(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) decode(s, i);
    return n;
}

} // namespace jet
