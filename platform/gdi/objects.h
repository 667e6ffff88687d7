// The table of GDI objects (pens, brushes, fonts, bitmaps, palettes) and the
// records they hold. Stock objects live in the same table but can never be
// deleted and are not counted as live objects of the program.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/display/surface.h"
#include "platform/gdi/dibtypes.h"

namespace platform {

enum class GdiKind : uint8_t { Pen = 1, Brush, Font, Bitmap, Palette, Count };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    const GdiKind kind;
    bool stock = false;
    int selections = 0;  // how many device contexts have it selected
};

struct PenObject : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Pen;
    PenObject() : GdiObject(kKind) {}
    int style = 0;  // PS_SOLID, PS_DOT, PS_NULL
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Brush;
    BrushObject() : GdiObject(kKind) {}
    int style = 0;  // BS_SOLID or BS_NULL
    COLORREF color = 0;
};

struct FontFace;  // the text code's loaded face and metrics

struct FontObject : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Font;
    FontObject() : GdiObject(kKind) {}
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 400;
    bool italic = false, underline = false, strike_out = false;
    int char_set = 0, pitch_and_family = 0;
    std::string face_name;
    std::shared_ptr<FontFace> face;  // resolved on first use
};

// A bitmap's pixels are a surface of its own. Bitmaps made from a DIB hold
// direct colours, so they show their own colours wherever they are drawn.
struct BitmapObject : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Bitmap;
    BitmapObject() : GdiObject(kKind) {}
    std::shared_ptr<Surface> surface;
    int bits_per_pixel = 8;
};

struct PaletteObject : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Palette;
    PaletteObject() : GdiObject(kKind) {}
    std::vector<PALETTEENTRY> made;     // the colours as created; DIB colours match these
    std::vector<PALETTEENTRY> current;  // the colours as animated
    std::vector<Pixel> mapping;         // what each entry draws as, once realized
    bool realized = false;
    // The entries that the colours of the last DIB table drawn through this
    // palette matched. `made` never changes, so the match holds for as long
    // as the table is the same; a render draws one row at a time with one
    // table and matches it once.
    std::vector<RGBQUAD> matched_table;
    std::vector<uint16_t> matched_entries;
    // What each index of that table draws as, made from `mapping` as it was
    // at drawn_version. Realizing the palette raises mapping_version, and a
    // new table clears drawn_version, so a render's rows each reuse it.
    uint64_t mapping_version = 0;
    uint64_t drawn_version = ~uint64_t(0);
    std::array<Pixel, 256> drawn{};
};

HandleTable<std::unique_ptr<GdiObject>>& gdi_objects();

HGDIOBJ add_gdi_object(std::unique_ptr<GdiObject> object);
GdiObject* find_gdi_object(HGDIOBJ handle);

template <class T>
T* find_gdi(HGDIOBJ handle) {
    GdiObject* o = find_gdi_object(handle);
    return o && o->kind == T::kKind ? static_cast<T*>(o) : nullptr;
}

// Live objects of one kind that the program made (stock objects excluded).
size_t live_gdi_objects(GdiKind kind);

}  // namespace platform
