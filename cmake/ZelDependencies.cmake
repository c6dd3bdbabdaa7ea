# Libraries the engine links, attached to the layer that uses them. Only platform/ sees SDL,
# libsndfile and libcurl.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
# The font-sheet maker (tools/zelfontgen) draws its sheets with FreeType; without it the tool, and
# the font tests that run it, could not be built.
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
if(NOT FREETYPE_FOUND)
  message(FATAL_ERROR "FreeType (pkg-config module freetype2) is needed by the font-sheet maker "
                      "tools/zelfontgen; install it with scripts/install-deps (Debian: libfreetype-dev)")
endif()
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
# Private: the curl headers stay inside platform/; the static library still brings libcurl along.
target_link_libraries(zel_platform PRIVATE PkgConfig::CURL)

# The loopback HTTP server of the tests of the real HTTP transport; a test dependency only. Linked
# once every test program exists, at the end of the top-level list.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
function(zel_link_test_peers)
  foreach(tests platform_tests core_tests)
    if(TARGET ${tests} AND TARGET PkgConfig::HTTPLIB)
      target_link_libraries(${tests} PRIVATE PkgConfig::HTTPLIB)
      target_compile_definitions(${tests} PRIVATE ZEL_HAVE_HTTPLIB=1)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL zel_link_test_peers)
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
