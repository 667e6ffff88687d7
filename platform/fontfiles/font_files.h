// Finding the files of the faces the platform draws with. The platform asks
// for an installed family in a weight and slant and is given the files that
// may hold it, best first; it checks each itself (FreeType loads it, and it
// must be that family, style and series) and takes the first that is.
//
// One finder is linked into each build, chosen with VORN_FONT_FILES: on the
// desktop fontconfig's (fontconfig.cpp); a build with no font configuration,
// such as a browser's, supplies the Liberation files from memory instead.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontFile {
    std::string name;                      // the file's path, or the name of bytes in memory
    std::span<const unsigned char> bytes;  // the whole file when it is in memory (kept for the process's
                                           // life); empty: the file is read from `name`
};

struct FontFiles {
    std::vector<FontFile> files;  // best first
    std::string none;             // when there are none: what the finder offered instead, in a few words
};

// The files that may hold `family` (e.g. "Liberation Serif") in bold or
// regular weight, italic or roman.
FontFiles find_font_files(std::string_view family, bool bold, bool italic);

// What a user can do about a family the finder cannot supply, in a few
// words; empty where nothing outside the program can help.
std::string_view font_files_remedy();

// Lets go of all the finder holds, for a clean exit; it starts again if it
// is asked once more.
void release_font_files();

}  // namespace platform
