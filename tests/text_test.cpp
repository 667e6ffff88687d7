// Text drawn into device contexts on bare surfaces, checked pixel by pixel:
// where a text and its box land at escapements 0 and 100, opaque against
// transparent, one pixel value per text, tab stops, DrawText's formatting
// and mnemonics, and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/testing.h"
#include "platform/win.h"

namespace {

// FreeType and fontconfig are let go at the end, so a leak check sees only
// what the text code itself leaks.
struct FontsAtExit : ::testing::Environment {
    void TearDown() override { platform::shutdown_fonts(); }
};
// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, which is why nothing here deletes it; the pointer
// exists only to make the call happen.
[[maybe_unused]] const auto* const kFontsAtExit = ::testing::AddGlobalTestEnvironment(new FontsAtExit);

using platform::Pixel;
using platform::Rect;

// changed() and the clipping tests tell drawn from undrawn by this value alone, so it is a palette
// slot pixel, while the texts here are expected to come out as direct pixels.
constexpr Pixel kBlank = platform::slot_pixel(77);  // what no text draws
const Pixel kBlack = platform::direct_pixel({0, 0, 0});
const Pixel kWhite = platform::direct_pixel({255, 255, 255});

using Points = std::set<std::pair<int, int>>;

// A font made for one test and deleted at its end (declared before the
// canvases it is selected into).
struct Font {
    explicit Font(HFONT h) : handle(h) {}
    Font(int height, int escapement, LPCSTR face = "Times New Roman")
        : handle(CreateFont(height, 0, escapement, escapement, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, face)) {}
    // The font goes straight out of the object table. Locals are destroyed in reverse order, so a
    // canvas declared after the font has given up its DC by now; a canvas that outlives the font
    // must select another one first.
    ~Font() { platform::gdi_objects().remove(platform::from_handle(handle)); }
    HFONT handle;
};

// A bare surface and a DC drawing on it.
struct Canvas {
    // An empty clip stands for the whole surface. The origin is where the DC's point (0, 0) falls
    // on the surface.
    Canvas(int w, int h, Rect clip = {}, int origin_x = 0, int origin_y = 0)
        : surface(std::make_shared<platform::Surface>(w, h, kBlank)) {
        // Whatever is marked dirty so far is thrown away, so that a later take_dirty() reports
        // only what the test's own drawing marked.
        surface->take_dirty();
        hdc = platform::create_dc(platform::DeviceContext::Kind::Window, nullptr, surface, origin_x, origin_y,
                                  clip.empty() ? Rect{0, 0, w, h} : clip);
    }
    ~Canvas() { platform::destroy_dc(hdc); }

    platform::DeviceContext& dc() { return *platform::find_dc(hdc); }
    // Sets the font in the DC directly, so the selection counts have to be kept by hand: the old
    // font loses one and the new one gains one. Selecting the same font again goes down and up and
    // ends where it was. A handle that is not found is left uncounted.
    void select(HGDIOBJ font) {
        if (auto* old = platform::find_gdi_object(dc().font)) --old->selections;
        dc().font = font;
        if (auto* now = platform::find_gdi_object(font)) ++now->selections;
    }
    void select(const Font& font) { select(font.handle); }
    void transparent() { dc().bk_mode = TRANSPARENT; }

    // Where the surface holds `p`, or anything but blank.
    Points where(Pixel p) const {
        Points out;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                if (surface->at(x, y) == p) out.insert({x, y});
        return out;
    }
    Points changed() const {
        Points out;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                if (surface->at(x, y) != kBlank) out.insert({x, y});
        return out;
    }
    // The set holds kBlank as well wherever a pixel was left alone, so a comparison must expect
    // it.
    std::set<Pixel> values() const {
        std::set<Pixel> out;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) out.insert(surface->at(x, y));
        return out;
    }
    // Measures with the font now selected, so select() has to come first. If the call fails, the
    // test is marked failed and the zero size is returned.
    SIZE extent(const char* text) {
        SIZE s{};
        EXPECT_TRUE(GetTextExtentPoint(hdc, text, int(std::strlen(text)), &s));
        return s;
    }
    TEXTMETRIC metrics() {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(hdc, &tm));
        return tm;
    }

    // Handed to the DC as well; the destructor destroys the DC before this reference is released.
    std::shared_ptr<platform::Surface> surface;
    HDC hdc;
};

Points shifted(const Points& points, int dx, int dy) {
    Points out;
    for (auto [x, y] : points) out.insert({x + dx, y + dy});
    return out;
}

BOOL Text(Canvas& c, int x, int y, const char* text) { return TextOut(c.hdc, x, y, text, int(std::strlen(text))); }

TEST(TextOut, AtEscapementZeroTheBoxIsTheCellFromTheStartPoint) {
    Font font(36, 0);
    Canvas c(260, 80);
    c.select(font);
    ASSERT_TRUE(Text(c, 20, 10, "Mandelbrot"));
    SIZE ext = c.extent("Mandelbrot");
    TEXTMETRIC tm = c.metrics();
    // The box below is built from this height: a cell of 36 rows from y = 10 covers rows 10 to 45.
    ASSERT_EQ(ext.cy, 36);

    // In the default OPAQUE mode exactly the box changes, filled with the
    // white background and inked in black.
    Points box;
    for (int y = 10; y < 10 + ext.cy; ++y)
        for (int x = 20; x < 20 + ext.cx; ++x) box.insert({x, y});
    // Comparing whole sets catches both a hole in the box and a stray pixel outside it.
    EXPECT_EQ(c.changed(), box);
    Points ink = c.where(kBlack);
    ASSERT_FALSE(ink.empty());
    // The letters stand on the baseline, ascent rows below the start point,
    // and begin at the start point's column.
    int left = 1000, bottom = 0, top = 1000;
    // The starting values for left and top lie beyond the 260 by 80 canvas, so the first ink pixel
    // replaces them.
    for (auto [x, y] : ink) left = std::min(left, x), bottom = std::max(bottom, y), top = std::min(top, y);
    // No letter of the word goes below the baseline, so the lowest ink is in the last row above
    // it: an ascent of 29 would put it in row 38. The left edge gets 3 pixels of play for the
    // blank space before the M.
    EXPECT_EQ(bottom, 10 + tm.tmAscent - 1);
    EXPECT_GE(top, 10);
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 23);
}

TEST(TextOut, AtEscapement100TheTextAndItsBoxRiseAtTenDegrees) {
    Font font(36, 100);
    Canvas c(260, 120);
    c.select(font);
    const int x0 = 20, y0 = 70;
    ASSERT_TRUE(Text(c, x0, y0, "Mandelbrot"));
    SIZE ext = c.extent("Mandelbrot");
    TEXTMETRIC tm = c.metrics();
    {
        Font flat(36, 0);
        // A tiny canvas is enough, because only the extent is asked for and nothing is drawn.
        Canvas f(10, 10);
        f.select(flat);
        EXPECT_EQ(f.extent("Mandelbrot").cx, ext.cx) << "the extent does not change with the turn";
    }

    // Every pixel well inside the turned box is background or ink; every
    // pixel clearly outside it is untouched.
    const double cs = std::cos(10 * M_PI / 180), sn = std::sin(10 * M_PI / 180);
    int inside = 0, holes = 0, strays = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 260; ++x) {
            // The centre of the pixel is turned back around the start point into distances along
            // the text and down across it. As y grows downwards, rising text has a negative dy: dx
            // = 98.5, dy = -17.4 gives along = 100 and across = 0, a point 100 pixels on along the
            // top edge of the box.
            double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
            double along = dx * cs - dy * sn, across = dx * sn + dy * cs;
            // Pixels within one pixel of an edge count as neither in nor out, since rounding
            // decides on which side they fall.
            bool in = along >= 1 && along < ext.cx - 1 && across >= 1 && across < ext.cy - 1;
            bool out = along < -1 || along >= ext.cx + 1 || across < -1 || across >= ext.cy + 1;
            if (in) {
                ++inside;
                holes += c.surface->at(x, y) == kBlank;
            }
            if (out) strays += c.surface->at(x, y) != kBlank;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(strays, 0);
    // Guards the two checks above against passing on too few pixels: at least 80 percent of the
    // box must have been found on the canvas and tested.
    EXPECT_GT(inside, ext.cx * ext.cy * 8 / 10);

    // The ink rises to the right at 10 degrees: the least-squares line
    // through it has the slope -tan 10, and it sits on the turned baseline.
    Points ink = c.where(kBlack);
    ASSERT_GT(ink.size(), 200u);
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, deepest = -1e9;
    for (auto [x, y] : ink) {
        // These are the running sums for the least-squares line. They use whole coordinates rather
        // than pixel centres, which shifts the line by half a pixel but leaves its slope alone.
        n += 1, sx += x, sy += y, sxx += double(x) * x, sxy += double(x) * y;
        double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
        // The greatest distance across the text is the depth of the lowest ink below the turned
        // top edge. It should equal the ascent, again because the word has no descenders.
        deepest = std::max(deepest, dx * sn + dy * cs);
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The slope is about -0.176, negative because y decreases as the text rises to the right.
    EXPECT_NEAR(slope, -std::tan(10 * M_PI / 180), 0.03);
    EXPECT_NEAR(deepest, tm.tmAscent, 1.5);
}

TEST(TextOut, TransparentDrawsTheSameInkAndNoBox) {
    for (int escapement : {0, 100}) {
        Font font(54, escapement);
        Canvas opaque(300, 160), transparent(300, 160);
        opaque.select(font);
        transparent.select(font);
        transparent.transparent();
        ASSERT_TRUE(Text(opaque, 30, 80, "Quil's"));
        ASSERT_TRUE(Text(transparent, 30, 80, "Quil's"));
        // The opaque text is white and black only, so its black pixels are the ink by themselves;
        // the transparent text must change exactly those and leave no white.
        Points ink = opaque.where(kBlack);
        EXPECT_FALSE(ink.empty());
        EXPECT_FALSE(opaque.where(kWhite).empty());
        EXPECT_EQ(transparent.changed(), ink) << "escapement " << escapement;
    }
}

TEST(TextOut, EveryTextIsOnePixelValue) {
    struct Case {
        int height, escapement;
        COLORREF colour;
        platform::Rgb expected;
    };
    const Case cases[] = {
        {70, 0, PALETTEINDEX(2), {0, 128, 0}},   {36, 100, PALETTEINDEX(1), {128, 0, 0}},
        {18, 0, PALETTEINDEX(1), {128, 0, 0}},   {54, 100, PALETTEINDEX(0), {0, 0, 0}},
        {10, 0, RGB(12, 34, 56), {12, 34, 56}},  {16, 100, RGB(200, 100, 0), {200, 100, 0}},
    };
    for (const Case& k : cases) {
        Font font(k.height, k.escapement);
        Canvas c(400, 140);
        c.select(font);
        c.transparent();
        SetTextColor(c.hdc, k.colour);
        ASSERT_TRUE(Text(c, 10, 60, "Written By: Quil & Co."));
        // Blank and the text colour are the only values allowed, so a single blended shade at the
        // edge of a letter would add a third and fail. The palette indices are looked up with no
        // palette selected by the test.
        std::set<Pixel> expected{kBlank, platform::direct_pixel(k.expected)};
        EXPECT_EQ(c.values(), expected) << "height " << k.height << " escapement " << k.escapement;
    }
}

TEST(TextOut, SetTextColorKeepsTheColourAndReturnsTheOldOne) {
    Canvas c(10, 10);
    EXPECT_EQ(GetTextColor(c.hdc), RGB(0, 0, 0));
    // A palette index is handed back in the form it was set, not turned into the RGB colour it
    // stands for.
    EXPECT_EQ(SetTextColor(c.hdc, PALETTEINDEX(2)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(c.hdc, RGB(1, 2, 3)), PALETTEINDEX(2));
    EXPECT_EQ(GetTextColor(c.hdc), RGB(1, 2, 3));
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
}

TEST(TextOut, BadArgumentsFailAndDrawNothing) {
    Canvas c(50, 30);
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(c.hdc, 0, 0, "x", -1));
    // A null text fails only when a length comes with it; the last line of the test passes null
    // with length 0 and succeeds.
    EXPECT_FALSE(TextOut(c.hdc, 0, 0, nullptr, 3));
    EXPECT_EQ(TabbedTextOut(c.hdc, 0, 0, nullptr, 3, 0, nullptr, 0), 0);
    RECT r{0, 0, 50, 30};
    EXPECT_EQ(DrawText(c.hdc, "x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawText(nullptr, "x", 1, &r, 0), 0);
    SIZE s{};
    EXPECT_FALSE(GetTextExtentPoint(c.hdc, "x", -2, &s));
    EXPECT_FALSE(GetTextMetrics(nullptr, nullptr));
    {
        Font huge(-100000, 0);
        c.select(huge);
        EXPECT_FALSE(TextOut(c.hdc, 0, 0, "x", 1)) << "a font too large to draw is refused";
        TEXTMETRIC tm;
        EXPECT_FALSE(GetTextMetrics(c.hdc, &tm));
        // The canvas outlives this block, so the huge font has to leave the DC before its
        // destructor removes it; otherwise the DC would keep the handle of a font that is gone.
        c.select(GetStockObject(SYSTEM_FONT));
    }
    EXPECT_TRUE(c.changed().empty());
    // No text at all is no failure.
    EXPECT_TRUE(TextOut(c.hdc, 0, 0, nullptr, 0));
}

TEST(TextOut, TheDefaultFontIsTheBoldSystemFont) {
    // No font is selected here, so the metrics are those of the font a new DC starts with.
    Canvas c(10, 10);
    TEXTMETRIC tm = c.metrics();
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

// The status bar's lines: tab stops 100 to 300 from a tab origin of 10.
TEST(TabbedTextOut, PiecesLandOnTheFirstStopPastThePen) {
    const int stops[] = {100, 150, 200, 250, 300};
    struct Case {
        const char* line;
        std::vector<const char*> pieces;  // the texts between the tabs
    };
    const Case cases[] = {
        {"Window: 392,316\tView Vertical:\t1.3,-1.3", {"Window: 392,316", "View Vertical:", "1.3,-1.3"}},
        {"\tView Horizontal:\t-2,0.8", {"", "View Horizontal:", "-2,0.8"}},
    };
    Font font(10, 0);
    for (const Case& k : cases) {
        Canvas whole(400, 30), pieces(400, 30);
        whole.select(font);
        pieces.select(font);
        // In transparent mode changed() holds ink alone, so how the gaps between the pieces are
        // filled plays no part in the comparison.
        whole.transparent();
        pieces.transparent();
        LONG extent = TabbedTextOut(whole.hdc, 10, 5, k.line, int(std::strlen(k.line)), 5, stops, 10);
        // The pen starts at x, which here equals the tab origin, so the stops lie at 110, 160,
        // 210, 260 and 310. A piece 70 wide that starts at 110 leaves the pen at 180, and the next
        // tab takes it to 210. A line that begins with a tab has an empty first piece and goes
        // straight to 110.
        int pen = 10;
        std::vector<int> starts;
        for (size_t i = 0; i < k.pieces.size(); ++i) {
            if (i > 0) {
                int stop = 0;
                // The comparison is strict, so a pen that stands exactly on a stop moves on to the
                // next one. Past 310 no stop is found and the value stays 0, so the cases have to
                // fit before that.
                for (int s : stops)
                    if (10 + s > pen) {
                        stop = 10 + s;
                        break;
                    }
                pen = stop;
            }
            starts.push_back(pen);
            Text(pieces, pen, 5, k.pieces[i]);
            pen += pieces.extent(k.pieces[i]).cx;
        }
        EXPECT_EQ(starts[1], 110) << "the label starts at the first stop";
        EXPECT_EQ(whole.changed(), pieces.changed()) << k.line;
        EXPECT_EQ(LOWORD(extent), pen - 10);
        EXPECT_EQ(HIWORD(extent), 10);
        // This call takes no tab origin and counts from the start of the text. It agrees with the
        // drawn extent only because x and the origin are the same here.
        EXPECT_EQ(GetTabbedTextExtent(whole.hdc, k.line, int(std::strlen(k.line)), 5, stops), DWORD(extent));
    }
}

TEST(TabbedTextOut, OriginRepeatedStopsDefaultStopsAndPastTheLast) {
    Font font(18, 0);
    Canvas c(10, 10);
    c.select(font);
    const int ave = c.metrics().tmAveCharWidth;
    struct Case {
        int x, origin, count;
        std::vector<int> stops;
        const char* text;
        int expected;  // where the final "X" starts
    };
    // In the first case the stops are at 10 + 30 = 40 and 10 + 100 = 110; the pen at 50 is already
    // past 40, so it goes to 110, where counting from x would have given 80. In the last, the tabs
    // reach 20, then 30, then the next multiple of 8 average widths: 64 if the average is 8.
    const Case cases[] = {
        {50, 10, 2, {30, 100}, "\tX", 110},   // stops count from the origin, not from x
        {0, 0, 1, {40}, "\t\t\tX", 120},       // one stop repeats
        {0, 0, 0, {}, "\tX", 8 * ave},         // no stops: every 8 average widths
        {0, 0, 2, {20, 30}, "\t\t\tX", ((30 / (8 * ave)) + 1) * 8 * ave},  // past the last stop
    };
    for (const Case& k : cases) {
        LONG extent = TabbedTextOut(c.hdc, k.x, 0, k.text, int(std::strlen(k.text)), k.count,
                                    k.stops.empty() ? nullptr : k.stops.data(), k.origin);
        // The returned width runs from x to the end of the "X", so its own width is added to the
        // expected start. Only the extents are compared, which is why text beyond the 10 by 10
        // canvas does no harm.
        EXPECT_EQ(k.x + LOWORD(extent), k.expected + c.extent("X").cx) << k.text << " origin " << k.origin;
    }
}

TEST(DrawText, AlignmentMovesTheLineInItsRectangle) {
    Font font(18, 0);
    const RECT r{10, 10, 210, 50};
    Canvas left(240, 70);
    left.select(font);
    left.transparent();
    RECT lr = r;
    // This line at the top left is the reference; each case below must give the same pixels moved
    // by its dx and dy.
    DrawText(left.hdc, "Options", -1, &lr, DT_SINGLELINE | DT_LEFT);
    SIZE ext = left.extent("Options");
    struct Case {
        UINT format;
        int dx, dy;
    };
    // The rectangle is 200 wide and 40 high. A text of 60 by 18 would move by 70 and 11 when
    // centred, and by 140 and 22 when set to the right and bottom.
    const Case cases[] = {
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, (200 - int(ext.cx)) / 2, (40 - int(ext.cy)) / 2},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 200 - int(ext.cx), 40 - int(ext.cy)},
        {DT_CENTER, (200 - int(ext.cx)) / 2, 0},
    };
    for (const Case& k : cases) {
        Canvas c(240, 70);
        c.select(font);
        c.transparent();
        RECT cr = r;
        int height = DrawText(c.hdc, "Options", -1, &cr, k.format);
        // The height returned reaches from the top of the rectangle to the bottom of the text, so
        // it includes the shift down: 11 + 18 = 29 for that centred text.
        EXPECT_EQ(height, k.dy + ext.cy);
        EXPECT_EQ(c.changed(), shifted(left.changed(), k.dx, k.dy)) << k.format;
    }
}

TEST(DrawText, CalcRectMeasuresLinesAndDrawsNothing) {
    Font font(16, 0, "MS Sans Serif");
    Canvas c(200, 100);
    c.select(font);
    RECT r{5, 5, 6, 6};
    // The carriage return and line feed together make one break, and so does the line feed alone:
    // three lines of 16 give 48. The rectangle starts far too small to show that its right and
    // bottom are replaced, the right by the widest line.
    int height = DrawText(c.hdc, "Top:\r\nBottom:\nLeft:", -1, &r, DT_CALCRECT);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 5 + c.extent("Bottom:").cx);
    EXPECT_EQ(r.bottom, 5 + 48);
    EXPECT_TRUE(c.changed().empty());
}

TEST(DrawText, WordBreakFillsEachLineWithTheWordsThatFit) {
    Font font(16, 0, "System");
    const char* text = "This program draws the Mandelbrot set one row at a time";
    const int width = 90;
    Canvas c(200, 200), expected(200, 200);
    c.select(font);
    expected.select(font);
    RECT r{4, 4, 4 + width, 190};
    int height = DrawText(c.hdc, text, -1, &r, DT_WORDBREAK);
    // The same lines made greedily by hand, word by word.
    std::vector<std::string> lines(1);
    std::string word;
    // The added space ends the last word, which the loop would otherwise leave in word without
    // placing it.
    std::string rest = std::string(text) + " ";
    for (char ch : rest) {
        if (ch != ' ') {
            word += ch;
            continue;
        }
        std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        // A word that makes the line wider than 90 starts a new one. On an empty line it is kept
        // whatever its width, so no empty line comes before a long word.
        if (!lines.back().empty() && expected.extent(longer.c_str()).cx > width) lines.push_back(word);
        else lines.back() = longer;
        word.clear();
    }
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) Text(expected, 4, 4 + 16 * int(i), lines[i].c_str());
    EXPECT_EQ(height, 16 * int(lines.size()));
    // Both canvases are opaque, so the boxes are compared as well as the ink: the space at which a
    // line breaks is neither drawn nor filled.
    EXPECT_EQ(c.changed(), expected.changed());
    RECT calc{4, 4, 4 + width, 5};
    // Measuring must break the lines in the same places, even though this rectangle is only one
    // row high.
    EXPECT_EQ(DrawText(c.hdc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT), height);
    EXPECT_LE(calc.right, 4 + width);
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacter) {
    Font font(16, 0, "System");
    Canvas menu(120, 30), plain(120, 30);
    menu.select(font);
    plain.select(font);
    menu.transparent();
    plain.transparent();
    RECT r{10, 5, 110, 25};
    DrawText(menu.hdc, "E&xit", -1, &r, DT_SINGLELINE);
    Text(plain, 10, 5, "Exit");
    TEXTMETRIC tm = plain.metrics();
    // The columns of the x come from the widths of the text before it and up to its end.
    int x0 = 10 + plain.extent("E").cx, x1 = 10 + plain.extent("Ex").cx;

    Points extra;
    for (auto p : menu.changed())
        if (!plain.changed().count(p)) extra.insert(p);
    for (auto p : plain.changed()) EXPECT_TRUE(menu.changed().count(p)) << "the letters are all there";
    ASSERT_FALSE(extra.empty());
    // The underline runs under the x alone, below the baseline and inside the cell.
    std::set<int> rows;
    for (auto [x, y] : extra) {
        EXPECT_GE(x, x0);
        EXPECT_LT(x, x1);
        EXPECT_GE(y, 5 + tm.tmAscent);
        EXPECT_LT(y, 5 + tm.tmHeight);
        rows.insert(y);
    }
    // Each row found must be filled from x0 to x1 without a gap, so a few loose pixels do not pass
    // for an underline.
    for (int y : rows)
        for (int x = x0; x < x1; ++x) EXPECT_TRUE(menu.surface->at(x, y) != kBlank) << x << "," << y;

    struct Case {
        const char* drawn;
        UINT format;
        const char* as_plain;
    };
    const Case cases[] = {{"Q&&A", DT_SINGLELINE, "Q&A"}, {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File"}};
    for (const Case& k : cases) {
        Canvas a(120, 30), b(120, 30);
        a.select(font);
        b.select(font);
        RECT ar{10, 5, 110, 25};
        DrawText(a.hdc, k.drawn, -1, &ar, k.format);
        Text(b, 10, 5, k.as_plain);
        EXPECT_EQ(a.changed(), b.changed()) << k.drawn;
    }
}

TEST(DrawText, TheMnemonicIsTheCharacterAfterASingleAmpersand) {
    // The key comes back in lower case, or as 0 when there is none. A pair of ampersands is one
    // literal character, so in "Q&&&A" the third is the one that marks the A; an ampersand at the
    // end marks nothing.
    const std::pair<const char*, char> cases[] = {
        {"E&xit", 'x'}, {"&File", 'f'}, {"Rando&m", 'm'}, {"Q&&A", 0}, {"Q&&&A", 'a'}, {"End&", 0}, {"", 0},
    };
    for (auto [text, key] : cases) EXPECT_EQ(platform::mnemonic_of(text), key) << text;
}

TEST(DrawText, ExpandTabsMovesToEveryEighthAverageWidth) {
    Font font(16, 0, "System");
    Canvas a(200, 30), b(200, 30);
    a.select(font);
    b.select(font);
    int ave = b.metrics().tmAveCharWidth;
    RECT r{0, 0, 200, 30};
    DrawText(a.hdc, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS);
    Text(b, 0, 0, "a");
    // The "a" is narrower than 8 average widths, so the tab leads to the first stop.
    Text(b, 8 * ave, 0, "b");
    // The opaque boxes differ (one box against two), the ink does not.
    EXPECT_EQ(a.where(kBlack), b.where(kBlack));
}

TEST(Clipping, NothingLandsOutsideTheClipAndTheDirtyAreaCoversTheChange) {
    const Rect clip{30, 8, 90, 30};
    for (int escapement : {0, 100}) {
        Font font(36, escapement);
        // The text starts at (5, 2), to the left of and above the clip, so its beginning and its
        // top rows have to be cut.
        Canvas c(160, 60, clip);
        c.select(font);
        ASSERT_TRUE(Text(c, 5, 2, "Program"));
        Points changed = c.changed();
        ASSERT_FALSE(changed.empty());
        Rect dirty{};
        // The surface may report several dirty rectangles; their union is what has to cover the
        // changed pixels.
        for (const Rect& d : c.surface->take_dirty()) dirty = dirty.unite(d);
        for (auto [x, y] : changed) {
            EXPECT_TRUE(clip.contains(x, y)) << x << "," << y;
            EXPECT_TRUE(dirty.contains(x, y)) << x << "," << y;
        }
        // A rectangle equal to its own intersection with the clip lies wholly inside it, so the
        // dirty area may be larger than the change but not larger than the clip.
        EXPECT_TRUE(clip.intersect(dirty) == dirty);
    }
}

TEST(Clipping, TheOriginMovesTextAndDrawTextClipsToItsRectangle) {
    Font font(18, 0);
    // The empty rectangle asks for a clip of the whole surface, so the only difference between the
    // two canvases is the origin.
    Canvas at_origin(120, 40), moved(120, 40, Rect{}, 7, 3);
    at_origin.select(font);
    moved.select(font);
    Text(at_origin, 0, 0, "Left:");
    Text(moved, 0, 0, "Left:");
    EXPECT_EQ(moved.changed(), shifted(at_origin.changed(), 7, 3));

    Canvas clipped(200, 40), unclipped(200, 40);
    clipped.select(font);
    unclipped.select(font);
    RECT r{10, 10, 40, 30};
    DrawText(clipped.hdc, "Maximum Iterations:", -1, &r, DT_SINGLELINE);
    // Without DT_CALCRECT the rectangle is left as it was, so both calls can share it.
    DrawText(unclipped.hdc, "Maximum Iterations:", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    Points inside;
    for (auto [x, y] : unclipped.changed())
        if (x >= 10 && x < 40 && y >= 10 && y < 30) inside.insert({x, y});
    EXPECT_EQ(clipped.changed(), inside);
    // Shows that the text really runs past its rectangle; if it fitted, the comparison above would
    // prove nothing about clipping.
    EXPECT_GT(unclipped.changed().size(), inside.size());
}

}  // namespace
