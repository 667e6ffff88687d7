// What the GDI files share among themselves and with no one else.
#pragma once

#include "platform/core/types.h"

namespace platform {

// Called when a palette is deleted: if it owned the hardware slots, they
// are left as they are, owned by nobody.
void forget_realized_palette(HGDIOBJ palette);

// The 1x1 bitmap that a new memory DC holds until the program selects one.
HBITMAP stock_bitmap();

}  // namespace platform
