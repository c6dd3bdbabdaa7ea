# Lays out the game's two installations from the hand-written content and the generator's output,
# run as a script: cmake -DSOURCE=... -DGENERATED=... -DPACKED=... -DLOOSE=... -DPACKER=... -P
#   SOURCE     content/game: Data/... (the data tree), lng/... and the files beside the program
#   GENERATED  the generator's and the font-sheet maker's output, laid out the same way
#   PACKED     the packed installation: bin/ with "game.zxc", "GameParams.xml" and lng/
#   LOOSE      the loose installation: bin/ likewise, and GameFolder/Data/... beside bin/
# Both are made afresh, so they hold only what the content holds. Notes (*.md) are no data, and
# the fragments of forms/ are laid out as the files assembled from them (AssembleForms.cmake).
foreach(var SOURCE GENERATED PACKED LOOSE PACKER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LayoutGame.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${PACKED} ${LOOSE})
set(data ${LOOSE}/GameFolder/Data)

# Copies every file under Root into Target, keeping the folders below Root; Data/ goes into the
# data tree, everything else beside the program.
function(lay_out root)
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/*)
  list(SORT files)
  foreach(rel ${files})
    if(rel MATCHES "\\.md$" OR rel MATCHES "^forms/")
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    if(rel MATCHES "^Data/")
      string(REGEX REPLACE "^Data/?" "" sub "${dir}")
      file(COPY ${root}/${rel} DESTINATION ${data}/${sub})
    else()
      foreach(bin ${PACKED}/bin ${LOOSE}/bin)
        file(COPY ${root}/${rel} DESTINATION ${bin}/${dir})
      endforeach()
    endif()
  endforeach()
endfunction()

lay_out(${SOURCE})
lay_out(${GENERATED})

# The archive holds the data tree as it is here, its options template reading from the archive.
execute_process(COMMAND ${PACKER} build ${PACKED}/bin/game.zxc ${data} RESULT_VARIABLE packed OUTPUT_QUIET)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "packing ${PACKED}/bin/game.zxc failed")
endif()
# The program opens the archive in both installations before it reads its options.
file(COPY ${PACKED}/bin/game.zxc DESTINATION ${LOOSE}/bin)

# The loose tree's own template makes the program read the data tree instead.
set(template ${data}/Scripts/OptionsTemplate.xml)
file(READ ${template} text)
string(REPLACE "Name=\"FromFileFolder\" Default=\"1\"" "Name=\"FromFileFolder\" Default=\"0\"" loose_text "${text}")
if(loose_text STREQUAL text)
  message(FATAL_ERROR "${template} names no \"FromFileFolder\" default of 1")
endif()
file(WRITE ${template} "${loose_text}")
