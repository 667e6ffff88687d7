/*
 * RESGEN.CPP -- the resource generator.
 *
 *   resgen art DIR       writes black_sun.bmp, vorn_bitmap.bmp and
 *                        vornicon.ico, the files the program embeds
 *   resgen preview DIR   writes PNG pictures of the three, enlarged
 *   resgen icons DIR [SIZE...]
 *                        writes vornicon-16.png ... vornicon-256.png, the
 *                        program's icon as the desktop shows it, or those
 *                        of the sizes given (the page's, whole multiples
 *                        of the icon's 32 pixels, so that it stays sharp)
 *
 * It is built with the program. The build runs it for the icons alone,
 * those of the desktop and of the page, from the icon in the source tree;
 * the art files are kept in the source tree, and scripts/resources writes
 * them again.
 */
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/icons.h"
#include "platform/win.h"
#include "resources/tools/art.h"
#include "resources/tools/pngfile.h"

typedef struct tagARTFILE {
    const char* file;
    ARTBYTES (*make)(void);
} ARTFILE;

static const ARTFILE ArtFiles[] = {
    {"black_sun.bmp", MakeBlackSun},
    {"vorn_bitmap.bmp", MakeVornBitmap},
    {"vornicon.ico", MakeVornIcon},
};

/* The desktop's icon sizes, for a run by hand: the build names its own. */
static const int IconSizes[] = {16, 32, 48, 256};
#define PREVIEW_SCALE 3

static bool WriteBytes(const std::string& path, const ARTBYTES& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
    return ok;
}

static unsigned Get32(const ARTBYTES& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (unsigned)b[at + 3] << 24;
}

/* The pixels of one of the generated BMP files, enlarged. */
static std::vector<uint32_t> BmpPixels(const ARTBYTES& bmp, int* w, int* h)
{
    size_t bits = Get32(bmp, 10), table = 14 + 40;
    *w = (int)Get32(bmp, 18);
    *h = (int)Get32(bmp, 22);
    int stride = (*w + 3) & ~3;
    std::vector<uint32_t> out((size_t)*w * *h * PREVIEW_SCALE * PREVIEW_SCALE);
    for (int y = 0; y < *h * PREVIEW_SCALE; y++)
        for (int x = 0; x < *w * PREVIEW_SCALE; x++) {
            int i = bmp[bits + (size_t)(*h - 1 - y / PREVIEW_SCALE) * stride + x / PREVIEW_SCALE];
            size_t e = table + (size_t)i * 4;
            out[(size_t)y * *w * PREVIEW_SCALE + x] = 0xFF000000u | bmp[e + 2] << 16 | bmp[e + 1] << 8 | bmp[e];
        }
    *w *= PREVIEW_SCALE;
    *h *= PREVIEW_SCALE;
    return out;
}

/* The icon as the platform decodes it, so that these pictures are the
 * pixels the program itself shows. */
static HICON GeneratedIcon(void)
{
    ARTBYTES ico = MakeVornIcon();
    std::optional<platform::IconImage> image = platform::decode_icon(ico);
    if (!image)
        return NULL;
    return platform::to_handle<HICON>(platform::icons().add(std::move(*image)));
}

static bool WriteArt(const std::string& dir)
{
    for (const ARTFILE& a : ArtFiles)
        if (!WriteBytes(dir + "/" + a.file, a.make()))
            return false;
    return true;
}

static bool WritePreviews(const std::string& dir)
{
    for (int i = 0; i < 2; i++) {
        int w, h;
        std::vector<uint32_t> px = BmpPixels(ArtFiles[i].make(), &w, &h);
        std::string path = dir + "/" + std::string(ArtFiles[i].file, std::strlen(ArtFiles[i].file) - 4) + ".png";
        if (!WritePngFile(path.c_str(), w, h, px.data()))
            return false;
    }
    HICON icon = GeneratedIcon();
    std::vector<uint32_t> px = platform::icon_argb(icon, 32 * PREVIEW_SCALE * 2);
    return WritePngFile((dir + "/vornicon.png").c_str(), 32 * PREVIEW_SCALE * 2, 32 * PREVIEW_SCALE * 2, px.data());
}

static bool WriteIcons(const std::string& dir, const std::vector<int>& sizes)
{
    HICON icon = GeneratedIcon();
    for (int size : sizes) {
        std::vector<uint32_t> px = platform::icon_argb(icon, size);
        std::string path = dir + "/vornicon-" + std::to_string(size) + ".png";
        if (px.empty() || !WritePngFile(path.c_str(), size, size, px.data())) {
            std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 3 || (argc > 3 && std::strcmp(argv[1], "icons") != 0)) {
        std::fprintf(stderr, "usage: resgen art|preview DIR, or resgen icons DIR [SIZE...]\n");
        return 2;
    }
    std::string what = argv[1], dir = argv[2];
    std::vector<int> sizes(std::begin(IconSizes), std::end(IconSizes));
    if (argc > 3)
        sizes.clear();
    for (int i = 3; i < argc; i++) {
        char* end;
        long size = std::strtol(argv[i], &end, 10);
        if (*end || size < 1 || size > 1024) {
            std::fprintf(stderr, "resgen: %s is no icon size (1 to 1024)\n", argv[i]);
            return 2;
        }
        sizes.push_back((int)size);
    }
    bool ok;
    if (what == "art")
        ok = WriteArt(dir);
    else if (what == "preview")
        ok = WritePreviews(dir);
    else if (what == "icons")
        ok = WriteIcons(dir, sizes);
    else {
        std::fprintf(stderr, "resgen: unknown command %s\n", what.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
