// The modal menu loop. It runs inside DefWindowProc, as on the old desktop:
// while a menu is open, the handler that opened it has not returned, so a
// render that handed the opening message on stands still until the menu
// closes. The loop takes every message from the queue itself; mouse and
// keys drive the menu, and everything else (paint, timers, posted
// messages) is dispatched as usual. The chosen command is posted, so it
// arrives after the menu has closed.
//
// Each open pop-up is a top-level window of its own, so a small main window
// never clips it.
#include <cctype>

#include "platform/display/display.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"
#include "platform/windows/nonclient.h"

namespace platform {

namespace {

struct Tracker {
    HWND owner = nullptr;
    HMENU bar = nullptr;      // the menu bar, or null
    HMENU system = nullptr;   // the system menu, or null
    int entry = -1;           // the selected bar entry: the system menu first, when there is one
    HMENU open = nullptr;     // the open pop-up's menu
    HWND popup = nullptr;     // and its window
    int item = -1;            // the selected item of the open pop-up
    bool done = false;
    UINT command = 0;
    bool system_command = false;
    bool button_down = false;
};

Tracker* g_tracker = nullptr;

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A pop-up whose host window another program destroyed: the menu closes,
// as Esc closes it all, and its loop is woken to see that.
void close_lost_menu(HWND popup) {
    Tracker* t = g_tracker;
    if (!t || t->popup != popup) return;
    t->done = true;
    t->command = 0;
    PostMessage(t->owner, WM_NULL, 0, 0);
}

void ensure_menu_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = popup_proc;
    wc.lpszClassName = kMenuClass;
    register_system_class(wc)->host_window_gone = close_lost_menu;
}

void redraw_popup() {
    Tracker* t = g_tracker;
    if (!t || !t->popup) return;
    Window* w = find_window(t->popup);
    Menu* m = find_menu(t->open);
    if (w && m) draw_popup(*w->surface, *m, t->item);
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        redraw_popup();
        ValidateRect(hwnd, nullptr);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int entry_count(const Tracker& t) {
    Menu* bar = find_menu(t.bar);
    return (t.system ? 1 : 0) + (bar ? static_cast<int>(bar->items.size()) : 0);
}

bool is_system_entry(const Tracker& t, int e) { return t.system && e == 0; }
int bar_index(const Tracker& t, int e) { return t.system ? e - 1 : e; }

const MenuItem* bar_item(const Tracker& t, int e) {
    Menu* bar = find_menu(t.bar);
    int i = bar_index(t, e);
    if (!bar || is_system_entry(t, e) || i < 0 || i >= static_cast<int>(bar->items.size())) return nullptr;
    return &bar->items[i];
}

HMENU entry_menu(const Tracker& t, int e) {
    if (is_system_entry(t, e)) return t.system;
    const MenuItem* i = bar_item(t, e);
    return i ? i->popup : nullptr;
}

// Where a bar entry lies on the screen.
Rect entry_rect(const Tracker& t, int e) {
    Window* w = find_window(t.owner);
    if (!w) return Rect{};
    if (is_system_entry(t, e)) return nonclient_layout(*w).sys_box.offset(w->rect.left, w->rect.top);
    Menu* bar = find_menu(t.bar);
    return bar ? menu_bar_item_on_screen(*w, *bar, bar_index(t, e)) : Rect{};
}

// The bottom of the menu bar on the screen.
int bar_bottom(const Tracker& t) {
    Window* w = find_window(t.owner);
    return w ? nonclient_layout(*w).menu_bar.bottom + w->rect.top : 0;
}

int entry_at(const Tracker& t, int x, int y) {
    for (int e = 0; e < entry_count(t); ++e)
        if (entry_rect(t, e).contains(x, y)) return e;
    return -1;
}

// The pop-up item under a screen point: its index, -1 for a point on the
// pop-up but on no item, -2 for a point off the pop-up.
int item_at(const Tracker& t, int x, int y) {
    Window* pw = find_window(t.popup);
    Menu* m = find_menu(t.open);
    if (!pw || !m || !pw->rect.contains(x, y)) return -2;
    int width = 0, height = 0;
    std::vector<Rect> items = popup_layout(*m, width, height);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].offset(pw->rect.left, pw->rect.top).contains(x, y)) return m->items[i].separator() ? -1 : int(i);
    return -1;
}

void show_selection(Tracker& t) {
    Window* w = find_window(t.owner);
    if (!w) return;
    w->sys_box_open = t.entry >= 0 && is_system_entry(t, t.entry);
    w->open_bar_item = t.entry >= 0 && !is_system_entry(t, t.entry) ? bar_index(t, t.entry) : -1;
    invalidate_frame(*w);
}

void close_popup(Tracker& t) {
    if (t.popup) DestroyWindow(t.popup);
    t.popup = nullptr;
    t.open = nullptr;
    t.item = -1;
}

void prepare_system_menu(Tracker& t) {
    Window* w = find_window(t.owner);
    if (!w || !t.system) return;
    auto gray = [&](UINT cmd, bool enabled) { EnableMenuItem(t.system, cmd, enabled ? MF_ENABLED : MF_GRAYED); };
    gray(SC_RESTORE, w->minimized || w->maximized);
    gray(SC_MOVE, false);
    gray(SC_SIZE, false);
    gray(SC_MINIMIZE, !w->minimized && (w->style & WS_MINIMIZEBOX));
    gray(SC_MAXIMIZE, !w->maximized && (w->style & WS_MAXIMIZEBOX));
}

int step_item(const Menu& m, int from, int dir) {
    int n = static_cast<int>(m.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from < 0 && dir < 0 ? n : from) + dir * k + 2 * n) % n;
        if (from < 0 && dir > 0) i = (k - 1) % n;
        if (!m.items[i].separator()) return i;
    }
    return -1;
}

void open_entry(Tracker& t, int e, bool select_first, bool select_last = false) {
    close_popup(t);
    t.entry = e;
    show_selection(t);
    HMENU hm = entry_menu(t, e);
    if (!hm) return;
    if (hm == t.system) prepare_system_menu(t);
    SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hm),
                MAKELPARAM(bar_index(t, e), is_system_entry(t, e) ? 1 : 0));
    Menu* m = find_menu(hm);
    if (!m || !IsWindow(t.owner)) return;
    int width = 0, height = 0;
    popup_layout(*m, width, height);
    Rect at = entry_rect(t, e);
    // Just below the title: below the bar's bottom line (or the caption's)
    // from its last line, over the lines below it from any other.
    int x = at.left, y = at.bottom + 1;
    if (!is_system_entry(t, e) && at.bottom + 1 < bar_bottom(t)) y = at.bottom;
    x = std::max(0, std::min(x, display().width() - width));
    if (y + height > display().height()) y = std::max(0, at.top - height);
    ensure_menu_class();
    HWND popup = CreateWindowEx(0, kMenuClass, "", WS_POPUP, x, y, width, height, t.owner, nullptr, nullptr, nullptr);
    if (!popup) return;
    t.popup = popup;
    t.open = hm;
    t.item = select_first ? step_item(*m, -1, 1) : select_last ? step_item(*m, -1, -1) : -1;
    redraw_popup();
    ShowWindow(popup, SW_SHOWNA);
}

void finish(Tracker& t, UINT command, bool system) {
    t.done = true;
    t.command = command;
    t.system_command = system;
}

// Picks an item of the open pop-up; a disabled item or a separator is not a choice.
void pick(Tracker& t, int index) {
    Menu* m = find_menu(t.open);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& item = m->items[index];
    if (item.separator() || !item.enabled() || item.popup) return;
    finish(t, item.id, t.open == t.system);
}

void select_item(Tracker& t, int index) {
    if (t.item == index) return;
    t.item = index;
    redraw_popup();
}

void on_mouse(Tracker& t, UINT message, int x, int y) {
    int e = entry_at(t, x, y);
    int i = item_at(t, x, y);
    switch (message) {
    case WM_MOUSEMOVE:
        if (e >= 0 && e != t.entry && (t.popup || t.button_down)) open_entry(t, e, false);
        else if (i >= -1) select_item(t, i);
        break;
    case WM_LBUTTONDOWN:
        t.button_down = true;
        if (e >= 0) {
            if (e == t.entry && t.popup) finish(t, 0, false);
            else open_entry(t, e, false);
        } else if (i >= 0) {
            select_item(t, i);
        } else if (i == -2) {
            finish(t, 0, false);  // a click elsewhere closes the menu
        }
        break;
    case WM_LBUTTONUP:
        t.button_down = false;
        if (i >= 0) {
            pick(t, i);
        } else if (e >= 0 && !entry_menu(t, e)) {
            if (const MenuItem* b = bar_item(t, e); b && b->enabled()) finish(t, b->id, false);
        }
        break;
    case WM_RBUTTONDOWN:
        if (e < 0 && i == -2) finish(t, 0, false);
        break;
    default: break;
    }
}

void on_char(Tracker& t, char ch) {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (Menu* m = find_menu(t.open)) {
        int n = static_cast<int>(m->items.size()), found = -1, count = 0;
        for (int k = 1; k <= n; ++k) {
            int i = (std::max(t.item, -1) + k + n) % n;
            if (!m->items[i].separator() && chrome::mnemonic(m->items[i].text) == ch) {
                if (found < 0) found = i;
                ++count;
            }
        }
        if (found < 0) return MessageBeep(0);
        if (count == 1) return pick(t, found);
        return select_item(t, found);
    }
    for (int e = 0; e < entry_count(t); ++e) {
        const MenuItem* b = bar_item(t, e);
        if (b && chrome::mnemonic(b->text) == ch) {
            if (!b->popup) return finish(t, b->enabled() ? b->id : 0, false);
            return open_entry(t, e, true);
        }
    }
    MessageBeep(0);
}

void on_key(Tracker& t, const MSG& m) {
    int n = entry_count(t);
    switch (m.wParam) {
    case VK_MENU:
    case VK_F10: finish(t, 0, false); return;
    case VK_ESCAPE:
        if (t.popup) close_popup(t);
        else finish(t, 0, false);
        return;
    case VK_LEFT:
    case VK_RIGHT: {
        if (n == 0) return;
        int dir = m.wParam == VK_LEFT ? -1 : 1;
        int next = t.entry < 0 ? 0 : (t.entry + dir + n) % n;
        if (t.popup) open_entry(t, next, true);
        else {
            t.entry = next;
            show_selection(t);
        }
        return;
    }
    case VK_DOWN:
    case VK_UP: {
        bool down = m.wParam == VK_DOWN;
        if (!t.popup) {
            if (t.entry >= 0) open_entry(t, t.entry, down, !down);
            return;
        }
        if (Menu* menu = find_menu(t.open)) select_item(t, step_item(*menu, t.item, down ? 1 : -1));
        return;
    }
    case VK_RETURN:
        if (t.popup) {
            if (t.item >= 0) pick(t, t.item);
        } else if (t.entry >= 0) {
            if (entry_menu(t, t.entry)) open_entry(t, t.entry, true);
            else if (const MenuItem* b = bar_item(t, t.entry); b && b->enabled()) finish(t, b->id, false);
        }
        return;
    default: TranslateMessage(&m); return;
    }
}

void run(Tracker& t) {
    Tracker* outer = g_tracker;
    g_tracker = &t;
    SetCapture(t.owner);
    while (!t.done && IsWindow(t.owner)) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) break;  // the quit request stays for the loops outside
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            POINT p{static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
            ClientToScreen(m.hwnd, &p);
            on_mouse(t, m.message, p.x, p.y);
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            on_key(t, m);
        } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            on_char(t, static_cast<char>(m.wParam));
        } else if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
            // Key releases have no meaning in a menu.
        } else {
            DispatchMessage(&m);
        }
    }
    close_popup(t);
    t.entry = -1;
    show_selection(t);
    if (GetCapture() == t.owner) ReleaseCapture();
    g_tracker = outer;
    if (t.command && IsWindow(t.owner))
        PostMessage(t.owner, t.system_command ? WM_SYSCOMMAND : WM_COMMAND, t.command, 0);
}

bool start(Tracker& t, HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || g_tracker) return false;
    while (w && is_child(*w)) w = find_window(w->parent);
    if (!w || w->disabled) return false;
    t.owner = w->self;
    t.bar = find_menu(w->menu) ? w->menu : nullptr;
    t.system = (w->style & WS_SYSMENU) && (w->style & WS_CAPTION) == WS_CAPTION ? GetSystemMenu(w->self, FALSE) : nullptr;
    if (entry_count(t) == 0) return false;
    SendMessage(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(t.bar), 0);
    return IsWindow(t.owner) != FALSE;
}

}  // namespace

bool menu_tracking() { return g_tracker != nullptr; }

void track_menu_by_key(HWND hwnd, char key) {
    Tracker t;
    if (!start(t, hwnd)) {
        if (key) MessageBeep(0);
        return;
    }
    if (key == ' ') {
        if (!t.system) return MessageBeep(0);
        open_entry(t, 0, true);
    } else if (key) {
        on_char(t, key);
        if (!t.popup && !t.done) return;  // no such mnemonic: no menu
        if (t.done) {                     // a bar item that is itself a command
            if (t.command) PostMessage(t.owner, WM_COMMAND, t.command, 0);
            show_selection(t);
            return;
        }
    } else {
        t.entry = t.bar ? (t.system ? 1 : 0) : 0;
        show_selection(t);
    }
    run(t);
}

void track_menu_by_mouse(HWND hwnd, int x, int y, bool system_menu) {
    Tracker t;
    if (!start(t, hwnd)) return;
    int e = system_menu ? (t.system ? 0 : -1) : entry_at(t, x, y);
    if (e < 0) return;
    t.button_down = true;
    open_entry(t, e, false);
    run(t);
}

}  // namespace platform

using namespace platform;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = find_window(hwnd);
    if (!w || is_child(*w)) return nullptr;
    if (revert && w->sys_menu) {
        DestroyMenu(w->sys_menu);
        w->sys_menu = nullptr;
        return nullptr;
    }
    if (!find_menu(w->sys_menu)) {
        static const MENUITEMTEMPLATE kSystemMenu[] = {
            {MF_STRING, SC_RESTORE, "&Restore"},
            {MF_STRING, SC_MOVE, "&Move"},
            {MF_STRING, SC_SIZE, "&Size"},
            {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
            {MF_STRING, SC_MAXIMIZE, "Ma&ximize"},
            {MF_SEPARATOR, 0, nullptr},
            {MF_STRING | MF_END, SC_CLOSE, "&Close\tAlt+F4"},
        };
        // The template describes one pop-up: read it as the items of one.
        w->sys_menu = CreatePopupMenu();
        for (const MENUITEMTEMPLATE& r : kSystemMenu)
            AppendMenu(w->sys_menu, r.mtOption & ~MF_END, r.mtID, r.mtString);
    }
    return w->sys_menu;
}
