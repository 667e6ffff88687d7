// The whole program's dialogs, clipboard and failure messages, driven by
// keys on the headless host.
#include "tests/program_fixture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the whole program and plays a user's session against it. A test lines up its steps with
// Then before it calls Run, and the steps are played while the program waits for input; what one
// step presses is therefore checked in a later one. A modal dialog stays open between steps, and
// Up gives the window that is active at that moment. The checks read the program's own globals,
// such as iMaxDel and the four view edges, its stored picture through PixelAt and the recorded
// messages. Locals that steps capture by reference must live until Run returns.
const MANDELVIEW kDefaultView = {DEFAULT_LEFT, DEFAULT_TOP, DEFAULT_RIGHT, DEFAULT_BOTTOM};

std::string ItemText(HWND dialog, int id) {
    // The buffer starts empty, so a control that does not exist gives an empty string and the
    // comparison fails plainly.
    char buf[128] = "";
    GetDlgItemText(dialog, id, buf, sizeof buf);
    return buf;
}

std::string Title(HWND w) {
    char buf[64] = "";
    GetWindowText(w, buf, sizeof buf);
    return buf;
}

class ProgramDialogs : public ProgramTest {
public:
    // This is the dialog or message box while one is up, and the main window again after it has
    // closed.
    HWND Up() const { return GetActiveWindow(); }
    // The first row that no longer matches the view at this limit.
    int RowsMatching(const MANDELVIEW& view, uint16_t limit, int from = 0) const {
        // Each pixel is computed anew with MandelPixel and compared with the stored one. When all
        // rows match, the result is yWinSize, which is the 316 that the tests expect. `from` lets
        // a caller check the remaining rows against another limit.
        int y = from;
        for (; y < yWinSize; ++y)
            for (int16_t x = 0; x < xWinSize; ++x)
                if (PixelAt(x, y) != MandelPixel(x, int16_t(y), &view, xWinSize, yWinSize, limit)) return y;
        return y;
    }
};

TEST_F(ProgramDialogs, OptionsShowsTheValuesWithTenDecimals) {
    // Queued before Run, so this is the first input the program gets.
    Menu('E', 'O');
    Then([&] {
        HWND dlg = Up();
        ASSERT_EQ(Title(dlg), "Options");
        EXPECT_FALSE(IsWindowEnabled(Main())) << "the owner is disabled while the dialog is up";
        EXPECT_EQ(ItemText(dlg, IDC_ITERATIONS), "256");
        EXPECT_EQ(ItemText(dlg, IDC_TOP), "1.3000000000");
        EXPECT_EQ(ItemText(dlg, IDC_LEFT), "-2.0000000000");
        EXPECT_EQ(ItemText(dlg, IDC_BOTTOM), "-1.3000000000");
        EXPECT_EQ(ItemText(dlg, IDC_RIGHT), "0.8000000000");
        // Tab from OK past Cancel selects the whole iterations field.
        host_->press(VK_TAB);
        host_->press(VK_TAB);
        // The digits replace the selected "256"; without the selection they would be added to it.
        host_->type("42");
        SetDlgItemText(dlg, IDC_TOP, "0.5");
        host_->press(VK_RETURN);
    });
    Then([&] {
        EXPECT_TRUE(IsWindowEnabled(Main()));
        EXPECT_EQ(iMaxDel, 42);
        EXPECT_EQ(topVorn, 0.5);
        // Opening the dialog again shows that it is filled from the stored values, not from what
        // was typed.
        Menu('E', 'O');
    });
    Then([&] {
        EXPECT_EQ(ItemText(Up(), IDC_ITERATIONS), "42");
        EXPECT_EQ(ItemText(Up(), IDC_TOP), "0.5000000000") << "shown again with ten decimals";
        host_->press(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), 0);
}

// A view narrower than the fields' ten decimals: OK keeps every edge the
// user left alone exactly as it was, and reads an edge typed anew as typed.
TEST_F(ProgramDialogs, OptionsKeepsADeepZoomThatTheUserLeftAlone) {
    // The edges differ by 1e-13, a thousandth of the last decimal shown, so left and right appear
    // as the same text. Reading that text back would make the view zero wide.
    const double left = -0.75, right = -0.75 + 1e-13, top = 0.1 + 1e-13, bot = 0.1;
    Then([&] {
        leftVorn = left;
        rightVorn = right;
        topVorn = top;
        botVorn = bot;
        Menu('E', 'O');
    });
    Then([&] {
        EXPECT_EQ(ItemText(Up(), IDC_LEFT), "-0.7500000000");
        EXPECT_EQ(ItemText(Up(), IDC_RIGHT), "-0.7500000000") << "the fields still show ten decimals";
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(Up(), Main());
        // The bits are compared, so a change in the last binary digit is caught as well.
        EXPECT_EQ(std::bit_cast<uint64_t>(leftVorn), std::bit_cast<uint64_t>(left));
        EXPECT_EQ(std::bit_cast<uint64_t>(rightVorn), std::bit_cast<uint64_t>(right));
        EXPECT_EQ(std::bit_cast<uint64_t>(topVorn), std::bit_cast<uint64_t>(top));
        EXPECT_EQ(std::bit_cast<uint64_t>(botVorn), std::bit_cast<uint64_t>(bot));
        Menu('E', 'O');
    });
    Then([&] {
        for (int i = 0; i < 4; ++i) host_->press(VK_TAB);  // OK, Cancel, iterations, top: to the left edge
        // The new left edge is 2e-13 below the old one, which is far too fine for the ten decimals
        // on display.
        host_->type("-0.7500000000002");
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(Up(), Main());
        EXPECT_EQ(leftVorn, -0.7500000000002) << "a field typed anew is read as typed";
        EXPECT_EQ(std::bit_cast<uint64_t>(rightVorn), std::bit_cast<uint64_t>(right));
        EXPECT_EQ(std::bit_cast<uint64_t>(topVorn), std::bit_cast<uint64_t>(top));
        EXPECT_EQ(std::bit_cast<uint64_t>(botVorn), std::bit_cast<uint64_t>(bot));
    });
    EXPECT_EQ(Run(), 0);
}

// The five fields in the order OK reads them, each with a good text that
// differs from its start-up value.
struct OptionsField {
    const char* name;
    int id;
    const char* good_text;
    double old_value, new_value;
};
const OptionsField kOptionsFields[] = {
    {"iterations", IDC_ITERATIONS, "300", 256, 300},
    {"top", IDC_TOP, "1.0", DEFAULT_TOP, 1.0},
    {"left", IDC_LEFT, "-1.5", DEFAULT_LEFT, -1.5},
    {"right", IDC_RIGHT, "0.5", DEFAULT_RIGHT, 0.5},
    {"bottom", IDC_BOTTOM, "-1.0", DEFAULT_BOTTOM, -1.0},
};

double OptionsValue(int id) {
    switch (id) {
    case IDC_ITERATIONS: return iMaxDel;
    case IDC_TOP: return topVorn;
    case IDC_LEFT: return leftVorn;
    case IDC_RIGHT: return rightVorn;
    default: return botVorn;
    }
}

// One field bad and the other four good: OK names that field in its own
// words, and the fields read before it keep their new values.
struct BadField {
    int id;
    const char* text;
    const char* message;
    std::vector<int> new_values;  // the fields that take their good texts' values
};

void PrintTo(const BadField& row, std::ostream* os) { *os << '"' << row.text << "\" in control " << row.id; }

class OptionsWithABadField : public ProgramDialogs, public ::testing::WithParamInterface<BadField> {};

TEST_P(OptionsWithABadField, NamesItAndOnlyTheFieldsReadBeforeItTakeTheirNewValues) {
    const BadField& row = GetParam();
    auto check = [&](const char* when) {
        for (const OptionsField& f : kOptionsFields) {
            bool is_new = std::find(row.new_values.begin(), row.new_values.end(), f.id) != row.new_values.end();
            EXPECT_EQ(OptionsValue(f.id), is_new ? f.new_value : f.old_value) << "the " << f.name << " field, " << when;
        }
    };
    Menu('E', 'O');
    Then([&] {
        for (const OptionsField& f : kOptionsFields) SetDlgItemText(Up(), f.id, f.id == row.id ? row.text : f.good_text);
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, row.message);
        EXPECT_EQ(platform::shown_messages()[0].caption, "Error");
        check("with the message up");
        host_->press(VK_RETURN);  // closes the message; the dialog stays
    });
    Then([&] {
        EXPECT_EQ(Title(Up()), "Options");
        host_->press(VK_ESCAPE);
    });
    Then([&] {
        EXPECT_EQ(Up(), Main());
        check("after Cancel");
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachField, OptionsWithABadField,
    ::testing::Values(
        BadField{IDC_ITERATIONS, "0", "Maximum iterations can be any integer from 1 to 65535.", {}},
        BadField{IDC_TOP, "", "Re-enter the top coordinate.", {IDC_ITERATIONS}},
        BadField{IDC_LEFT, "abc", "Re-enter the left coordinate.", {IDC_ITERATIONS, IDC_TOP}},
        BadField{IDC_RIGHT, "-", "Re-enter the right coordinate.", {IDC_ITERATIONS, IDC_TOP, IDC_LEFT}},
        BadField{IDC_BOTTOM, "1e400", "Re-enter the bottom coordinate.",
                 {IDC_ITERATIONS, IDC_TOP, IDC_LEFT, IDC_RIGHT}}),
    [](const ::testing::TestParamInfo<BadField>& info) {
        for (const OptionsField& f : kOptionsFields)
            if (f.id == info.param.id) return std::string(f.name);
        return std::string("unknown");
    });

// Texts read as far as they go, two bad fields, a second OK whose limit is
// refused, and a Cancel that keeps what the first OK stored.
TEST_F(ProgramDialogs, OnlyTheFirstBadFieldIsNamedAndCancelKeepsWhatOkStored) {
    Menu('E', 'O');
    Then([&] {
        HWND dlg = Up();
        SetDlgItemText(dlg, IDC_ITERATIONS, "300 steps");
        SetDlgItemText(dlg, IDC_TOP, "1.5e-3");
        SetDlgItemText(dlg, IDC_LEFT, "2,5");
        SetDlgItemText(dlg, IDC_RIGHT, "abc");
        SetDlgItemText(dlg, IDC_BOTTOM, "also bad");
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u) << "only the first bad field is named";
        const auto& m = platform::shown_messages()[0];
        EXPECT_EQ(m.text, "Re-enter the right coordinate.");
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(iMaxDel, 300);
        EXPECT_EQ(topVorn, 0.0015);
        EXPECT_EQ(leftVorn, 2.0);
        EXPECT_EQ(rightVorn, DEFAULT_RIGHT);
        EXPECT_EQ(botVorn, DEFAULT_BOTTOM);
        host_->press(VK_RETURN);  // closes the message; the dialog stays
    });
    Then([&] {
        ASSERT_EQ(Title(Up()), "Options");
        SetDlgItemText(Up(), IDC_ITERATIONS, "65536");
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 2u);
        EXPECT_EQ(platform::shown_messages()[1].text, "Maximum iterations can be any integer from 1 to 65535.");
        EXPECT_EQ(iMaxDel, 300) << "a refused limit changes nothing";
        host_->press(VK_RETURN);
    });
    Then([&] { host_->press(VK_ESCAPE); });  // Cancel keeps the partial stores
    Then([&] {
        EXPECT_EQ(Up(), Main());
        EXPECT_EQ(iMaxDel, 300);
        EXPECT_EQ(leftVorn, 2.0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, OptionsDuringARenderChangesTheLimitOfTheFollowingRows) {
    Start();
    Menu('E', 'O');  // handed on by the render after a few rows
    Then([&] {
        ASSERT_EQ(Title(Up()), "Options");
        // Do is 1 while a render is under way and 0 once it has ended.
        EXPECT_EQ(Do, 1) << "the render waits for the dialog";
        SetDlgItemText(Up(), IDC_ITERATIONS, "3");
        host_->press(VK_RETURN);
    });
    Then([&] {
        EXPECT_EQ(Do, 0);
        // If the first row that differs is 5, rows 0 to 4 fit the old limit and rows 5 to 315 must
        // fit the new one. A row that looks the same under both limits just moves k further down,
        // and the second check still holds.
        int k = RowsMatching(kDefaultView, 256);
        EXPECT_GT(k, 0);
        EXPECT_LT(k, 316);
        EXPECT_EQ(RowsMatching(kDefaultView, 3, k), 316) << "rows from " << k << " on use the new limit";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, ResetDuringARenderLeavesThatRenderAlone) {
    Start();
    Then([&] {
        POINT o = ClientOrigin();
        host_->mouse_down(o.x + 100, o.y + 100);
        host_->mouse_move(o.x + 200, o.y + 180);
        host_->mouse_up(o.x + 200, o.y + 180);
    });
    // One step fills this and a later one reads it, so it is declared outside both.
    MANDELVIEW zoomed{};
    Then([&] {
        // The order is left, top, right, bottom, as in kDefaultView.
        zoomed = MANDELVIEW{leftVorn, topVorn, rightVorn, botVorn};
        // Both commands are queued in one step, so Reset is already waiting when the render starts
        // to take messages.
        Start();
        Menu('M', 'R');
    });
    Then([&] {
        EXPECT_EQ(RowsMatching(zoomed, 256), 316) << "the render kept its own copy of the view";
        EXPECT_EQ(leftVorn, DEFAULT_LEFT);
        // Reset also puts the remembered old edges back, not just the current ones.
        EXPECT_EQ(oldleftVorn, DEFAULT_LEFT);
        EXPECT_EQ(oldtopVorn, DEFAULT_TOP);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, AboutClosesWithEnterButNotWithEscape) {
    // The second round shows that the dialog can be opened again after it was closed.
    for (int round = 0; round < 2; ++round) {
        Then([&] { Menu('F', 'A'); });
        Then([&] {
            HWND dlg = Up();
            ASSERT_EQ(Title(dlg), "About");
            EXPECT_EQ(ItemText(dlg, IDC_VERSION), "1.1");
            EXPECT_EQ(ItemText(dlg, IDC_BUILDDATE), "Jan 23 1995");
            EXPECT_NE(ItemText(dlg, IDC_CREDITS).find("Quil"), std::string::npos);
            host_->press(VK_ESCAPE);
        });
        Then([&] {
            EXPECT_EQ(Title(Up()), "About") << "Esc leaves the About dialog open";
            host_->press(VK_RETURN);
        });
        Then([&] { EXPECT_EQ(Up(), Main()); });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, CopyHandsThePictureAndItsPaletteToTheClipboard) {
    Menu('E', 'C');  // before the first Start: nothing happens
    Then([&] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
        CloseClipboard();
        Start();
    });
    Then([&] { Menu('E', 'C'); });
    Then([&] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE dib = GetClipboardData(CF_DIB);
        HPALETTE pal = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(pal, nullptr);
        // The clipboard must get a block of its own, because the program goes on using its
        // picture.
        EXPECT_NE(dib, hMandelbrotDIB);
        // Equal sizes are required before memcmp, which reads that many bytes from both blocks.
        ASSERT_EQ(GlobalSize(dib), GlobalSize(hMandelbrotDIB));
        const void* a = GlobalLock(dib);
        const void* b = GlobalLock(hMandelbrotDIB);
        EXPECT_EQ(std::memcmp(a, b, GlobalSize(dib)), 0) << "the copy is byte for byte";
        GlobalUnlock(dib);
        GlobalUnlock(hMandelbrotDIB);
        PALETTEENTRY e[256];
        ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
        for (int i = 0; i < 256; ++i) {
            RGBQUAD q = TableEntry(i);
            ASSERT_EQ(e[i].peRed, q.rgbRed);
            ASSERT_EQ(e[i].peBlue, q.rgbBlue);
            // PC_RESERVED marks an entry whose colour may be animated, so the copied palette keeps
            // that property for all 256 entries.
            ASSERT_EQ(e[i].peFlags, PC_RESERVED);
        }
        CloseClipboard();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, CopyFailuresSayWhatFailed) {
    Start();
    Then([&] {
        // The fault is set in the same step as the command, so that the program's call meets it
        // and not a call made by the test.
        platform::InjectFault(platform::Fault::OpenClipboard);
        Menu('E', 'C');
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, "Open Clipboard failed.");
        EXPECT_EQ(platform::shown_messages()[0].caption, "DEBUG");
        EXPECT_EQ(platform::shown_messages()[0].owner, Main());
        host_->press(VK_RETURN);
    });
    Then([&] {
        platform::InjectFault(platform::Fault::EmptyClipboard);
        Menu('E', 'C');
    });
    Then([&] {
        // The list keeps the first message, so the new one is at index 1.
        ASSERT_EQ(platform::shown_messages().size(), 2u);
        EXPECT_EQ(platform::shown_messages()[1].text, "Empty Clipboard failed.");
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "the copy goes on after a failed empty";
        // The test removes what the program copied before it closes the clipboard.
        EmptyClipboard();
        CloseClipboard();
    });
    EXPECT_EQ(Run(), 0);
}

// Every lock failure says so at once, and the program goes on working.
TEST_F(ProgramDialogs, LockFailuresShowTheirMessagesAndThenRendersWork) {
    struct Case {
        int skip;  // global locks that still succeed
        const char* text;
    };
    // A second Start locks once for its palette, then once per pixel and
    // once per row; a scheme command locks once, then its paint twice.
    const Case render[] = {
        {1, "Can't Lock hDib. (SetDIBPixel)"},
        {1 + 392, "Can't Lock DIB memory. (ShowIt)"},
    };
    // The lock counts hold for a second Start, so a first one has to make the picture beforehand.
    Start();
    for (const Case& c : render) {
        // The case is captured by value because the loop has ended before Run plays the steps.
        Then([&, c] {
            platform::shown_messages().clear();
            // With a skip of 1 the palette's lock succeeds and the first pixel's fails. With 393
            // the 392 pixels of the first row succeed as well, and the lock that shows this row
            // fails.
            platform::InjectFault(platform::Fault::GlobalLock, c.skip);
            Start();
        });
        Then([&, c] {
            ASSERT_EQ(platform::shown_messages().size(), 1u) << c.text;
            EXPECT_EQ(platform::shown_messages()[0].text, c.text);
            EXPECT_EQ(platform::shown_messages()[0].caption, "DEBUG");
            host_->press(VK_RETURN);
        });
    }
    Then([&] {
        platform::shown_messages().clear();
        // The scheme's own lock and the paint's first one succeed; the third lock, the paint's
        // second, fails.
        platform::InjectFault(platform::Fault::GlobalLock, 2);
        Menu('P', 'G');
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, "Can't Lock DIB memory. (ShowDIB)");
        host_->press(VK_RETURN);
    });
    Then([&] {
        platform::shown_messages().clear();
        // This undoes the scheme chosen above, and the messages were cleared so that any new one
        // would show.
        Menu('P', 'D');
        Start();
    });
    Then([&] {
        EXPECT_TRUE(platform::shown_messages().empty());
        EXPECT_EQ(RowsMatching(kDefaultView, 256), 316) << "a later Start renders";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, CreateDIBLockFailureIsFollowedByTheSecondAttempt) {
    Then([&] {
        // Nothing is skipped, so the very first lock, the one made while the picture is created,
        // fails.
        platform::InjectFault(platform::Fault::GlobalLock);
        Start();
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, "Can't Lock hDib. (createDIB)");
        host_->press(VK_RETURN);
    });
    // Start is not pressed again: the render that followed the message must have filled the whole
    // picture.
    Then([&] { EXPECT_EQ(RowsMatching(kDefaultView, 256), 316); });
    EXPECT_EQ(Run(), 0);
}

// Without the scratch block for its palette a paint shows the picture in
// its own colours and says nothing; the next paint has its palette again.
TEST_F(ProgramDialogs, APaintWithoutItsPaletteStillShowsThePicture) {
    Start();
    Then([&] {
        platform::InjectFault(platform::Fault::LocalAlloc);
        Menu('P', 'G');
    });
    Then([&] {
        EXPECT_TRUE(platform::shown_messages().empty());
        for (int x = 0; x < 392; x += 9) {
            RGBQUAD q = TableEntry(PixelAt(x, 40));
            ASSERT_EQ(ScreenAt(x, 315 - 40), (platform::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}));
        }
        Start();
    });
    Then([&] { EXPECT_EQ(RowsMatching(kDefaultView, 256), 316); });
    EXPECT_EQ(Run(), 0);
}

// Another program destroys the host window of a dialog, a message box or
// the open menu: each ends as Cancel (the About box as OK, its only way
// out) or Esc would end it, and the program goes on.
TEST_F(ProgramDialogs, AboutWhoseWindowIsDestroyedEndsAsItsOk) {
    // Kept across steps, since the handle must be tested after its window is gone.
    HWND about = nullptr;
    Menu('F', 'A');
    Then([&] {
        about = Up();
        ASSERT_EQ(Title(about), "About");
        host_->destroy_from_outside(about);
    });
    Then([&] {
        EXPECT_FALSE(IsWindow(about));
        EXPECT_EQ(Up(), Main());
        EXPECT_TRUE(IsWindowEnabled(Main()));
        Menu('F', 'A');  // the menus open again
    });
    Then([&] {
        EXPECT_EQ(Title(Up()), "About");
        host_->press(VK_RETURN);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, OptionsWhoseWindowIsDestroyedEndsAsCancel) {
    Menu('E', 'O');
    Then([&] {
        host_->press(VK_TAB);
        host_->press(VK_TAB);
        host_->type("42");
        SetDlgItemText(Up(), IDC_LEFT, "-0.5");
        // OK was never pressed, so the typed limit and the new left edge must both be lost.
        host_->destroy_from_outside(Up());
    });
    Then([&] {
        EXPECT_EQ(Up(), Main());
        EXPECT_TRUE(IsWindowEnabled(Main()));
        EXPECT_EQ(iMaxDel, 256) << "nothing typed is stored";
        EXPECT_EQ(leftVorn, DEFAULT_LEFT);
        EXPECT_TRUE(platform::shown_messages().empty());
        Start();
    });
    Then([&] { EXPECT_EQ(RowsMatching(kDefaultView, 256), 316) << "the program goes on"; });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, AMessageBoxWhoseWindowIsDestroyedEndsAsOkAndItsDialogStays) {
    Menu('E', 'O');
    Then([&] {
        SetDlgItemText(Up(), IDC_TOP, "bad");
        host_->press(VK_RETURN);
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        host_->destroy_from_outside(platform::shown_messages()[0].box);
    });
    Then([&] {
        // OK is the answer because this box has no other button.
        EXPECT_EQ(platform::shown_messages()[0].result, IDOK);
        ASSERT_EQ(Title(Up()), "Options") << "the dialog under the box goes on";
        // The box had disabled the dialog, which must be usable again even though no key or click
        // closed the box.
        EXPECT_TRUE(IsWindowEnabled(Up()));
        host_->press(VK_ESCAPE);
    });
    Then([&] { EXPECT_EQ(Up(), Main()); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramDialogs, AMenuWhoseWindowIsDestroyedCloses) {
    auto popup = [] {
        for (HWND h : platform::stacking_order())
            if (platform::Window* w = platform::find_window(h); w && w->cls->name == platform::kMenuClass) return h;
        // The type is spelled out because both returns of the lambda must deduce as HWND.
        return HWND(nullptr);
    };
    host_->press_with_alt('M');
    Then([&] {
        ASSERT_NE(popup(), nullptr);
        host_->destroy_from_outside(popup());
    });
    Then([&] {
        EXPECT_EQ(popup(), nullptr);
        // Losing the window is not enough: the menu's own loop must have ended too, or it would go
        // on taking the keys.
        EXPECT_FALSE(platform::menu_tracking());
        Start();  // keys reach the main window and its menus again
    });
    Then([&] { EXPECT_EQ(RowsMatching(kDefaultView, 256), 316); });
    EXPECT_EQ(Run(), 0);
}

// The main window's own host window gone: the program ends as its close
// command would end it, with all it took given back.
TEST_F(ProgramDialogs, AMainWindowWhoseWindowIsDestroyedEndsTheProgram) {
    Start();
    // A modal dialog is open when the main window goes, so the dialog's loop must end as well
    // before Run can return.
    Then([&] { Menu('F', 'A'); });
    Then([&] { host_->destroy_from_outside(Main()); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FindWindow("VornProg", nullptr), nullptr);
}

class TrueColourProgram : public ProgramDialogs {
public:
    // The depth is set in the constructor because gtest runs that before SetUp.
    TrueColourProgram() { bits_per_pixel_ = 24; }

    // A render, then Animate Colors, which the depth refuses: the next step
    // finds its message up. `idle` is what was live before the command.
    void ChooseAnimateAfterARender(platform::LiveObjects& idle) {
        Start();
        Then([&] {
            // Counted after the render, so the objects the picture needs are included and a
            // difference later comes from the command.
            idle = platform::live_objects();
            Menu('P', 'A');
        });
    }
};

TEST_F(TrueColourProgram, CyclingIsRefusedWithTheDepthInTheMessage) {
    platform::LiveObjects idle{};
    ChooseAnimateAfterARender(idle);
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text,
                  "Palette animation is only possible in 256 color mode.\nBits per pixel = 24");
        EXPECT_EQ(platform::shown_messages()[0].caption, "Error");
        // Without an owner the main window is not disabled, which is what lets the menu be used
        // while the message is up.
        EXPECT_EQ(platform::shown_messages()[0].owner, nullptr);
        host_->press(VK_RETURN);
    });
    Then([&] {
        // A refused command leaves no timer running and no DC kept for cycling.
        EXPECT_EQ(TimerOn, 0);
        EXPECT_EQ(hdcCycle, nullptr);
        EXPECT_EQ(platform::live_objects(), idle) << "the check gave back its DC";
        // The picture shows its own colours on the true-colour display.
        for (int x = 0; x < 392; x += 11) {
            RGBQUAD q = TableEntry(PixelAt(x, 10));
            platform::Rgb s = ScreenAt(x, 315 - 10);
            ASSERT_EQ(s, (platform::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}));
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Animate Colors chosen again, by mouse, while the depth message is up:
// each check has a DC of its own and gives it back.
TEST_F(TrueColourProgram, AnimateChosenDuringTheDepthMessageLeavesNoDC) {
    platform::LiveObjects idle{};
    ChooseAnimateAfterARender(idle);
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        ClickMenu(2, 6);  // Palette > Animate Colors
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 2u) << "the second check says so too";
        // The second box was opened from within the first one's wait, so it is closed first.
        ClickButton(platform::shown_messages()[1].box, IDOK);
    });
    Then([&] { ClickButton(platform::shown_messages()[0].box, IDOK); });
    Then([&] {
        EXPECT_EQ(GetActiveWindow(), Main());
        EXPECT_EQ(TimerOn, 0);
        EXPECT_EQ(platform::live_objects(), idle) << "both checks gave back their DCs";
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
