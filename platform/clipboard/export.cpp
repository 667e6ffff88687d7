// The clipboard's contents as the targets of a host's window system: the
// picture as PNG or BMP, the text as UTF-8.

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/encode.h"
#include "platform/clipboard/host.h"
#include "platform/memory/blocks.h"

namespace platform {

namespace {

std::span<const uint8_t> block_bytes(UINT format) {
    MemoryBlock* b = find_block(clipboard_handle(format));
    if (!b) return {};
    return {b->bytes.get(), b->size};
}

// The characters 0x80 to 0x9F of the desktop's code page (Windows-1252);
// the five it leaves undefined keep their own code points.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void put_utf8(std::vector<uint8_t>& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(uint8_t(c));
    } else if (c < 0x800) {
        out.push_back(uint8_t(0xC0 | c >> 6));
        out.push_back(uint8_t(0x80 | (c & 0x3F)));
    } else {
        out.push_back(uint8_t(0xE0 | c >> 12));
        out.push_back(uint8_t(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(uint8_t(0x80 | (c & 0x3F)));
    }
}

// CF_TEXT up to its terminating zero (or the block's end), with the line
// ends CR LF of the desktop turned into the LF of the window system.
std::optional<std::vector<uint8_t>> text_as_utf8() {
    std::span<const uint8_t> text = block_bytes(CF_TEXT);
    if (!clipboard_handle(CF_TEXT)) return std::nullopt;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        uint8_t c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        put_utf8(out, c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c);
    }
    return out;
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
