# Writes the browser page's numbers (OUT, a script) from the runtime's headers, so that the page never
# repeats them by hand: the event types, pad buttons and pad axes of runtime/backend.h (BACKEND), each
# enumerator numbered as the compiler numbers it, and every `inline constexpr int` of
# runtime/constants.h (CONSTANTS): the virtual-key codes, the modifiers held and the answers.
#
#   cmake -DBACKEND=src/runtime/backend.h -DCONSTANTS=src/runtime/constants.h -DOUT=numbers.js -P page_numbers.cmake

# The text of a header without its comments, semicolons made into a mark that no list splits on.
function(read_code path out)
  file(READ ${path} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" text "${text}")
  string(REPLACE ";" "@" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `enum [class] NAME { A, B = 5, C }` of `text` as a script object { A: 0, B: 5, C: 6 }.
function(enum_object text name out)
  if(NOT text MATCHES "enum( class)? ${name} {([^}]*)}")
    message(FATAL_ERROR "page_numbers: no enum ${name} in ${BACKEND}")
  endif()
  string(REPLACE "," ";" items "${CMAKE_MATCH_2}")
  set(next 0)
  set(fields "")
  foreach(item IN LISTS items)
    string(STRIP "${item}" item)
    if(item STREQUAL "")
      continue()
    endif()
    if(item MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*=[ \t\n]*(-?[0-9]+)$")
      set(item ${CMAKE_MATCH_1})
      set(next ${CMAKE_MATCH_2})
    elseif(NOT item MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "page_numbers: ${name} has an enumerator this script cannot read: '${item}'")
    endif()
    list(APPEND fields "${item}: ${next}")
    math(EXPR next "${next} + 1")
  endforeach()
  if(NOT fields)
    message(FATAL_ERROR "page_numbers: enum ${name} is empty")
  endif()
  list(JOIN fields ", " fields)
  set(${out} "Object.freeze({ ${fields} })" PARENT_SCOPE)
endfunction()

read_code(${BACKEND} backend)
enum_object("${backend}" EventType events)
enum_object("${backend}" PadButton padButtons)
enum_object("${backend}" PadAxis padAxes)

read_code(${CONSTANTS} constants)
string(REGEX MATCHALL "inline constexpr int [A-Za-z_][A-Za-z0-9_]* = -?[0-9]+@" found "${constants}")
set(lines "")
foreach(each IN LISTS found)
  string(REGEX MATCH "int ([A-Za-z_][A-Za-z0-9_]*) = (-?[0-9]+)@" _ "${each}")
  list(APPEND lines "  ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2},")
endforeach()
if(NOT lines)
  message(FATAL_ERROR "page_numbers: no constants in ${CONSTANTS}")
endif()
list(JOIN lines "\n" lines)

set(script "// The runtime's numbers for the page (runtime/backend.h, runtime/constants.h), written by the build
// from those headers: page.js takes them from here and repeats none.
'use strict';

const QuorvexNumbers = Object.freeze({
  EventType: ${events},
  PadButton: ${padButtons},
  PadAxis: ${padAxes},
${lines}
});
")
# Written only when it changes, so that the site is not put together again for nothing.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${script}" @ONLY)
