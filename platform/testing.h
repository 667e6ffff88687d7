// What tests may reach inside the platform: injected faults, the record of
// message boxes, the display's set-up, and live object counts.
#pragma once

#include "platform/core/faults.h"
#include "platform/dialogs/messagebox_log.h"
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/memory/blocks.h"

namespace platform {

// The live count of every kind of object, for before-and-after checks.
struct LiveObjects {
    size_t dcs, pens, brushes, fonts, palettes, bitmaps, memory_blocks;
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};

inline LiveObjects live_objects() {
    return LiveObjects{live_dcs(),
                       live_gdi_objects(GdiKind::Pen),
                       live_gdi_objects(GdiKind::Brush),
                       live_gdi_objects(GdiKind::Font),
                       live_gdi_objects(GdiKind::Palette),
                       live_gdi_objects(GdiKind::Bitmap),
                       memory_blocks().live()};
}

}  // namespace platform
