// Dialog boxes on the headless host, driven by real keys and clicks: the
// program's two templates with stand-in procedures that fill the same
// texts as the program's, the keyboard interface, the edit fields, the
// modal loop and what a dialog gives back.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/instance.h"
#include "platform/display/png.h"
#include "tests/dialog_fixture.h"
#include "window/vorn.h"

namespace {

// What the procedures saw: the command ids of button presses.
std::vector<int> g_commands;
// What OptionsProc answers to WM_INITDIALOG. TRUE lets the dialog manager give the focus to the
// first tab stop; FALSE keeps the focus that the procedure set itself. SetUp puts it back to TRUE,
// so a test may change it and leave it changed.
bool g_init_returns = TRUE;

// Ends with 10 or 20 rather than with the command id, so a test that sees 10 knows that the value
// given to EndDialog came back through DialogBox, and not merely IDOK.
BOOL CALLBACK OptionsProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Several tests rely on these exact texts and their lengths: the top field holds 12
        // characters, the left one 13. Change them together with the expected selections, counts
        // and edited texts below.
        SetDlgItemText(hdlg, IDC_ITERATIONS, "256");
        SetDlgItemText(hdlg, IDC_TOP, "1.3000000000");
        SetDlgItemText(hdlg, IDC_LEFT, "-2.0000000000");
        SetDlgItemText(hdlg, IDC_BOTTOM, "-1.3000000000");
        SetDlgItemText(hdlg, IDC_RIGHT, "0.8000000000");
        if (!g_init_returns) SetFocus(GetDlgItem(hdlg, IDC_TOP));
        return g_init_returns;
    case WM_COMMAND:
        // Edit fields send WM_COMMAND too, with a notification code in the high word, for instance
        // when SetDlgItemText changes them. Without this check their ids would land in g_commands.
        // BN_CLICKED is 0, so the commands that Enter and Esc give pass as well.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        g_commands.push_back(LOWORD(wParam));
        // EndDialog only records the result and asks the modal loop to stop; the procedure still
        // returns normally, and DialogBox hands the value to its caller.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hdlg, LOWORD(wParam) == IDOK ? 10 : 20);
        return TRUE;
    default: return FALSE;
    }
}

// Like the program's About procedure: artwork drawn with GetDC in WM_PAINT,
// then FALSE so that the default processing follows; Esc does nothing.
BOOL CALLBACK AboutProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(hdlg, IDC_CREDITS, "A paragraph of credits.\nA second line.");
        SetDlgItemText(hdlg, IDC_VERSION, "1.1");
        SetDlgItemText(hdlg, IDC_BUILDDATE, "Jan 23 1995");
        return TRUE;
    case WM_PAINT: {
        HDC dc = GetDC(hdlg);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT r{20, 20, 60, 60};
        FillRect(dc, &r, red);
        // FillRect takes the brush as an argument and never selects it into the DC, so it can be
        // deleted before the DC is released.
        DeleteObject(red);
        ReleaseDC(hdlg, dc);
        // Nothing here calls BeginPaint, so the window still counts as needing paint. Returning
        // FALSE lets the default processing validate it; with TRUE, WM_PAINT would come again and
        // again.
        return FALSE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        g_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK) {
            EndDialog(hdlg, 1);
            return TRUE;
        }
        // IDCANCEL ends up here: it has been recorded in g_commands but closes nothing, which is
        // how a test can see that Esc arrived although the dialog stays up.
        return FALSE;
    default: return FALSE;
    }
}

class DialogTest : public DialogFixture {
public:
    void SetUp() override {
        // The base must run first, since it sets up the host and the owner window that Options and
        // About use. The globals are reset here because the procedures are plain functions and
        // cannot reach the fixture.
        DialogFixture::SetUp();
        g_commands.clear();
        g_init_returns = TRUE;
    }
    // Blocks in the modal loop until the dialog ends, so the steps have to be handed to Script
    // before this is called.
    int Options() { return DialogBox(nullptr, IDD_OPTIONS, owner, OptionsProc); }
    int About() { return DialogBox(nullptr, IDD_ABOUT, owner, AboutProc); }
};

TEST_F(DialogTest, TabAndShiftTabRunOverTheTabStopsInTemplateOrder) {
    std::vector<int> order;
    std::vector<std::function<void()>> s;
    s.push_back([&] { order.push_back(FocusId()); });
    // The key and the look at the focus are separate steps: a key only takes effect once the
    // program has gone back to its message loop, and the next step runs when that loop waits
    // again. There are seven tab stops, so the seventh Tab wraps round to IDOK.
    for (int i = 0; i < 7; ++i) s.push_back([&] { host->press(VK_TAB); }), s.push_back([&] { order.push_back(FocusId()); });
    for (int i = 0; i < 2; ++i)
        s.push_back([&] { PressWithShift(VK_TAB); }), s.push_back([&] { order.push_back(FocusId()); });
    s.push_back([&] { host->press(VK_ESCAPE); });
    Script(s);
    EXPECT_EQ(Options(), 20);
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, IDC_ITERATIONS, IDC_TOP, IDC_LEFT, IDC_BOTTOM, IDC_RIGHT, IDOK,
                                       IDC_RIGHT, IDC_BOTTOM}));
}

TEST_F(DialogTest, TabSelectsAllOfAFieldButTheMouseOnlyPlacesTheCaret) {
    LRESULT by_tab = 0, by_click = 0;
    HWND dlg = nullptr;
    // The focus starts on OK, so three Tabs pass Cancel and the iterations field and reach the top
    // field.
    Script({[&] { host->press(VK_TAB), host->press(VK_TAB), host->press(VK_TAB); },
            [&] {
                dlg = Up();
                // EM_GETSEL packs the start of the selection in the low word and its end in the
                // high word. All 12 characters selected gives MAKELONG(0, 12); an empty selection
                // has both halves equal, at the caret.
                by_tab = SendDlgItemMessage(dlg, IDC_TOP, EM_GETSEL, 0, 0);
                ClickItem(dlg, IDC_LEFT, 3);  // just inside the left edge
            },
            [&] {
                by_click = SendDlgItemMessage(dlg, IDC_LEFT, EM_GETSEL, 0, 0);
                host->type("7");
            },
            [&] { host->press(VK_ESCAPE); }});
    Options();
    EXPECT_EQ(by_tab, MAKELONG(0, 12)) << "all of 1.3000000000";
    EXPECT_EQ(by_click, MAKELONG(0, 0));
}

// One way to end the Options dialog, with the result and the button commands it must give. The
// actions capture nothing and get the running test as an argument, so the table needs no reference
// to it.
struct Closer {
    const char* name;
    std::function<void(DialogTest&)> act;
    int result;
    std::vector<int> commands;
};

TEST_F(DialogTest, EnterEscTheSystemMenuAndTheButtonsEndTheOptionsDialog) {
    // Enter presses the default button, which is OK while the focus is on OK or in a field. A push
    // button with the focus becomes the default itself, hence IDCANCEL and 20 for Enter on Cancel.
    const Closer cases[] = {
        {"Enter", [](DialogTest& t) { t.host->press(VK_RETURN); }, 10, {IDOK}},
        {"Esc", [](DialogTest& t) { t.host->press(VK_ESCAPE); }, 20, {IDCANCEL}},
        {"click on Cancel", [](DialogTest& t) { t.ClickItem(Up(), IDCANCEL); }, 20, {IDCANCEL}},
        {"click on OK", [](DialogTest& t) { t.ClickItem(Up(), IDOK); }, 10, {IDOK}},
        {"Space on Cancel", [](DialogTest& t) { t.host->press(VK_TAB), t.host->press(VK_SPACE); }, 20, {IDCANCEL}},
        {"Enter in a field", [](DialogTest& t) { t.ClickItem(Up(), IDC_BOTTOM), t.host->press(VK_RETURN); }, 10, {IDOK}},
        {"Enter on Cancel", [](DialogTest& t) { t.host->press(VK_TAB), t.host->press(VK_RETURN); }, 20, {IDCANCEL}},
    };
    for (const Closer& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not for each case, so commands of the case before
        // would otherwise still be in the list.
        g_commands.clear();
        Script({[&] { c.act(*this); }});
        EXPECT_EQ(Options(), c.result);
        EXPECT_EQ(g_commands, c.commands);
    }
}

TEST_F(DialogTest, CloseOnTheSystemMenuIsCancel) {
    // Alt+Space opens the system menu, which waits for input in a loop of its own; that wait plays
    // the second step, where C picks Close. The dialog turns the close into an IDCANCEL command,
    // so the procedure ends it with 20.
    Script({[&] { host->press_with_alt(VK_SPACE); }, [&] { host->press('C'); }});
    EXPECT_EQ(Options(), 20);
    EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogTest, EscLeavesTheAboutDialogOpenAndEnterClosesIt) {
    bool still_up = false;
    // Checking for a live window is not enough: had Esc closed the dialog, the owner would be the
    // active window and would pass IsWindow too.
    Script({[&] { host->press(VK_ESCAPE); }, [&] { still_up = IsWindow(Up()) && Up() != owner; host->press(VK_RETURN); }});
    EXPECT_EQ(About(), 1);
    EXPECT_TRUE(still_up);
    EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL, IDOK}));
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogIsUpAndEnabledAfter) {
    BOOL enabled_during = TRUE;
    HWND active_during = nullptr;
    Script({[&] {
                enabled_during = IsWindowEnabled(owner);
                active_during = GetActiveWindow();
                RECT r;
                GetWindowRect(owner, &r);
                // The owner covers 100 to 500 across and 80 to 480 down, so this hits 490, 470.
                // The dialog's client area is 336 by 190 and starts near the owner's top left, so
                // the point lies on the owner and not under the dialog.
                host->click(r.right - 10, r.bottom - 10);  // a click on the owner is refused
            },
            [&] { host->press(VK_RETURN); }});
    EXPECT_EQ(Options(), 10);
    EXPECT_FALSE(enabled_during);
    EXPECT_NE(active_during, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Activation comes back to the owner only if it is enabled again before the dialog window goes
    // away, because a disabled window is passed over when the next active one is chosen.
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_FALSE(IsWindow(active_during));
}

TEST_F(DialogTest, DialogsArePlacedInDialogUnitsFromTheOwnersClientArea) {
    // Expected place and client size in pixels. A horizontal dialog unit is a quarter of the
    // font's average character width, a vertical one an eighth of its height. The Options width is
    // 224 * 6 / 4 = 336; its height, 117 * 13 / 8 = 190.1, is rounded to 190 by adding 4 before
    // the division.
    struct Place {
        const char* name;
        int x, y, width, height;
        bool sysmenu;
    };
    // MS Sans Serif 8 measures 6 x 13, System 10 measures 8 x 16.
    const Place cases[] = {{IDD_OPTIONS, 2 * 6 / 4, 16 * 13 / 8, 224 * 6 / 4, (117 * 13 + 4) / 8, true},
                           {IDD_ABOUT, 13 * 8 / 4, -7 * 16 / 8, 239 * 8 / 4, 206 * 16 / 8, false}};
    for (const Place& p : cases) {
        SCOPED_TRACE(p.name);
        POINT origin{0, 0}, owner_origin{0, 0};
        RECT client{};
        int hit = 0;
        Script({[&] {
            HWND d = Up();
            ClientToScreen(d, &origin);
            ClientToScreen(owner, &owner_origin);
            GetClientRect(d, &client);
            RECT frame;
            GetWindowRect(d, &frame);
            // Six pixels in from the top left corner of the frame is on the system menu box when
            // the dialog has one, and on the bare caption when it has not.
            hit = platform::hit_test(*platform::find_window(d), frame.left + 6, frame.top + 6);
            host->press(VK_RETURN);
        }});
        DialogBox(nullptr, p.name, owner, p.sysmenu ? OptionsProc : AboutProc);
        // Both origins are those of client areas, in screen coordinates, so the owner's own
        // position, border and caption cancel out. The About dialog has a negative y, -14, and
        // starts above the owner's client area.
        EXPECT_EQ(origin.x - owner_origin.x, p.x);
        EXPECT_EQ(origin.y - owner_origin.y, p.y);
        EXPECT_EQ(client.right, p.width);
        EXPECT_EQ(client.bottom, p.height);
        EXPECT_EQ(hit, p.sysmenu ? HTSYSMENU : HTCAPTION);
    }
}

TEST_F(DialogTest, AFieldWithoutAutoScrollTakesOnlyWhatItsWidthShows) {
    std::string typed, after_more;
    Script({[&] { host->press(VK_TAB), host->press(VK_TAB); },  // the iterations field, all selected
            [&] { host->type("1234567890123"); },
            [&] { typed = ItemText(Up(), IDC_ITERATIONS); host->type("9"); },
            [&] { after_more = ItemText(Up(), IDC_ITERATIONS); host->press(VK_ESCAPE); }});
    Options();
    // How many digits fit depends on the font and the field's width, so the test sets bounds
    // instead of a number: at least 5, and fewer than the 13 offered, which shows that some were
    // refused. What was taken must be the beginning of what was typed.
    ASSERT_GE(typed.size(), 5u) << "65535 fits";
    EXPECT_LT(typed.size(), 13u);
    EXPECT_EQ(typed, std::string("1234567890123").substr(0, typed.size()));
    EXPECT_EQ(after_more, typed) << "a full field takes nothing more";
}

TEST_F(DialogTest, GetDlgItemTextCutsTheTextAtTheBufferSize) {
    // The size counts the terminating zero and the returned count does not: 5 leaves room for 4
    // characters, 1 for the zero alone, and 14 is the smallest size that holds all 13.
    struct Case {
        int size;
        const char* text;
        int count;
    };
    const Case cases[] = {{80, "-2.0000000000", 13}, {5, "-2.0", 4}, {1, "", 0}, {14, "-2.0000000000", 13}};
    std::vector<std::pair<std::string, int>> got;
    std::string long_text(100, '7'), long_got;
    // Both start at values that a correct call must replace: for an id that no control has, the
    // buffer has to become empty and the count 0.
    char missing[8] = "x";
    int missing_count = -1;
    Script({[&] {
        HWND d = Up();
        for (const Case& c : cases) {
            char buffer[80];
            // Filled with a visible character so that bytes the call left alone stand out: a text
            // that was cut but not ended at the right place would be followed by '#' in the
            // result.
            std::memset(buffer, '#', sizeof buffer);
            int n = GetDlgItemText(d, IDC_LEFT, buffer, c.size);
            got.push_back({std::string(buffer), n});
        }
        // The width limit holds for what the user types or pastes, not for this call. All 100
        // characters are kept, and only the 80-byte buffer below cuts them to 79.
        SetDlgItemText(d, IDC_TOP, long_text.c_str());
        char buffer[80];
        GetDlgItemText(d, IDC_TOP, buffer, sizeof buffer);
        long_got = buffer;
        missing_count = GetDlgItemText(d, 999, missing, sizeof missing);
        host->press(VK_ESCAPE);
    }});
    Options();
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, cases[i].text);
        EXPECT_EQ(got[i].second, cases[i].count);
    }
    EXPECT_EQ(long_got, long_text.substr(0, 79)) << "a text the program sets is kept whole";
    EXPECT_EQ(missing_count, 0);
    EXPECT_STREQ(missing, "");
}

TEST_F(DialogTest, EditingKeysChangeTheFieldAsTyped) {
    // Each case gets a dialog of its own, so edits do not add up. Input that has no place in the
    // program's character set is dropped without a substitute: four characters from the input
    // method, one of them not in the set, leave three bytes.
    struct Case {
        const char* name;
        std::function<void(DialogTest&)> keys;
        const char* text;
    };
    // The top field starts as 1.3000000000, all selected by Tab.
    const Case cases[] = {
        {"typing replaces the selection", [](DialogTest& t) { t.host->type("0.5"); }, "0.5"},
        {"End, Backspace twice", [](DialogTest& t) { t.host->press(VK_END), t.host->press(VK_BACK), t.host->press(VK_BACK); },
         "1.30000000"},
        {"Home, Delete, typing", [](DialogTest& t) { t.host->press(VK_HOME), t.host->press(VK_DELETE), t.host->type("9"); },
         "9.3000000000"},
        {"Right, Left, typing", [](DialogTest& t) {
             // Home puts the caret at 0, two Rights and a Left leave it at 1, so the x goes in
             // between the 1 and the point.
             t.host->press(VK_HOME), t.host->press(VK_RIGHT), t.host->press(VK_RIGHT), t.host->press(VK_LEFT);
             t.host->type("x");
         }, "1x.3000000000"},
        {"Shift+End selects to the end", [](DialogTest& t) {
             // The caret goes to 1 and Shift+End stretches the selection from there to 12; Delete
             // then leaves the first character only.
             t.host->press(VK_HOME), t.host->press(VK_RIGHT), t.PressWithShift(VK_END), t.host->press(VK_DELETE);
         }, "1"},
        {"a click places the caret", [](DialogTest& t) { t.ClickItem(Up(), IDC_TOP, 3), t.host->type("-"); }, "-1.3000000000"},
        // Typed characters come from the host as code points and reach the
        // field in the program's set, Windows-1252.
        {"a key that types the euro sign (AltGr+E)", [](DialogTest& t) { t.host->key_down('E', 0x20AC), t.host->key_up('E'); },
         "\x80"},
        {"an input method's characters, but for one the set lacks", [](DialogTest& t) { t.host->type("é€™中"); },
         "\xE9\x80\x99"},
        {"malformed UTF-8 from an input method types nothing, not a character it imitates",
         [](DialogTest& t) { t.host->type("1\xC0\xAF" "2\xED\xA0\x80" "3"); }, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        Script({[&] { host->press(VK_TAB), host->press(VK_TAB), host->press(VK_TAB); },
                [&] { c.keys(*this); },
                [&] { text = ItemText(Up(), IDC_TOP); host->press(VK_ESCAPE); }});
        Options();
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(DialogTest, CtrlCAndCtrlVCopyAndPasteThroughTheClipboard) {
    std::string pasted;
    Script({[&] { for (int i = 0; i < 4; ++i) host->press(VK_TAB); },  // the left field, all selected
            [&] { PressWithCtrl('C'); },
            [&] { host->press(VK_TAB); },  // the bottom field, all selected
            [&] { PressWithCtrl('V'); },
            [&] { pasted = ItemText(Up(), IDC_BOTTOM); host->press(VK_ESCAPE); }});
    Options();
    // Tab had selected the whole bottom field, so the paste replaces -1.3000000000 instead of
    // being inserted into it.
    EXPECT_EQ(pasted, "-2.0000000000");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

// Where the desktop gives another program's text only when asked, a paste
// asks for it first: what it gives replaces the clipboard's text, in the
// program's set; when it gives nothing, the program's own text pastes.
TEST_F(DialogTest, APasteTakesTheDesktopsTextWhenAnotherProgramGivesIt) {
    // Pasted text is converted differently from typed input: a character the set lacks turns into
    // one '?' however many bytes it took, and so does a malformed byte, where typing drops both.
    // An empty optional stands for a desktop that gives nothing.
    struct Case {
        const char* name;
        std::optional<std::string> desktop;
        bool shift_insert;
        const char* pasted;
    } cases[] = {
        {"Ctrl+V, another program's text", "0.25", false, "0.25"},
        {"Shift+Insert, another program's text", "0.25", true, "0.25"},
        {"in Windows-1252, '?' for what it lacks", "1\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xFF", false, "1\xE9\x80??"},
        {"nothing from the desktop: the program's own", std::nullopt, false, "-2.0000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        platform::set_desktop_text_hook([&]() -> std::optional<std::string> {
            ++asked;
            return c.desktop;
        });
        std::string pasted;
        Script({[&] { for (int i = 0; i < 4; ++i) host->press(VK_TAB); },  // the left field, all selected
                [&] { PressWithCtrl('C'); },
                [&] { host->press(VK_TAB); },  // the bottom field, all selected
                [&] { c.shift_insert ? PressWithShift(VK_INSERT) : PressWithCtrl('V'); },
                [&] { pasted = ItemText(Up(), IDC_BOTTOM); host->press(VK_ESCAPE); }});
        Options();
        // The hook refers to locals of this pass of the loop, asked among them, so it has to be
        // removed before they go out of scope; a later paste would otherwise call it with dangling
        // references.
        platform::set_desktop_text_hook({});
        EXPECT_EQ(pasted, c.pasted);
        EXPECT_EQ(asked, 1) << "asked once, by the paste; a copy asks nothing";
    }
}

// A text longer than a field can show pastes as much of its start as the
// field holds: the field then has no room for one more character.
TEST_F(DialogTest, ALongPasteKeepsAllOfItsStartThatFits) {
    const std::string offered(5000, '7');
    platform::set_desktop_text_hook([&]() -> std::optional<std::string> { return offered; });
    std::string pasted, after;
    Script({[&] { for (int i = 0; i < 5; ++i) host->press(VK_TAB); },  // the bottom field, all selected
            [&] { PressWithCtrl('V'); },
            [&] { pasted = ItemText(Up(), IDC_BOTTOM); host->press('7'); },
            [&] { after = ItemText(Up(), IDC_BOTTOM); host->press(VK_ESCAPE); }});
    Options();
    platform::set_desktop_text_hook({});
    EXPECT_GT(pasted.size(), 5u);
    EXPECT_LT(pasted.size(), offered.size());
    EXPECT_EQ(pasted, offered.substr(0, pasted.size()));
    EXPECT_EQ(after, pasted) << "the field was full";
}

// A field that scrolls shows, after each key, the text from the first
// start on from which the rest up to the caret fits its width: after a
// long paste and after End, from the farthest in such a start; after Home,
// from the beginning; and it stays put while the caret moves back inside
// what it shows.
TEST_F(DialogTest, AScrollingFieldShowsAsMuchAsFitsUpToTheCaret) {
    std::string offered;
    // Wide and narrow characters are mixed so that the first visible character cannot be found by
    // dividing the width by a fixed character size. The result is 5000 characters long.
    for (int i = 0; i < 1000; ++i) offered += "W1i m";
    platform::set_desktop_text_hook([&]() -> std::optional<std::string> { return offered; });
    HWND field = nullptr;
    // Whether the text from `from` to the caret fits the field's width.
    auto fits = [&](size_t from) {
        const platform::ControlState& c = platform::control_state(field);
        RECT rc;
        GetClientRect(field, &rc);
        std::string_view text = platform::find_window(field)->text;
        return platform::text_width(c.font, text.substr(from, c.caret - from)) <= rc.right - 4;  // 2 a side
    };
    // What the field showed after one key: its first visible character, the caret, whether the
    // text between them fits, and whether no earlier start would have fitted as well.
    struct Seen {
        size_t first, caret;
        bool fits, farthest;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        const platform::ControlState& c = platform::control_state(field);
        // The test for 0 has to come first: first is unsigned, and taking 1 from 0 would wrap
        // round to a huge position.
        seen.push_back({c.first, c.caret, fits(c.first), c.first == 0 || !fits(c.first - 1)});
    };
    Script({[&] {
                field = GetDlgItem(Up(), IDC_TOP);
                // The template's field does not scroll, so the style is added while the dialog is
                // up, before the paste that depends on it.
                SetWindowLong(field, GWL_STYLE, GetWindowLong(field, GWL_STYLE) | ES_AUTOHSCROLL);
                for (int i = 0; i < 3; ++i) host->press(VK_TAB);  // the top field, all selected
            },
            [&] { PressWithCtrl('V'); },
            [&] { look(), host->press(VK_HOME); },
            [&] { look(), host->press(VK_END); },
            [&] { look(), host->press(VK_LEFT), host->press(VK_LEFT), host->press(VK_LEFT); },
            [&] { look(), host->press(VK_ESCAPE); }});
    Options();
    platform::set_desktop_text_hook({});
    ASSERT_EQ(seen.size(), 4u);
    const char* after[] = {"the paste", "Home", "End", "Left three times"};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(after[i]);
        EXPECT_TRUE(seen[i].fits);
        // After the three Lefts the caret is nearer to the start while the view has not moved, so
        // an earlier start might fit too; only the other three views must reach as far back as
        // possible.
        if (i != 3) {
            EXPECT_TRUE(seen[i].farthest);
        }
    }
    EXPECT_EQ(seen[0].caret, offered.size()) << "a scrolling field takes the whole text";
    EXPECT_GT(seen[0].first, 0u);
    EXPECT_EQ(seen[1].first, 0u);
    EXPECT_EQ(seen[2].first, seen[0].first);
    EXPECT_EQ(seen[3].first, seen[2].first);
    EXPECT_EQ(seen[3].caret, offered.size() - 3);
}

TEST_F(DialogTest, WithoutTrueFromInitDialogTheFocusStaysWhereTheProcedureLeftIt) {
    g_init_returns = FALSE;
    int focus = 0;
    Script({[&] { focus = FocusId(); host->press(VK_ESCAPE); }});
    Options();
    EXPECT_EQ(focus, IDC_TOP) << "the procedure's choice, not the first tab stop";
}

TEST_F(DialogTest, TheAboutArtworkDrawnInPaintSurvivesTheDefaultPainting) {
    // Reads the host's screen and not the window's DC, so it sees what is really displayed. The
    // point 40, 40 used below is the middle of the square that AboutProc fills from 20 to 60.
    auto red_at = [&](HWND d, int x, int y) {
        POINT p{x, y};
        ClientToScreen(d, &p);
        platform::Rgb c = host->screen_at(p.x, p.y);
        return c.r == 255 && c.g == 0 && c.b == 0;
    };
    bool first = false, again = false, white = false, frame_black = false;
    Script({[&] {
                HWND d = Up();
                first = red_at(d, 40, 40);
                POINT p{300, 100};
                ClientToScreen(d, &p);
                platform::Rgb c = host->screen_at(p.x, p.y);
                white = c.r == 255 && c.g == 255 && c.b == 255;
                // With the 8 by 16 font of this dialog a unit is two pixels both ways, so unit 4,
                // 83 is pixel 8, 166; the added 1 steps along the line, off its corner.
                POINT f{4 * 2 + 1, 83 * 2};  // the top line of the credits frame
                ClientToScreen(d, &f);
                platform::Rgb k = host->screen_at(f.x, f.y);
                frame_black = k.r == 0 && k.g == 0 && k.b == 0;
                // TRUE asks for the background to be erased as well. The repaint happens after
                // this step returns, so the next step is the first that can see its result.
                InvalidateRect(d, nullptr, TRUE);
            },
            [&] { again = red_at(Up(), 40, 40); host->press(VK_RETURN); }});
    About();
    EXPECT_TRUE(first);
    EXPECT_TRUE(again) << "a repaint erases first and keeps the artwork";
    EXPECT_TRUE(white);
    EXPECT_TRUE(frame_black);
}

TEST_F(DialogTest, ADialogGivesBackEverythingItTook) {
    Script({[&] { host->type("1"); host->press(VK_TAB); }, [&] { host->press(VK_RETURN); }});
    Options();
    Script({[&] { host->press(VK_RETURN); }});
    About();
    // The count to compare with was taken in SetUp after the owner was created and shown, so the
    // owner's own objects are not mistaken for something a dialog left behind.
    EXPECT_EQ(platform::live_objects(), before);
    EXPECT_EQ(platform::stacking_order().size(), 1u) << "only the owner is left";
}

TEST_F(DialogTest, AMissingTemplateOrOwnerFailsWithoutShowingAnything) {
    Script({});
    EXPECT_EQ(DialogBox(nullptr, "NoSuchDlg", owner, OptionsProc), -1);
    // A handle that is not null but belongs to no window. Null would not do here, since a dialog
    // may have no owner.
    EXPECT_EQ(DialogBox(nullptr, IDD_OPTIONS, reinterpret_cast<HWND>(uintptr_t(0x7777)), OptionsProc), -1);
    EXPECT_FALSE(EndDialog(owner, 1)) << "the owner is no dialog";
    EXPECT_EQ(platform::stacking_order().size(), 1u);
    EXPECT_EQ(platform::live_objects(), before);
}

TEST_F(DialogTest, WhenTheInputEndsTheDialogGivesUpAndSaysSo) {
    // With no steps the host's idle callback returns false at once, which tells the modal loop
    // that no input will ever come. The loop must then end with -1 instead of hanging, and still
    // enable the owner and free what it took.
    Script({});
    EXPECT_EQ(Options(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(platform::live_objects(), before);
}

// Pictures of both dialogs, with the program's own procedures, for the
// documentation: written where VORN_SCREENSHOT_DIR says, when it is set.
TEST_F(DialogTest, Screenshots) {
    const char* dir = std::getenv("VORN_SCREENSHOT_DIR");
    hInstance = platform::program_instance();  // as the start-up code sets it
    struct Shot {
        const char* name;
        DLGPROC proc;
        const char* file;
    };
    const Shot shots[] = {{IDD_OPTIONS, OPTIONSDLGPROC, "options-dialog.png"},
                          {IDD_ABOUT, ABOUTDLGPROC, "about-dialog.png"}};
    for (const Shot& s : shots) {
        bool written = false;
        Script({[&] {
            RECT r;
            GetWindowRect(Up(), &r);
            std::vector<uint8_t> rgb;
            // Goes over the whole window, frame and caption included, row by row from the top.
            // Right and bottom are exclusive, so the buffer ends up with exactly width * height *
            // 3 bytes, as the size passed to the PNG writer implies.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    platform::Rgb c = host->screen_at(x, y);
                    rgb.insert(rgb.end(), {c.r, c.g, c.b});
                }
            // The temporary string from TempDir lives until the end of this statement, and its
            // characters are copied into path before that, so the pointer is not used after it.
            std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + s.file;
            written = platform::write_png_rgb(path, r.right - r.left, r.bottom - r.top, rgb.data());
            host->press(VK_RETURN);
        }});
        // The step above runs inside this call, once the dialog first waits for input, so written
        // has its final value when the call returns.
        DialogBox(platform::program_instance(), s.name, owner, s.proc);
        EXPECT_TRUE(written) << s.file;
    }
}

}  // namespace
