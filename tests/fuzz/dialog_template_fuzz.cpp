// Fuzz target: the dialog template reader. Any bytes are either refused or
// read into a template that writes back to exactly those bytes; nothing is
// read outside the input (the sanitizers watch).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dialogs/template.h"
#include "tests/dialog_template_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so a read past the end is caught.
    std::vector<uint8_t> input(data, data + size);
    std::optional<platform::DialogTemplate> t = platform::parse_dialog_template(input);
    if (!t) return 0;
    if (write_dialog_template(*t) != input) std::abort();
    for (const platform::DialogItem& item : t->items)
        if (item.cx < 0 || item.cy < 0) std::abort();
    return 0;
}
