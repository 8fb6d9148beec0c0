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

