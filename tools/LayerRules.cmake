# The layer rules of docs/ARCHITECTURE.md, read from its two tables ("Folder | May include |
# Never" and "Third-party headers | Only in"); included by tools/check-layers.cmake, which checks
# every include against them, and by the top-level CMakeLists.txt, which gives each layer's
# library an include root holding only the folders it may include.
#
# patrol_read_layer_rules(<page>) sets, in the caller's scope:
#   PATROL_LAYERS               the folders of the first table, in its order
#   PATROL_MAY_<folder>         the folder itself and the folders it may include
#   PATROL_LIBRARY_RULES        the number of rows of the second table; for each row n:
#   PATROL_HEADERS_<n>          anchored regexes of the header names it restricts
#   PATROL_PLACES_<n>           anchored regexes of the files that may include them
#   PATROL_LABEL_<n>            "<libraries> only in <places>", for messages

# Markdown lines as a CMake list: the page's own semicolons and brackets must not split it.
function(read_lines path out)
  file(READ "${path}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The backticked words of one table cell.
function(ticked cell out)
  string(REGEX MATCHALL "`[^`]+`" words "${cell}")
  list(TRANSFORM words REPLACE "`" "")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# A pattern of the page as an anchored regex: `*` any run of characters but '/', a trailing '/'
# a whole folder, anything else the exact name.
function(pattern_regex pattern out)
  string(REGEX REPLACE "([.+?^$()|])" "\\\\\\1" rx "${pattern}")
  string(REPLACE "*" "[^/]*" rx "${rx}")
  if(pattern MATCHES "/$" OR pattern MATCHES "\\*$")
    set(${out} "^${rx}" PARENT_SCOPE)
  else()
    set(${out} "^${rx}$" PARENT_SCOPE)
  endif()
endfunction()

macro(patrol_read_layer_rules page)
read_lines("${page}" lines)
set(table "")
set(PATROL_LAYERS "")
set(PATROL_LIBRARY_RULES 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\| Folder \\| May include")
    set(table layers)
    continue()
  elseif(line MATCHES "^\\| Third-party headers \\| Only in")
    set(table libraries)
    continue()
  elseif(NOT line MATCHES "^\\|")
    set(table "")
    continue()
  endif()
  if(line MATCHES "^\\|[-| ]+$" OR table STREQUAL "")
    continue()
  endif()
  string(REGEX MATCHALL "[^|]+" cells "${line}")
  list(GET cells 0 first)
  list(GET cells 1 second)
  ticked("${first}" names)
  ticked("${second}" allowed)
  if(table STREQUAL "layers")
    foreach(folder IN LISTS names)
      string(REGEX REPLACE "/$" "" folder "${folder}")
      list(APPEND PATROL_LAYERS ${folder})
      set(PATROL_MAY_${folder} ${folder})
      foreach(other IN LISTS allowed)
        if(other MATCHES "^[a-z]+/$")
          string(REGEX REPLACE "/$" "" other "${other}")
          list(APPEND PATROL_MAY_${folder} ${other})
        endif()
      endforeach()
    endforeach()
  else()
    math(EXPR PATROL_LIBRARY_RULES "${PATROL_LIBRARY_RULES} + 1")
    set(PATROL_HEADERS_${PATROL_LIBRARY_RULES} "")
    set(PATROL_PLACES_${PATROL_LIBRARY_RULES} "")
    foreach(header IN LISTS names)
      pattern_regex("${header}" rx)
      list(APPEND PATROL_HEADERS_${PATROL_LIBRARY_RULES} "${rx}")
    endforeach()
    foreach(place IN LISTS allowed)
      pattern_regex("${place}" rx)
      list(APPEND PATROL_PLACES_${PATROL_LIBRARY_RULES} "${rx}")
    endforeach()
    string(REGEX REPLACE ":.*" "" label "${first}")
    string(STRIP "${label}" label)
    string(REPLACE ";" ", " where "${allowed}")
    set(PATROL_LABEL_${PATROL_LIBRARY_RULES} "${label} only in ${where}")
  endif()
endforeach()
if(NOT PATROL_LAYERS OR PATROL_LIBRARY_RULES EQUAL 0)
  message(FATAL_ERROR "layer rules: ${page} has no layer table or no third-party table")
endif()
endmacro()

