# Shared build settings for our own targets.

# Warnings are errors in our own code only; system headers stay out of it.
function(zant_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
