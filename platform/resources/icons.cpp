// Icons: decoding ICO resources, LoadIcon with its cache, the system icon,
// DrawIcon, and the scaled pixels the hosts take.
#include "platform/resources/icons.h"

#include <map>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/resources/registry.h"
#include "platform/resources/resources.h"

namespace platform {

// The table owns the images; a handle from LoadIcon may be shared by several callers, because
// repeated loads return the same one.
HandleTable<IconImage>& icons() {
    static HandleTable<IconImage> table(HandleTag::Resource);
    return table;
}

const IconImage* find_icon(HICON icon) { return icons().get(from_handle(icon)); }

namespace {

// Put together byte by byte, low byte first, so the data needs no alignment. Neither reader checks
// bounds: callers must have checked the size.
uint32_t read16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t read32(std::span<const uint8_t> b, size_t at) { return read16(b, at) | read16(b, at + 2) << 16; }

constexpr size_t kDirHead = 6, kDirEntry = 16, kInfoHead = 40;

// Reads one icon image: a
// BITMAPINFOHEADER of twice the height, the colour table, the colour rows
// and the AND mask rows, both bottom-up.
std::optional<IconImage> decode_image(std::span<const uint8_t> img) {
    if (img.size() < kInfoHead || read32(img, 0) != kInfoHead) return std::nullopt;
    // The stored height counts the colour rows and the mask rows together, so a 32 x 32 icon says
    // 64 here.
    int32_t w = int32_t(read32(img, 4)), h2 = int32_t(read32(img, 8));
    uint32_t bits = read16(img, 14), compression = read32(img, 16), used = read32(img, 32);
    if (w < 1 || w > 256 || h2 < 2 || h2 > 512 || h2 % 2 || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    int h = h2 / 2;
    // A count of 0 means the full table: 16 entries at 4 bits. The limit of 256 is checked before
    // the count is multiplied into an offset.
    size_t colours = bits <= 8 ? (used ? used : size_t(1) << bits) : 0;
    if (colours > 256) return std::nullopt;
    // Rows are padded to 4 bytes. At 32 pixels of 4 bits the stride is (128 + 31) / 32 * 4 = 16,
    // and the mask stride is 4.
    size_t stride = (size_t(w) * bits + 31) / 32 * 4, mask_stride = (size_t(w) + 31) / 32 * 4;
    // For a 32 x 32 image of 4 bits with a full table, the colour rows start at 40 + 64 = 104 and
    // the mask at 104 + 512 = 616.
    size_t table = kInfoHead, xor_at = table + colours * 4, and_at = xor_at + stride * size_t(h);
    // This one check covers the table, colour and mask reads in the loops below; in the same
    // example the data must reach 616 + 128 = 744 bytes.
    if (and_at + mask_stride * size_t(h) > img.size()) return std::nullopt;

    IconImage icon;
    icon.width = w;
    icon.height = h;
    icon.colour.resize(size_t(w) * size_t(h));
    icon.kind.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        size_t row = xor_at + stride * size_t(h - 1 - y), mrow = and_at + mask_stride * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (bits <= 8) {
                size_t bit = size_t(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte
                // 1, shifted by 8 - 4 - 4 = 0, which is its low half.
                uint32_t v = (img[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A short colour table can leave indexes without an entry; the lookup would then
                // read pixel data as a colour, so the whole image is refused.
                if (v >= colours) return std::nullopt;
                size_t e = table + v * 4;
                c = Rgb{img[e + 2], img[e + 1], img[e]};
            } else {
                // Colours are stored blue first. At 32 bits the fourth byte is skipped, so
                // transparency comes from the mask alone.
                size_t p = row + size_t(x) * (bits / 8);
                c = Rgb{img[p + 2], img[p + 1], img[p]};
            }
            bool and_bit = (img[mrow + size_t(x) / 8] >> (7 - x % 8)) & 1;
            bool black = c.r == 0 && c.g == 0 && c.b == 0;
            size_t i = size_t(y) * size_t(w) + size_t(x);
            icon.colour[i] = c;
            // A clear mask bit means opaque. With the bit set, black leaves the screen alone and
            // any other colour inverts it, whatever that colour is.
            icon.kind[i] = !and_bit ? IconImage::Kind::Opaque
                           : black  ? IconImage::Kind::Transparent
                                    : IconImage::Kind::Invert;
        }
    }
    return icon;
}

// The system's application icon: a small white window with a blue caption
// bar, drawn on a transparent ground.
IconImage application_icon() {
    IconImage icon;
    icon.width = icon.height = 32;
    icon.colour.assign(32 * 32, Rgb{});
    icon.kind.assign(32 * 32, IconImage::Kind::Transparent);
    for (int y = 3; y < 29; ++y)
        for (int x = 2; x < 30; ++x) {
            bool frame = x == 2 || x == 29 || y == 3 || y == 28;
            Rgb c = frame ? Rgb{0, 0, 0} : y < 9 ? Rgb{0, 0, 128} : Rgb{255, 255, 255};
            icon.colour[size_t(y) * 32 + size_t(x)] = c;
            icon.kind[size_t(y) * 32 + size_t(x)] = IconImage::Kind::Opaque;
        }
    return icon;
}

// One handle per icon, made at its first load.
std::map<std::string, uint32_t>& loaded() {
    static std::map<std::string, uint32_t> cache;
    return cache;
}

// A numeric id is not a pointer to text and must not be read as one, so id 5 becomes "#5". Names
// have a to z raised, so "App" and "APP" share one handle.
std::string cache_key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        std::string key = "#";
        key += std::to_string(uintptr_t(name));
        return key;
    }
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

std::optional<IconImage> load_image(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        // With no instance the name is a system icon's, and this is the one that exists here.
        if (name == IDI_APPLICATION) return application_icon();
        return std::nullopt;
    }
    auto data = find_resource(ResourceType::GroupIcon, name);
    if (!data) return std::nullopt;
    return decode_icon(*data);
}

}  // namespace

std::optional<IconImage> decode_icon(std::span<const uint8_t> ico) {
    if (ico.size() < kDirHead || read16(ico, 0) != 0 || read16(ico, 2) != 1) return std::nullopt;
    size_t count = read16(ico, 4);
    // The whole directory must be present before its entries are read; the count has 16 bits, so
    // the product stays small.
    if (count == 0 || ico.size() < kDirHead + count * kDirEntry) return std::nullopt;
    size_t pick = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t e = kDirHead + i * kDirEntry;
        // The first 32 x 32 entry wins, whatever its colour depth.
        if (ico[e] == 32 && ico[e + 1] == 32) {
            pick = i;
            break;
        }
    }
    size_t e = kDirHead + pick * kDirEntry;
    size_t bytes = read32(ico, e + 8), at = read32(ico, e + 12);
    // Comparing with what remains after the offset avoids adding two sizes taken from the file, a
    // sum that could wrap where size_t has 32 bits.
    if (at > ico.size() || bytes > ico.size() - at) return std::nullopt;
    return decode_image(ico.subspan(at, bytes));
}

std::vector<uint32_t> icon_argb(HICON handle, int size) {
    const IconImage* icon = find_icon(handle);
    if (!icon || size < 1) return {};
    std::vector<uint32_t> out(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rounding down keeps the source inside the image: from 32 to 16 pixels, x = 15 reads
            // column 30.
            int sx = x * icon->width / size, sy = y * icon->height / size;
            Rgb c = icon->colour_at(sx, sy);
            uint32_t alpha = icon->kind_at(sx, sy) == IconImage::Kind::Opaque ? 0xFF000000u : 0;
            out[size_t(y) * size_t(size) + size_t(x)] = alpha | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        }
    return out;
}

}  // namespace platform

using namespace platform;

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return nullptr;
    // The prefix keeps a program icon and a system icon of the same name apart.
    std::string key = (hInstance ? "P:" : "S:") + cache_key(name);
    auto it = loaded().find(key);
    // A cached handle counts only while the table still knows it; otherwise the icon is loaded
    // again and its cache entry replaced.
    if (it != loaded().end() && icons().get(it->second)) return to_handle<HICON>(it->second);
    std::optional<IconImage> image = load_image(hInstance, name);
    if (!image) return nullptr;
    uint32_t handle = icons().add(std::move(*image));
    if (handle) loaded()[key] = handle;
    return to_handle<HICON>(handle);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON handle) {
    DeviceContext* dc = find_dc(hdc);
    const IconImage* icon = find_icon(handle);
    if (!dc || !icon) return FALSE;
    // A device context with no surface has nothing to draw on, which counts as success.
    if (!dc->surface) return TRUE;
    Surface& surface = *dc->surface;
    for (int iy = 0; iy < icon->height; ++iy)
        for (int ix = 0; ix < icon->width; ++ix) {
            // The clip region is tested in surface coordinates, so the context's origin is added
            // first.
            int sx = dc->origin_x + x + ix, sy = dc->origin_y + y + iy;
            if (!dc->clip.contains(sx, sy)) continue;
            switch (icon->kind_at(ix, iy)) {
            case IconImage::Kind::Opaque: surface.set(sx, sy, direct_pixel(icon->colour_at(ix, iy))); break;
            case IconImage::Kind::Invert: {
                // A direct colour is inverted as a colour, a palette slot as
                // a slot number, as a palette display inverts its index.
                Pixel p = surface.at(sx, sy);
                // The XOR flips the three colour bytes and keeps the top byte; slot 7 becomes 248.
                // Inverting a second time restores the pixel in both cases.
                surface.set(sx, sy, is_direct(p) ? p ^ 0x00FFFFFFu : slot_pixel(uint8_t(255 - pixel_slot(p))));
                break;
            }
            case IconImage::Kind::Transparent: break;
            }
        }
    return TRUE;
}
