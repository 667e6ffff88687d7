// Device-dependent bitmaps and the transfer between DCs: the stock bitmap
// of new memory DCs, CreateCompatibleBitmap and BitBlt.
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"

namespace platform {

HBITMAP stock_bitmap() {
    static HBITMAP made = [] {
        auto b = std::make_unique<BitmapObject>();
        b->stock = true;
        b->bits_per_pixel = 1;
        b->surface = std::make_shared<Surface>(1, 1, direct_pixel(Rgb{}));
        return static_cast<HBITMAP>(add_gdi_object(std::move(b)));
    }();
    return made;
}

}  // namespace platform

using namespace platform;

namespace {

// How each raster operation combines source, brush and screen: as a mix
// mode applied to the source pixel, to the brush, or to nothing.
enum class Operand { Source, Brush, None };
struct RasterOp {
    DWORD rop;
    Operand operand;
    int rop2;
};
constexpr RasterOp kRasterOps[] = {
    {SRCCOPY, Operand::Source, R2_COPYPEN},   {SRCINVERT, Operand::Source, R2_XORPEN},
    {SRCAND, Operand::Source, R2_MASKPEN},    {SRCPAINT, Operand::Source, R2_MERGEPEN},
    {NOTSRCCOPY, Operand::Source, R2_NOTCOPYPEN},
    {PATCOPY, Operand::Brush, R2_COPYPEN},    {PATINVERT, Operand::Brush, R2_XORPEN},
    {DSTINVERT, Operand::None, R2_NOT},       {BLACKNESS, Operand::None, R2_BLACK},
    {WHITENESS, Operand::None, R2_WHITE},
};

const RasterOp* find_op(DWORD rop) {
    for (const RasterOp& op : kRasterOps)
        if (op.rop == rop) return &op;
    return nullptr;
}

}  // namespace

// A bitmap of the display's depth, black. Fails (0) for a bad DC or a size
// that is not positive.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!find_dc(hdc) || width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    auto b = std::make_unique<BitmapObject>();
    b->bits_per_pixel = display().bits_per_pixel();
    b->surface = std::make_shared<Surface>(width, height, direct_pixel(Rgb{}));
    return static_cast<HBITMAP>(add_gdi_object(std::move(b)));
}

// The operations of kRasterOps; any other fails. Source pixels outside the
// source DC's area are left out; the transfer is read whole before it is
// written, so a source and destination on one surface may overlap.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
    DeviceContext* d = find_dc(dest);
    const RasterOp* op = find_op(rop);
    if (!d || !op) return FALSE;
    if (op->operand != Operand::Source) return PatBlt(dest, x, y, width, height, rop);
    DeviceContext* s = find_dc(src);
    if (!s || !s->surface || !d->surface || width <= 0 || height <= 0) return s != nullptr;

    // The source pixels, read first, with whether each may be used.
    std::vector<Pixel> pixels(size_t(width) * size_t(height));
    std::vector<bool> usable(pixels.size(), false);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            int sx = src_x + i, sy = src_y + j;
            if (!to_surface(*s, sx, sy)) continue;
            pixels[size_t(j) * size_t(width) + size_t(i)] = s->surface->at(sx, sy);
            usable[size_t(j) * size_t(width) + size_t(i)] = true;
        }
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (usable[size_t(j) * size_t(width) + size_t(i)])
                plot(*d, x + i, y + j, pixels[size_t(j) * size_t(width) + size_t(i)], op->rop2);
    return TRUE;
}
