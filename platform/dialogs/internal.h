// What the dialog manager shares with its controls and the message box:
// the record of each dialog, the record of each control, the classes, and
// the small drawing helpers that paint controls in the system colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs/dialogs.h"
#include "platform/display/surface.h"
#include "platform/gdi/fonts.h"
#include "platform/windows/windows.h"

namespace platform {

constexpr const char* kDialogClass = "#32770";
constexpr const char* kButtonClass = "Button";
constexpr const char* kEditClass = "Edit";
constexpr const char* kStaticClass = "Static";

// Registers the dialog class and the control classes (once).
void register_dialog_classes();

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;       // the template's font, deleted with the dialog
    DialogBaseUnits units{8, 16};
    HWND saved_focus = nullptr; // the control that had the focus when the dialog was last active
    int default_id = IDOK;      // the default push button's id
    bool ended = false;
    int result = 0;
};

DialogState* find_dialog(HWND hwnd);

// Where a dialog goes: as its template says (relative to the owner's client
// area), or centred over its owner (over the screen without one).
enum class Placement : uint8_t { Template, Centred };

// Makes a dialog from a template: hidden until the caller shows it, its
// controls made, WM_INITDIALOG sent and the focus placed. Null when the
// owner is no window or a window cannot be made.
HWND create_dialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                   Placement placement);

// Shows a dialog made by create_dialog and runs its modal loop, then
// destroys it. Returns the EndDialog result, or -1 when the loop ended
// without one.
int run_dialog(HWND dialog);

// A dialog made and run from a template in memory, as DialogBox does with
// the program's named templates.
int dialog_box_indirect(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param);

// The push button that Enter presses now: the focused push button, or else
// the dialog's default one. Null when there is none.
HWND current_default_button(HWND dialog);
// Buttons draw the default look when they are the current default button;
// a focus change inside a dialog redraws them.
void refresh_default_look(HWND dialog);
// Focus by the keyboard: an edit field taken by Tab has its text selected.
void focus_control(HWND control, bool select_all);

// The record every control keeps beside its window.
struct ControlState {
    HFONT font = nullptr;  // the dialog's, never deleted by the control
    // Push buttons.
    bool pushed = false, tracking = false, space_down = false;
    // Static icons.
    HICON icon = nullptr;
    // Edit fields: the caret, the other end of the selection, the first
    // character shown, and the longest text the user may type.
    size_t caret = 0, anchor = 0, first = 0;
    size_t limit = 30000;
    bool focused = false, dragging = false;
};

ControlState& control_state(HWND hwnd);
void forget_control(HWND hwnd);
// The messages every control class answers the same way: the font, and
// forgetting the record at the end. Returns true when it answered.
bool common_control_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Tells the parent dialog about a control event, as WM_COMMAND.
void notify_parent(HWND control, WORD code);

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A control's WM_PAINT: the paint DC from BeginPaint and the client area,
// with EndPaint when it goes out of scope.
struct ControlPaint {
    explicit ControlPaint(HWND hwnd);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    HWND hwnd;
    PAINTSTRUCT ps;
    HDC hdc;
    Rect area;
};

// Drawing helpers on a DC, in device coordinates, clipped by the DC. The
// system colours are direct pixels, so controls never change colour when
// the palette is animated.
void fill_rect(HDC hdc, const Rect& r, int sys_color);
void frame_rect(HDC hdc, const Rect& r, int sys_color);
void invert_rect(HDC hdc, const Rect& r);
void dotted_frame(HDC hdc, const Rect& r);
// Draws a control's text in its font and a system colour, transparently.
void draw_control_text(HDC hdc, HFONT font, std::string_view text, Rect r, UINT format, int sys_color);

// The width of a text in a font (0 when the font cannot be drawn), and the
// font's cell height.
int text_width(HFONT font, std::string_view text);
int font_height(HFONT font);

// Text on the clipboard, as the edit fields copy and paste it. Copying
// fails cleanly when the clipboard is held open elsewhere.
bool copy_text_to_clipboard(HWND owner, std::string_view text);
std::optional<std::string> paste_text_from_clipboard(HWND owner);

// Forgets every dialog and control record, for tests (windows first).
void reset_dialogs();

}  // namespace platform
