// Fonts inside the platform: which installed face stands in for each face
// the program asks for, the loaded faces with their metrics and glyphs, and
// the dialog base units of the dialog fonts.
//
// The faces are those of fonts-liberation (the 1.07 series, whose hinting
// draws clean glyphs without anti-aliasing). The old faces map to them by a
// fixed table; the font finder (fontconfig on the desktop) offers the
// files, and each is checked before it is taken, since fontconfig always
// answers with some font.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/gdi/objects.h"

namespace platform {

// Where a requested face was found. `ok` is false when no file of the
// wanted family and style could be found and loaded; `error` then says why.
struct FontResolution {
    bool ok = false;
    std::string family;  // the installed family, e.g. "Liberation Serif"
    std::string file;    // its full path, or the name of its bytes in memory
    std::span<const unsigned char> bytes;  // the file in memory, when the finder keeps it there
    std::string error;
};

// The installed family that stands in for a requested face: a fixed table
// of the old faces; an empty or unknown face goes by the pitch and family
// bits (roman: serif, modern or fixed pitch: mono, otherwise sans).
std::string_view substitute_family(std::string_view face, int pitch_and_family);

// Finds the file of an installed family in a weight and slant, or says why
// none will do.
FontResolution find_font_file(std::string_view family, bool bold, bool italic);

// Finds the file of the substitute of a face in the given weight and slant.
// Results are remembered, failures too (reported once on stderr).
const FontResolution& resolve_font(std::string_view face, int weight, bool italic, int pitch_and_family);

// One glyph as drawn: a 1-bit image, one byte a pixel, placed relative to
// the pen position on the baseline (left to the right, top upwards, in
// device pixels after the font's rotation).
struct Glyph {
    bool loaded = false;
    int advance = 0;  // along the baseline, in whole pixels
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> bits;  // width * height, 1 where the glyph is inked
};

struct FontMetrics {
    int height = 0, ascent = 0, descent = 0;
    int internal_leading = 0, external_leading = 0;
    int ave_char_width = 0, max_char_width = 0;
    int underline_offset = 0, underline_thickness = 1;  // below the baseline
    int strike_offset = 0;                              // above the baseline
};

struct FaceEngine;  // the FreeType side of a face

// A face loaded at one size and rotation, with its glyphs as they are first
// drawn. Shared by every font object that asks for the same.
struct FontFace {
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FontResolution resolution;
    FontMetrics metrics;
    int escapement = 0;     // tenths of a degree, 0..3599
    double cos_a = 1, sin_a = 0;

    // The glyph of a character of the program's 8-bit character set
    // (Windows-1252). Control characters have no ink and no width.
    const Glyph& glyph(unsigned char c);
    int advance(unsigned char c) { return glyph(c).advance; }

    std::unique_ptr<FaceEngine> engine;
    std::array<Glyph, 256> glyphs;
};

// The loaded face of a font object, loading it on first use; null when the
// face cannot be found or loaded.
FontFace* face_of(FontObject& font);
FontFace* face_of(HGDIOBJ font);

// Dialog base units: the average character width and the character height
// of a dialog font, which dialog units are measured in (4 units across per
// width, 8 down per height). The old platform's own dialog fonts have their
// known units; any other is measured in the regular weight that dialogs
// draw with.
struct DialogBaseUnits {
    int x = 0, y = 0;
};
DialogBaseUnits dialog_base_units(std::string_view face, int point_size);

// A font of a dialog template's face and point size: the System face 16
// pixels from top to bottom, the others as many points tall at 96 pixels
// to the inch. Dialogs draw in the regular weight, which keeps the
// templates' texts inside their controls with the wider stand-in faces;
// frames and menus draw the System face in bold. The caller owns the font.
HFONT create_dialog_font(std::string_view face, int point_size, int weight);

// The mnemonic of a menu item's or control's text: the character after the
// first single "&", in lower case; 0 when there is none ("&&" is a plain "&").
char mnemonic_of(std::string_view text);

// Frees every loaded face, FreeType and the font finder, for a clean exit. Fonts
// still alive load their face again if they are used afterwards.
void shutdown_fonts();

}  // namespace platform
