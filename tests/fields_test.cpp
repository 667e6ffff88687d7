// Reading the Options fields: what is accepted, with which value, and what
// is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogs/fields.h"

TEST(ReadIterations, AcceptsOneToTheHighestLimit) {
    // A row with ok false carries a value that is never compared, because the check then expects
    // the 999 set beforehand.
    struct Case {
        const char* text;
        bool ok;
        uint16_t value;
    };
    // Leading blanks and one sign may precede the digits and text after them is ignored, but a
    // blank between sign and digits refuses the text. 65536 is one past what uint16_t holds and
    // would wrap to 0; the twenty nines overflow even 64 bits.
    const Case cases[] = {
        {"256", true, 256},   {"1", true, 1},       {"65535", true, 65535}, {"300 steps", true, 300},
        {" +42", true, 42},   {"\t7x", true, 7},    {"0", false, 0},        {"-1", false, 0},
        {"65536", false, 0},  {"abc", false, 0},    {"", false, 0},         {"+", false, 0},
        {"- 5", false, 0},    {"99999999999999999999", false, 0},           {"-0", false, 0},
        {"00012", true, 12},
    };
    for (const Case& c : cases) {
        uint16_t v = 999;
        EXPECT_EQ(bool(ReadIterations(c.text, &v)), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 999) << '"' << c.text << "\" must leave the value alone when refused";
    }
}

TEST(ReadCoordinate, TakesTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // An exponent without digits is left unread, so "1e+" gives 1, and "0x10" stops at the x with
    // 0. Too small a number becomes 0 and passes. With ten decimals 1e66 takes 67 + 1 + 10 = 78
    // characters and is accepted, while -1e68 takes 81 and is refused.
    const Case cases[] = {
        {"1.3000000000", true, 1.3}, {"-2", true, -2.0},      {"1.5e-3", true, 0.0015}, {"2,5", true, 2.0},
        {"  .5", true, 0.5},         {"5.", true, 5.0},       {"1e", true, 1.0},        {"1e+", true, 1.0},
        {"-1E2x", true, -100.0},     {"0x10", true, 0.0},     {"", false, 0},           {"abc", false, 0},
        {".", false, 0},             {"-", false, 0},         {"e5", false, 0},         {"inf", false, 0},
        {"nan", false, 0},           {"1e400", false, 0},     {"-1e400", false, 0},     {"1e66", true, 1e66},
        {"1e70", false, 0},       {"-1e68", false, 0},          {"1e-400", true, 0.0},
    };
    for (const Case& c : cases) {
        // No row expects 42, so finding it afterwards proves nothing was stored.
        double v = 42.0;
        EXPECT_EQ(bool(ReadCoordinate(c.text, &v)), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 42.0) << '"' << c.text << '"';
    }
}

TEST(ReadCoordinate, AcceptedValuesAlwaysFitTheBufferWhenShownAgain) {
    // Whatever is accepted is shown with ten decimals at the next opening.
    for (int e = 60; e <= 70; ++e) {
        // The sign makes the text one longer: from 1 + 61 + 11 = 73 characters at e60 to 83 at
        // e70.
        std::string text = "-9.99999e" + std::to_string(e);
        double v;
        if (ReadCoordinate(text.c_str(), &v)) {
            char buf[FIELD_BUFFER];
            // With no buffer snprintf only returns the length; strictly less leaves room for the
            // closing zero.
            EXPECT_LT(snprintf(nullptr, 0, "%.10f", v), FIELD_BUFFER) << text;
            EXPECT_LT(snprintf(buf, sizeof buf, "%.10f", v), FIELD_BUFFER);
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST(ReadCoordinate, LongNumbersAreRefusedNotCut) {
    // 120 ones are about 1.1e119, still a finite double, so overflow is not what refuses them.
    std::string digits(120, '1');
    double v = 3.0;
    EXPECT_FALSE(ReadCoordinate(digits.c_str(), &v)) << "a number longer than the field holds";
    EXPECT_EQ(v, 3.0);
}
