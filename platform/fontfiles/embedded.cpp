// The font finder of a build with no font configuration (the browser's):
// the Liberation faces of fonts-liberation 1.07 that the platform asks for,
// built into the program from the very files the desktop draws with, cut
// down to the characters the program can show with their hinting kept, so
// that every text is drawn pixel for pixel alike. A family and style it
// holds is offered as its one file; anything else gets none.
#include <iterator>
#include <string>

#include "platform/core/names.h"
#include "platform/fontfiles/embedded_fonts.h"
#include "platform/fontfiles/font_files.h"

namespace platform {

FontFiles find_font_files(std::string_view family, bool bold, bool italic) {
    FontFiles out;
    for (size_t i = 0; i < kEmbeddedFontCount; ++i) {
        const EmbeddedFont& f = kEmbeddedFonts[i];
        if (!same_name(f.family, family) || f.bold != bold || f.italic != italic) continue;
        out.files.push_back(FontFile{f.file, std::span<const unsigned char>(f.bytes, f.size)});
    }
    if (out.files.empty()) {
        out.none = "the program holds only";
        for (size_t i = 0; i < kEmbeddedFontCount; ++i)
            out.none += std::string(i ? ", " : " ") + kEmbeddedFonts[i].family + (kEmbeddedFonts[i].bold ? " Bold" : "") +
                        (kEmbeddedFonts[i].italic ? " Italic" : "") +
                        (kEmbeddedFonts[i].bold || kEmbeddedFonts[i].italic ? "" : " Regular");
    }
    return out;
}

// The faces are built in: nothing installed adds one.
std::string_view font_files_remedy() { return {}; }

// The faces are the program's own data: there is nothing to let go.
void release_font_files() {}

}  // namespace platform
