// The font files built into the program by embed_fonts.cmake: each with its
// family and style as its name says, and its bytes.
#pragma once

#include <cstddef>

namespace platform {

struct EmbeddedFont {
    const char* family;  // e.g. "Liberation Serif"
    bool bold, italic;
    const char* file;    // the name of the file it was made from
    const unsigned char* bytes;
    size_t size;
};

extern const EmbeddedFont kEmbeddedFonts[];
extern const size_t kEmbeddedFontCount;

}  // namespace platform
