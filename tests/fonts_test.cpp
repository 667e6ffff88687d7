// Fonts: which installed face stands in for each face the program asks for,
// the cell metrics of CreateFont, the sharing of loaded faces, and the dialog
// base units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gdi/fonts.h"
#include "platform/testing.h"
#include "platform/win.h"

namespace {

// FreeType and fontconfig are let go at the end, so a leak check sees only
// what the text code itself leaks.
struct FontsAtExit : ::testing::Environment {
    void TearDown() override { platform::shutdown_fonts(); }
};
[[maybe_unused]] const auto* const kFontsAtExit = ::testing::AddGlobalTestEnvironment(new FontsAtExit);

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A font made for one test and deleted at its end.
struct Font {
    explicit Font(HFONT h) : handle(h) {}
    ~Font() {
        if (handle) platform::gdi_objects().remove(platform::from_handle(handle));
    }
    platform::FontObject* object() const { return platform::find_gdi<platform::FontObject>(handle); }
    platform::FontFace* face() const { return object() ? platform::face_of(*object()) : nullptr; }
    HFONT handle;
};

HFONT MakeFont(int height, int escapement = 0, int weight = FW_BOLD, LPCSTR face = "Times New Roman") {
    return CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

TEST(FontResolution, RequestedFaceToFamily) {
    struct Case {
        const char* face;
        int pitch_and_family;
        const char* family;
    };
    const Case cases[] = {
        {"Times New Roman", 0, "Liberation Serif"},
        {"times new roman", 0, "Liberation Serif"},
        {"System", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"Courier New", 0, "Liberation Mono"},
        {"", FF_ROMAN, "Liberation Serif"},
        {"", FF_MODERN, "Liberation Mono"},
        {"No Such Face", FIXED_PITCH, "Liberation Mono"},
        {"No Such Face", 0, "Liberation Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::substitute_family(c.face, c.pitch_and_family), c.family)
            << '"' << c.face << "\" " << c.pitch_and_family;
}

// The faces the program itself draws with, which every font finder
// supplies, on disk or in memory.
TEST(FontResolution, TheProgramsFacesResolveToTheirFiles) {
    struct Case {
        const char* face;
        int weight;
        const char* family;
        const char* file;
    };
    const Case cases[] = {
        {"System", FW_BOLD, "Liberation Sans", "LiberationSans-Bold.ttf"},
        {"MS Sans Serif", FW_NORMAL, "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"MS Sans Serif", FW_BOLD, "Liberation Sans", "LiberationSans-Bold.ttf"},
        {"Times New Roman", FW_BOLD, "Liberation Serif", "LiberationSerif-Bold.ttf"},
        {"No Such Face", FW_NORMAL, "Liberation Sans", "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight));
        const platform::FontResolution& r = platform::resolve_font(c.face, c.weight, false, 0);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.family, c.family);
        EXPECT_EQ(file_name(r.file), c.file);
        EXPECT_TRUE(!r.bytes.empty() || std::filesystem::is_regular_file(r.file)) << r.file;
    }
}

TEST(FontResolution, AFamilyTheFinderCannotSupplyIsRefusedWithItsReason) {
    platform::FontResolution r = platform::find_font_file("No Such Family Anywhere", false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.file.empty());
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_FALSE(r.error.empty());
}

// A face the build cannot supply is reported once, with its reason; a build
// whose faces are built in gives no advice to install fonts, which could not
// help it.
TEST(FontResolution, AFaceTheBuildCannotSupplyIsReportedWithAdviceOnlyWhereItHelps) {
    testing::internal::CaptureStderr();
    const platform::FontResolution& r = platform::resolve_font("Courier New", FW_NORMAL, true, FIXED_PITCH | FF_MODERN);
    platform::resolve_font("Courier New", FW_NORMAL, true, FIXED_PITCH | FF_MODERN);
    std::string said = testing::internal::GetCapturedStderr();
    if (r.ok) GTEST_SKIP() << "this build has Liberation Mono Italic";
    EXPECT_EQ(said, "vorn: no font for \"Courier New\": Liberation Mono Regular Italic is not usable (" + r.error +
                        (r.error.starts_with("the program holds only") ? ")\n" : "); install fonts-liberation\n"));
}

TEST(CreateFont, PositiveHeightIsTheCellAndNegativeTheEm) {
    for (int height : {10, 16, 18, 36, 54, 70}) {
        Font font(MakeFont(height));
        ASSERT_NE(font.face(), nullptr);
        const platform::FontMetrics& m = font.face()->metrics;
        EXPECT_EQ(m.height, height);
        EXPECT_EQ(m.ascent + m.descent, height);
        EXPECT_GT(m.descent, 0);
        EXPECT_GT(m.ave_char_width, 0);
    }
    Font em(MakeFont(-11, 0, FW_NORMAL, "MS Sans Serif"));
    ASSERT_NE(em.face(), nullptr);
    EXPECT_EQ(em.face()->metrics.height - em.face()->metrics.internal_leading, 11);
}

TEST(CreateFont, WeightPicksTheBoldFaceAndEscapementTurnsIt) {
    const char* face = "MS Sans Serif";
    Font bold(MakeFont(18, 0, FW_BOLD, face)), normal(MakeFont(18, 0, FW_NORMAL, face)),
        turned(MakeFont(18, 100, FW_BOLD, face));
    ASSERT_TRUE(bold.face() && normal.face() && turned.face());
    EXPECT_EQ(file_name(bold.face()->resolution.file), "LiberationSans-Bold.ttf");
    EXPECT_EQ(file_name(normal.face()->resolution.file), "LiberationSans-Regular.ttf");
    EXPECT_GT(bold.face()->advance('b'), normal.face()->advance('b'));
    EXPECT_EQ(turned.face()->escapement, 100);
    EXPECT_NEAR(turned.face()->sin_a, 0.173648, 1e-6);
    // The advances along the baseline do not change with the turn.
    EXPECT_EQ(turned.face()->advance('M'), bold.face()->advance('M'));
}

TEST(CreateFont, FontsAskingTheSameShareOneLoadedFace) {
    Font a(MakeFont(36, 100)), b(MakeFont(36, 100)), other_turn(MakeFont(36, 0)), other_size(MakeFont(35, 100));
    ASSERT_NE(a.face(), nullptr);
    EXPECT_EQ(a.face(), b.face());
    EXPECT_NE(a.face(), other_turn.face());
    EXPECT_NE(a.face(), other_size.face());
}

TEST(CreateFont, IndirectTakesTheRecordAndRefusesNull) {
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
    LOGFONT lf{};
    lf.lfHeight = 54;
    lf.lfEscapement = 100;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    Font font(CreateFontIndirect(&lf));
    ASSERT_NE(font.object(), nullptr);
    EXPECT_EQ(font.object()->face_name, "Times New Roman");
    EXPECT_EQ(font.object()->escapement, 100);
    EXPECT_EQ(platform::live_gdi_objects(platform::GdiKind::Font), 1u);
}

TEST(CreateFont, TheStockSystemFontIsABoldSixteenPixelCell) {
    platform::FontFace* face = platform::face_of(GetStockObject(SYSTEM_FONT));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->metrics.height, 16);
    EXPECT_EQ(file_name(face->resolution.file), "LiberationSans-Bold.ttf");
}

TEST(CreateFont, FacesLoadAgainAfterShutdown) {
    Font font(MakeFont(18));
    ASSERT_NE(font.face(), nullptr);
    int advance = font.face()->advance('W');
    platform::shutdown_fonts();
    EXPECT_EQ(font.object()->face, nullptr);
    ASSERT_NE(font.face(), nullptr);
    EXPECT_EQ(font.face()->advance('W'), advance);
}

// The characters 0x80-0x9F of the program's set (Windows-1252) are drawn
// with the glyphs of their own code points: each is inked and like no other
// character, and not the missing-glyph box that an undefined byte (0x81)
// or a character read as Latin-1's control codes would give.
TEST(Glyphs, TheHighCharactersOfTheProgramsSetHaveGlyphsOfTheirOwn) {
    Font font(MakeFont(24, 0, FW_NORMAL, "Arial"));
    platform::FontFace* face = font.face();
    ASSERT_NE(face, nullptr);
    auto same = [](const platform::Glyph& a, const platform::Glyph& b) {
        return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top && a.bits == b.bits;
    };
    const platform::Glyph& missing = face->glyph(0x81);
    for (unsigned char c : {0x80, 0x8C, 0x99, 0x9F}) {
        const platform::Glyph& g = face->glyph(c);
        EXPECT_NE(std::count(g.bits.begin(), g.bits.end(), 1), 0) << "character 0x" << std::hex << int(c);
        EXPECT_FALSE(same(g, missing)) << "character 0x" << std::hex << int(c);
        for (int other = 0x21; other <= 0xFF; ++other) {
            if (other == c || other == 0x7F) continue;
            EXPECT_FALSE(same(g, face->glyph(static_cast<unsigned char>(other))))
                << "0x" << std::hex << int(c) << " is drawn as 0x" << other;
        }
    }
}

TEST(DialogBaseUnits, TheDialogFontsOfTheOldPlatform) {
    struct Case {
        const char* face;
        int point_size, x, y;
    };
    const Case cases[] = {{"System", 10, 8, 16}, {"MS Sans Serif", 8, 6, 13}, {"ms sans serif", 8, 6, 13}};
    for (const Case& c : cases) {
        platform::DialogBaseUnits u = platform::dialog_base_units(c.face, c.point_size);
        EXPECT_EQ(u.x, c.x) << c.face;
        EXPECT_EQ(u.y, c.y) << c.face;
    }
    // Other fonts are measured, and grow with the size.
    platform::DialogBaseUnits small = platform::dialog_base_units("MS Sans Serif", 10);
    platform::DialogBaseUnits large = platform::dialog_base_units("MS Sans Serif", 14);
    EXPECT_GT(small.x, 5);
    EXPECT_GT(large.x, small.x);
    EXPECT_GT(large.y, small.y);
    EXPECT_EQ(platform::live_gdi_objects(platform::GdiKind::Font), 0u);
}

// A measured face is measured in the regular weight that dialogs draw with:
// half the average width of its letters, rounded, and its cell height.
TEST(DialogBaseUnits, AreMeasuredInTheFontTheDialogDrawsWith) {
    for (int points : {9, 10, 12, 14}) {
        Font font(platform::create_dialog_font("Arial", points, FW_NORMAL));
        ASSERT_NE(font.face(), nullptr);
        int total = 0;
        for (unsigned char c = 'A'; c <= 'Z'; ++c) total += font.face()->advance(c) + font.face()->advance(c + 32);
        platform::DialogBaseUnits u = platform::dialog_base_units("Arial", points);
        EXPECT_EQ(u.x, (total / 26 + 1) / 2) << points << " points";
        EXPECT_EQ(u.y, font.face()->metrics.height) << points << " points";
    }
}

}  // namespace
