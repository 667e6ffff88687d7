// Reads a picture file that another program pasted from the clipboard, as
// that program would (the PNG through libpng, expanded to RGB; the BMP by
// its headers), and compares every pixel with the program's default view:
// the escape-time function at the default limit, in the Default colours.
//
//   pngcheck png FILE       the whole picture is the default view
//   pngcheck bmp FILE       the same, for a BMP file
//   pngcheck png-done FILE  the top row, the last one rendered, is finished
//   pngcheck png-rendering FILE
//                           a second render, of another view, is under way
//                           over the finished default picture: the bottom
//                           row, the first one rendered, is no longer the
//                           default view's, and the top row still is
//
// Exits 0 when the picture matches, 1 when it does not (with the first
// differing pixel on stderr), 2 when the file cannot be read.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "colour/schemes.h"
#include "engine/escape.h"
#include "image/dib.h"

namespace {

constexpr int kWidth = 392, kHeight = 316;
constexpr uint16_t kLimit = 256;
constexpr MANDELVIEW kDefaultView{-2.0, 1.3, 0.8, -1.3};

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// An RGB picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int top_row) const { return pixels[size_t(top_row) * size_t(width) + size_t(x)]; }
};

// The Default scheme's colours, as the program's own picture gets them.
std::optional<std::array<Rgb, 256>> default_colours() {
    HANDLE dib = CreateDIB(kWidth, kHeight);
    if (!dib) return std::nullopt;
    DefaultPalette(dib);
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!bytes) return std::nullopt;
    std::array<Rgb, 256> colours{};
    auto* table = reinterpret_cast<const RGBQUAD*>(bytes + DIB_HEADER_SIZE);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
    GlobalUnlock(dib);
    GlobalFree(dib);
    return colours;
}

std::optional<std::vector<uint8_t>> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct PngSource {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->bytes->size() - src->at) png_error(png, "the file ends early");
    std::memcpy(out, src->bytes->data() + src->at, count);
    src->at += count;
}

// libpng reports errors by longjmp, so every object with a destructor that
// the decoding fills (the pixels and the row pointers) is made by the
// caller, before the jump's target.
bool decode_png_into(const std::vector<uint8_t>& bytes, Picture& pic, std::vector<uint8_t>& rgb,
                     std::vector<png_bytep>& rows) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, read_png_bytes);
    png_read_info(png, info);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    pic.width = int(png_get_image_width(png, info));
    pic.height = int(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != size_t(pic.width) * 3 || pic.width > 1 << 14 || pic.height > 1 << 14)
        png_error(png, "not an RGB picture of a sensible size");
    rgb.resize(size_t(pic.width) * size_t(pic.height) * 3);
    rows.resize(size_t(pic.height));
    for (int y = 0; y < pic.height; ++y) rows[size_t(y)] = rgb.data() + size_t(y) * size_t(pic.width) * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<Picture> decode_png(const std::vector<uint8_t>& bytes) {
    Picture pic;
    std::vector<uint8_t> rgb;
    std::vector<png_bytep> rows;
    if (!decode_png_into(bytes, pic, rgb, rows)) return std::nullopt;
    pic.pixels.resize(rgb.size() / 3);
    for (size_t i = 0; i < pic.pixels.size(); ++i) pic.pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    return pic;
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

// An 8-bit BMP file with a 40-byte info header and a colour table, rows
// bottom-up (a positive height) or top-down, every size checked.
std::optional<Picture> decode_bmp(const std::vector<uint8_t>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le(b, 2, 4) != b.size()) return std::nullopt;
    uint32_t bits_at = le(b, 10, 4), info_size = le(b, 14, 4);
    int32_t width = int32_t(le(b, 18, 4)), height = int32_t(le(b, 22, 4));
    uint32_t planes = le(b, 26, 2), depth = le(b, 28, 2), compression = le(b, 30, 4), used = le(b, 46, 4);
    if (info_size != 40 || planes != 1 || depth != 8 || compression != 0 || used > 256) return std::nullopt;
    if (used == 0) used = 256;
    bool bottom_up = height > 0;
    if (!bottom_up) height = -height;
    if (width <= 0 || height <= 0 || width > 1 << 14 || height > 1 << 14) return std::nullopt;
    size_t stride = (size_t(width) + 3) / 4 * 4;
    if (bits_at < 54 + 4 * used || bits_at + stride * size_t(height) > b.size()) return std::nullopt;
    Picture pic{width, height, std::vector<Rgb>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = b.data() + bits_at + stride * size_t(bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            if (row[x] >= used) return std::nullopt;
            const uint8_t* q = b.data() + 54 + 4 * size_t(row[x]);
            pic.pixels[size_t(y) * size_t(width) + size_t(x)] = {q[2], q[1], q[0]};
        }
    }
    return pic;
}

// The pixels of the picture's rows [first, first + rows), counted from the
// top, that differ from the default view, where row 0 of the escape-time
// function is the picture's bottom row; with `report`, the first of them
// goes to stderr.
long differing(const Picture& pic, int first, int rows, const std::array<Rgb, 256>& colours, bool report) {
    long wrong = 0;
    for (int top = first; top < first + rows; ++top) {
        int y = kHeight - 1 - top;
        for (int x = 0; x < kWidth; ++x) {
            uint8_t index = MandelPixel(int16_t(x), int16_t(y), &kDefaultView, kWidth, kHeight, kLimit);
            Rgb want = colours[index], got = pic.at(x, top);
            if (got == want) continue;
            if (wrong++ == 0 && report)
                std::fprintf(stderr,
                             "pngcheck: pixel (%d, %d) from the top is #%02x%02x%02x, wanted #%02x%02x%02x "
                             "(colour index %d)\n",
                             x, top, got.r, got.g, got.b, want.r, want.g, want.b, index);
        }
    }
    if (wrong && report) std::fprintf(stderr, "pngcheck: %ld of %d pixels differ\n", wrong, rows * kWidth);
    return wrong;
}

int check(const std::string& mode, const Picture& pic, const std::array<Rgb, 256>& colours) {
    if (pic.width != kWidth || pic.height != kHeight) {
        std::fprintf(stderr, "pngcheck: the picture is %dx%d, wanted %dx%d\n", pic.width, pic.height, kWidth, kHeight);
        return 1;
    }
    if (mode == "png-done") return differing(pic, 0, 1, colours, true) ? 1 : 0;
    if (mode != "png-rendering") return differing(pic, 0, kHeight, colours, true) ? 1 : 0;
    if (differing(pic, 0, 1, colours, false)) {
        std::fprintf(stderr, "pngcheck: the top row is no longer the default view's\n");
        return 1;
    }
    if (!differing(pic, kHeight - 1, 1, colours, false)) {
        std::fprintf(stderr, "pngcheck: the bottom row is still the default view's\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngcheck png|bmp|png-done|png-rendering FILE\n");
        return 2;
    }
    std::string mode = argv[1];
    auto bytes = read_file(argv[2]);
    if (!bytes) {
        std::fprintf(stderr, "pngcheck: cannot read %s\n", argv[2]);
        return 2;
    }
    std::optional<Picture> pic = mode == "bmp" ? decode_bmp(*bytes) : decode_png(*bytes);
    if (!pic) {
        std::fprintf(stderr, "pngcheck: %s is not a %s file that can be read\n", argv[2], mode == "bmp" ? "BMP" : "PNG");
        return 2;
    }
    auto colours = default_colours();
    if (!colours) {
        std::fprintf(stderr, "pngcheck: cannot make the Default colours\n");
        return 2;
    }
    return check(mode, *pic, *colours);
}
