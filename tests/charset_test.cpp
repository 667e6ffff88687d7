// The codec between the program's 8-bit character set (Windows-1252) and
// the Unicode of the hosts, and UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/charset.h"

namespace {

// Getting all 256 values back also proves that no two characters share a code point, since one of
// the two would then return as the other. Zero proves less than the rest, because char_of_unicode
// also answers 0 for a code point that has no character.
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
    // Windows-1252 assigns nothing to 0x81, so it stands for the control code of the same number;
    // that keeps the round trip whole. From 0xA0 up the set agrees with Latin-1.
    const Row rows[] = {{0x41, 0x41},     {0x80, 0x20AC}, {0x81, 0x81},   {0x8C, 0x0152}, {0x92, 0x2019},
                        {0x99, 0x2122},   {0x9F, 0x0178}, {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF}};
    for (const Row& r : rows) {
        // The cast to int makes the message show a number; a streamed unsigned char would print as
        // a raw character.
        EXPECT_EQ(platform::unicode_of_char(r.c), r.code_point) << "character 0x" << std::hex << int(r.c);
        EXPECT_EQ(platform::char_of_unicode(r.code_point), r.c) << "U+" << std::hex << r.code_point;
    }
    // Latin-1's control codes that Windows-1252 puts letters in, and
    // anything beyond, have no character of the set.
    for (uint32_t cp : {0x80u, 0x92u, 0x9Fu, 0x100u, 0x4E2Du, 0x1F600u})
        EXPECT_EQ(platform::char_of_unicode(cp), 0) << "U+" << std::hex << cp;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    // The loop variable is unsigned because a negative char would be widened to FFFFFFE9 and cut
    // to "FFF". The buffer holds exactly two digits, a space and the terminating zero.
    for (unsigned char c : bytes) snprintf(buf, sizeof buf, "%02X ", c), out += buf;
    return out;
}

TEST(Charset, Utf8IsWrittenForEveryCodePointAndOnlyForCodePoints) {
    struct Row {
        uint32_t code_point;
        // A view made from a literal ends at the first zero byte, so a row for U+0000 would need
        // an explicit length.
        std::string_view utf8;
    };
    // The rows stand on both sides of each change of length (0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000) and of the surrogate range.
    const Row rows[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No UTF-8 holds these: they are written as U+FFFD.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Row& r : rows) {
        // append_utf8 adds to what the string holds, so each row starts with an empty one.
        std::string out;
        platform::append_utf8(out, r.code_point);
        EXPECT_EQ(Hex(out), Hex(r.utf8)) << "U+" << std::hex << r.code_point;
        // Surrogates and values above 0x10FFFF do not survive the trip: 0xDFFF is written as EF BF
        // BD and reads back as 0xFFFD.
        uint32_t back = r.code_point < 0xD800 || (r.code_point > 0xDFFF && r.code_point <= 0x10FFFF) ? r.code_point : 0xFFFD;
        EXPECT_EQ(platform::decode_utf8(out), std::vector<uint32_t>{back}) << "U+" << std::hex << r.code_point;
    }
    EXPECT_EQ(platform::utf8_of_text("Caf\xE9 \x80 \x99"), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2");
}

// Each maximal subpart of a malformed sequence (the longest start of a
// well-formed sequence, or else one byte) becomes one U+FFFD, and the byte
// that broke it off starts the next character.
TEST(Charset, MalformedUtf8BecomesOneReplacementForEachMaximalSubpart) {
    constexpr uint32_t R = 0xFFFD;
    struct Row {
        const char* name;
        std::string_view utf8;
        std::vector<uint32_t> code_points;
    };
    // After E0, F0, ED and F4 only part of the continuation range may follow. In E0 80 AF the 80
    // is already refused, so each byte counts alone and gives three replacements, while F0 9F 98
    // is a valid start and gives one. The literal before "b" is split because b would otherwise be
    // read as another hex digit of \x82.
    const Row rows[] = {
        {"a lone continuation byte", "\x80", {R}},
        {"two continuation bytes", "\x80\xBF", {R, R}},
        {"a sequence cut by an ASCII byte", "\xE2\x82" "b", {R, 'b'}},
        {"a sequence cut by a lead byte", "\xC3\xC3\xA9", {R, 0xE9}},
        {"a two-byte sequence cut by the end", "a\xC3", {'a', R}},
        {"a four-byte sequence cut by the end", "\xF0\x9F\x98", {R}},
        {"an overlong '/' in two bytes", "\xC0\xAF", {R, R}},
        {"an overlong U+7F in two bytes", "\xC1\xBF", {R, R}},
        {"an overlong '/' in three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"an overlong U+7FF in three bytes", "\xE0\x9F\xBF", {R, R, R}},
        {"an overlong '/' in four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"an overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"the first surrogate", "\xED\xA0\x80", {R, R, R}},
        {"the last surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"a surrogate pair spelt as two characters", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
        {"U+110000", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"a lead byte past F4", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"the old five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"bytes that never occur", "\xFE\xFF", {R, R}},
        {"the Unicode standard's example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},
        {"well-formed text around a bad byte", "\xC3\xA9\xFF\xE2\x82\xAC", {0xE9, R, 0x20AC}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(platform::decode_utf8(r.utf8), r.code_points) << r.name << ": " << Hex(r.utf8);
    // The replacement character is not one of the program's set: typed, it
    // gives no character.
    EXPECT_EQ(platform::char_of_unicode(R), 0);
}

}  // namespace
