// LoadBitmap: a bitmap resource, checked and handed to the GDI as a DIB.
#include <cstring>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/resources/registry.h"
#include "platform/resources/resources.h"

namespace platform {

namespace {

constexpr size_t kFileHead = 14, kInfoHead = 40;

// Where the packed DIB of a bitmap resource starts: the data itself, or the
// data after the file header of a whole BMP file.
std::span<const uint8_t> packed_dib(std::span<const uint8_t> data) {
    if (data.size() >= kFileHead && data[0] == 'B' && data[1] == 'M') return data.subspan(kFileHead);
    return data;
}

// The offset of the pixel rows in a packed DIB, or 0 when the DIB is not
// one the GDI can take or its rows do not fit in the data.
size_t bits_offset(std::span<const uint8_t> dib, BITMAPINFOHEADER& h) {
    if (dib.size() < kInfoHead) return 0;
    std::memcpy(&h, dib.data(), kInfoHead);
    if (h.biSize != kInfoHead || h.biWidth < 1 || h.biWidth > 32767 || h.biHeight < 1 || h.biHeight > 32767 ||
        h.biPlanes != 1 || h.biCompression != BI_RGB)
        return 0;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return 0;
    size_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : size_t(1) << h.biBitCount) : 0;
    if (h.biBitCount <= 8 && colours > (size_t(1) << h.biBitCount)) return 0;
    size_t stride = (size_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    size_t offset = kInfoHead + colours * 4;
    if (offset + stride * size_t(h.biHeight) > dib.size()) return 0;
    return offset;
}

}  // namespace

}  // namespace platform

using namespace platform;

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
    if (!hInstance) return nullptr;
    auto data = find_resource(ResourceType::Bitmap, name);
    if (!data) return nullptr;
    std::span<const uint8_t> dib = packed_dib(*data);
    BITMAPINFOHEADER header;
    size_t offset = bits_offset(dib, header);
    if (!offset) return nullptr;
    // The resource's bytes need not be aligned for BITMAPINFO; a copy is.
    std::vector<uint32_t> info((offset + 3) / 4);
    std::memcpy(info.data(), dib.data(), offset);
    return create_bitmap_from_dib(reinterpret_cast<const BITMAPINFO*>(info.data()), dib.data() + offset);
}
