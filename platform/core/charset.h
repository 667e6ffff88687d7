// The program's 8-bit character set and the Unicode of its hosts.
//
// The program's strings (window titles, control texts, typed characters,
// the clipboard's CF_TEXT) are in Windows-1252, the desktop's code page: it
// is Latin-1 but for 0x80-0x9F, where it has the euro sign, typographic
// quotes and dashes and a few more letters. Hosts speak Unicode: titles
// cross to them as UTF-8, typed characters come back as code points, and
// this one codec converts between the two where the platform meets a host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The code point of a character of the program's set. The five bytes the
// set leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own values.
uint32_t unicode_of_char(unsigned char c);

// The program's character for a code point; 0 when the set has none.
unsigned char char_of_unicode(uint32_t code_point);

// Appends a code point as UTF-8; a surrogate or a value past U+10FFFF,
// which no UTF-8 may hold, is written as U+FFFD.
void append_utf8(std::string& out, uint32_t code_point);

// The code points of UTF-8 text, decoded as the Unicode standard and the
// WHATWG decoder do: each malformed sequence (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// becomes one U+FFFD, the replacement character, for each maximal subpart,
// and decoding goes on after it. Nothing is dropped without a trace, and
// no malformed form can pass for another character ("C0 AF" is no '/').
std::vector<uint32_t> decode_utf8(std::string_view utf8);

// Text of the program's set as UTF-8.
std::string utf8_of_text(std::string_view text);

}  // namespace platform
