#include "platform/core/charset.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The characters 0x80 to 0x9F.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// What stands for a malformed sequence, or for a value that is no code point.
constexpr uint32_t kReplacement = 0xFFFD;

// The well-formed sequences of more than one byte, by their lead byte: how
// many continuation bytes follow, and the range of the first of them. The
// narrowed ranges keep out overlong forms (after E0 and F0), surrogates
// (after ED) and values past U+10FFFF (after F4); every other continuation
// byte lies in 80..BF. C0, C1 and F5..FF lead nothing.
struct Lead {
    unsigned char first, last;  // the lead bytes of the row
    int more;                   // continuation bytes after it
    unsigned char low, high;    // the range of the first continuation byte
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// Reads the character at s[i] and moves i past it. A malformed sequence
// gives one replacement character, and i moves past its maximal subpart:
// the longest start of a well-formed sequence found there, or one byte
// where there is none. The byte that broke the sequence off is not taken,
// so it is read again as the start of the next character.
uint32_t read_utf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const Lead* lead = std::find_if(std::begin(kLeads), std::end(kLeads),
                                    [b](const Lead& l) { return b >= l.first && b <= l.last; });
    if (lead == std::end(kLeads)) return kReplacement;
    uint32_t cp = b & (0x3F >> lead->more);
    unsigned char low = lead->low, high = lead->high;
    for (int k = 0; k < lead->more; ++k) {
        if (i == s.size()) return kReplacement;
        auto c = static_cast<unsigned char>(s[i]);
        if (c < low || c > high) return kReplacement;
        cp = cp << 6 | (c & 0x3F);
        ++i;
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

}  // namespace

uint32_t unicode_of_char(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c; }

// Searches the table backwards: 0x2019 is found at index 18 and gives 0x92. Code points 0x80 to
// 0x9F are searched as well, so 0x81 maps to itself while 0x80 gives 0.
unsigned char char_of_unicode(uint32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<unsigned char>(code_point);
    const uint16_t* hit = std::find(std::begin(kHigh), std::end(kHigh), code_point);
    return hit == std::end(kHigh) ? 0 : static_cast<unsigned char>(0x80 + (hit - kHigh));
}

void append_utf8(std::string& out, uint32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<uint32_t> decode_utf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(read_utf8(s, i));
    return out;
}

std::string utf8_of_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_utf8(out, unicode_of_char(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace platform
