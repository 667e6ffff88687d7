// The non-client area: the frame, the caption with its system-menu box and
// its minimise and maximise boxes, and the menu bar, drawn onto the
// window's surface in the colours of the standard scheme; and the hit test
// that tells which of these parts a point is on.
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"
#include "platform/windows/nonclient.h"

namespace platform {

// Works from the top down: y starts inside the border and moves past each part that is present, so
// the client area is whatever remains below the caption and the menu bar. A part the window lacks
// keeps its default rectangle, which the drawing code recognises with empty().
NonClientLayout nonclient_layout(const Window& w) {
    NonClientLayout l;
    int width = w.rect.width(), height = w.rect.height();
    l.window = Rect{0, 0, width, height};
    int b = frame_border(w.style, w.ex_style);
    Rect inner{b, b, width - b, height - b};
    int y = inner.top;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        l.caption = Rect{inner.left, y, inner.right, y + chrome::kCaption};
        // One pixel less than the caption's height, because draw_caption draws a line along the
        // caption's bottom row.
        int box = chrome::kCaption - 1;
        int right = inner.right;
        if (w.style & WS_SYSMENU) l.sys_box = Rect{inner.left, y, inner.left + box, y + box};
        if (w.style & WS_MAXIMIZEBOX) {
            l.max_box = Rect{right - box, y, right, y + box};
            // The extra pixel leaves a column for the dividing line. With an inner right edge of
            // 200 and a box of 18, the maximise box spans 182 to 200, the minimise box 163 to 181,
            // and column 181 holds the line.
            right -= box + 1;
        }
        if (w.style & WS_MINIMIZEBOX) l.min_box = Rect{right - box, y, right, y + box};
        y += chrome::kCaption;
    }
    // A child window gets no menu bar whatever its menu field holds: in Windows that field of a
    // child carries its id.
    if (const Menu* m = is_child(w) ? nullptr : find_menu(w.menu)) {
        // The height depends on the inner width, since a narrow bar wraps onto more lines, and
        // each added line is taken from the client area.
        l.menu_bar = Rect{inner.left, y, inner.right, y + menu_bar_height(*m, inner.width())};
        y = l.menu_bar.bottom;
    }
    l.client = Rect{inner.left, y, inner.right, inner.bottom};
    return l;
}

namespace {

// Draws a ring one pixel thick just inside r, whose right and bottom edges are exclusive.
void frame_rect(Surface& s, const Rect& r, Pixel p) {
    s.fill(Rect{r.left, r.top, r.right, r.top + 1}, p);
    s.fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, p);
    s.fill(Rect{r.left, r.top, r.left + 1, r.bottom}, p);
    s.fill(Rect{r.right - 1, r.top, r.right, r.bottom}, p);
}

// A caption button: a grey face with a shadow, and a black mark.
void draw_box(Surface& s, const Rect& r, int kind, bool maximized) {
    Pixel face = chrome::sys_color(COLOR_BTNFACE), shadow = chrome::sys_color(COLOR_BTNSHADOW);
    Pixel light = chrome::sys_color(COLOR_BTNHIGHLIGHT), ink = chrome::sys_color(COLOR_BTNTEXT);
    s.fill(r, face);
    // The light edges stop one pixel short, which leaves the top right and bottom left corners to
    // the shadow.
    s.fill(Rect{r.left, r.top, r.right - 1, r.top + 1}, light);
    s.fill(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    s.fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, shadow);
    s.fill(Rect{r.right - 1, r.top, r.right, r.bottom}, shadow);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    auto triangle = [&](int tip_y, int dir) {
        // Row i is 2i + 1 pixels wide, so the mark grows from 1 to 9 over five rows. With dir 1
        // the rows go down from the tip and it points up; with -1 it points down.
        for (int i = 0; i < 5; ++i) s.fill(Rect{cx - i, tip_y + dir * i, cx + i + 1, tip_y + dir * i + 1}, ink);
    };
    if (kind == 0) {  // the system-menu box: a bar
        s.fill(Rect{r.left + 4, cy - 1, r.right - 4, cy + 2}, ink);
    } else if (kind == 1) {  // minimise: a triangle pointing down
        triangle(cy + 2, -1);
    } else if (maximized) {  // restore: up and down
        // The two marks cover rows cy - 7 to cy - 3 and cy + 3 to cy + 7, with five clear rows
        // between them.
        triangle(cy - 7, 1);
        triangle(cy + 7, -1);
    } else {  // maximise: a triangle pointing up
        triangle(cy - 2, 1);
    }
}

// Expects the caption and box rectangles already in surface coordinates. Each box present narrows
// text_area, and the title is then centred in what is left.
void draw_caption(Surface& s, const Window& w, const NonClientLayout& l) {
    bool active = w.active_frame;
    Pixel bar = chrome::sys_color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Pixel ink = chrome::sys_color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    Pixel line = chrome::sys_color(COLOR_WINDOWFRAME);
    Rect c = l.caption;
    s.fill(Rect{c.left, c.top, c.right, c.bottom - 1}, bar);
    s.fill(Rect{c.left, c.bottom - 1, c.right, c.bottom}, line);
    Rect text_area{c.left, c.top, c.right, c.bottom - 1};
    if (!l.sys_box.empty()) {
        draw_box(s, l.sys_box, 0, false);
        if (w.sys_box_open) {
            // Inverts the box in place while the system menu is selected, so it must follow
            // draw_box: a channel of 192 becomes 63.
            for (int y = l.sys_box.top; y < l.sys_box.bottom; ++y)
                for (int x = l.sys_box.left; x < l.sys_box.right; ++x) {
                    Rgb p = pixel_rgb(s.at(x, y));
                    s.set(x, y, direct_pixel(Rgb{uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b)}));
                }
        }
        s.fill(Rect{l.sys_box.right, c.top, l.sys_box.right + 1, c.bottom - 1}, line);
        text_area.left = l.sys_box.right + 1;
    }
    if (!l.min_box.empty()) {
        draw_box(s, l.min_box, 1, false);
        s.fill(Rect{l.min_box.left - 1, c.top, l.min_box.left, c.bottom - 1}, line);
        text_area.right = l.min_box.left - 1;
    }
    if (!l.max_box.empty()) {
        draw_box(s, l.max_box, 2, w.maximized);
        s.fill(Rect{l.max_box.left - 1, c.top, l.max_box.left, c.bottom - 1}, line);
        // With both boxes present the minimise box lies further left and has already set the
        // limit.
        if (l.min_box.empty()) text_area.right = l.max_box.left - 1;
    }
    int tw = chrome::text_width(w.text);
    // A title wider than its area starts at the left edge, so its beginning stays visible: in an
    // area of 100, a width of 60 is indented by 20 and a width of 140 by 0.
    int x = text_area.left + std::max(0, (text_area.width() - tw) / 2);
    int y = text_area.top + (text_area.height() - chrome::text_height()) / 2;
    // The caption shows its text as it is: an '&' there is no mnemonic.
    std::string shown;
    for (char ch : w.text) {
        shown += ch;
        if (ch == '&') shown += '&';
    }
    chrome::draw_text(s, x, y, shown, ink, text_area);
}

}  // namespace

// Draws at once on the top-level window's surface, for a child too, without waiting for WM_PAINT.
// The layout is relative to the window's own frame, so each part goes through place() first.
void draw_nonclient(Window& w) {
    Window* top = top_level_of(&w);
    if (!top || !top->surface) return;
    Surface& s = *top->surface;
    Rect at = window_rect_on_surface(w);
    NonClientLayout l = nonclient_layout(w);
    auto place = [&](const Rect& r) { return r.offset(at.left, at.top); };
    int b = frame_border(w.style, w.ex_style);
    Pixel black = chrome::sys_color(COLOR_WINDOWFRAME);
    if (b == chrome::kBorder) {
        frame_rect(s, place(l.window), black);
    } else if (b > 1) {
        bool dialog = !(w.style & WS_THICKFRAME);
        Pixel band = dialog ? chrome::sys_color(w.active_frame ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                            : chrome::sys_color(w.active_frame ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        Rect r = place(l.window);
        frame_rect(s, r, black);
        // With b = 4, ring 0 is black, rings 1 and 2 take the band colour, and ring 3 is the inner
        // black line.
        for (int i = 1; i < b - 1; ++i) frame_rect(s, Rect{r.left + i, r.top + i, r.right - i, r.bottom - i}, band);
        frame_rect(s, Rect{r.left + b - 1, r.top + b - 1, r.right - b + 1, r.bottom - b + 1}, black);
    }
    if (!l.caption.empty()) {
        NonClientLayout placed = l;
        placed.caption = place(l.caption);
        placed.sys_box = l.sys_box.empty() ? Rect{} : place(l.sys_box);
        placed.min_box = l.min_box.empty() ? Rect{} : place(l.min_box);
        placed.max_box = l.max_box.empty() ? Rect{} : place(l.max_box);
        draw_caption(s, w, placed);
    }
    // The menu tracker sets open_bar_item, -1 for none, and then has the frame redrawn to show it.
    if (!l.menu_bar.empty())
        if (Menu* m = find_menu(w.menu)) draw_menu_bar(s, place(l.menu_bar), *m, w.open_bar_item);
}

int hit_test(const Window& w, int screen_x, int screen_y) {
    Rect on_screen = w.rect;
    if (is_child(w)) {
        int cx, cy;
        // A child's rect is relative to its parent's client area, so that area's screen origin is
        // added before comparing.
        client_origin_on_screen(*find_window(w.parent), cx, cy);
        on_screen = on_screen.offset(cx, cy);
    }
    int x = screen_x - on_screen.left, y = screen_y - on_screen.top;
    NonClientLayout l = nonclient_layout(w);
    if (!l.window.contains(x, y)) return HTNOWHERE;
    // Comes before the other parts because the whole of a minimised window counts as caption.
    if (w.minimized) return HTCAPTION;
    if (l.client.contains(x, y)) return HTCLIENT;
    if (l.menu_bar.contains(x, y)) return HTMENU;
    // The boxes lie within the caption, so they must be tested before it.
    if (l.sys_box.contains(x, y)) return HTSYSMENU;
    if (l.min_box.contains(x, y)) return HTMINBUTTON;
    if (l.max_box.contains(x, y)) return HTMAXBUTTON;
    if (l.caption.contains(x, y)) return HTCAPTION;
    if (!(w.style & WS_THICKFRAME)) return HTBORDER;
    int b = chrome::kFrame, width = l.window.width(), height = l.window.height();
    // Corners come from two edges holding at once: with a frame of 4, the point (2, 2) gives
    // HTTOPLEFT, while (2, 50) in a window 100 high gives HTLEFT.
    bool left = x < b, right = x >= width - b, top = y < b, bottom = y >= height - b;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : right ? HTRIGHT : HTBORDER;
}

}  // namespace platform
