// The program's one instance. The start-up code hands it to the program's
// entry point; resources are loaded through it.
#pragma once

#include "platform/core/types.h"

namespace platform {

HINSTANCE program_instance();

}  // namespace platform
