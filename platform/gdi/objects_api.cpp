// Selecting, deleting and describing GDI objects.
//
// An object counts the DCs it is selected into. Deleting one that is still
// selected, a stock object, or a handle that names nothing fails cleanly.
// Palettes are selected with SelectPalette, not SelectObject; bitmaps only
// into memory DCs, and into one DC at a time.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/text.h"

using namespace platform;

namespace {

HGDIOBJ replace(HGDIOBJ& slot, HGDIOBJ object) {
    HGDIOBJ old = slot;
    if (GdiObject* o = find_gdi_object(old)) --o->selections;
    if (GdiObject* o = find_gdi_object(object)) ++o->selections;
    slot = object;
    return old;
}

HGDIOBJ select_bitmap(DeviceContext& dc, HGDIOBJ object, BitmapObject& bitmap) {
    if (dc.kind != DeviceContext::Kind::Memory) return nullptr;
    if (dc.bitmap == object) return object;
    if (bitmap.selections > 0 && !bitmap.stock) return nullptr;
    dc.surface = bitmap.surface;
    dc.clip = bitmap.surface->bounds();
    dc.origin_x = dc.origin_y = 0;
    return replace(dc.bitmap, object);
}

// Copies at most `size` bytes of a record; with no buffer, gives its size.
template <class T>
int copy_out(const T& record, int size, void* buffer) {
    if (!buffer) return int(sizeof(T));
    if (size <= 0) return 0;
    int n = std::min(size, int(sizeof(T)));
    std::memcpy(buffer, &record, size_t(n));
    return n;
}

}  // namespace

// Returns the object of the same kind that was selected before, or 0 (and
// changes nothing) when the DC or the object is bad or cannot be selected.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = find_dc(hdc);
    GdiObject* o = find_gdi_object(object);
    if (!dc || !o) return nullptr;
    switch (o->kind) {
    case GdiKind::Pen: return replace(dc->pen, object);
    case GdiKind::Brush: return replace(dc->brush, object);
    case GdiKind::Font: return replace(dc->font, object);
    case GdiKind::Bitmap: return select_bitmap(*dc, object, *static_cast<BitmapObject*>(o));
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = find_gdi_object(object);
    if (!o || o->stock || o->selections > 0) return FALSE;
    if (o->kind == GdiKind::Palette) forget_realized_palette(object);
    gdi_objects().remove(from_handle(object));
    return TRUE;
}

// Bitmaps give a BITMAP (with no bits pointer), pens a LOGPEN, brushes a
// LOGBRUSH, fonts the LOGFONT they were made from (precisions and quality
// read as 0) and palettes their number of entries as a WORD. Returns the
// bytes written, or the record's size when there is no buffer; 0 for a bad
// handle or a kind with no record here.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiObject* o = find_gdi_object(object);
    if (!o) return 0;
    switch (o->kind) {
    case GdiKind::Bitmap: {
        const auto& b = *static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmWidth = int16_t(b.surface->width());
        bm.bmHeight = int16_t(b.surface->height());
        bm.bmWidthBytes = int16_t((b.surface->width() * b.bits_per_pixel + 15) / 16 * 2);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = BYTE(b.bits_per_pixel);
        return copy_out(bm, size, buffer);
    }
    case GdiKind::Pen: {
        const auto& p = *static_cast<PenObject*>(o);
        LOGPEN lp{UINT(p.style), POINT{p.width, 0}, p.color};
        return copy_out(lp, size, buffer);
    }
    case GdiKind::Brush: {
        const auto& b = *static_cast<BrushObject*>(o);
        LOGBRUSH lb{UINT(b.style), b.color, 0};
        return copy_out(lb, size, buffer);
    }
    case GdiKind::Font: {
        const auto& f = *static_cast<FontObject*>(o);
        LOGFONT lf{};
        lf.lfHeight = f.height;
        lf.lfWidth = f.width;
        lf.lfEscapement = f.escapement;
        lf.lfOrientation = f.orientation;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfStrikeOut = f.strike_out;
        lf.lfCharSet = BYTE(f.char_set);
        lf.lfPitchAndFamily = BYTE(f.pitch_and_family);
        f.face_name.copy(lf.lfFaceName, LF_FACESIZE - 1);
        return copy_out(lf, size, buffer);
    }
    case GdiKind::Palette: {
        WORD n = WORD(static_cast<PaletteObject*>(o)->made.size());
        return copy_out(n, size, buffer);
    }
    default: return 0;
    }
}
