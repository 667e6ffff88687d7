// Bitmaps for the rest of the platform: the resource loader makes the
// program's artwork from the DIBs it holds.
#pragma once

#include "platform/gdi/dibtypes.h"

namespace platform {

// A bitmap with the pixels of a DIB (1, 4, 8 or 24 bits per pixel, BI_RGB,
// bottom-up or top-down), each stored as its own direct colour, so the
// bitmap shows exactly its own colours wherever it is drawn and no palette
// animation touches it. Returns 0 for a missing or malformed header.
HBITMAP create_bitmap_from_dib(const BITMAPINFO* info, const void* bits);

}  // namespace platform
