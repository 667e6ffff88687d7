# Writes OUT, a C++ file holding each of FILES (in DIR) as a byte array
# named art_<file name with dots as underscores> and its size.
set(text "// Made by resources/embed.cmake from the files in resources/art.\n#include <cstddef>\n\n")
foreach(file IN LISTS FILES)
  file(READ "${DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "art_${file}" name)
  string(APPEND text "extern const unsigned char ${name}[] = {\n${bytes}};\nextern const size_t ${name}_size = ${size};\n\n")
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
