// The clipboard's contents as the targets of a host's window system: the
// picture as PNG or BMP, the text as UTF-8.

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/encode.h"
#include "platform/clipboard/host.h"
#include "platform/core/charset.h"
#include "platform/memory/blocks.h"

namespace platform {

namespace {

std::span<const uint8_t> block_bytes(UINT format) {
    MemoryBlock* b = find_block(clipboard_handle(format));
    if (!b) return {};
    return {b->bytes.get(), b->size};
}

// CF_TEXT up to its terminating zero (or the block's end), with the line
// ends CR LF of the desktop turned into the LF of the window system.
std::optional<std::vector<uint8_t>> text_as_utf8() {
    std::span<const uint8_t> text = block_bytes(CF_TEXT);
    if (!clipboard_handle(CF_TEXT)) return std::nullopt;
    std::string utf8;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        uint8_t c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        append_utf8(utf8, unicode_of_char(c));
    }
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

enum class Encoding { Png, Bmp, Utf8 };

struct Target {
    const char* name;
    Encoding encoding;
};

constexpr Target kTargets[] = {
    {"image/png", Encoding::Png},    {"image/bmp", Encoding::Bmp},   {"image/x-bmp", Encoding::Bmp},
    {"UTF8_STRING", Encoding::Utf8}, {"text/plain", Encoding::Utf8},
};

bool available(Encoding e) {
    if (e == Encoding::Utf8) return clipboard_handle(CF_TEXT) != nullptr;
    return read_packed_dib(block_bytes(CF_DIB)).has_value();
}

}  // namespace

std::vector<std::string> clipboard_targets() {
    std::vector<std::string> names;
    for (const Target& t : kTargets)
        if (available(t.encoding)) names.emplace_back(t.name);
    return names;
}

std::optional<std::vector<uint8_t>> clipboard_bytes(std::string_view target) {
    for (const Target& t : kTargets) {
        if (target != t.name) continue;
        switch (t.encoding) {
        case Encoding::Png: return dib_to_png(block_bytes(CF_DIB));
        case Encoding::Bmp: return dib_to_bmp(block_bytes(CF_DIB));
        case Encoding::Utf8: return text_as_utf8();
        }
    }
    return std::nullopt;
}

}  // namespace platform
