/*
 * Keeps GDI objects in one handle table that owns them through unique_ptr, so lookups lend a
 * pointer that must not outlive the entry.
 */
#include "platform/gdi/objects.h"

namespace platform {

HandleTable<std::unique_ptr<GdiObject>>& gdi_objects() {
    // Built on the first call, so static initialisers elsewhere can already use it.
    static HandleTable<std::unique_ptr<GdiObject>> table(HandleTag::Gdi);
    return table;
}

HGDIOBJ add_gdi_object(std::unique_ptr<GdiObject> object) {
    return to_handle<HGDIOBJ>(gdi_objects().add(std::move(object)));
}

GdiObject* find_gdi_object(HGDIOBJ handle) {
    auto* slot = gdi_objects().get(from_handle(handle));
    return slot ? slot->get() : nullptr;
}

size_t live_gdi_objects(GdiKind kind) {
    size_t n = 0;
    gdi_objects().for_each([&](uint32_t, std::unique_ptr<GdiObject>& o) {
        if (o->kind == kind && !o->stock) ++n;
    });
    return n;
}

}  // namespace platform
