// The codec between the program's 8-bit character set (Windows-1252) and
// the Unicode of the hosts, and UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/charset.h"

namespace {

TEST(Charset, EveryCharacterOfTheSetComesBackFromItsCodePoint) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(platform::char_of_unicode(platform::unicode_of_char(static_cast<unsigned char>(c))), c)
            << "character 0x" << std::hex << c;
}

TEST(Charset, TheHighCharactersAreThoseOfWindows1252) {
    struct Row {
        unsigned char c;
        uint32_t code_point;
    };
    const Row rows[] = {{0x41, 0x41},     {0x80, 0x20AC}, {0x81, 0x81},   {0x8C, 0x0152}, {0x92, 0x2019},
                        {0x99, 0x2122},   {0x9F, 0x0178}, {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF}};
    for (const Row& r : rows) {
        EXPECT_EQ(platform::unicode_of_char(r.c), r.code_point) << "character 0x" << std::hex << int(r.c);
        EXPECT_EQ(platform::char_of_unicode(r.code_point), r.c) << "U+" << std::hex << r.code_point;
    }
    // Latin-1's control codes that Windows-1252 puts letters in, and
    // anything beyond, have no character of the set.
    for (uint32_t cp : {0x80u, 0x92u, 0x9Fu, 0x100u, 0x4E2Du, 0x1F600u})
        EXPECT_EQ(platform::char_of_unicode(cp), 0) << "U+" << std::hex << cp;
}

TEST(Charset, Utf8BothWaysAndMalformedBytesAreSkipped) {
    std::string out;
    for (uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) platform::append_utf8(out, cp);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::decode_utf8(out), (std::vector<uint32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));
    // A lone continuation byte, a sequence cut by an ASCII byte, and one cut by the end.
    EXPECT_EQ(platform::decode_utf8("\x80" "a\xE2\x82" "b\xC3"), (std::vector<uint32_t>{'a', 'b'}));
    EXPECT_EQ(platform::utf8_of_text("Caf\xE9 \x80 \x99"), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2");
}

}  // namespace
