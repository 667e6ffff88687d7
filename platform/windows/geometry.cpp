// Where a window's frame and client area lie: the widths of the frame from
// the style, the rectangles on the top-level surface and on the screen,
// the conversions between client and screen coordinates, and the system
// metrics that the frame is made of.
#include "platform/display/display.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"

namespace platform {

// The order of the tests decides: a sizing frame wins over the others. WS_CAPTION is WS_BORDER and
// WS_DLGFRAME together, so the comparison matches only the dialog bit by itself; a captioned
// window without the extended dialog style falls through to the thin WS_BORDER width.
int frame_border(DWORD style, DWORD ex_style) {
    if (style & WS_THICKFRAME) return chrome::kFrame;
    if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return chrome::kFrame;
    if (style & WS_BORDER) return chrome::kBorder;
    return 0;
}

Insets frame_insets(DWORD style, DWORD ex_style, bool has_menu_bar) {
    int b = frame_border(style, ex_style);
    Insets in{b, b, b, b};
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += chrome::kCaption;
    if (has_menu_bar) in.top += chrome::kMenuBar;
    return in;
}

// The menu bar takes as many lines as its titles need at the window's width.
Insets frame_insets(const Window& w) {
    // Asked for without a menu bar, so that the one-line height is not counted on top of the
    // measured one below.
    Insets in = frame_insets(w.style, w.ex_style, false);
    if (const Menu* m = is_child(w) ? nullptr : find_menu(w.menu))
        in.top += menu_bar_height(*m, w.rect.width() - in.left - in.right);
    return in;
}

// Calls client_rect_on_surface for the parent, which calls back here, so the pair climbs to the
// top-level window, whose frame starts at (0, 0). With a parent's client origin at (4, 24), a
// child at (10, 10) lands at (14, 34). A child whose parent is gone gets an empty rect.
Rect window_rect_on_surface(const Window& w) {
    if (!is_child(w)) return Rect{0, 0, w.rect.width(), w.rect.height()};
    Window* p = find_window(w.parent);
    if (!p) return Rect{};
    Rect pc = client_rect_on_surface(*p);
    return w.rect.offset(pc.left, pc.top);
}

Rect client_rect_on_surface(const Window& w) {
    Rect r = window_rect_on_surface(w);
    // A minimised window has an empty client area at its frame's corner, whatever size its rect
    // still holds.
    if (w.minimized) return Rect{r.left, r.top, r.left, r.top};
    Insets in = frame_insets(w);
    Rect c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A window smaller than its own frame would give negative sizes; the client area collapses to
    // zero instead.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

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

// Adds the top-level window's screen position to the client corner on its surface; only the
// top-level rect is in screen coordinates.
void client_origin_on_screen(const Window& w, int& x, int& y) {
    const Window* top = &w;
    while (top && is_child(*top)) top = find_window(top->parent);
    Rect c = client_rect_on_surface(w);
    x = (top ? top->rect.left : 0) + c.left;
    y = (top ? top->rect.top : 0) + c.top;
}

}  // namespace platform

using namespace platform;

void GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return;
    Window* w = find_window(hwnd);
    // An unknown window yields an all-zero rect, so the caller never reads stale values.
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
    // A child's rect counts from its parent's client origin, so it is that origin, not the child's
    // own, that moves it to the screen.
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

// Grows a wanted client rect outwards by the frame, so a rect at (0, 0) comes back with negative
// left and top when there is a frame. The menu bar counts as one line, since no window width or
// titles are known here.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    if (!rect) return FALSE;
    Insets in = frame_insets(style, 0, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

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
