// Reads screenshots that grim took of the compositor's output and answers
// what the Wayland tests ask of them, about a rectangle X Y W H in the
// screenshot's pixels:
//
//   shotcheck same A B X Y W H       the rectangle is the same in both
//   shotcheck differ A B X Y W H N   at least N of its pixels differ
//   shotcheck blocks A X Y W H N     it is made of N x N squares of one
//                                    colour each, aligned on X Y, and
//                                    holds more than one colour
//   shotcheck size A                 prints the screenshot's width and height
//
// Exits 0 when the answer is yes, 1 when it is no (saying why on stderr),
// 2 when a file cannot be read or the rectangle does not fit.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

std::optional<Shot> read_shot(const char* path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Shot s;
    s.width = int(image.width);
    s.height = int(image.height);
    s.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, s.rgb.data(), 0, nullptr)) return std::nullopt;
    return s;
}

struct Area {
    int x, y, w, h;
    bool fits(const Shot& s) const { return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= s.width && y + h <= s.height; }
};

int usage() {
    std::fprintf(stderr, "usage: shotcheck same|differ|blocks|size ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string mode = argv[1];
    auto load = [](const char* path) {
        auto s = read_shot(path);
        if (!s) std::fprintf(stderr, "shotcheck: cannot read %s\n", path);
        return s;
    };
    if (mode == "size") {
        auto a = load(argv[2]);
        if (!a) return 2;
        std::printf("%d %d\n", a->width, a->height);
        return 0;
    }
    if ((mode == "same" && argc == 8) || (mode == "differ" && argc == 9)) {
        auto a = load(argv[2]), b = load(argv[3]);
        if (!a || !b) return 2;
        Area r{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
        if (!r.fits(*a) || !r.fits(*b)) {
            std::fprintf(stderr, "shotcheck: the rectangle does not fit the screenshots\n");
            return 2;
        }
        long differing = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) differing += a->at(x, y) != b->at(x, y);
        if (mode == "same") {
            if (differing) std::fprintf(stderr, "shotcheck: %ld pixels differ\n", differing);
            return differing ? 1 : 0;
        }
        long wanted = std::atol(argv[8]);
        if (differing < wanted) std::fprintf(stderr, "shotcheck: only %ld pixels differ, wanted %ld\n", differing, wanted);
        return differing >= wanted ? 0 : 1;
    }
    if (mode == "blocks" && argc == 8) {
        auto a = load(argv[2]);
        if (!a) return 2;
        Area r{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
        int n = std::atoi(argv[7]);
        if (!r.fits(*a) || n < 1) {
            std::fprintf(stderr, "shotcheck: the rectangle does not fit the screenshot\n");
            return 2;
        }
        std::set<uint32_t> colours;
        for (int by = r.y; by + n <= r.y + r.h; by += n)
            for (int bx = r.x; bx + n <= r.x + r.w; bx += n) {
                uint32_t c = a->at(bx, by);
                colours.insert(c);
                for (int y = by; y < by + n; ++y)
                    for (int x = bx; x < bx + n; ++x)
                        if (a->at(x, y) != c) {
                            std::fprintf(stderr, "shotcheck: pixel (%d, %d) is #%06x in the block at (%d, %d) of #%06x\n",
                                         x, y, a->at(x, y), bx, by, c);
                            return 1;
                        }
            }
        if (colours.size() < 2) {
            std::fprintf(stderr, "shotcheck: the rectangle is all one colour\n");
            return 1;
        }
        return 0;
    }
    return usage();
}
