// Windows: the table of window records, creation and destruction, and
// finding a window by class and title.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/messages/internal.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"

namespace platform {

// The table owns the records. Removing a handle frees its Window, so a pointer must not be kept
// across a call that may run a window procedure; keep the handle and look it up again.
HandleTable<std::unique_ptr<Window>>& window_table() {
    static HandleTable<std::unique_ptr<Window>> t(HandleTag::Window);
    return t;
}

Window* find_window(HWND hwnd) {
    auto* slot = window_table().get(from_handle(hwnd));
    return slot ? slot->get() : nullptr;
}

bool any_update_area() {
    bool any = false;
    window_table().for_each([&](uint32_t, std::unique_ptr<Window>& w) { any = any || !w->update.empty(); });
    return any;
}

// Gives null for a null window, or when a parent in the chain no longer exists.
Window* top_level_of(Window* w) {
    while (w && is_child(*w)) w = find_window(w->parent);
    return w;
}

}  // namespace platform

using namespace platform;

namespace {

// Where the next window that asks for a default place goes.
int g_cascade = 0;

// The default place and size of a window that asks for CW_USEDEFAULT.
void default_place(int& x, int& y, int& width, int& height) {
    if (x == CW_USEDEFAULT) {
        // Steps down and right, and starts over after eight windows: 20, 44, 68 and so on to 188,
        // then 20 again. Only x is tested, so a y passed beside CW_USEDEFAULT is ignored; height
        // likewise follows width.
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

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = find_class(class_name);
    if (!cls) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* pw = find_window(parent);
    // A child must have a living parent. For other windows a null parent is fine, but a handle
    // that names no window fails.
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
    // Visibility is kept in a flag of its own that starts off; WS_VISIBLE is acted on by
    // ShowWindow once creation has succeeded.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = ex_style;
    w.instance = instance;
    w.rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w.restore_rect = w.rect;
    w.text = title && !IS_INTRESOURCE(title) ? title : "";
    w.extra.assign(static_cast<size_t>(cls->window_extra), 0);
    w.disabled = (style & WS_DISABLED) != 0;
    if (child) {
        w.parent = parent;
        // For a child, the menu argument carries its control id instead of a menu.
        w.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(menu));
    } else {
        // The owner is always a top-level window: if the given parent is a child, the window it
        // sits in becomes the owner.
        if (pw) w.owner = top_level_of(pw)->self;
        w.menu = menu;
        if (!menu && cls->has_menu_name) w.menu = LoadMenu(instance, cls->menu_name.c_str());
        w.surface = std::make_shared<Surface>(w.rect.width(), w.rect.height(), chrome::sys_color(COLOR_WINDOW));
    }
    HWND hwnd = to_handle<HWND>(window_table().add(std::move(record)));
    if (!hwnd) return nullptr;
    Window* me = find_window(hwnd);
    me->self = hwnd;
    // The handle and host kind must be set before stack_window, which finds the record by its
    // handle and uses the kind to place the window above or below pop-ups.
    me->host_kind = host_kind_for(*me);
    ++cls->windows;
    if (child) {
        find_window(parent)->children.push_back(hwnd);  // the table may have moved since pw was found
    } else {
        stack_window(hwnd);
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
    // A zero answer to WM_NCCREATE, or -1 to WM_CREATE further down, refuses the window, which is
    // then destroyed in full. A handler may also destroy it by itself, hence the checks after each
    // message.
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
    // Showing sends messages as well, so the window may be gone by now; the caller then gets null
    // rather than a dead handle.
    if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    // The flag stops a second destruction from inside, say from a WM_DESTROY handler. Such a call
    // returns FALSE and leaves the record to the outer one.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    if (w->visible) {
        hide_window(*w);
        w = find_window(hwnd);
        if (!w) return TRUE;
    }
    // Windows it owns go first, then its children, each with their own
    // WM_DESTROY before this window's.
    std::vector<HWND> owned;
    for (HWND h : stacking_order())
        if (Window* o = find_window(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
    // A copy, since each child erases itself from the parent's list as it goes.
    std::vector<HWND> children = find_window(hwnd)->children;
    for (HWND c : children) DestroyWindow(c);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    w = find_window(hwnd);
    // Done after the last message, because handlers of WM_DESTROY and WM_NCDESTROY could still set
    // timers or post messages to this handle.
    kill_timers_of(hwnd);
    forget_window_messages(hwnd);
    forget_input_window(hwnd);
    forget_active(hwnd);
    device_contexts().for_each([&](uint32_t, DeviceContext& dc) {
        if (dc.hwnd == hwnd) dc.clip = Rect{};  // a DC kept past its window draws nowhere
    });
    if (!is_child(*w)) {
        // Only a top-level window has a menu in this field; a child was given an id instead.
        DestroyMenu(w->menu);
        unstack_window(hwnd);
    } else if (Window* p = find_window(w->parent)) {
        std::erase(p->children, hwnd);
    }
    DestroyMenu(w->sys_menu);
    // Balances the count raised in CreateWindowEx. It has to come before the removal, which frees
    // the record that w points to.
    --w->cls->windows;
    window_table().remove(from_handle(hwnd));
    return TRUE;
}

// A null class or title matches any. A class name that is not registered finds nothing, rather
// than being ignored. Where several windows match, the first in table order wins, not the topmost.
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
