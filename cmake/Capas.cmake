# The folders of src/, lowest first: the one place that orders them.
#   - src/CMakeLists.txt makes each folder the static library zant_<folder>, linked with the folders
#     before it and no other, so that a call upwards is refused by the linker;
#   - cmake/CheckIncludes.cmake lets a file include its own folder and those before it;
#   - docs/ARCHITECTURE.md shows the same list (the test Capas.Documentadas compares them).
# A folder beside the chain rather than on it names what it stands on after a colon, besides core
# and platform ("checker:products"; "deploy:" stands on core and platform alone).
#
# A new folder of src/ is one entry here, at its place (one already listed needs no edit), and one
# call of its registrar in src/programa/RegistroDeCarpetas.cpp.
set(ZANT_CAPAS
    platform
    core
    products
    customers
    cards
    sales
    credit
    cashdesk
    invoicing
    backoffice
    reports
    topups
    settings
    legacyimport
    checker:products
    deploy:
    programa)

# The folder an entry names.
function(zant_capa_nombre entrada out)
    string(REGEX REPLACE ":.*$" "" nombre "${entrada}")
    set(${out} ${nombre} PARENT_SCOPE)
endfunction()

# Every folder's name, in the list's order.
function(zant_capas_nombres out)
    set(nombres)
    foreach(entrada ${ZANT_CAPAS})
        zant_capa_nombre(${entrada} nombre)
        list(APPEND nombres ${nombre})
    endforeach()
    set(${out} ${nombres} PARENT_SCOPE)
endfunction()

# The folders that `carpeta` stands on, lowest first; the unset variable for a folder not listed.
function(zant_capas_debajo carpeta out)
    set(anteriores)
    foreach(entrada ${ZANT_CAPAS})
        zant_capa_nombre(${entrada} nombre)
        if(nombre STREQUAL carpeta)
            if(entrada MATCHES ":")
                string(REGEX REPLACE "^[^:]*:" "" propias "${entrada}")
                string(REPLACE "," ";" propias "${propias}")
                set(anteriores platform core ${propias})
            endif()
            set(${out} "${anteriores}" PARENT_SCOPE)
            return()
        endif()
        list(APPEND anteriores ${nombre})
    endforeach()
    unset(${out} PARENT_SCOPE)
endfunction()
