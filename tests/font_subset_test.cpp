// The faces a build without a font configuration carries are fonttools'
// subsets of the desktop's files: every character the program can show
// must come out of them exactly as out of the full file, bit for bit, with
// the same advance and placement, at every size the program draws and
// turned as the title screen turns its words, and every face metric the
// platform reads must be the same.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/charset.h"

namespace {

// FT_Done_FreeType also closes any face still open in the library, so a Library must outlive its
// Face objects. The tests declare it first, because locals are destroyed in reverse order.
struct Library {
    FT_Library lib = nullptr;
    Library() { EXPECT_EQ(FT_Init_FreeType(&lib), 0); }
    ~Library() { FT_Done_FreeType(lib); }
};

// The EXPECT in the constructor lets the test run on after a failed open and the pointer may be
// null, so each test asserts both faces before it uses them.
struct Face {
    FT_Face face = nullptr;
    Face(FT_Library lib, const std::string& file) { EXPECT_EQ(FT_New_Face(lib, file.c_str(), 0, &face), 0) << file; }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// One glyph as the platform takes it: a monochrome bitmap and its place.
struct Drawn {
    int advance = 0, left = 0, top = 0, width = 0, rows = 0;
    // The rows run one after another without the renderer's padding, so the default comparison
    // looks at pixels and not at how a row was aligned.
    std::vector<unsigned char> bits;
    bool operator==(const Drawn&) const = default;
};

// The result depends on the size and turn last set on the face. The pixels are copied out because
// the next glyph loaded into the face reuses its slot.
Drawn draw(FT_Face face, unsigned char c) {
    Drawn d;
    uint32_t code = platform::unicode_of_char(c);
    // Index 0 is the font's missing-character glyph, which FT_Get_Char_Index also returns for a
    // code the face does not map.
    FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
        // The -1 marks a failure, so a glyph that fails in one face only does not pass for an
        // empty one.
        d.advance = -1;
        return d;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // In 64ths of a pixel. FT_Set_Transform leaves the slot's metrics alone, so this stays the
    // upright advance at every turn.
    d.advance = int(slot->metrics.horiAdvance);
    d.left = slot->bitmap_left;
    d.top = slot->bitmap_top;
    d.width = int(bm.width);
    d.rows = int(bm.rows);
    // A monochrome row packs eight pixels to a byte: a width of 10 takes (10 + 7) / 8 = 2 bytes,
    // while pitch may step further.
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < (bm.width + 7) / 8; ++x) d.bits.push_back(bm.buffer[y * bm.pitch + x]);
    return d;
}

// Turns counterclockwise, with the matrix in 16.16 fixed point. For 900 tenths the angle is pi /
// 2, and rounding gives exactly {0, -65536, 65536, 0}.
void turn(FT_Face face, int tenths) {
    double a = tenths * std::numbers::pi / 1800.0;
    FT_Matrix m{FT_Fixed(std::lround(std::cos(a) * 65536)), FT_Fixed(std::lround(-std::sin(a) * 65536)),
                FT_Fixed(std::lround(std::sin(a) * 65536)), FT_Fixed(std::lround(std::cos(a) * 65536))};
    // The transform stays on the face until the next call; null restores the upright state.
    FT_Set_Transform(face, tenths ? &m : nullptr, nullptr);
}

std::vector<std::string> faces() {
    std::vector<std::string> out;
    std::istringstream list(VORN_EMBEDDED_FACES);
    for (std::string face; std::getline(list, face, ',');) out.push_back(face);
    return out;
}

// The parameter is a file name without directory or extension, which names the same face in both
// directories.
class Subset : public ::testing::TestWithParam<std::string> {};

TEST_P(Subset, FaceMetricsAreTheFullFilesOwn) {
    Library ft;
    Face full(ft.lib, VORN_LIBERATION_DIR "/" + GetParam() + ".ttf");
    Face cut(ft.lib, VORN_SUBSET_DIR "/" + GetParam() + ".ttf");
    ASSERT_TRUE(full.face && cut.face);
    EXPECT_STREQ(full.face->family_name, cut.face->family_name);
    EXPECT_STREQ(full.face->style_name, cut.face->style_name);
    EXPECT_EQ(full.face->style_flags, cut.face->style_flags);
    EXPECT_EQ(full.face->units_per_EM, cut.face->units_per_EM);
    EXPECT_EQ(full.face->ascender, cut.face->ascender);
    EXPECT_EQ(full.face->descender, cut.face->descender);
    EXPECT_EQ(full.face->max_advance_width, cut.face->max_advance_width);
    EXPECT_EQ(full.face->underline_position, cut.face->underline_position);
    EXPECT_EQ(full.face->underline_thickness, cut.face->underline_thickness);
    // The table belongs to the face and is null when the file lacks it, hence the assertion before
    // the fields are read.
    auto* head_a = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(full.face, FT_SFNT_HEAD));
    auto* head_b = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(cut.face, FT_SFNT_HEAD));
    ASSERT_TRUE(head_a && head_b);
    EXPECT_EQ(head_a->Font_Revision, head_b->Font_Revision);
    auto* os2_a = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(full.face, FT_SFNT_OS2));
    auto* os2_b = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(cut.face, FT_SFNT_OS2));
    ASSERT_TRUE(os2_a && os2_b);
    EXPECT_EQ(os2_a->usWinAscent, os2_b->usWinAscent);
    EXPECT_EQ(os2_a->usWinDescent, os2_b->usWinDescent);
    EXPECT_EQ(os2_a->xAvgCharWidth, os2_b->xAvgCharWidth);
    EXPECT_EQ(os2_a->yStrikeoutPosition, os2_b->yStrikeoutPosition);
    // Compared besides the face's own ascender and descender, since FreeType may fill those from
    // OS/2 instead.
    auto* hhea_a = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(full.face, FT_SFNT_HHEA));
    auto* hhea_b = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(cut.face, FT_SFNT_HHEA));
    ASSERT_TRUE(hhea_a && hhea_b);
    EXPECT_EQ(hhea_a->Line_Gap, hhea_b->Line_Gap);
    EXPECT_EQ(hhea_a->Ascender, hhea_b->Ascender);
    EXPECT_EQ(hhea_a->Descender, hhea_b->Descender);
}

// Every character, at every em from 1 to 64 pixels and a few larger ones,
// upright and at the turns the title screen uses and others.
TEST_P(Subset, EveryCharacterIsDrawnAsByTheFullFile) {
    Library ft;
    Face full(ft.lib, VORN_LIBERATION_DIR "/" + GetParam() + ".ttf");
    Face cut(ft.lib, VORN_SUBSET_DIR "/" + GetParam() + ".ttf");
    ASSERT_TRUE(full.face && cut.face);
    std::vector<int> ems;
    for (int em = 1; em <= 64; ++em) ems.push_back(em);
    for (int em : {72, 96, 128, 200}) ems.push_back(em);
    int wrong = 0;
    for (int tenths : {0, 900, 450, 2700, 3150, 150}) {
        turn(full.face, tenths);
        turn(cut.face, tenths);
        for (int em : ems) {
            // At 72 dpi a point is a pixel, and sizes are in 64ths of a point: em 12 passes 768
            // and gives 12 pixels.
            ASSERT_EQ(FT_Set_Char_Size(full.face, em * 64, em * 64, 72, 72), 0);
            ASSERT_EQ(FT_Set_Char_Size(cut.face, em * 64, em * 64, 72, 72), 0);
            for (int c = 0x20; c <= 0xFF; ++c) {
                if (c == 0x7F) continue;
                Drawn a = draw(full.face, static_cast<unsigned char>(c)), b = draw(cut.face, static_cast<unsigned char>(c));
                // The count rises only on a difference. The first ten are reported in full, later
                // ones are just counted for the check at the end.
                if (a == b || ++wrong > 10) continue;
                ADD_FAILURE() << GetParam() << ": character 0x" << std::hex << c << std::dec << " at em " << em
                              << ", turned " << tenths << " tenths of a degree, differs (advance " << a.advance
                              << " / " << b.advance << ", " << a.width << "x" << a.rows << " / " << b.width << "x"
                              << b.rows << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Test names may hold only letters, digits and underscores, so the hyphen is replaced. Every face
// name needs one: without it find returns npos and replace throws.
INSTANTIATE_TEST_SUITE_P(Faces, Subset, ::testing::ValuesIn(faces()),
                         [](const auto& info) { return std::string(info.param).replace(info.param.find('-'), 1, "_"); });

}  // namespace
