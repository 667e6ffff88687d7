// Message boxes on the headless host: modal over their owner, with their
// caption, text and buttons, closed by real keys and clicks, and recorded.
#include "resources/resource.h"
#include "tests/dialog_fixture.h"

namespace {

// Checks message boxes from inside and from outside. MessageBox and DialogBox do not return until
// the box or dialog has ended, so a test sets its Script first and the steps run during the call,
// where they look at the open box and press what closes it. What they gather goes into locals of
// the test and is checked after the call, together with the returned button id, the record in
// platform::shown_messages() and, in some tests, the count of live objects.
class MessageBoxTest : public DialogFixture {};

TEST_F(MessageBoxTest, ABoxIsModalWithItsCaptionTextAndOk) {
    // The window is gone when MessageBox returns, so the step copies what it sees into these.
    std::string caption, text;
    BOOL owner_enabled = TRUE;
    int text_height = 0, line_height = 0;
    HWND box = nullptr;
    Script({[&] {
        box = Up();
        char buffer[128];
        GetWindowText(box, buffer, sizeof buffer);
        caption = buffer;
        // The record exists while the box is still up; its result is checked after the call, once
        // a button has been chosen.
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].box, box);
        owner_enabled = IsWindowEnabled(owner);
        platform::Window* w = platform::find_window(box);
        // The text has no id of its own to ask for: it is the child whose id is 0xFFFF, which is
        // -1 in 16 bits.
        for (HWND c : w->children)
            if (GetDlgCtrlID(c) == 0xFFFF) {
                GetWindowText(c, buffer, sizeof buffer);
                text = buffer;
                RECT r;
                GetClientRect(c, &r);
                // A client rectangle starts at 0, so its bottom is the height.
                text_height = r.bottom;
            }
        // The line height comes from the font that the box itself reports, so the check on two
        // lines holds for whatever font is used.
        line_height = platform::font_height(reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)));
        EXPECT_TRUE(GetDlgItem(box, IDOK));
        EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
        host->press(VK_RETURN);
    }});
    EXPECT_EQ(MessageBox(owner, "The first line.\nThe second line.", "Caption", MB_OK), IDOK);
    EXPECT_EQ(caption, "Caption");
    EXPECT_EQ(text, "The first line.\nThe second line.");
    EXPECT_GE(text_height, 2 * line_height) << "both lines are shown";
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(box));
    ASSERT_EQ(platform::shown_messages().size(), 1u);
    EXPECT_EQ(platform::shown_messages()[0].result, IDOK);
    EXPECT_EQ(platform::shown_messages()[0].owner, owner);
    // Whatever the box created must be given back, so the count equals the one taken before it.
    EXPECT_EQ(platform::live_objects(), before);
}

TEST_F(MessageBoxTest, EnterEscSpaceOrAClickOnOkClosesIt) {
    struct Closer {
        const char* name;
        // The fixture is passed as an argument because the lambdas in the table capture nothing.
        std::function<void(MessageBoxTest&)> act;
    };
    const Closer cases[] = {
        {"Enter", [](MessageBoxTest& t) { t.host->press(VK_RETURN); }},
        {"Esc", [](MessageBoxTest& t) { t.host->press(VK_ESCAPE); }},
        {"Space", [](MessageBoxTest& t) { t.host->press(VK_SPACE); }},
        {"click on OK", [](MessageBoxTest& t) { t.ClickItem(Up(), IDOK); }},
        {"Close on the system menu", [](MessageBoxTest& t) { t.host->press_with_alt(VK_F4); }},
    };
    for (const Closer& c : cases) {
        SCOPED_TRACE(c.name);
        Script({[&] { c.act(*this); }});
        // With OK as the single button, Esc and Close also answer IDOK, not IDCANCEL.
        EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
        // This tells a box closed by the step's input from one that ended without it.
        EXPECT_TRUE(ScriptDone());
    }
}

TEST_F(MessageBoxTest, TheButtonSetsAnswerWithTheirIds) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<UINT> keys;
        int result;
    };
    // The keys follow the focus. In Yes/No/Cancel it starts on Yes, two Tabs move it to No and
    // then Cancel, and Enter presses the focused button. In Retry/Cancel the Right arrow moves it
    // to Cancel and Space presses it.
    const Case cases[] = {
        {"OK/Cancel, Esc", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"OK/Cancel, Enter", MB_OKCANCEL, {VK_RETURN}, IDOK},
        {"Yes/No, Esc does nothing, Enter is Yes", MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
        {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"Yes/No/Cancel, Tab twice", MB_YESNOCANCEL, {VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL},
        {"Retry/Cancel, Right arrow", MB_RETRYCANCEL, {VK_RIGHT, VK_SPACE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::function<void()>> s;
        for (UINT k : c.keys) s.push_back([&, k] { host->press(k); });
        Script(s);
        EXPECT_EQ(MessageBox(owner, "Question?", "Caption", c.type), c.result);
    }
}

TEST_F(MessageBoxTest, WithoutAnOwnerTheBoxIsCentredOnTheScreen) {
    RECT with{}, without{}, owner_rect{};
    GetWindowRect(owner, &owner_rect);
    // The rectangle must be read before Enter, which destroys the box.
    Script({[&] { GetWindowRect(Up(), &without); host->press(VK_RETURN); }});
    MessageBox(nullptr, "No owner.", "Caption", MB_OK);
    Script({[&] { GetWindowRect(Up(), &with); host->press(VK_RETURN); }});
    MessageBox(owner, "An owner.", "Caption", MB_OK);
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // The tolerance of 1 allows for halves lost in integer division when a size is odd.
    EXPECT_NEAR(centre(without).x, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR(centre(without).y, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_NEAR(centre(with).x, centre(owner_rect).x, 1);
    EXPECT_NEAR(centre(with).y, centre(owner_rect).y, 1);
}

// A dialog procedure whose OK complains and leaves the dialog open, so that a box can be shown
// over it; Cancel is the way out.
BOOL CALLBACK AskingProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM) {
    // TRUE lets the dialog manager give the first control the focus.
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        MessageBox(hdlg, "Re-enter the top coordinate.", "Error", MB_OK);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        // The 2 becomes DialogBox's return value, which the test checks to know that the dialog
        // ended this way.
        EndDialog(hdlg, 2);
        return TRUE;
    }
    return FALSE;
}

TEST_F(MessageBoxTest, ABoxOverADialogDisablesItAndGivesTheFocusBack) {
    BOOL dialog_enabled = TRUE;
    HWND dialog = nullptr;
    int focus_after = 0;
    // The click puts the focus on the top field, which is what must have it again once the box has
    // closed. Enter there still reaches the default button, OK.
    Script({[&] { dialog = Up(); ClickItem(dialog, IDC_TOP); },
            [&] { host->press(VK_RETURN); },  // OK: the procedure complains
            [&] { dialog_enabled = IsWindowEnabled(dialog); host->press(VK_RETURN); },
            [&] { focus_after = FocusId(); host->press(VK_ESCAPE); }});
    EXPECT_EQ(DialogBox(nullptr, IDD_OPTIONS, owner, AskingProc), 2);
    EXPECT_FALSE(dialog_enabled);
    EXPECT_EQ(focus_after, IDC_TOP);
    ASSERT_EQ(platform::shown_messages().size(), 1u);
    EXPECT_EQ(platform::shown_messages()[0].owner, dialog);
    EXPECT_EQ(platform::live_objects(), before);
}

TEST_F(MessageBoxTest, WhenNoInputWillComeTheBoxReportsNoButton) {
    // With no steps the first wait finds no input to come, and the box must end by itself instead
    // of waiting for good.
    Script({});
    // The result 0 is the id of no button, so a caller can tell it from an answer.
    EXPECT_EQ(MessageBox(nullptr, "Can't Lock hDib. (SetDIBPixel)", "DEBUG", MB_OK), 0);
    ASSERT_EQ(platform::shown_messages().size(), 1u);
    EXPECT_EQ(platform::shown_messages()[0].text, "Can't Lock hDib. (SetDIBPixel)");
    EXPECT_EQ(platform::shown_messages()[0].result, 0);
    // One top-level window is left, so the box did not stay behind.
    EXPECT_EQ(platform::stacking_order().size(), 1u);
}

}  // namespace
