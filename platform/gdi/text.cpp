// Drawing and measuring text in a device context: TextOut, TabbedTextOut,
// the extents, DrawText and the text colour.
//
// A text is laid out along its font's baseline in whole-pixel advances, so
// its extent is the same at every escapement; only where the pixels land
// turns with the font. Drawing writes only inside the DC's clip and marks
// what it touched dirty in one rectangle.
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"

namespace platform {

namespace {

// How tabs move the pen. Positions are along the baseline from the start of
// the run; `origin` is where the tab stops are measured from.
struct Tabs {
    bool expand = false;  // without it a tab is a control character: no ink, no width
    const int* stops = nullptr;
    int count = 0;
    int origin = 0;
    int default_width = 8;
};

struct RunStyle {
    Tabs tabs;
    bool prefix = false;  // "&x" underlines x, "&&" is "&"
};

int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int next_tab(const Tabs& t, int pen) {
    int rel = pen - t.origin;
    if (t.stops && t.count == 1 && t.stops[0] > 0) return t.origin + (floor_div(rel, t.stops[0]) + 1) * t.stops[0];
    for (int i = 0; t.stops && i < t.count; ++i)
        if (t.stops[i] > rel) return t.origin + t.stops[i];
    int w = std::max(1, t.default_width);
    return t.origin + (floor_div(rel, w) + 1) * w;
}

// Walks a run, calling fn(c, pen, advance, underlined) for every character
// that is drawn; returns the run's width.
template <class Fn>
int walk(FontFace& face, std::string_view text, const RunStyle& style, Fn&& fn) {
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool mark = false;
        if (style.prefix && c == '&') {
            if (i + 1 == text.size()) break;
            c = static_cast<unsigned char>(text[++i]);
            mark = c != '&';
        }
        if (c == '\t' && style.tabs.expand) {
            pen = next_tab(style.tabs, pen);
            continue;
        }
        int advance = face.advance(c);
        fn(c, pen, advance, mark);
        pen += advance;
    }
    return pen;
}

int measure(FontFace& face, std::string_view text, const RunStyle& style) {
    return walk(face, text, style, [](unsigned char, int, int, bool) {});
}

// Writes pixels of one colour into a DC's surface inside a clip (surface
// coordinates), remembering the area it touched.
class Painter {
public:
    Painter(DeviceContext& dc, const Rect& clip) : surface_(dc.surface.get()), clip_(clip) {
        if (surface_) clip_ = clip_.intersect(surface_->bounds());
    }
    ~Painter() {
        if (surface_ && !touched_.empty()) surface_->mark_dirty(touched_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool active() const { return surface_ && !clip_.empty(); }

    // A glyph's image with its top left pixel at (x, y).
    void glyph(const Glyph& g, int x, int y, Pixel p) {
        Rect area = Rect{x, y, x + g.width, y + g.height}.intersect(clip_);
        if (area.empty()) return;
        for (int row = area.top; row < area.bottom; ++row) {
            const uint8_t* bits = g.bits.data() + size_t(row - y) * g.width;
            Pixel* out = surface_->row(row);
            for (int col = area.left; col < area.right; ++col)
                if (bits[col - x]) out[col] = p;
        }
        touched_ = touched_.unite(area);
    }

    // The part [s0, s1) x [t0, t1) of a text's box, where s runs along the
    // baseline and t down across it from the start point (px, py).
    void box(int px, int py, const FontFace& f, int s0, int s1, int t0, int t1, Pixel p) {
        if (s1 <= s0 || t1 <= t0) return;
        if (f.escapement == 0) return fill(Rect{px + s0, py + t0, px + s1, py + t1}, p);
        double c = f.cos_a, s = f.sin_a;
        double xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
            double u = i & 1 ? s1 : s0, v = i & 2 ? t1 : t0;
            xs[i] = px + u * c + v * s;
            ys[i] = py - u * s + v * c;
        }
        Rect area = Rect{int(std::floor(*std::min_element(xs, xs + 4))), int(std::floor(*std::min_element(ys, ys + 4))),
                         int(std::ceil(*std::max_element(xs, xs + 4))), int(std::ceil(*std::max_element(ys, ys + 4)))}
                        .intersect(clip_);
        if (area.empty()) return;
        for (int y = area.top; y < area.bottom; ++y) {
            Pixel* out = surface_->row(y);
            double dy = y + 0.5 - py;
            for (int x = area.left; x < area.right; ++x) {
                double dx = x + 0.5 - px;
                double along = dx * c - dy * s, across = dx * s + dy * c;
                if (along >= s0 && along < s1 && across >= t0 && across < t1) out[x] = p;
            }
        }
        touched_ = touched_.unite(area);
    }

private:
    void fill(const Rect& r, Pixel p) {
        Rect area = r.intersect(clip_);
        if (area.empty()) return;
        for (int y = area.top; y < area.bottom; ++y) std::fill(surface_->row(y) + area.left, surface_->row(y) + area.right, p);
        touched_ = touched_.unite(area);
    }

    Surface* surface_;
    Rect clip_;
    Rect touched_{};
};

// Draws one run with its cell's top left corner at device (x, y): the box in
// OPAQUE mode, the glyphs, the mnemonic underlines and the font's underline
// and strike-out. Returns the run's width.
int draw_run(DeviceContext& dc, const FontObject& font, FontFace& f, int x, int y, std::string_view text,
             const RunStyle& style, const Rect& clip) {
    const FontMetrics& m = f.metrics;
    int width = measure(f, text, style);
    Painter paint(dc, clip);
    if (!paint.active()) return width;
    int px = x + dc.origin_x, py = y + dc.origin_y;
    if (dc.bk_mode == OPAQUE) paint.box(px, py, f, 0, width, 0, m.height, resolve_color(dc, dc.bk_color));
    Pixel ink = resolve_color(dc, dc.text_color);
    int under = m.ascent + m.underline_offset, thick = m.underline_thickness;
    double base_x = px + m.ascent * f.sin_a, base_y = py + m.ascent * f.cos_a;
    walk(f, text, style, [&](unsigned char c, int pen, int advance, bool mark) {
        const Glyph& g = f.glyph(c);
        int gx = int(std::lround(base_x + pen * f.cos_a)), gy = int(std::lround(base_y - pen * f.sin_a));
        paint.glyph(g, gx + g.left, gy - g.top, ink);
        if (mark) paint.box(px, py, f, pen, pen + advance, under, under + thick, ink);
    });
    if (font.underline) paint.box(px, py, f, 0, width, under, under + thick, ink);
    if (font.strike_out) {
        int strike = m.ascent - m.strike_offset;
        paint.box(px, py, f, 0, width, strike, strike + thick, ink);
    }
    return width;
}

// Calls fn(line) for every line of a formatted text: split at line feeds
// (a carriage return before one is dropped) unless single-line, and broken
// before the word that would pass `width` when breaking words.
template <class Fn>
void for_each_line(FontFace& f, std::string_view text, UINT format, const RunStyle& style, int width, Fn&& fn) {
    if (format & DT_SINGLELINE) return fn(text);
    while (true) {
        size_t end = text.find('\n');
        std::string_view para = text.substr(0, end);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        bool trailing = true;  // false once a broken paragraph has nothing left
        while (format & DT_WORDBREAK) {
            // The longest start of the paragraph, ended at a word's end, that fits.
            size_t fit = 0;
            for (size_t i = 0; i <= para.size(); ++i) {
                bool word_end = (i == para.size() || para[i] == ' ') && i > 0 && para[i - 1] != ' ';
                if (!word_end) continue;
                if (fit != 0 && measure(f, para.substr(0, i), style) > width) break;
                fit = i;
            }
            if (fit == 0 || fit == para.size()) break;
            fn(para.substr(0, fit));
            size_t next = para.find_first_not_of(' ', fit);
            if (next == std::string_view::npos) {
                para = std::string_view();
                trailing = false;
                break;
            }
            para.remove_prefix(next);
        }
        if (trailing) fn(para);
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// The DC, its font and the font's face, for one text call.
struct Target {
    DeviceContext* dc = nullptr;
    FontObject* font = nullptr;
    FontFace* face = nullptr;
};

bool find_target(HDC hdc, Target& t) {
    t.dc = find_dc(hdc);
    if (!t.dc) return false;
    t.font = find_gdi<FontObject>(t.dc->font);
    if (!t.font) t.font = find_gdi<FontObject>(GetStockObject(SYSTEM_FONT));
    t.face = t.font ? face_of(*t.font) : nullptr;
    return t.face != nullptr;
}

bool sound_text(LPCSTR text, int count) { return count >= 0 && (text || count == 0); }

Tabs tab_stops(const FontFace& f, int tab_count, const int* stops, int origin) {
    Tabs t;
    t.expand = true;
    t.stops = tab_count > 0 ? stops : nullptr;
    t.count = t.stops ? tab_count : 0;
    t.origin = origin;
    t.default_width = 8 * f.metrics.ave_char_width;
    return t;
}

}  // namespace

}  // namespace platform

using platform::RunStyle;
using platform::Target;

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    Target t;
    if (!platform::sound_text(text, count) || !platform::find_target(hdc, t)) return FALSE;
    platform::draw_run(*t.dc, *t.font, *t.face, x, y, std::string_view(text ? text : "", size_t(count)), RunStyle{},
                       t.dc->clip);
    return TRUE;
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tab_count, const int* tab_stops,
                   int tab_origin) {
    Target t;
    if (!platform::sound_text(text, count) || !platform::find_target(hdc, t)) return 0;
    RunStyle style;
    style.tabs = platform::tab_stops(*t.face, tab_count, tab_stops, tab_origin - x);
    int width = platform::draw_run(*t.dc, *t.font, *t.face, x, y, std::string_view(text ? text : "", size_t(count)),
                                   style, t.dc->clip);
    return MAKELONG(width, t.face->metrics.height);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    Target t;
    if (!size || !platform::sound_text(text, count) || !platform::find_target(hdc, t)) return FALSE;
    size->cx = platform::measure(*t.face, std::string_view(text ? text : "", size_t(count)), RunStyle{});
    size->cy = t.face->metrics.height;
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE size{};
    return GetTextExtentPoint(hdc, text, count, &size) ? DWORD(MAKELONG(size.cx, size.cy)) : 0;
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tab_count, const int* tab_stops) {
    Target t;
    if (!platform::sound_text(text, count) || !platform::find_target(hdc, t)) return 0;
    RunStyle style;
    style.tabs = platform::tab_stops(*t.face, tab_count, tab_stops, 0);
    int width = platform::measure(*t.face, std::string_view(text ? text : "", size_t(count)), style);
    return DWORD(MAKELONG(width, t.face->metrics.height));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    Target t;
    if (!tm || !platform::find_target(hdc, t)) return FALSE;
    const platform::FontMetrics& m = t.face->metrics;
    const std::string& family = t.face->resolution.family;
    BYTE kind = family == "Liberation Serif" ? FF_ROMAN : family == "Liberation Mono" ? FF_MODERN : FF_SWISS;
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_char_width;
    tm->tmMaxCharWidth = m.max_char_width;
    tm->tmWeight = t.font->weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm->tmItalic = t.font->italic;
    tm->tmUnderlined = t.font->underline;
    tm->tmStruckOut = t.font->strike_out;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    // The low bits say: variable pitch (set for all but the mono face), an
    // outline face, a TrueType face.
    tm->tmPitchAndFamily = BYTE((kind == FF_MODERN ? 0 : 1) | 2 | 4 | kind);
    tm->tmCharSet = ANSI_CHARSET;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
    platform::DeviceContext* dc = platform::find_dc(hdc);
    if (!dc || !face || size <= 0) return 0;
    auto* font = platform::find_gdi<platform::FontObject>(dc->font);
    std::string_view name = font ? std::string_view(font->face_name) : std::string_view("System");
    size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return int(n);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    platform::DeviceContext* dc = platform::find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->text_color;
    dc->text_color = color;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    platform::DeviceContext* dc = platform::find_dc(hdc);
    return dc ? dc->text_color : CLR_INVALID;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    using namespace platform;
    if (count == -1 && text) count = int(std::strlen(text));
    Target t;
    if (!rect || !sound_text(text, count) || !find_target(hdc, t)) return 0;
    std::string_view all(text ? text : "", size_t(count));
    RunStyle style;
    style.prefix = !(format & DT_NOPREFIX);
    if (format & DT_EXPANDTABS) style.tabs = tab_stops(*t.face, 0, nullptr, 0);
    const int line_height = t.face->metrics.height;
    const int width = rect->right - rect->left;

    int lines = 0, widest = 0;
    if (!all.empty())
        for_each_line(*t.face, all, format, style, width, [&](std::string_view line) {
            ++lines;
            widest = std::max(widest, measure(*t.face, line, style));
        });
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - line_height;
    }
    int height = lines * line_height;
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    Rect clip = t.dc->clip;
    if (!(format & DT_NOCLIP))
        clip = clip.intersect(Rect{int(rect->left), int(rect->top), int(rect->right), int(rect->bottom)}.offset(
            t.dc->origin_x, t.dc->origin_y));
    int y = top;
    if (!all.empty())
        for_each_line(*t.face, all, format, style, width, [&](std::string_view line) {
            int x = rect->left;
            if (format & (DT_CENTER | DT_RIGHT)) {
                int w = measure(*t.face, line, style);
                x = format & DT_CENTER ? rect->left + (width - w) / 2 : rect->right - w;
            }
            draw_run(*t.dc, *t.font, *t.face, x, y, line, style, clip);
            y += line_height;
        });
    return top - rect->top + height;
}
