// Every message box the program has shown, in order, for tests to read.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace platform {

struct ShownMessage {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int result = 0;        // the button that closed it; 0 while it is up, or when none did
    HWND box = nullptr;    // the box's own window while it is up
};

std::vector<ShownMessage>& shown_messages();

}  // namespace platform
