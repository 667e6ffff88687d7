/*
 * Validates a DIB header and derives from it the row stride and the colour table's place and
 * length, so that callers can index pixels without reading the header again.
 */
#include "platform/gdi/dib_format.h"

namespace platform {

bool read_dib_layout(const BITMAPINFO* info, DibLayout& out) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0) return false;
    if (h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
    if (h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767) return false;
    out.width = h.biWidth;
    out.top_down = h.biHeight < 0;
    out.height = out.top_down ? -h.biHeight : h.biHeight;
    out.bit_count = h.biBitCount;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes.
    out.stride = (size_t(h.biBitCount) * size_t(h.biWidth) + 31) / 32 * 4;
    int full = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
    out.colors = h.biClrUsed != 0 && int(h.biClrUsed) < full ? int(h.biClrUsed) : full;
    out.table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    return true;
}

}  // namespace platform
