/*
 * Converts between the program's 8-bit characters, Unicode code points and UTF-8. Both directions
 * of the single-character mapping share one 32-entry table for 0x80 to 0x9F, and outside that
 * range a byte equals its code point. Outgoing text goes byte by byte through the table and then
 * the UTF-8 encoder; the decoder stops at code points, which char_of_unicode can then map back.
 * Nothing here keeps state between calls.
 */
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

}  // namespace

uint32_t unicode_of_char(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c; }

// Searches the table backwards: 0x2019 is found at index 18 and gives 0x92. Code points 0x80 to
// 0x9F are searched as well, so 0x81 maps to itself while 0x80 gives 0.
unsigned char char_of_unicode(uint32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<unsigned char>(code_point);
    const uint16_t* hit = std::find(std::begin(kHigh), std::end(kHigh), code_point);
    return hit == std::end(kHigh) ? 0 : static_cast<unsigned char>(0x80 + (hit - kHigh));
}

// The lead byte's high bits tell the length, and each later byte carries six bits: 0x20AC becomes
// E2 82 AC.
void append_utf8(std::string& out, uint32_t c) {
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
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        auto b = static_cast<unsigned char>(s[i]);
        // A continuation byte, or any other byte that cannot lead a sequence, gets length 0.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        bool whole = len > 0 && i + len <= n;
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        if (!whole) {
            // Only one byte is dropped, so a valid character right after a broken sequence
            // survives: E2 41 still yields 0x41.
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, leaving 0x1F, 0x0F or 0x07 for
        // lengths 2, 3 and 4.
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string utf8_of_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_utf8(out, unicode_of_char(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace platform
