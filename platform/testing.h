// What tests may reach inside the platform: injected faults, the record of
// message boxes, and live object counts.
#pragma once

#include "platform/core/faults.h"
#include "platform/dialogs/messagebox_log.h"
#include "platform/memory/blocks.h"
