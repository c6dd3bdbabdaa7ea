# Libraries the engine links, attached to the layer that uses them. Only platform/ sees SDL,
# libsndfile and libcurl.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
pkg_check_modules(PUGIXML IMPORTED_TARGET pugixml)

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
  if(TARGET PkgConfig::PUGIXML)
    target_link_libraries(${target} PRIVATE PkgConfig::PUGIXML)
    target_compile_definitions(${target} PRIVATE ZEL_HAVE_PUGIXML=1)
  endif()
endfunction()
