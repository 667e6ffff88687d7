// Fonts found through fontconfig, the desktop's finder: every installed
// Liberation face is there on disk, for any face a program may ask for,
// and fontconfig's habit of offering some font for any family is refused.
// Built into test_fonts where the build links that finder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/fonts.h"
#include "platform/win.h"

namespace {

TEST(FontconfigResolution, EveryInstalledStyleResolvesToItsFileOnDisk) {
    struct Case {
        const char* face;
        int weight;
        bool italic;
        int pitch_and_family;
        const char* file;
    };
    const Case cases[] = {
        {"Times New Roman", FW_NORMAL, false, 0, "LiberationSerif-Regular.ttf"},
        {"times new roman", FW_BOLD, true, 0, "LiberationSerif-BoldItalic.ttf"},
        {"Courier New", FW_NORMAL, false, 0, "LiberationMono-Regular.ttf"},
        {"", FW_NORMAL, false, FF_ROMAN, "LiberationSerif-Regular.ttf"},
        {"No Such Face", FW_NORMAL, false, FIXED_PITCH, "LiberationMono-Regular.ttf"},
        {"MS Sans Serif", FW_NORMAL, true, 0, "LiberationSans-Italic.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + (c.italic ? " italic" : ""));
        const platform::FontResolution& r = platform::resolve_font(c.face, c.weight, c.italic, c.pitch_and_family);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(std::filesystem::path(r.file).filename(), c.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(r.file)) << r.file;
        EXPECT_TRUE(r.bytes.empty()) << "read from its file, not held in memory";
    }
}

TEST(FontconfigResolution, AnAnswerOfTheWrongFamilyIsRefused) {
    // fontconfig offers some font for any family; that must not count.
    platform::FontResolution r = platform::find_font_file("No Such Family Anywhere", false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.file.empty());
    EXPECT_NE(r.error.find("instead"), std::string::npos) << r.error;
}

}  // namespace
