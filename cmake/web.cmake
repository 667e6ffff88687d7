# The WebAssembly build, configured through emcmake (see scripts/lib_web.sh).
#
# Every object runs among the program's threads (Emscripten's pthreads) and
# may use the two-lane vectors of SIMD128. Relaxed SIMD, the only source of
# fused multiply-adds in WebAssembly, stays off, and nothing is contracted,
# so every double is the plain IEEE result here as on the desktop.
add_compile_options(-pthread -msimd128 -ffp-contract=off)
add_link_options(-pthread)

# The page's host, and the font files built into the program, since a
# browser has no font configuration to find them through.
set(VORN_HOSTS web CACHE STRING "The hosts to build, each a folder of platform/host")
set(VORN_FONT_FILES embedded CACHE STRING "Where the platform finds its font files")

# Debian's emscripten runs its JavaScript tools under the node on PATH, and
# finds their modules only where Debian's node keeps them.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()

# Programs built here run under node (tests, benchmarks) or in a page. Node
# has fetch(), which the loader would use to read its .wasm file as a URL;
# without it the loader reads the file. Emscripten's own emulator line asks
# for flags that today's node refuses.
find_program(VORN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORN_NODE} --no-experimental-fetch)

# The threads of a program: as many workers as the browser (or node) offers
# processors, plus one for the program's main, which runs on a thread of its
# own so that the page's thread is free to start workers and deliver events.
set(VORN_WEB_THREADS "(typeof navigator!=\"undefined\"&&navigator.hardwareConcurrency||require(\"os\").cpus().length)+1")

# vorn_web_program(TARGET [PAGE]): the link options of a program whose main
# runs on a thread and may block, and whose memory grows as its pictures do.
# A program for node (a test, a benchmark) ends the runtime when main
# returns, so that node exits with main's code. A PAGE program keeps the
# runtime for the page's notice when the program ends, and carries nothing
# of node along.
function(vorn_web_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PAGE" "" "")
  if(arg_PAGE)
    set(ending -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker)
  else()
    set(ending -sEXIT_RUNTIME=1)
  endif()
  target_link_options(${target} PRIVATE
    -sPROXY_TO_PTHREAD=1
    "-sPTHREAD_POOL_SIZE=${VORN_WEB_THREADS}"
    -sINITIAL_MEMORY=64MB
    -sALLOW_MEMORY_GROWTH=1
    ${ending}
    -Wno-pthreads-mem-growth)
endfunction()
