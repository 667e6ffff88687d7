// The window manager's own records and the operations that the rest of the
// platform builds on: the dialog manager and controls, the menu tracker,
// the message queue and the hosts.
//
// Coordinates: a top-level window's rect is on the screen; a child's rect is
// in its parent's client coordinates. Every top-level window owns a surface
// holding its whole frame, and its children draw into that same surface at
// their own origin, clipped to their client area and their ancestors'.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/display/surface.h"
#include "platform/host/host.h"
#include "platform/windows/windows.h"

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WINDOWPROC proc = nullptr;
    int class_extra = 0, window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu_name;  // empty: no class menu
    bool has_menu_name = false;
    ATOM atom = 0;
    int windows = 0;  // live windows of the class; a class in use cannot be unregistered
    bool system = false;  // a class of the platform itself, never unregistered by the program
    bool text_field = false;  // its windows take typed text (the edit control)
    // What becomes of a window of the class whose host window another
    // program destroyed; null: it is closed, as its close command would.
    void (*host_window_gone)(HWND) = nullptr;
};

struct Window {
    HWND self = nullptr;
    std::shared_ptr<WindowClass> cls;
    WINDOWPROC proc = nullptr;
    DWORD style = 0, ex_style = 0;
    HWND parent = nullptr;  // the parent of a child window
    HWND owner = nullptr;   // the owner of a top-level window
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;   // the menu bar of a top-level window
    UINT id = 0;            // the control id of a child window
    Rect rect;              // see the note on coordinates above
    Rect restore_rect;      // the rect to go back to after minimise or maximise
    std::string text;
    bool visible = false, disabled = false, minimized = false, maximized = false;
    bool created = false, destroying = false, sized_once = false;
    bool shown_on_host = false;  // the host was last told that the window shows
    Rect update;            // the update area, in client coordinates
    bool erase = false;     // the update area still needs WM_ERASEBKGND
    std::shared_ptr<Surface> surface;  // top-level windows only
    std::vector<HWND> children;        // bottom first
    std::vector<uint8_t> extra;        // cbWndExtra bytes
    HostWindow::Kind host_kind = HostWindow::Kind::Main;
    int open_bar_item = -1;            // the menu-bar item drawn open (or selected), -1 for none
    bool sys_box_open = false;         // the system-menu box drawn open
    HMENU sys_menu = nullptr;          // made on first use
    bool active_frame = false;         // the frame drawn as active
};

// The class of the platform's own pop-up menus.
constexpr const char* kMenuClass = "#32768";

// Finds a class by name (without regard to case) or by atom.
std::shared_ptr<WindowClass> find_class(LPCSTR name);

// Windows are held by pointer, so that a record stays where it is while
// other windows are made.
HandleTable<std::unique_ptr<Window>>& window_table();
Window* find_window(HWND hwnd);
inline bool is_child(const Window& w) { return (w.style & WS_CHILD) != 0; }

// The top-level window whose surface a window draws into.
Window* top_level_of(Window* w);

// Frame widths on each side: from the style, with the caption and a menu
// bar of one line (as AdjustWindowRect reckons); and a window's own, whose
// menu bar takes as many lines as its titles need at the window's width.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets frame_insets(DWORD style, DWORD ex_style, bool has_menu_bar);
Insets frame_insets(const Window& w);
int frame_border(DWORD style, DWORD ex_style);  // the outer frame alone

// Where a window's frame and client area lie on its top-level surface, and
// the clip of its client area there (its own and its ancestors' client areas).
Rect window_rect_on_surface(const Window& w);
Rect client_rect_on_surface(const Window& w);
Rect client_clip_on_surface(const Window& w);
// The client area in client coordinates: (0, 0, width, height).
Rect client_rect(const Window& w);
// A window's client origin on the screen.
void client_origin_on_screen(const Window& w, int& x, int& y);

// Top-level windows in stacking order, bottom first (stacking.cpp). A new
// top-level window is stacked on top; one that is destroyed leaves the
// order and the host; one that hides or goes passes the activation on to
// its owner or the topmost other window, if it had it.
const std::vector<HWND>& stacking_order();
void raise_window(HWND hwnd);
void stack_window(HWND hwnd);
void unstack_window(HWND hwnd);
void forget_active(HWND hwnd);
void pass_activation(Window& w);

// What the host is told of a top-level window (host_window.cpp): its kind,
// and its place, size, state and title.
HostWindow::Kind host_kind_for(const Window& w);
void sync_host_window(Window& w);

// Presents every surface's changes. With `force` false, at most about 60
// times a second.
void present_windows(bool force);

// Changes a window's rect (frame, in its own coordinate space), resizing its
// surface, sending WM_MOVE and WM_SIZE, and repainting as the class asks
// (place.cpp). What it is made of: the parts of other top-level windows,
// or of a child's parent, that a window no longer covers are invalidated;
// every DC of a window (and of its children) is made to draw where the
// window now is; and WM_SIZE and WM_MOVE tell the window its client size
// and place.
void set_window_rect(Window& w, const Rect& rect, UINT size_type);
void expose_below(const Window& gone, const Rect& old_frame);
void expose_in_parent(const Window& child, const Rect& old_rect);
void refresh_dcs(Window& w);
void send_size(Window& w, UINT type);
void send_move(Window& w);

// Hides a window: the host and what lay below hear of it, and the
// activation passes on (show.cpp).
void hide_window(Window& w);

// Activation. activate_window sends WM_NCACTIVATE and WM_ACTIVATE to the old
// and the new active window and gives the new one the focus.
HWND active_window();
void activate_window(HWND hwnd);

// The window under a screen point: the topmost visible top-level window and
// within it the deepest visible child, with the hit-test code of the point.
HWND window_from_screen_point(int x, int y, int* hit);
int hit_test(const Window& w, int screen_x, int screen_y);

// Painting.
void invalidate(Window& w, const Rect& client_area, bool erase);  // also invalidates visible children under it
void invalidate_frame(Window& w);   // redraws the non-client area at once
void draw_nonclient(Window& w);     // the frame, caption and menu bar
bool find_window_to_paint(HWND filter, HWND& out);
bool any_update_area();  // some window, shown or not, has an update area

// Registers a class of the platform's own (the pop-up menus', the dialogs'
// and their controls'), which the program can never unregister. A class
// already known by that name is returned as it is.
WindowClass* register_system_class(const WNDCLASS& wc);

// Runs a modal message loop: `owner` (if any) is disabled, messages are
// fetched with GetMessage and each is first offered to `filter` (which
// returns true when it has handled it, as a dialog routes keys to its
// controls), otherwise translated and dispatched. The loop ends when
// `done` returns true after a message, or at WM_QUIT, which is posted
// again so that the enclosing loop ends too. The owner is enabled and
// activated again on the way out. Returns false when it ended by WM_QUIT.
bool run_modal_loop(HWND owner, const std::function<bool()>& done,
                    const std::function<bool(MSG&)>& filter = nullptr);

}  // namespace platform

namespace platform {
// Minimising hides the window's picture and sends WM_SIZE with
// SIZE_MINIMIZED and an empty client area; restoring brings back the
// size it had and sends WM_SIZE with SIZE_RESTORED.
void minimize_window(Window& w);
void restore_window(Window& w);
// The last enabled, visible top-level window owned by `w`: the dialog that
// made it disabled, if any.
Window* enabled_owned_popup(Window& w);
}  // namespace platform

namespace platform {
// The keyboard went to another program: an Alt that went down before
// enters the menu bar no more (defproc.cpp).
void forget_alt_alone();
}  // namespace platform

namespace platform {
// Procedure instances handed out and not yet freed.
size_t live_proc_instances();
// Forgets every window, class and menu-bar state, for tests.
void reset_windows();
}  // namespace platform
