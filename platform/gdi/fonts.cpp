// Fonts: the stand-in faces, choosing among the files the font finder
// offers, loading them with FreeType at a size and rotation, their glyphs,
// and CreateFont.
#include "platform/core/charset.h"
#include "platform/core/names.h"
#include "platform/gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <tuple>

#include "platform/fontfiles/font_files.h"
#include "platform/gdi/text.h"

namespace platform {

namespace {

// The old faces and the installed families that stand in for them.
struct FaceSubstitute {
    const char* face;
    const char* family;
};
// Searched from the top, and the first match wins. The Liberation names map to themselves, so a
// program that asks for one by name gets it whatever its pitch and family bits say.
constexpr FaceSubstitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"System", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Liberation Serif", "Liberation Serif"},
    {"Liberation Sans", "Liberation Sans"},
    {"Liberation Mono", "Liberation Mono"},
};

constexpr int kDefaultHeight = 16;  // the cell height of a font asked for with height 0
constexpr long kMaxEm = 2048;       // larger fonts are refused rather than drawn with huge glyphs

// Weights fall into two classes, since files are looked for only as bold or regular: 500 counts as
// regular, 600 and up as bold, and 0 as regular.
bool is_bold(int weight) { return weight >= FW_SEMIBOLD; }

// FreeType's library, kept alive by every face loaded from it.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib)) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

}  // namespace

// The FreeType face behind a FontFace, with the library it came from.
struct FaceEngine {
    FT_Face face = nullptr;
    std::shared_ptr<Library> library;
    // The body runs before the members are destroyed, so the face is closed while `library` still
    // holds FreeType open. FT_Done_FreeType destroys the faces that remain, and closing one after
    // it would touch freed memory.
    ~FaceEngine() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// What tells one loaded face from another. Weight and slant need no place here, because check_file
// ties each file to one style. The height keeps its sign, as 16 asks for a cell and -16 for an em.
struct FaceKey {
    std::string file;
    int height, width, escapement;
    friend bool operator<(const FaceKey& a, const FaceKey& b) {
        return std::tie(a.file, a.height, a.width, a.escapement) < std::tie(b.file, b.height, b.width, b.escapement);
    }
};

// Beyond this many loaded faces, those that no font uses any more are let go.
constexpr size_t kMaxIdleFaces = 24;

struct FontSystem {
    std::shared_ptr<Library> library;
    // References to the values are handed out by resolve_font. A std::map never moves its nodes,
    // so they hold until shutdown_fonts clears the map.
    std::map<std::string, FontResolution> resolutions;
    // The map's own share counts as one, so a use_count of 1 marks a face that no font object
    // holds.
    std::map<FaceKey, std::shared_ptr<FontFace>> faces;

    // Starts FreeType on first use. After a failed start `library` is set but its `lib` is null,
    // so later calls return null without another try, until shutdown_fonts resets it.
    FT_Library ft() {
        if (!library) library = std::make_shared<Library>();
        return library->lib;
    }
};

FontSystem& fonts() {
    static FontSystem system;
    return system;
}

// Opens a face from its file, or from its bytes when they are in memory.
FT_Error open_face(FT_Library lib, const std::string& file, std::span<const unsigned char> bytes, FT_Face* face) {
    if (bytes.empty()) return FT_New_Face(lib, file.c_str(), 0, face);
    // FreeType reads from these bytes for as long as the face is open and makes no copy, so they
    // must outlive it.
    return FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, face);
}

// Whether a file is a usable face of the family and style: scalable, of the
// family asked for, in the style asked for, and of the 1.x series, whose
// hinting is made for drawing without anti-aliasing.
bool check_file(const FontFile& candidate, std::string_view family, bool bold, bool italic, std::string& why) {
    const std::string& file = candidate.name;
    FT_Face face = nullptr;
    if (open_face(fonts().ft(), file, candidate.bytes, &face)) {
        why = "FreeType cannot load " + file;
        return false;
    }
    // The table belongs to the face and must be read before FT_Done_Face; it is null for a font
    // without one. Its revision is 16.16 fixed point, so 1.07 is stored as 0x000111EB and the
    // shift by 16 leaves 1.
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    bool ok = false;
    if (!FT_IS_SCALABLE(face) || !face->family_name || !same_name(face->family_name, family))
        why = file + " is not a face of " + std::string(family);
    else if (bool(face->style_flags & FT_STYLE_FLAG_BOLD) != bold ||
             bool(face->style_flags & FT_STYLE_FLAG_ITALIC) != italic)
        why = file + " is not in the style asked for";
    else if (!head || (head->Font_Revision >> 16) != 1)
        why = file + " is not of the 1.x series (fonts-liberation, not fonts-liberation2)";
    else
        ok = true;
    FT_Done_Face(face);
    return ok;
}

// Builds the matrix in 16.16 fixed point, where 65536 is 1. At 90 degrees xy is -65536 and yx is
// 65536, so the baseline direction (1, 0) turns to (0, 1), which is up.
FT_Matrix rotation(double cos_a, double sin_a) {
    // Counter-clockwise in FreeType's upward y, which shows counter-clockwise
    // on the downward screen once the bitmap rows are drawn top first.
    FT_Matrix m;
    m.xx = FT_Fixed(std::lround(cos_a * 65536));
    m.xy = FT_Fixed(std::lround(-sin_a * 65536));
    m.yx = FT_Fixed(std::lround(sin_a * 65536));
    m.yy = FT_Fixed(std::lround(cos_a * 65536));
    return m;
}

int scaled(long units, double scale) { return int(std::lround(double(units) * scale)); }

// Turns font units into pixels. `em` is in whole pixels and scales the vertical measures; `x_em26`
// is in 64ths of a pixel and scales the widths, which differ when the font is stretched. Without
// an OS/2 table the face's own ascender and descender serve, the latter negated because it is
// negative below the baseline.
void set_metrics(FontFace& f, FT_Face face, int height, long em, long x_em26) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long win_ascent = os2 ? os2->usWinAscent : face->ascender;
    long win_descent = os2 ? os2->usWinDescent : -face->descender;
    double scale = double(em) / face->units_per_EM;
    double x_scale = double(x_em26) / 64.0 / face->units_per_EM;
    FontMetrics& m = f.metrics;
    m.ascent = scaled(win_ascent, scale);
    // For a positive height the descent is what the ascent leaves over, so rounding cannot change
    // the cell asked for. With 2048 units to the em, ascent 1854 and descent 434, height 13 gives
    // an em of 12 and an ascent of 11. The descent is then 2, where rounding it by itself would
    // give 3 and a cell of 14.
    m.descent = height > 0 ? std::max(0, height - m.ascent) : scaled(win_descent, scale);
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - int(em));
    if (hhea) {
        // The line gap counts only as far as it exceeds what the win ascent and descent already
        // add over the hhea ones. With a gap of 67 and a win cell 100 units taller, the result is
        // negative and becomes 0.
        long gap = hhea->Line_Gap - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
        m.external_leading = std::max(0, scaled(gap, scale));
    }
    // 0 means not known here; load_face then measures the letter x, once the size is set.
    m.ave_char_width = os2 && os2->xAvgCharWidth > 0 ? scaled(os2->xAvgCharWidth, x_scale) : 0;
    m.max_char_width = scaled(face->max_advance_width, x_scale);
    m.underline_thickness = std::max(1, scaled(face->underline_thickness, scale));
    m.underline_offset = std::max(1, scaled(-face->underline_position, scale));
    // The underline stays inside the cell, so an opaque box takes it in.
    if (m.underline_offset + m.underline_thickness > m.descent)
        m.underline_offset = std::max(1, m.descent - m.underline_thickness);
    m.strike_offset = os2 && os2->yStrikeoutPosition > 0 ? scaled(os2->yStrikeoutPosition, scale) : m.ascent / 3;
}

// Returns null if the file cannot be opened, the size is beyond kMaxEm or FreeType refuses it. The
// order matters: set_metrics needs the em sizes, and the fallback width at the end loads a glyph,
// so size and rotation must be in place by then.
std::shared_ptr<FontFace> load_face(const FontResolution& res, int height, int width, int escapement) {
    FT_Library lib = fonts().ft();
    FT_Face face = nullptr;
    if (!lib || open_face(lib, res.file, res.bytes, &face)) return nullptr;
    auto f = std::make_shared<FontFace>();
    f->engine = std::make_unique<FaceEngine>();
    // From here the engine owns the face, so a later early return closes it.
    f->engine->face = face;
    f->engine->library = fonts().library;
    f->resolution = res;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long upem = face->units_per_EM;
    long cell_units = os2 ? long(os2->usWinAscent) + os2->usWinDescent : face->ascender - face->descender;
    if (height == 0) height = kDefaultHeight;
    // A positive height is the cell; the em is the whole number of pixels
    // that comes nearest to it, which is what the faces' hinting is made for.
    long em = height > 0 ? std::max(1L, std::lround(double(height) * upem / std::max(1L, cell_units))) : -long(height);
    long x_em26 = em * 64;
    // A width asks for an average character width, and only the horizontal em is stretched to
    // reach it. With 2048 units to the em and an average of 1024, width 8 gives 1024 in 64ths, an
    // em of 16 pixels across.
    if (width > 0 && os2 && os2->xAvgCharWidth > 0)
        x_em26 = std::max(64L, std::lround(64.0 * width * upem / os2->xAvgCharWidth));
    // At 72 dots to the inch a point is a pixel, so the sizes, in 64ths of a point, are pixel
    // sizes.
    if (em > kMaxEm || x_em26 > kMaxEm * 64 || FT_Set_Char_Size(face, x_em26, em * 64, 72, 72)) return nullptr;
    set_metrics(*f, face, height, em, x_em26);
    // The remainder of a negative number is negative in C++, hence the second step: -900 becomes
    // 2700.
    f->escapement = ((escapement % 3600) + 3600) % 3600;
    if (f->escapement) {
        double angle = f->escapement * std::numbers::pi / 1800.0;
        f->cos_a = std::cos(angle);
        f->sin_a = std::sin(angle);
        FT_Matrix m = rotation(f->cos_a, f->sin_a);
        FT_Set_Transform(face, &m, nullptr);
    }
    if (f->metrics.ave_char_width == 0) f->metrics.ave_char_width = std::max(1, f->advance('x'));
    return f;
}

// Weights of one class share a key. The mask keeps the pitch bits and the family bits, which are
// those substitute_family reads: regular upright "Arial" with 0x22 gives "arial|ru34".
std::string resolution_key(std::string_view face, bool bold, bool italic, int pitch_and_family) {
    std::string key;
    for (char c : face) key += char(std::tolower(static_cast<unsigned char>(c)));
    key += '|';
    key += bold ? 'b' : 'r';
    key += italic ? 'i' : 'u';
    key += std::to_string(pitch_and_family & 0xF3);
    return key;
}

}  // namespace

FontFace::FontFace() = default;
// Defined here, where FaceEngine is complete, because the unique_ptr must be able to delete it;
// the header only declares that type.
FontFace::~FontFace() = default;

const Glyph& FontFace::glyph(unsigned char c) {
    Glyph& g = glyphs[c];
    if (g.loaded) return g;
    // Set before anything can fail, so a character that cannot be drawn is tried once and then
    // stays blank with no advance.
    g.loaded = true;
    if (c < 0x20 || c == 0x7F || !engine || !engine->face) return g;
    FT_Face face = engine->face;
    unsigned long code = unicode_of_char(c);
    // Index 0 is the face's own missing-character glyph, drawn for a character that has no Unicode
    // value or is not in the font.
    FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return g;
    FT_GlyphSlot slot = face->glyph;
    // The metrics are those before the rotation: the advance along the baseline.
    g.advance = int((slot->metrics.horiAdvance + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.bits.assign(size_t(g.width) * size_t(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1. Rows are
        // stepped by the pitch, since they may be padded.
        for (int x = 0; x < g.width; ++x) g.bits[size_t(y) * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return g;
}

// The finder's files are taken in its order until one really is the
// family, style and series.
FontResolution find_font_file(std::string_view family, bool bold, bool italic) {
    FontResolution r;
    r.family = family;
    if (!fonts().ft()) {
        r.error = "FreeType cannot start";
        return r;
    }
    FontFiles found = find_font_files(family, bold, italic);
    for (const FontFile& file : found.files) {
        if (!check_file(file, family, bold, italic, r.error)) continue;
        r.ok = true;
        r.file = file.name;
        r.bytes = file.bytes;
        // Drops the reason left by a file rejected earlier in the list.
        r.error.clear();
        break;
    }
    // With no file offered at all, check_file gave no reason, so the finder's own is used.
    if (!r.ok && r.error.empty()) r.error = found.none;
    return r;
}

std::string_view substitute_family(std::string_view face, int pitch_and_family) {
    for (const FaceSubstitute& s : kSubstitutes)
        if (same_name(face, s.face)) return s.family;
    // The family is tested before the pitch, so a roman font of fixed pitch still gets the serif
    // face.
    int family = pitch_and_family & 0xF0;
    if (family == FF_ROMAN) return "Liberation Serif";
    if (family == FF_MODERN || (pitch_and_family & 3) == FIXED_PITCH) return "Liberation Mono";
    return "Liberation Sans";
}

const FontResolution& resolve_font(std::string_view face, int weight, bool italic, int pitch_and_family) {
    bool bold = is_bold(weight);
    std::string key = resolution_key(face, bold, italic, pitch_and_family);
    auto& known = fonts().resolutions;
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    FontResolution r = find_font_file(substitute_family(face, pitch_and_family), bold, italic);
    if (!r.ok) {
        std::string_view remedy = font_files_remedy();
        std::fprintf(stderr, "vorn: no font for \"%.*s\": %s %s%s is not usable (%s)%s%.*s\n", int(face.size()),
                     face.data(), r.family.c_str(), bold ? "Bold" : "Regular", italic ? " Italic" : "", r.error.c_str(),
                     remedy.empty() ? "" : "; ", int(remedy.size()), remedy.data());
    }
    // Failures are stored too, which is why the message above appears once for each key.
    return known.emplace(std::move(key), std::move(r)).first->second;
}

FontFace* face_of(FontObject& font) {
    if (font.face) return font.face.get();
    const FontResolution& res = resolve_font(font.face_name, font.weight, font.italic, font.pitch_and_family);
    if (!res.ok) return nullptr;
    FontSystem& sys = fonts();
    FaceKey key{res.file, font.height, font.width, font.escapement};
    auto it = sys.faces.find(key);
    if (it == sys.faces.end()) {
        std::shared_ptr<FontFace> loaded = load_face(res, font.height, font.width, font.escapement);
        if (!loaded) return nullptr;
        // The purge comes before the insertion, so the new face is not at risk. Faces still in use
        // stay, so the map can grow past the limit.
        if (sys.faces.size() >= kMaxIdleFaces)
            std::erase_if(sys.faces, [](const auto& entry) { return entry.second.use_count() == 1; });
        it = sys.faces.emplace(std::move(key), std::move(loaded)).first;
    }
    // The font's share keeps the face through later purges and lets the next call return at once.
    font.face = it->second;
    return font.face.get();
}

FontFace* face_of(HGDIOBJ font) {
    FontObject* f = find_gdi<FontObject>(font);
    return f ? face_of(*f) : nullptr;
}

namespace {

struct KnownUnits {
    const char* face;
    int point_size;
    DialogBaseUnits units;
};
// The base units of the old platform's dialog fonts at 96 pixels an inch.
constexpr KnownUnits kKnownUnits[] = {
    {"System", 10, {8, 16}},
    {"MS Sans Serif", 8, {6, 13}},
};

int dialog_font_height(std::string_view face, int point_size) {
    if (same_name(face, "System")) return kDefaultHeight;
    // Negative, so it sets the em and not the cell. Adding 36 rounds to the nearest pixel: 8
    // points give 804 / 72 = 11, so -11.
    return -((point_size * 96 + 36) / 72);
}

}  // namespace

DialogBaseUnits dialog_base_units(std::string_view face, int point_size) {
    for (const KnownUnits& k : kKnownUnits)
        if (same_name(face, k.face) && point_size == k.point_size) return k.units;
    // Other fonts are measured: half of the average width of the letters,
    // rounded, and the cell height.
    HFONT font = create_dialog_font(face, point_size, FW_NORMAL);
    FontObject* object = find_gdi<FontObject>(font);
    FontFace* f = object ? face_of(*object) : nullptr;
    // Kept if the font cannot be made or its face loaded.
    DialogBaseUnits units{8, 16};
    if (f) {
        int total = 0;
        for (unsigned char c = 'A'; c <= 'Z'; ++c) total += f->advance(c) + f->advance(c + ('a' - 'A'));
        // The total covers 52 letters, so dividing by 26 gives twice the average, and adding 1
        // before halving rounds it: 338 gives 13, then 7.
        units = DialogBaseUnits{(total / 26 + 1) / 2, f->metrics.height};
    }
    if (font) gdi_objects().remove(from_handle(font));
    return units;
}

HFONT create_dialog_font(std::string_view face, int point_size, int weight) {
    std::string name(face.substr(0, LF_FACESIZE - 1));
    return CreateFont(dialog_font_height(face, point_size), 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                      name.c_str());
}

char mnemonic_of(std::string_view text) {
    // Stops one short of the end, so a trailing "&" marks nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second "&" of a pair, so that it cannot mark the next character: "a&&b&c"
        // gives c.
        ++i;
    }
    return 0;
}

// The fonts let go of their faces first, then the cache does, and the finder's files go last,
// because faces and resolutions may refer to bytes it holds. Pointers from face_of and references
// from resolve_font are dead afterwards.
void shutdown_fonts() {
    gdi_objects().for_each([](uint32_t, std::unique_ptr<GdiObject>& o) {
        if (o->kind == GdiKind::Font) static_cast<FontObject&>(*o).face.reset();
    });
    FontSystem& sys = fonts();
    sys.faces.clear();
    sys.resolutions.clear();
    sys.library.reset();
    release_font_files();
}

}  // namespace platform

// Only records the request; the face is looked for and loaded at the first face_of.
HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto font = std::make_unique<platform::FontObject>();
    font->height = lf->lfHeight;
    font->width = std::max(0, lf->lfWidth);
    font->escapement = lf->lfEscapement;
    font->orientation = lf->lfOrientation;
    font->weight = lf->lfWeight;
    font->italic = lf->lfItalic != 0;
    font->underline = lf->lfUnderline != 0;
    font->strike_out = lf->lfStrikeOut != 0;
    font->char_set = lf->lfCharSet;
    font->pitch_and_family = lf->lfPitchAndFamily;
    // A name may fill the whole array with no terminator, so the length is bounded.
    font->face_name.assign(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
    return static_cast<HFONT>(platform::add_gdi_object(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face) {
    // Zeroed, so the name stays terminated after at most LF_FACESIZE - 1 characters are copied,
    // and a null `face` leaves it empty, to be chosen by pitch and family.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike_out;
    lf.lfCharSet = char_set;
    lf.lfOutPrecision = out_precision;
    lf.lfClipPrecision = clip_precision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitch_and_family;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
