# Assembles the interface file and the language files from their fragments, run as a script:
#   cmake -DFORMS=content/game/forms -DOUT=<folder> -P AssembleForms.cmake
# Forms.txt lists the screen families in their order. "Quenlow.li" (in OUT/Data/Scripts/) is
# _head.li, each family's <family>.li, then _tail.li. Each language with a _head.<language>.lng
# gets OUT/lng/<language>.lng: its head, each family's <family>.<language>.lng where there is one,
# then its _tail.<language>.lng when there is one. The fragments are joined byte for byte. A family
# without its fragment, or a fragment that no line lists, stops the build.
cmake_policy(VERSION 3.25)
foreach(var FORMS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AssembleForms.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(FORMS ${FORMS} ABSOLUTE)

file(STRINGS ${FORMS}/Forms.txt order_lines)
set(families)
foreach(line ${order_lines})
  string(STRIP "${line}" family)
  if(family STREQUAL "" OR family MATCHES "^#")
    continue()
  endif()
  if(NOT EXISTS ${FORMS}/${family}.li)
    message(FATAL_ERROR "${FORMS}/Forms.txt lists \"${family}\", which has no ${family}.li")
  endif()
  list(APPEND families ${family})
endforeach()

file(GLOB fragments RELATIVE ${FORMS} ${FORMS}/*.li ${FORMS}/*.lng)
foreach(fragment ${fragments})
  string(REGEX REPLACE "\\..*$" "" family "${fragment}")
  if(NOT family MATCHES "^_" AND NOT family IN_LIST families)
    message(FATAL_ERROR "${FORMS}/${fragment} is not listed in ${FORMS}/Forms.txt")
  endif()
endforeach()

# Writes the fragments, joined byte for byte, as Target.
function(join target)
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${ARGN} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "joining ${target} failed")
  endif()
endfunction()

set(parts ${FORMS}/_head.li)
foreach(family ${families})
  list(APPEND parts ${FORMS}/${family}.li)
endforeach()
list(APPEND parts ${FORMS}/_tail.li)
file(MAKE_DIRECTORY ${OUT}/Data/Scripts)
join(${OUT}/Data/Scripts/Quenlow.li ${parts})

file(GLOB heads RELATIVE ${FORMS} ${FORMS}/_head.*.lng)
list(SORT heads)
file(MAKE_DIRECTORY ${OUT}/lng)
foreach(head ${heads})
  string(REGEX REPLACE "^_head\\.(.*)\\.lng$" "\\1" language "${head}")
  set(parts ${FORMS}/${head})
  foreach(family ${families})
    if(EXISTS ${FORMS}/${family}.${language}.lng)
      list(APPEND parts ${FORMS}/${family}.${language}.lng)
    endif()
  endforeach()
  if(EXISTS ${FORMS}/_tail.${language}.lng)
    list(APPEND parts ${FORMS}/_tail.${language}.lng)
  endif()
  join(${OUT}/lng/${language}.lng ${parts})
endforeach()
