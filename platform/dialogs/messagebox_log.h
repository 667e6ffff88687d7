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
};

std::vector<ShownMessage>& shown_messages();

}  // namespace platform
