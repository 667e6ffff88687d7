# The engine's WebAssembly code holds two-lane double arithmetic (the
# SIMD128 kernel is there) and no relaxed SIMD, the only WebAssembly
# instructions that may fuse a multiply and an add or round as the machine
# likes. Run as cmake -DOBJDUMP=... -DLIB=... -P engine_code.cmake.
execute_process(COMMAND ${OBJDUMP} -d ${LIB} OUTPUT_VARIABLE code RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${LIB} failed: ${err}")
endif()
string(REGEX MATCHALL "f64x2\\.mul" muls "${code}")
list(LENGTH muls nMuls)
if(nMuls LESS 8)
  message(FATAL_ERROR "only ${nMuls} f64x2.mul in ${LIB}: the SIMD128 kernel is missing")
endif()
string(REGEX MATCHALL "[a-z0-9]+x[0-9]+\\.relaxed[a-z_.]*|[a-z0-9.]*(fma|fms|madd|nmadd)[a-z_.]*" fused "${code}")
if(fused)
  list(REMOVE_DUPLICATES fused)
  message(FATAL_ERROR "relaxed or fused instructions in ${LIB}: ${fused}")
endif()
message(STATUS "${nMuls} f64x2.mul, nothing relaxed or fused")
