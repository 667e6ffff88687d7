// The desktop API as the program sees it: the one header that the program's
// own code includes.
#pragma once

#include "platform/clipboard/clipboard.h"
#include "platform/core/types.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/dibtypes.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/memory/memory.h"
#include "platform/messages/messages.h"
#include "platform/windows/windows.h"
#include "platform/resources/resources.h"
#include "platform/windows/styles.h"
