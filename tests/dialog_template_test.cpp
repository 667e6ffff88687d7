// The program's two dialog templates read back field by field, and the
// reader's refusal of malformed templates.
#include <gtest/gtest.h>

#include "platform/dialogs/template.h"
#include "platform/win.h"
#include "platform/resources/registry.h"
#include "resources/dialogs.h"
#include "resources/resource.h"
#include "tests/dialog_template_writer.h"

using platform::ControlClass;
using platform::DialogItem;
using platform::DialogTemplate;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
constexpr DWORD kField = kChild | ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr auto B = ControlClass::Button, E = ControlClass::Edit, S = ControlClass::Static;

// The expected values are stated apart from the template bytes. Positions and sizes are in dialog
// units, not pixels, and the items stand in template order because the test compares them by
// index; ids would not do, since several controls share IDC_STATIC.
struct Layout {
    const char* name;
    DWORD style;
    int16_t x, y, cx, cy;
    const char* caption;
    uint16_t point_size;
    const char* face;
    std::vector<DialogItem> items;
};

// The y of -7 is a valid position above the origin, so the reader has to take coordinates as
// signed 16-bit values.
const Layout kAbout = {
    IDD_ABOUT, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 13, -7, 239, 206, "About", 10, "System",
    {
        {94, 186, 50, 14, IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, B, "OK"},
        {10, 88, 220, 91, IDC_CREDITS, kLabel, S, ""},
        {4, 83, 231, 98, IDC_STATIC, kChild | SS_BLACKFRAME, S, ""},
        {128, 135, 101, 41, IDC_STATIC, kChild | SS_BLACKFRAME, S, ""},
        {133, 151, 43, 10, IDC_STATIC, kLabel, S, "Version:"},
        {133, 164, 43, 10, IDC_STATIC, kLabel, S, "Build Date:"},
        {133, 139, 89, 9, IDC_STATIC, kLabel, S, "Other Useless Information:"},
        {172, 151, 52, 10, IDC_VERSION, kLabel, S, "Text"},
        {172, 164, 52, 10, IDC_BUILDDATE, kLabel, S, "Text"},
    }};

// The order of the items is also the Tab order: OK, Cancel, iterations, top, left, bottom, right.
// The edit fields have no text here; a dialog procedure fills them.
const Layout kOptions = {
    IDD_OPTIONS, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 2, 16, 224, 117,
    "Options", 8, "MS Sans Serif",
    {
        {57, 96, 50, 14, IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, B, "OK"},
        {117, 96, 50, 14, IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, B, "Cancel"},
        {37, 22, 65, 10, IDC_STATIC, kLabel, S, "Maximum Iterations:"},
        {104, 19, 30, 14, IDC_ITERATIONS, kField, E, ""},
        {23, 43, 74, 14, IDC_TOP, kField, E, ""},
        {23, 64, 74, 14, IDC_LEFT, kField, E, ""},
        {5, 46, 16, 10, IDC_STATIC, kLabel, S, "Top:"},
        {5, 67, 16, 10, IDC_STATIC, kLabel, S, "Left:"},
        {205, 5, 16, 16, IDC_STATIC, kChild | SS_ICON, S, "VornIcon"},
        {4, 5, 14, 16, IDC_STATIC, kChild | SS_ICON, S, "VornIcon"},
        {139, 43, 74, 14, IDC_BOTTOM, kField, E, ""},
        {139, 64, 74, 14, IDC_RIGHT, kField, E, ""},
        {111, 46, 26, 10, IDC_STATIC, kLabel, S, "Bottom:"},
        {116, 67, 21, 10, IDC_STATIC, kLabel, S, "Right:"},
    }};

// An unknown name gives an empty span, so callers can test for emptiness or pass the result
// straight to the reader, which refuses zero bytes. The span is a view of the resource, not a
// copy.
std::span<const uint8_t> template_bytes(const char* name) {
    auto found = platform::find_resource(platform::ResourceType::Dialog, name);
    return found ? *found : std::span<const uint8_t>();
}

// The parameter is a pointer, so a layout has to outlive the test run; the two used here are
// constants at namespace scope.
class ProgramTemplates : public ::testing::TestWithParam<const Layout*> {};

TEST_P(ProgramTemplates, ReadBackAsLaidOut) {
    const Layout& want = *GetParam();
    std::optional<DialogTemplate> t = platform::parse_dialog_template(template_bytes(want.name));
    // A missing resource ends here as well as an unreadable one, because both reach the reader as
    // bytes it refuses.
    ASSERT_TRUE(t) << want.name << " is not found or does not read";
    EXPECT_EQ(t->style, want.style);
    EXPECT_EQ(t->x, want.x);
    EXPECT_EQ(t->y, want.y);
    EXPECT_EQ(t->cx, want.cx);
    EXPECT_EQ(t->cy, want.cy);
    EXPECT_EQ(t->menu, "");
    EXPECT_EQ(t->class_name, "");
    EXPECT_EQ(t->caption, want.caption);
    EXPECT_EQ(t->point_size, want.point_size);
    EXPECT_EQ(t->face, want.face);
    // The loop below indexes the items read by the expected count, so a difference in number has
    // to stop the test here.
    ASSERT_EQ(t->items.size(), want.items.size());
    for (size_t i = 0; i < want.items.size(); ++i) {
        const DialogItem &got = t->items[i], &item = want.items[i];
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << " \"" << item.text << "\"");
        EXPECT_EQ(got.x, item.x);
        EXPECT_EQ(got.y, item.y);
        EXPECT_EQ(got.cx, item.cx);
        EXPECT_EQ(got.cy, item.cy);
        EXPECT_EQ(got.id, item.id);
        EXPECT_EQ(got.style, item.style);
        EXPECT_EQ(got.control, item.control);
        EXPECT_EQ(got.text, item.text);
    }
}

// The caption becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores. A layout whose caption has a space would need another name.
INSTANTIATE_TEST_SUITE_P(Dialogs, ProgramTemplates, ::testing::Values(&kAbout, &kOptions),
                         [](const auto& info) { return std::string(info.param->caption); });

TEST(DialogTemplateNames, FoundWithoutRegardToCase) {
    for (const char* name : {"ABOUTDLG", "AboutDlg", "aboutdlg", "OPTIONSDLG", "OptionsDlg"})
        EXPECT_FALSE(template_bytes(name).empty()) << name;
    // The caption "About" is not the resource's name, and "OptionsDlg2" shows that a name has to
    // match as a whole, not just at its start.
    for (const char* name : {"About", "OptionsDlg2", "", "MENU"}) EXPECT_TRUE(template_bytes(name).empty()) << name;
    // Equal addresses show that the lookup returns the linked-in array itself.
    EXPECT_EQ(template_bytes("aboutDLG").data(), AboutDlgTemplate);
    EXPECT_EQ(template_bytes("optionsdlg").size(), sizeof(OptionsDlgTemplate));
}

// A small template whose fields sit at known offsets: the header's cx at
// 10, the point size at 19, the item at 25 with its cy at 31, its class at
// 39 and its text's zero at 41.
DialogTemplate small_template() {
    // The offsets add up like this: 14 bytes of style, count and rectangle, a zero each for menu
    // and class, "Hi" with its zero at 16 to 18, the point size at 19 and "Sys" with its zero at
    // 21 to 24. Changing a string's length here moves the offsets that the malformed cases patch.
    DialogTemplate t;
    t.style = WS_POPUP | DS_SETFONT;
    t.cx = 100;
    t.cy = 50;
    t.caption = "Hi";
    t.point_size = 8;
    t.face = "Sys";
    t.items.push_back(DialogItem{1, 2, 3, 4, 7, kChild, ControlClass::Edit, "x"});
    return t;
}

TEST(DialogTemplateReader, WritesBackToTheSameBytes) {
    std::vector<uint8_t> bytes = write_dialog_template(small_template());
    // The item takes 8 bytes of rectangle, 2 of id, 4 of style, 1 of class and 2 of text, so 25 +
    // 17 = 42.
    ASSERT_EQ(bytes.size(), 42u);
    auto t = platform::parse_dialog_template(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(write_dialog_template(*t), bytes);
    EXPECT_EQ(write_dialog_template(*platform::parse_dialog_template(template_bytes(IDD_OPTIONS))),
              std::vector<uint8_t>(template_bytes(IDD_OPTIONS).begin(), template_bytes(IDD_OPTIONS).end()));
}

TEST(DialogTemplateReader, EveryCutOfATemplateIsRefused) {
    for (const char* name : {IDD_ABOUT, IDD_OPTIONS}) {
        std::span<const uint8_t> whole = template_bytes(name);
        // Each prefix is copied, so that reading past it is seen by the sanitizers.
        for (size_t n = 0; n < whole.size(); ++n) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            EXPECT_FALSE(platform::parse_dialog_template(cut)) << name << " cut to " << n << " bytes";
        }
    }
}

TEST(DialogTemplateReader, MalformedTemplatesAreRefused) {
    const std::vector<uint8_t> good = write_dialog_template(small_template());
    ASSERT_TRUE(platform::parse_dialog_template(good));
    // Overwrites bytes in a copy of the good template without changing its length, so a case
    // differs from it only in the patched field.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // The count's low byte is at offset 4: raising it to 2 makes the reader look for an item past
    // the end, and lowering it to 0 leaves the real item as surplus bytes. FF FF at 10 reads as
    // -1, and FE FF at 31 as -2.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {trailing, "a byte after the last item"},
        {with(4, {2}), "more items than there are"},
        {with(4, {0}), "fewer items than there are"},
        {with(10, {0xFF, 0xFF}), "a negative dialog width"},
        {with(19, {0, 0}), "DS_SETFONT with point size 0"},
        {with(31, {0xFE, 0xFF}), "a negative control height"},
        {with(39, {0x83}), "an unknown control class"},
        {with(39, {'B'}), "a class given by name"},
        {with(41, {'y'}), "the last string without its zero"},
    };
    for (const Case& c : cases) EXPECT_FALSE(platform::parse_dialog_template(c.bytes)) << c.why;

    // The writer still puts out the point size and a lone zero for the face, so the layout stays
    // well formed and the empty name is the reason for refusal.
    DialogTemplate no_face = small_template();
    no_face.face.clear();
    EXPECT_FALSE(platform::parse_dialog_template(write_dialog_template(no_face))) << "DS_SETFONT without a face";
    DialogTemplate no_font = small_template();
    // With the bit cleared the writer leaves out both font fields, although the structure still
    // holds 8 and "Sys". The reader must go straight on to the items and leave size 0 and an empty
    // face.
    no_font.style &= ~DWORD(DS_SETFONT);
    auto read = platform::parse_dialog_template(write_dialog_template(no_font));
    ASSERT_TRUE(read) << "without DS_SETFONT there is no font";
    EXPECT_EQ(read->point_size, 0);
    EXPECT_EQ(read->face, "");
}

}  // namespace
