// Windows: creation and destruction, showing, size and place, text, the
// stacking order and activation, and what the host is told of each.
#include <algorithm>
#include <cstring>

#include "platform/core/charset.h"
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/messages/internal.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"

namespace platform {

// Keeps the table of windows and carries each through its life: creation with its opening
// messages, showing, moving, activation and destruction. Handles are the currency: code looks a
// handle up with find_window and does so again after many of the SendMessage calls, since a window
// procedure may destroy the window it was called for. Top-level windows own a surface and a place
// in the stacking vector, while children draw on their top-level window's surface and are placed
// relative to their parent's client area. Changes of geometry run through set_window_rect, which
// updates surface, host and device contexts before it sends WM_MOVE and WM_SIZE.
HandleTable<std::unique_ptr<Window>>& window_table() {
    static HandleTable<std::unique_ptr<Window>> t(HandleTag::Window);
    return t;
}

// Gives null for a handle the table does not know. The pointer is good until the window is
// destroyed, so it must not be kept across a message that could do that.
Window* find_window(HWND hwnd) {
    auto* slot = window_table().get(from_handle(hwnd));
    return slot ? slot->get() : nullptr;
}

// for_each has no early exit here, so the flag is carried through the remaining windows once it is
// set.
bool any_update_area() {
    bool any = false;
    window_table().for_each([&](uint32_t, std::unique_ptr<Window>& w) { any = any || !w->update.empty(); });
    return any;
}

// Accepts null and gives null back. A child whose chain of parents is broken also gives null,
// while a top-level window gives itself.
Window* top_level_of(Window* w) {
    while (w && is_child(*w)) w = find_window(w->parent);
    return w;
}

namespace {

// Top-level windows from the bottom up: the last entry is the topmost, which is why searches from
// the top run in reverse. Children are kept in their parent's own list instead.
std::vector<HWND>& stack() {
    static std::vector<HWND> s;
    return s;
}

// May briefly name a window that is gone, so active_window looks it up before handing it out.
HWND g_active = nullptr;

// Where the next window that asks for a default place goes.
int g_cascade = 0;

void restack_host() { host().restack(stack()); }

// The parts of other top-level windows that a window no longer covers are
// repainted, as their owners would expect on a screen without backing stores.
void expose_below(const Window& gone, const Rect& old_frame) {
    // Works in screen coordinates and then shifts into each window's client coordinates. With an
    // overlap of {120,100,200,150} and a client origin at (104,90), the area invalidated is
    // {16,10,96,60}.
    for (HWND h : stack()) {
        if (h == gone.self) continue;
        Window* o = find_window(h);
        if (!o || !o->visible || o->minimized) continue;
        Rect overlap = old_frame.intersect(o->rect);
        if (overlap.empty()) continue;
        int cx, cy;
        client_origin_on_screen(*o, cx, cy);
        invalidate(*o, overlap.offset(-cx, -cy), true);
    }
}

// A child's window area on its parent's client area goes to the parent for repainting.
void expose_in_parent(const Window& child, const Rect& old_rect) {
    // A child's rect is already in its parent's client coordinates, so it needs no conversion.
    if (Window* p = find_window(child.parent)) invalidate(*p, old_rect, true);
}

HostWindow::Kind kind_for(const Window& w) {
    if (w.cls && w.cls->name == kMenuClass) return HostWindow::Kind::Popup;
    // WS_CAPTION is two bits, so the test compares the whole mask: a pop-up with just a border
    // still counts as having no caption. This comes before the owner test, so a bare pop-up that
    // has an owner is a Popup and not a Dialog.
    if ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION && !(w.ex_style & WS_EX_DLGMODALFRAME))
        return HostWindow::Kind::Popup;
    if (w.owner || (w.style & WS_POPUP)) return HostWindow::Kind::Dialog;
    return HostWindow::Kind::Main;
}

// Keeps every DC of a window (and of its children) drawing where the window now is.
void refresh_dcs(Window& w) {
    // Matches by top-level window, so contexts of parents and siblings on the same surface are
    // brought up to date as well as those of w itself.
    device_contexts().for_each([&](uint32_t, DeviceContext& dc) {
        Window* owner = find_window(dc.hwnd);
        if (!owner || top_level_of(owner) != top_level_of(&w)) return;
        Rect client = client_rect_on_surface(*owner);
        Rect clip = client_clip_on_surface(*owner);
        // A paint context's clip is narrower than the client area, so it is moved with the client
        // origin and then cut to what is visible. If the origin goes from (4,20) to (4,40), the
        // clip moves down by 20. Other kinds simply take the new client clip.
        if (dc.kind == DeviceContext::Kind::Paint) {
            int dx = client.left - dc.origin_x, dy = client.top - dc.origin_y;
            dc.clip = dc.clip.offset(dx, dy).intersect(clip);
        } else {
            dc.clip = clip;
        }
        dc.origin_x = client.left;
        dc.origin_y = client.top;
        if (Window* top = top_level_of(owner)) dc.surface = top->surface;
    });
}

void send_size(Window& w, UINT type) {
    // The message carries the client size, not the outer size, with the width in the low word and
    // the height in the high word.
    Rect c = client_rect(w);
    SendMessage(w.self, WM_SIZE, type, MAKELPARAM(c.width(), c.height()));
}

void send_move(Window& w) {
    int x, y;
    // WM_MOVE gives the client area's corner: relative to the parent's client area for a child,
    // and on the screen for a top-level window.
    if (is_child(w)) {
        Insets in = frame_insets(w);
        x = w.rect.left + in.left;
        y = w.rect.top + in.top;
    } else {
        client_origin_on_screen(w, x, y);
    }
    // The casts to 16 bits let a negative coordinate travel in its word: -4 is packed as 0xFFFC.
    SendMessage(w.self, WM_MOVE, 0, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

// The window that becomes active when `leaving` stops being so: its owner,
// or the topmost other visible, enabled window.
HWND next_active(const Window& leaving) {
    // The owner is preferred even if other windows lie above it, so closing a dialog returns to
    // the window it belongs to. Null means that nothing is left to activate.
    if (Window* o = find_window(leaving.owner))
        if (o->visible && !o->disabled && o->self != leaving.self) return o->self;
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* o = find_window(*it);
        if (o && o->self != leaving.self && o->visible && !o->disabled && o->host_kind != HostWindow::Kind::Popup)
            return o->self;
    }
    return nullptr;
}

void hide(Window& w) {
    // Cleared first, so that the host is told of the hidden state and the search for the next
    // active window cannot pick this one by its visibility.
    w.visible = false;
    if (is_child(w)) {
        expose_in_parent(w, w.rect);
        return;
    }
    sync_host_window(w);
    expose_below(w, w.rect);
    // activate_window sends the deactivation messages itself, because g_active still names this
    // window when it is called. With no successor those messages have to be sent here.
    if (g_active == w.self) {
        HWND next = next_active(w);
        if (next)
            activate_window(next);
        else {
            g_active = nullptr;
            SendMessage(w.self, WM_NCACTIVATE, FALSE, 0);
            SendMessage(w.self, WM_ACTIVATE, WA_INACTIVE, 0);
        }
    }
}

}  // namespace

const std::vector<HWND>& stacking_order() { return stack(); }

// Moves a window to the top of its layer and tells the host. With the stack [A, B, menu], raising
// A gives [B, A, menu], while raising a pop-up puts it at the very end. A handle that is not in
// the stack, such as a child's, is ignored.
void raise_window(HWND hwnd) {
    auto& s = stack();
    auto it = std::find(s.begin(), s.end(), hwnd);
    if (it == s.end()) return;
    s.erase(it);
    // Pop-up menus stay above everything else.
    auto pos = s.end();
    Window* w = find_window(hwnd);
    if (w && w->host_kind != HostWindow::Kind::Popup)
        while (pos != s.begin()) {
            Window* below = find_window(*(pos - 1));
            if (!below || below->host_kind != HostWindow::Kind::Popup) break;
            --pos;
        }
    s.insert(pos, hwnd);
    restack_host();
}

// The first match wins, so a thick frame outranks a plain border. A full caption has both the
// WS_BORDER and WS_DLGFRAME bits and therefore fails the WS_DLGFRAME comparison, taking the thin
// border unless another style widens it.
int frame_border(DWORD style, DWORD ex_style) {
    if (style & WS_THICKFRAME) return chrome::kFrame;
    if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return chrome::kFrame;
    if (style & WS_BORDER) return chrome::kBorder;
    return 0;
}

// Caption and menu bar add to the top alone: a captioned window with a menu has b + kCaption +
// kMenuBar above its client area and b on the other three sides.
Insets frame_insets(DWORD style, DWORD ex_style, bool has_menu_bar) {
    int b = frame_border(style, ex_style);
    Insets in{b, b, b, b};
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += chrome::kCaption;
    if (has_menu_bar) in.top += chrome::kMenuBar;
    return in;
}

// A child's menu is not counted, and a menu handle that no longer resolves takes up no space.
Insets frame_insets(const Window& w) { return frame_insets(w.style, w.ex_style, !is_child(w) && find_menu(w.menu)); }

// A top-level surface starts at the window's own corner, so its rect there begins at 0,0. A child
// adds its parent's client corner, and so on up the chain: {10,5,60,25} in a parent whose client
// area starts at (4,24) becomes {14,29,64,49}.
Rect window_rect_on_surface(const Window& w) {
    if (!is_child(w)) return Rect{0, 0, w.rect.width(), w.rect.height()};
    Window* p = find_window(w.parent);
    if (!p) return Rect{};
    Rect pc = client_rect_on_surface(*p);
    return w.rect.offset(pc.left, pc.top);
}

Rect client_rect_on_surface(const Window& w) {
    Rect r = window_rect_on_surface(w);
    if (w.minimized) return Rect{r.left, r.top, r.left, r.top};
    Insets in = frame_insets(w);
    Rect c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A window smaller than its frame would give an inverted rect. With 4-pixel sides and a width
    // of 6, right would be 2 and left 4, so right is raised to 4 and the client width is 0.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// Cuts the client area by that of each ancestor, since a child may reach past its parent and must
// not draw outside it. Overlapping siblings are not taken out.
Rect client_clip_on_surface(const Window& w) {
    Rect clip = client_rect_on_surface(w);
    for (const Window* p = is_child(w) ? find_window(w.parent) : nullptr; p;
         p = is_child(*p) ? find_window(p->parent) : nullptr)
        clip = clip.intersect(client_rect_on_surface(*p));
    return clip;
}

Rect client_rect(const Window& w) {
    Rect c = client_rect_on_surface(w);
    return Rect{0, 0, c.width(), c.height()};
}

// Adds the top-level window's place on the screen to the client area's place on the surface, which
// already includes the frames of all windows between. A broken parent chain counts as a top-level
// window at 0,0.
void client_origin_on_screen(const Window& w, int& x, int& y) {
    const Window* top = &w;
    while (top && is_child(*top)) top = find_window(top->parent);
    Rect c = client_rect_on_surface(w);
    x = (top ? top->rect.left : 0) + c.left;
    y = (top ? top->rect.top : 0) + c.top;
}

void sync_host_window(Window& w) {
    // The host knows top-level windows only; children reach it as pixels on their surface.
    if (is_child(w)) return;
    HostWindow hw;
    hw.hwnd = w.self;
    hw.kind = w.host_kind;
    hw.owner = w.owner;
    hw.frame = w.rect;
    hw.visible = w.visible;
    hw.minimized = w.minimized;
    hw.title = utf8_of_text(w.text);
    hw.class_name = w.cls ? w.cls->name : "";
    if (w.host_kind != HostWindow::Kind::Popup) {
        Insets in = frame_insets(w);
        // The menu bar's height is taken out again, so wm_frame covers border and caption alone
        // and stays the same when a menu is added or removed.
        int bar = find_menu(w.menu) ? chrome::kMenuBar : 0;
        hw.wm_frame = Edges{in.left, in.top - bar, in.right, in.bottom};
    }
    hw.sizable = (w.style & WS_THICKFRAME) != 0;
    hw.icon = w.cls ? w.cls->icon : nullptr;
    // What a hidden window drew was never presented: a window that shows
    // again is presented whole. A move or a new title changes no pixel.
    bool shown = w.visible && !w.minimized;
    if (w.surface && shown && !w.shown_on_host) w.surface->mark_all_dirty();
    w.shown_on_host = shown;
    host().update_window(hw, w.surface);
}

void set_window_rect(Window& w, const Rect& rect, UINT size_type) {
    // The old outer and client rects are taken before anything changes, since the decisions below
    // about exposing, repainting and messages compare against them.
    Rect old = w.rect;
    Rect old_client = client_rect(w);
    w.rect = rect;
    // A negative width or height collapses to zero, with the left or top edge kept.
    if (rect.width() < 0) w.rect.right = w.rect.left;
    if (rect.height() < 0) w.rect.bottom = w.rect.top;
    bool moved = old.left != w.rect.left || old.top != w.rect.top;
    bool sized = old.width() != w.rect.width() || old.height() != w.rect.height();
    if (!is_child(w)) {
        // Resized before the host is told, so that the new frame and a surface of the same size
        // arrive together.
        if (sized) w.surface->resize(w.rect.width(), w.rect.height(), chrome::sys_color(COLOR_WINDOW));
        sync_host_window(w);
        if (w.visible) expose_below(w, old);
    } else if (w.visible) {
        expose_in_parent(w, old);
        expose_in_parent(w, w.rect);
    }
    // Done before WM_MOVE and WM_SIZE go out, so that a handler drawing with a context it already
    // holds draws at the new place.
    refresh_dcs(w);
    if (sized || moved) invalidate_frame(w);
    Rect now_client = client_rect(w);
    // Before the first show no WM_MOVE or WM_SIZE is sent from here; ShowWindow sets sized_once
    // and sends the first pair.
    if (moved && w.sized_once) send_move(w);
    // A size type other than SIZE_RESTORED is reported even if the client area stayed the same,
    // because the change of state is itself news to the program.
    if (now_client != old_client || size_type != SIZE_RESTORED) {
        UINT style = w.cls ? w.cls->style : 0;
        bool whole = ((style & CS_HREDRAW) && now_client.width() != old_client.width()) ||
                     ((style & CS_VREDRAW) && now_client.height() != old_client.height());
        if (whole) {
            invalidate(w, now_client, true);
        } else {
            // Without the redraw styles just the newly gained strips are invalidated. Growing from
            // 100x80 to 120x90 gives {100,0,120,90} on the right and {0,80,120,90} at the bottom,
            // and the old contents stay.
            invalidate(w, Rect{old_client.right, 0, now_client.right, now_client.bottom}, true);
            invalidate(w, Rect{0, old_client.bottom, now_client.right, now_client.bottom}, true);
        }
        if (w.sized_once) send_size(w, size_type);
    }
}

HWND active_window() { return find_window(g_active) ? g_active : nullptr; }

// Raises the window even if it is already active, but sends messages only on a real change.
// Children and pop-ups are refused, so opening a menu does not deactivate the window behind it.
void activate_window(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || is_child(*w) || w->host_kind == HostWindow::Kind::Popup) return;
    raise_window(hwnd);
    if (g_active == hwnd) return;
    HWND old = active_window();
    // Set before any message goes out, so that a handler asking for the active window sees the new
    // one and a nested activation can be noticed below.
    g_active = hwnd;
    if (Window* o = find_window(old)) {
        SendMessage(o->self, WM_NCACTIVATE, FALSE, 0);
        SendMessage(o->self, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        if (Window* f = top_level_of(find_window(GetFocus())); f && f->self == old) SetFocus(nullptr);
    }
    // The old window's handlers may have activated another window or destroyed this one; going on
    // would then announce an activation that no longer holds.
    if (g_active != hwnd || !find_window(hwnd)) return;
    host().activate(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

// Searches from the top down, so with several owned dialogs the topmost is returned. Pop-up kinds
// such as menus are passed over.
Window* enabled_owned_popup(Window& w) {
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* o = find_window(*it);
        if (o && o->owner == w.self && o->visible && !o->disabled && o->host_kind != HostWindow::Kind::Popup) return o;
    }
    return nullptr;
}

HWND window_from_screen_point(int x, int y, int* hit) {
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* top = find_window(*it);
        if (!top || !top->visible || top->minimized || !top->rect.contains(x, y)) continue;
        Window* w = top;
        // Down through the children, topmost first.
        for (;;) {
            int cx, cy;
            client_origin_on_screen(*w, cx, cy);
            Window* next = nullptr;
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                Window* ch = find_window(*c);
                // The point must also lie in the parent's client area, since a child may hang over
                // its edge and the part outside is not visible. Disabled windows are not skipped,
                // so the caller may be given one.
                if (ch && ch->visible && ch->rect.offset(cx, cy).contains(x, y) &&
                    client_rect(*w).offset(cx, cy).contains(x, y)) {
                    next = ch;
                    break;
                }
            }
            if (!next) break;
            w = next;
        }
        if (hit) *hit = hit_test(*w, x, y);
        return w->self;
    }
    if (hit) *hit = HTNOWHERE;
    return nullptr;
}

void minimize_window(Window& w) {
    if (w.minimized || is_child(w)) return;
    // When a maximized window is minimized, restore_rect already holds its normal place and must
    // not be overwritten with the maximized rect. w.rect itself is left alone.
    if (!w.maximized) w.restore_rect = w.rect;
    w.minimized = true;
    w.visible = true;
    sync_host_window(w);
    refresh_dcs(w);
    if (w.sized_once) SendMessage(w.self, WM_SIZE, SIZE_MINIMIZED, 0);
}

void restore_window(Window& w) {
    if (is_child(w)) return;
    // A window minimized while maximized comes back maximized first; a second restore then returns
    // it to restore_rect.
    if (w.minimized) {
        w.minimized = false;
        sync_host_window(w);
        refresh_dcs(w);
        invalidate_frame(w);
        invalidate(w, client_rect(w), true);
        if (w.sized_once) send_size(w, w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    } else if (w.maximized) {
        w.maximized = false;
        set_window_rect(w, w.restore_rect, SIZE_RESTORED);
    }
}

}  // namespace platform

using namespace platform;

namespace {

// The default place and size of a window that asks for CW_USEDEFAULT.
void default_place(int& x, int& y, int& width, int& height) {
    // Steps diagonally by 24 pixels and wraps after eight windows: a counter of 3 gives (92,92),
    // and 8 gives (20,20) again. A default x replaces y too, just as a default width replaces the
    // height.
    if (x == CW_USEDEFAULT) {
        x = 20 + 24 * (g_cascade % 8);
        y = 20 + 24 * (g_cascade % 8);
        ++g_cascade;
    }
    if (width == CW_USEDEFAULT) {
        width = display().width() * 3 / 4;
        height = display().height() * 3 / 4;
    }
}

}  // namespace

// Builds the record, enters it in the table, and only then sends WM_NCCREATE and WM_CREATE, so
// that handlers can already use the handle. Either message can refuse the window, which is then
// destroyed and null returned. A parent handle that does not resolve fails before anything is
// built.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = find_class(class_name);
    if (!cls) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* pw = find_window(parent);
    if (child && !pw) return nullptr;
    if (parent && !pw) return nullptr;
    if (child) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        default_place(x, y, width, height);
    }

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.cls = cls;
    w.proc = cls->proc;
    // Visibility is kept in its own field, which starts false; ShowWindow at the end acts on the
    // style argument. GetWindowLong puts the bit back for callers.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = ex_style;
    w.instance = instance;
    w.rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w.restore_rect = w.rect;
    // A title given as a resource number is not a string and must not be read as one, so the text
    // stays empty.
    w.text = title && !IS_INTRESOURCE(title) ? title : "";
    w.extra.assign(static_cast<size_t>(cls->window_extra), 0);
    w.disabled = (style & WS_DISABLED) != 0;
    if (child) {
        w.parent = parent;
        // For a child the menu parameter carries its control number instead of a menu.
        w.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(menu));
    } else {
        // An owner must be a top-level window, so a child passed as parent is replaced by the
        // window that holds it.
        if (pw) w.owner = top_level_of(pw)->self;
        w.menu = menu;
        if (!menu && cls->has_menu_name) w.menu = LoadMenu(instance, cls->menu_name.c_str());
        w.surface = std::make_shared<Surface>(w.rect.width(), w.rect.height(), chrome::sys_color(COLOR_WINDOW));
    }
    HWND hwnd = to_handle<HWND>(window_table().add(std::move(record)));
    if (!hwnd) return nullptr;
    Window* me = find_window(hwnd);
    me->self = hwnd;
    me->host_kind = kind_for(*me);
    // Balanced by the decrement in DestroyWindow, which the refused creations below also pass
    // through.
    ++cls->windows;
    if (child) {
        find_window(parent)->children.push_back(hwnd);  // the table may have moved since pw was found
    } else {
        stack().push_back(hwnd);
        // The window was just added at the end; this moves it below any open pop-up menus and
        // tells the host the order.
        raise_window(hwnd);
        sync_host_window(*me);
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    if (!child) draw_nonclient(*find_window(hwnd));
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    me = find_window(hwnd);
    if (!me) return nullptr;
    me->created = true;
    if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, param);
}

// Tears a window down in order: hide it, destroy what it owns, then its children, send the last
// messages, drop every reference to the handle, and free the record. The destroying flag makes a
// second call from a handler return FALSE instead of starting over.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    if (w->visible) {
        hide(*w);
        w = find_window(hwnd);
        if (!w) return TRUE;
    }
    // Windows it owns go first, then its children, each with their own
    // WM_DESTROY before this window's.
    std::vector<HWND> owned;
    // Handles are copied out first because each DestroyWindow removes entries from the stack. The
    // same goes for the children, which erase themselves from this window's list.
    for (HWND h : stack())
        if (Window* o = find_window(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
    std::vector<HWND> children = find_window(hwnd)->children;
    for (HWND c : children) DestroyWindow(c);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    w = find_window(hwnd);
    // Timers, queued messages and input state are cleared after the last message, so that anything
    // a WM_DESTROY handler started for this window goes too.
    kill_timers_of(hwnd);
    forget_window_messages(hwnd);
    forget_input_window(hwnd);
    if (g_active == hwnd) g_active = nullptr;
    device_contexts().for_each([&](uint32_t, DeviceContext& dc) {
        if (dc.hwnd == hwnd) dc.clip = Rect{};  // a DC kept past its window draws nowhere
    });
    if (!is_child(*w)) {
        DestroyMenu(w->menu);
        std::erase(stack(), hwnd);
        host().destroy_window(hwnd);
        restack_host();
    } else if (Window* p = find_window(w->parent)) {
        std::erase(p->children, hwnd);
    }
    DestroyMenu(w->sys_menu);
    --w->cls->windows;
    // This frees the Window, so everything that reads w has to come before it.
    window_table().remove(from_handle(hwnd));
    return TRUE;
}

// A null class or title matches anything. Children and windows being destroyed are skipped, and
// the first match in table order is taken, not the topmost.
HWND FindWindow(LPCSTR class_name, LPCSTR title) {
    std::shared_ptr<WindowClass> cls = class_name ? find_class(class_name) : nullptr;
    if (class_name && !cls) return nullptr;
    HWND found = nullptr;
    window_table().for_each([&](uint32_t, std::unique_ptr<Window>& w) {
        if (found || is_child(*w) || w->destroying) return;
        if (cls && w->cls != cls) return;
        if (title && w->text != title) return;
        found = w->self;
    });
    return found;
}

BOOL IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }

// Returns whether the window was visible before, not whether the call succeeded. The first show
// also sends the initial WM_SIZE and WM_MOVE, and the window is looked up again between steps
// because handlers may destroy it.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_visible = w->visible;
    if (cmd == SW_HIDE) {
        if (!w->visible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if ((w = find_window(hwnd))) hide(*w);
        return was_visible;
    }
    bool activate = cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_SHOWMINNOACTIVE && !is_child(*w) &&
                    w->host_kind != HostWindow::Kind::Popup;
    if (!w->visible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find_window(hwnd))) return was_visible;
        w->visible = true;
        if (!is_child(*w)) {
            raise_window(hwnd);
            sync_host_window(*w);
        }
        invalidate_frame(*w);
        invalidate(*w, client_rect(*w), true);
    }
    if (activate) activate_window(hwnd);
    if (!(w = find_window(hwnd))) return was_visible;
    bool first = !w->sized_once;
    w->sized_once = true;
    switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // A window first shown minimized still learns its normal size and place before it is told
        // that it is minimized.
        if (first) send_size(*w, SIZE_RESTORED), send_move(*w);
        if ((w = find_window(hwnd))) minimize_window(*w);
        return was_visible;
    case SW_SHOWMAXIMIZED:
        if (!w->maximized && !is_child(*w)) {
            w->restore_rect = w->rect;
            w->maximized = true;
            int b = frame_border(w->style, w->ex_style);
            // The frame is pushed just off the screen. With a border of 4 on a 640x480 display the
            // rect is {-4,-4,644,484}, so the sides are hidden and the client area reaches the
            // screen's edges.
            set_window_rect(*w, Rect{-b, -b, display().width() + b, display().height() + b}, SIZE_MAXIMIZED);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->minimized || w->maximized) {
            restore_window(*w);
            return was_visible;
        }
        break;
    default: break;
    }
    if (first && (w = find_window(hwnd))) {
        send_size(*w, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        if ((w = find_window(hwnd))) send_move(*w);
    }
    return was_visible;
}

// A child is visible only if each of its ancestors is; an owner's state does not matter. The last
// lookup answers FALSE for an unknown handle, for which the loop never runs.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = find_window(hwnd); w; w = is_child(*w) ? find_window(w->parent) : nullptr)
        if (!w->visible) return FALSE;
    return find_window(hwnd) != nullptr;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->maximized;
}

// Returns whether the window was disabled before. Nothing is sent if the state does not change.
// Disabling releases the capture and takes the focus from the window or any descendant, so that
// input stops before WM_ENABLE arrives.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = w->disabled;
    if (w->disabled == !enable) return was_disabled;
    w->disabled = !enable;
    if (!enable) {
        if (GetCapture() == hwnd) ReleaseCapture();
        if (Window* f = find_window(GetFocus()); f && (f == w || IsChild(hwnd, f->self))) SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !w->disabled;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = active_window();
    activate_window(hwnd);
    return old;
}

HWND GetActiveWindow(void) { return active_window(); }

HWND GetParent(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    return is_child(*w) ? w->parent : w->owner;
}

// Climbs the parent chain, so any depth counts, but a window is not its own child and owned
// windows are not children.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find_window(hwnd);
    while (w && is_child(*w)) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = find_window(dialog);
    if (!d) return nullptr;
    // Looks at direct children alone and compares the low 16 bits as signed numbers, so asking for
    // -1 finds a control whose number is stored as 65535.
    for (HWND c : d->children)
        if (Window* w = find_window(c); w && static_cast<int>(static_cast<int16_t>(w->id)) == static_cast<int16_t>(id))
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && is_child(*w) ? static_cast<int>(w->id) : 0;
}

void GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return;
    Window* w = find_window(hwnd);
    Rect c = w ? client_rect(*w) : Rect{};
    *rect = RECT{c.left, c.top, c.right, c.bottom};
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return;
    Window* w = find_window(hwnd);
    if (!w) {
        *rect = RECT{};
        return;
    }
    Rect r = w->rect;
    // A child's rect is relative to its parent's client area, so that area's screen origin is
    // added.
    if (is_child(*w)) {
        int cx, cy;
        client_origin_on_screen(*find_window(w->parent), cx, cy);
        r = r.offset(cx, cy);
    }
    *rect = RECT{r.left, r.top, r.right, r.bottom};
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = find_window(hwnd);
    if (!w || !pt) return;
    int cx, cy;
    client_origin_on_screen(*w, cx, cy);
    pt->x += cx;
    pt->y += cy;
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = find_window(hwnd);
    if (!w || !pt) return;
    int cx, cy;
    client_origin_on_screen(*w, cx, cy);
    pt->x -= cx;
    pt->y -= cy;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    // A minimized or maximized window stays as it is; the new place is remembered and used when it
    // is restored.
    if (w->minimized || w->maximized) {
        w->restore_rect = Rect{x, y, x + width, y + height};
        return TRUE;
    }
    set_window_rect(*w, Rect{x, y, x + width, y + height}, SIZE_RESTORED);
    if (!repaint) {
        // set_window_rect has already marked areas for repainting, so the window's update area is
        // emptied afterwards. What was exposed in other windows stays marked.
        if ((w = find_window(hwnd))) w->update = Rect{}, w->erase = false;
    }
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    Rect r = w->rect;
    if (flags & SWP_NOMOVE) x = r.left, y = r.top;
    if (flags & SWP_NOSIZE) width = r.width(), height = r.height();
    if (!(flags & SWP_NOZORDER) && !is_child(*w)) raise_window(hwnd);
    // An unchanged rect skips set_window_rect altogether, so a call that only shows, hides or
    // raises a window causes no repainting through it.
    if (Rect{x, y, x + width, y + height} != r) set_window_rect(*w, Rect{x, y, x + width, y + height}, SIZE_RESTORED);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// Turns a wanted client rect into the outer rect by the same insets that frame_insets gives real
// windows, with no extended style taken into account.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    if (!rect) return FALSE;
    Insets in = frame_insets(style, 0, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Asks by message instead of reading w->text, so a window procedure can supply its own text.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (index) {
    // State kept in separate fields is merged into the stored style, so that callers see the
    // current bits.
    case GWL_STYLE: return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0) | (w->disabled ? WS_DISABLED : 0) |
                                             (w->minimized ? WS_MINIMIZE : 0) | (w->maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_ID: return static_cast<LONG>(w->id);
    default: break;
    }
    // Other indexes are byte offsets into the extra bytes, and all four bytes must fit: with 8
    // extra bytes, 4 is the last valid offset. memcpy allows offsets that are not aligned.
    if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
    LONG v;
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    // The state bits are stripped, so writing a style does not show, disable, minimize or maximize
    // the window. Nothing is repainted or sent either.
    case GWL_STYLE: w->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE); return old;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); return old;
    case GWL_ID: w->id = static_cast<UINT>(value); return old;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
    std::memcpy(w->extra.data() + index, &value, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (index == GWW_ID) return static_cast<WORD>(w->id);
    if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    // Widens the 16-bit value into the id, so the upper bits of a longer id are cleared.
    if (index == GWW_ID) {
        w->id = value;
        return old;
    }
    if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

// Frame figures come from the same constants as frame_insets, so sizes a program works out from
// them agree with the real frames. An index not listed gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return display().width();
    case SM_CYSCREEN: return display().height();
    case SM_CYCAPTION: return chrome::kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return chrome::kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return chrome::kFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return chrome::kMenuBar;
    default: return 0;
    }
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !is_child(*w) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = find_window(hwnd);
    if (!w || is_child(*w) || (menu && !find_menu(menu))) return FALSE;
    // Taken before the menu changes, since gaining or losing the bar alters the client height.
    // Swapping one menu for another leaves it equal, and then only the frame is redrawn. The
    // previous menu is not destroyed.
    Rect old = client_rect(*w);
    w->menu = menu;
    refresh_dcs(*w);
    invalidate_frame(*w);
    if (client_rect(*w) != old) {
        invalidate(*w, client_rect(*w), true);
        if (w->sized_once) send_size(*w, SIZE_RESTORED);
    }
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    if (Window* w = find_window(hwnd)) invalidate_frame(*w);
}

namespace platform {

void reset_windows() {
    // Works from a copy, topmost first, because destroying a window edits the stack. A window
    // already gone with its owner merely returns FALSE when its turn comes.
    std::vector<HWND> all(stack().rbegin(), stack().rend());
    for (HWND h : all) DestroyWindow(h);
    stack().clear();
    g_active = nullptr;
}

}  // namespace platform
