# Shared build settings for our own targets.

# Warnings are errors in our own code only; system headers stay out of it.
function(zant_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    # In a batch each unit is an included file, where a class with a field or a
    # base of a file-local type is warned about as if it were in a header shared by many units.
    if(ZANT_UNITY_BUILD)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(ZANT_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# Qt headers are the bulk of every translation unit: precompile them once per library.
function(zant_precompile target)
    target_precompile_headers(${target} PRIVATE
        <QtCore/QtCore>
        <QtGui/QtGui>
        <QtWidgets/QtWidgets>
        <QtSql/QtSql>
        <string>
        <vector>
        <memory>)
endfunction()

# Sources of a folder tree, picked up when the tree changes so new units need no edit here.
function(zant_sources out)
    set(files)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()


# An executable that links every object of `library` (none left out because nothing called it) with
# what that library links and nothing more: an undefined call in it fails this link. `library` is a
# folder's zant_<folder>, or a test's planted unit.
function(zant_link_alone target library)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/link_alone/${target}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "int main() { return 0; }\n")
    add_executable(${target} ${unit} ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    zant_warnings(${target})
endfunction()

# Units compiled on their own in spite of ZANT_UNITY_BUILD (paths from the checkout), for a unit
# whose file-local helpers repeat those of another unit of its folder while it cannot be changed.
# Names of their own, or one shared definition, take a unit off this list; today it is empty.
set(ZANT_UNITY_APARTE)

# In batches of units (ZANT_UNITY_BUILD), a unit that defines the file-local UTF-8 shorthand
# `u("...")` or `p("...")` would meet the same name in the next unit of its batch: such a unit is
# compiled on its own, as are those of ZANT_UNITY_APARTE. When the shared UTF-8 helper has
# replaced the shorthand everywhere, the search finds nothing.
function(zant_unity_aside target)
    if(NOT ZANT_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source ${sources})
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${source})
            set(source ${folder}/${source})
        endif()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        file(STRINGS ${source} shorthand REGEX "^[ \t]*(static |inline )*QString [up]\\(const char ?\\*")
        if(shorthand OR relative IN_LIST ZANT_UNITY_APARTE)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
