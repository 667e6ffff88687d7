/*
 * Packs the program's single instance handle from constants, giving 0x50000001 without a table.
 */
#include "platform/core/instance.h"

#include "platform/core/handles.h"

namespace platform {

HINSTANCE program_instance() {
    return to_handle<HINSTANCE>(HandleBits::pack(HandleTag::Instance, 0, 0));
}

}  // namespace platform
