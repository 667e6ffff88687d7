// Stock objects: made once on first use, never deleted, never counted as
// the program's own.
#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace platform {

namespace {

// The 20 colours of the default palette: the first ten and the last ten of
// a 256-colour display's static colours.
constexpr PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// The stock mark is set before the object is moved into add_gdi_object, which takes ownership;
// only the handle comes back.
template <class T>
HGDIOBJ make_stock(T object) {
    object.stock = true;
    return add_gdi_object(std::make_unique<T>(std::move(object)));
}

HGDIOBJ brush(int style, COLORREF color) {
    BrushObject b;
    b.style = style;
    b.color = color;
    return make_stock(std::move(b));
}

// Width is not set here, so it stays at PenObject's default.
HGDIOBJ pen(int style, COLORREF color) {
    PenObject p;
    p.style = style;
    p.color = color;
    return make_stock(std::move(p));
}

// Builds a new object on every call; GetStockObject keeps the handle so that each is made once.
HGDIOBJ make(int object) {
    switch (object) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case SYSTEM_FONT: {
        FontObject f;
        f.height = 16;
        f.weight = 700;
        f.face_name = "System";
        return make_stock(std::move(f));
    }
    case DEFAULT_PALETTE: {
        PaletteObject p;
        // The order matters: mixing over a hardware slot turns index i into slot i below 10 and
        // 236 + i from there on, so white, entry 19, becomes 255.
        p.made.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
        // Both lists need the same length, because palette_entry_pixel checks an index against
        // made but reads the colour from current.
        p.current = p.made;
        return make_stock(std::move(p));
    }
    default: return nullptr;
    }
}

}  // namespace
}  // namespace platform

HGDIOBJ GetStockObject(int object) {
    // One handle per stock number, null until first asked for; the + 1 makes room for
    // DEFAULT_PALETTE itself.
    static std::array<HGDIOBJ, DEFAULT_PALETTE + 1> made{};
    if (object < 0 || object > DEFAULT_PALETTE) return nullptr;
    // A number in range that make does not know stays null here, so it is tried again on each call
    // and returns null each time.
    if (!made[object]) made[object] = platform::make(object);
    return made[object];
}
