/*
 * ART.CPP -- the bitmaps and the icon, drawn by the escape-time engine.
 *
 * Every picture samples MandelDel on a grid finer than its pixels and
 * turns what it finds into colour indices through small tables:
 *
 *   BLACK_SUN   a minibrot on the filament above the main set. Escape
 *               counts climb from the blue field through yellow filaments
 *               and a yellow corona to a red ring at the black copy; the
 *               corners of the field are pulled towards blue-green.
 *   VORN_BITMAP the whole set. Low counts are the yellow-green field,
 *               higher ones yellow, red and blue bands at the edge; thin
 *               blue filaments radiate outwards along the lines where the
 *               last iterate changes sides of the real axis, and any small
 *               copy cut off from the main body is painted blue or red.
 *   VORNICON    the set's silhouette at 32 x 32 with a red outline.
 *
 * Only integer and plain IEEE double arithmetic is used (no libm, no fused
 * multiply-adds), so the bytes come out the same on every run.
 */
#include "resources/tools/art.h"

#include <string.h>

#include <algorithm>

#include "engine/escape.h"
#include "image/dib.h"
#include "colour/schemes.h"

const RGBQUAD IconColours[16] = {
    {0, 0, 0, 0},     {0, 0, 128, 0},     {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},   {128, 0, 128, 0},   {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},   {255, 0, 255, 0},   {255, 255, 0, 0}, {255, 255, 255, 0},
};

#define ICON_BLACK 0
#define ICON_RED 9
#define ICON_BLUE 12

BOOL SchemeColours(SCHEMEPROC lpfnScheme, RGBQUAD* table)
{
    HANDLE hdib = CreateDIB(1, 1);
    BYTE* lpDib;

    if (!hdib)
        return FALSE;
    lpfnScheme(hdib);
    lpDib = (BYTE*)GlobalLock(hdib);
    if (lpDib)
        memcpy(table, lpDib + DIB_HEADER_SIZE, DIB_COLORS * sizeof(RGBQUAD));
    GlobalUnlock(hdib);
    GlobalFree(hdib);
    return lpDib != NULL;
}

/* ---- Writing the files ---------------------------------------------- */

static void Put16(ARTBYTES& out, unsigned v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

static void Put32(ARTBYTES& out, unsigned long v)
{
    Put16(out, (unsigned)(v & 0xFFFF));
    Put16(out, (unsigned)(v >> 16));
}

static void PutInfoHeader(ARTBYTES& out, int w, int h, int bits, unsigned long image, unsigned colours)
{
    Put32(out, 40);
    Put32(out, (unsigned long)w);
    Put32(out, (unsigned long)h);
    Put16(out, 1);
    Put16(out, (unsigned)bits);
    Put32(out, BI_RGB);
    Put32(out, image);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colours);
    Put32(out, colours);
}

static void PutColours(ARTBYTES& out, const RGBQUAD* table, int n)
{
    for (int i = 0; i < n; i++) {
        out.push_back(table[i].rgbBlue);
        out.push_back(table[i].rgbGreen);
        out.push_back(table[i].rgbRed);
        out.push_back(0);
    }
}

/* A BMP file of an 8-bit picture; index[] runs top row first. */
static ARTBYTES BmpFile(int w, int h, const RGBQUAD* table, const std::vector<uint8_t>& index)
{
    int stride = (w + 3) & ~3;
    unsigned long image = (unsigned long)stride * h;
    unsigned long offBits = 14 + 40 + 256 * 4;
    ARTBYTES out;

    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + image);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offBits);
    PutInfoHeader(out, w, h, 8, image, 256);
    PutColours(out, table, 256);
    for (int y = h - 1; y >= 0; y--) {
        out.insert(out.end(), index.begin() + (long)y * w, index.begin() + (long)(y + 1) * w);
        out.insert(out.end(), (size_t)(stride - w), 0);
    }
    return out;
}

/* An ICO file of one 32 x 32 image with 16 colours and an empty AND mask. */
static ARTBYTES IcoFile(const std::vector<uint8_t>& index)
{
    const unsigned long xorBytes = 32 * 16, andBytes = 32 * 4;
    const unsigned long image = 40 + 16 * 4 + xorBytes + andBytes;
    ARTBYTES out;

    Put16(out, 0);          /* reserved          */
    Put16(out, 1);          /* an icon           */
    Put16(out, 1);          /* one image         */
    out.push_back(32);      /* width             */
    out.push_back(32);      /* height            */
    out.push_back(16);      /* colours           */
    out.push_back(0);
    Put16(out, 1);          /* planes            */
    Put16(out, 4);          /* bits a pixel      */
    Put32(out, image);
    Put32(out, 6 + 16);     /* where it starts   */
    PutInfoHeader(out, 32, 64, 4, xorBytes + andBytes, 16);
    PutColours(out, IconColours, 16);
    for (int y = 31; y >= 0; y--)
        for (int x = 0; x < 32; x += 2)
            out.push_back((uint8_t)((index[y * 32 + x] << 4) | index[y * 32 + x + 1]));
    out.insert(out.end(), andBytes, 0);
    return out;
}

/* ---- Sampling the set ----------------------------------------------- */

/* One pixel's samples: how many were members, the count at its centre,
 * the highest and the middle count among those that escaped. */
typedef struct tagPIXSAMPLES {
    int members;
    int centre;
    int highest;
    int median;
    BOOL crossing;    /* the last iterate fell on both sides of the axis
                         within one band of low counts */
} PIXSAMPLES;

typedef struct tagARTVIEW {
    double cx, cy;    /* the centre of the picture            */
    double step;      /* the width of one pixel in the plane  */
    int w, h;         /* pixels                               */
    int sub;          /* samples a pixel along each side      */
    uint16_t iMax;    /* the iteration limit                  */
    int rayLow, rayHigh;  /* the bands that carry filaments   */
} ARTVIEW;

/* The side of the real axis on which the last iterate of the engine's
 * loop lies. */
static BOOL EscapesAbove(double Cr, double Ci, uint16_t iMaxDel)
{
    double Zi;

    MandelStop(Cr, Ci, iMaxDel, &Zi);
    return Zi >= 0.0;
}

/* Pixel centres sit on (x + 1/2, y + 1/2); with an odd height the middle
 * row runs along the real axis, so the spike is sampled exactly. */
static void SamplePixel(const ARTVIEW* v, int x, int y, PIXSAMPLES* ps)
{
    int counts[64];
    int n = 0;
    uint8_t above[16] = {0}, below[16] = {0};

    ps->members = 0;
    ps->centre = 0;
    ps->highest = 0;
    ps->crossing = FALSE;
    for (int sy = 0; sy < v->sub; sy++)
        for (int sx = 0; sx < v->sub; sx++) {
            double fx = ((x * v->sub + sx) * 2 + 1) / (2.0 * v->sub) - v->w / 2.0;
            double fy = v->h / 2.0 - ((y * v->sub + sy) * 2 + 1) / (2.0 * v->sub);
            double Cr = v->cx + fx * v->step;
            double Ci = v->cy + fy * v->step;
            int d = MandelDel(Cr, Ci, v->iMax);

            if (sx == v->sub / 2 && sy == v->sub / 2)
                ps->centre = d;
            if (d == v->iMax) {
                ps->members++;
                continue;
            }
            counts[n++] = d;
            ps->highest = std::max(ps->highest, d);
            if (d >= v->rayLow && d <= v->rayHigh && d < 16) {
                if (EscapesAbove(Cr, Ci, v->iMax))
                    above[d] = 1;
                else
                    below[d] = 1;
                if (above[d] && below[d])
                    ps->crossing = TRUE;
            }
        }
    std::sort(counts, counts + n);
    ps->median = n ? counts[n / 2] : v->iMax;
}

static std::vector<PIXSAMPLES> SampleView(const ARTVIEW* v)
{
    std::vector<PIXSAMPLES> all((size_t)v->w * v->h);

    for (int y = 0; y < v->h; y++)
        for (int x = 0; x < v->w; x++)
            SamplePixel(v, x, y, &all[(size_t)y * v->w + x]);
    return all;
}

/* A count mapped through (count, index) knots, linear between them. */
typedef struct tagKNOT {
    int del;
    int index;
} KNOT;

static int MapKnots(const KNOT* knots, int n, int d)
{
    if (d <= knots[0].del)
        return knots[0].index;
    for (int k = 1; k < n; k++)
        if (d <= knots[k].del) {
            int span = knots[k].del - knots[k - 1].del;
            int rise = knots[k].index - knots[k - 1].index;
            return knots[k - 1].index + (rise * (d - knots[k - 1].del) * 2 + span) / (2 * span);
        }
    return knots[n - 1].index;
}

/* ---- BLACK_SUN ------------------------------------------------------ */

static const KNOT SunKnots[] = {
    {6, 86},  {9, 93},   {12, 96},  {19, 101}, {22, 124},
    {30, 130}, {45, 150}, {70, 180}, {110, 191},
};

ARTBYTES MakeBlackSun(void)
{
    const ARTVIEW v = {-0.1565202, 1.0322471, 0.11 / 163, 163, 150, 3, 1000, 0, -1};
    std::vector<PIXSAMPLES> px = SampleView(&v);
    std::vector<uint8_t> index(px.size());
    RGBQUAD table[256];

    SchemeColours(DefaultPalette, table);
    for (int y = 0; y < v.h; y++)
        for (int x = 0; x < v.w; x++) {
            const PIXSAMPLES& p = px[(size_t)y * v.w + x];
            int idx;

            if (p.members * 2 > v.sub * v.sub)
                idx = 0;
            else {
                idx = MapKnots(SunKnots, sizeof SunKnots / sizeof SunKnots[0], p.median);
                if (idx < 110) {
                    /* The field darkens towards blue-green in the corners. */
                    double rx = (x + 0.5) / v.w * 2 - 1, ry = (y + 0.5) / v.h * 2 - 1;
                    double r2 = (rx * rx + ry * ry) / 2;
                    idx = std::max(80, idx - (int)(14 * r2 * r2 + 0.5));
                }
            }
            index[(size_t)y * v.w + x] = (uint8_t)idx;
        }
    return BmpFile(v.w, v.h, table, index);
}

/* ---- VORN_BITMAP ---------------------------------------------------- */

/* Rainbow indices of the bands by escape count, from the field inwards:
 * yellow-green, yellow, orange, red, then blue at the edge. */
static const uint8_t VornBands[] = {
    22, 22, 22, 22, 22, 21, 20, 18, 16, 14, 12, 66, 65, 64, 64, 64, 64, 48, 48, 46,
};
#define VORN_EDGE 46        /* counts beyond the band table            */
#define VORN_FILAMENT 47    /* the radiating filaments                 */
#define VORN_HAIR 48        /* the set's own hairs                     */
#define VORN_HAIR_DEL 40    /* a sample this high makes a pixel hair   */
static const uint8_t VornCopies[2] = {64, 48};   /* red, blue */

/* Labels the 8-connected groups of pixels that hold any member sample;
 * returns the label of the largest, the main body of the set. */
static int LabelMembers(const ARTVIEW* v, const std::vector<PIXSAMPLES>& px, std::vector<int>& label)
{
    std::vector<int> sizes, stack;

    label.assign(px.size(), -1);
    for (size_t i = 0; i < px.size(); i++) {
        if (label[i] >= 0 || px[i].members == 0)
            continue;
        int l = (int)sizes.size();
        sizes.push_back(0);
        label[i] = l;
        stack.push_back((int)i);
        while (!stack.empty()) {
            int p = stack.back(), x = p % v->w, y = p / v->w;
            stack.pop_back();
            sizes[l]++;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= v->w || qy >= v->h)
                        continue;
                    int q = qy * v->w + qx;
                    if (label[q] < 0 && px[q].members > 0) {
                        label[q] = l;
                        stack.push_back(q);
                    }
                }
        }
    }
    return sizes.empty() ? -1 : (int)(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
}

ARTBYTES MakeVornBitmap(void)
{
    const ARTVIEW v = {-0.7, 0.0, 3.24 / 172, 172, 137, 3, 2000, 4, 9};
    std::vector<PIXSAMPLES> px = SampleView(&v);
    std::vector<uint8_t> index(px.size());
    std::vector<int> label;
    int main = LabelMembers(&v, px, label);
    RGBQUAD table[256];

    SchemeColours(RainbowPalette, table);
    for (size_t i = 0; i < px.size(); i++) {
        const PIXSAMPLES& p = px[i];
        int idx;

        if (label[i] == main && (p.members * 2 > v.sub * v.sub || p.centre == v.iMax))
            idx = 0;
        else if (label[i] >= 0 && label[i] != main)
            idx = VornCopies[label[i] % 2];
        else if (p.highest >= VORN_HAIR_DEL)
            idx = VORN_HAIR;
        else if (p.crossing)
            idx = VORN_FILAMENT;
        else if (p.centre < (int)sizeof VornBands)
            idx = VornBands[p.centre];
        else
            idx = VORN_EDGE;
        index[i] = (uint8_t)idx;
    }
    return BmpFile(v.w, v.h, table, index);
}

/* ---- VORNICON ------------------------------------------------------- */

ARTBYTES MakeVornIcon(void)
{
    /* 31 rows from row 1 down have the axis in the middle (row 16). */
    const ARTVIEW v = {-0.77, 0.0, 2.64 / 32, 32, 31, 5, 500, 0, -1};
    std::vector<PIXSAMPLES> px = SampleView(&v);
    std::vector<uint8_t> index(32 * 32, ICON_BLUE);

    for (int y = 0; y < v.h; y++)
        for (int x = 0; x < v.w; x++) {
            const PIXSAMPLES& p = px[(size_t)y * v.w + x];
            BOOL spike = (y == v.h / 2 && p.members > 0);
            if (p.members * 5 >= v.sub * v.sub * 2 || spike)
                index[(y + 1) * 32 + x] = ICON_BLACK;
        }
    std::vector<uint8_t> set = index;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            if (set[y * 32 + x] == ICON_BLACK)
                continue;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int qx = x + dx, qy = y + dy;
                    if (qx >= 0 && qy >= 0 && qx < 32 && qy < 32 && set[qy * 32 + qx] == ICON_BLACK)
                        index[y * 32 + x] = ICON_RED;
                }
        }
    return IcoFile(index);
}
