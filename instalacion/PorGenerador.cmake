# Read by cpack for each package it makes.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/zant-caja-8)
else()
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
