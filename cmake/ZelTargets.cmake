# Every folder's sources are globbed, so adding a file needs no edit here.

set(ZEL_ALL_LIBRARIES zel_platform zel_core zel_render zel_ui quenlow_play quenlow_shell)

function(zel_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

function(zel_tests name dir lib)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    ZEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    ZEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Labelled by their binary, so that `ctest -L core_tests` runs one library's tests.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES LABELS ${name})
endfunction()

# bench/<group>/*.cpp becomes the program <group>_bench; benchmark's own main() runs it unless a
# source of the group defines main() itself. The benchmarks measure the libraries up to the rules;
# only the group "shell" measures parts of the game window and links it.
function(zel_benchmarks)
  file(GLOB groups LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*)
  foreach(group ${groups})
    if(IS_DIRECTORY ${group})
      get_filename_component(stem ${group} NAME)
      file(GLOB sources CONFIGURE_DEPENDS ${group}/*.cpp)
      if(sources)
        add_executable(${stem}_bench ${sources})
        set(measured quenlow_play)
        if(stem STREQUAL "shell")
          set(measured quenlow_shell)
        endif()
        target_link_libraries(${stem}_bench PRIVATE ${measured} benchmark::benchmark benchmark::benchmark_main
          Threads::Threads)
        if(COMMAND zel_bench_peers)
          zel_bench_peers(${stem}_bench)
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# fuzz/<name>.cpp becomes the libFuzzer program <name>, with its seeds in fuzz/corpus/<name>/.
function(zel_fuzzers)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${stem} ${source})
    target_link_libraries(${stem} PRIVATE quenlow_shell)
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    # The game shell's targets read the content's own templates.
    target_compile_definitions(${stem} PRIVATE ZEL_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content/game")
  endforeach()
endfunction()
