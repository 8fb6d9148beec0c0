# docs/ARCHITECTURE.md shows the layer list of cmake/Capas.cmake: the fenced block after the line
# "<!-- capas -->" holds its entries, one a line, in the same order.
# Run as: cmake -DDOC=<docs/ARCHITECTURE.md> -P CheckLayerDoc.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Capas.cmake)

file(STRINGS ${DOC} lines)
set(state before)
set(shown)
foreach(line IN LISTS lines)
    if(state STREQUAL "before" AND line STREQUAL "<!-- capas -->")
        set(state marker)
    elseif(state STREQUAL "marker" AND line MATCHES "^```")
        set(state inside)
    elseif(state STREQUAL "inside")
        if(line MATCHES "^```")
            break()
        endif()
        # An entry, then perhaps a note on it after blanks.
        string(REGEX REPLACE "^[ ]*([^ ]+).*$" "\\1" entry "${line}")
        list(APPEND shown "${entry}")
    endif()
endforeach()

if(NOT shown STREQUAL ZANT_CAPAS)
    string(REPLACE ";" " " shown_text "${shown}")
    string(REPLACE ";" " " list_text "${ZANT_CAPAS}")
    message(FATAL_ERROR "${DOC} shows the layers as\n  ${shown_text}\nbut cmake/Capas.cmake has\n  ${list_text}")
endif()
message(STATUS "layer list: the documentation shows it as it is")
