// The desktop's font finder: fontconfig, which answers with its best font
// for anything asked. Its answers are offered in its order, but for those
// that do not even claim to be the family and style asked for.
#include <fontconfig/fontconfig.h>

#include "platform/core/names.h"
#include "platform/fontfiles/font_files.h"

namespace platform {

namespace {

bool started = false;  // fontconfig has been asked since it was last let go

bool pattern_has_family(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (same_name(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

bool pattern_has_style(FcPattern* font, bool bold, bool italic) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    return (weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic;
}

}  // namespace

FontFiles find_font_files(std::string_view family, bool bold, bool italic) {
    FontFiles out;
    started = true;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        out.none = "fontconfig cannot start";
        return out;
    }
    std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    std::string offered = "no font at all";
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (i == 0) offered = reinterpret_cast<const char*>(file);
        if (!pattern_has_family(font, family) || !pattern_has_style(font, bold, italic)) continue;
        out.files.push_back(FontFile{reinterpret_cast<const char*>(file), {}});
    }
    if (set) FcFontSetDestroy(set);
    if (out.files.empty()) out.none = "fontconfig offers " + offered + " instead";
    return out;
}

std::string_view font_files_remedy() { return "install fonts-liberation"; }

void release_font_files() {
    if (started) FcFini();
    started = false;
}

}  // namespace platform
