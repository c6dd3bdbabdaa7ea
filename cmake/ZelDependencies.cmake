# Libraries the engine links, attached to the layer that uses them. Only platform/ sees SDL,
# libsndfile and libcurl.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
# The font-sheet maker (tools/zelfontgen) draws its sheets with FreeType; without it the tool, and
# the font tests that run it, could not be built.
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
if(NOT FREETYPE_FOUND)
  message(FATAL_ERROR "FreeType (pkg-config module freetype2) is needed by the font-sheet maker "
                      "tools/zelfontgen; install it with scripts/install-deps (Debian: libfreetype-dev)")
endif()

function(zel_link target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

zel_link(zel_platform PkgConfig::SDL2 PkgConfig::SNDFILE Threads::Threads)
zel_link(zel_render PNG::PNG JPEG::JPEG ZLIB::ZLIB)

# Peers that the benchmarks measure against.
function(zel_bench_peers target)
  target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
  if(TARGET PkgConfig::PIXMAN)
    target_link_libraries(${target} PRIVATE PkgConfig::PIXMAN)
    target_compile_definitions(${target} PRIVATE ZEL_HAVE_PIXMAN=1)
  endif()
endfunction()
