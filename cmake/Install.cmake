# Installing the libraries as a package: the libraries with namespaced targets (orvworkspace::core,
# ::layout, ::ui, ::orvworkspace, ::hosting, and ::orvui_sdl when SDL2 was found), their headers
# under include/orvworkspace/ (so that folder names such as layout/ cannot meet another library's),
# a CMake package with a version file for find_package, a pkg-config file, the licence, and the
# demo with its workspaces and themes when it is built.
include(CMakePackageConfigHelpers)

set(ORV_PACKAGE_TARGETS orvcore orvlayout orvui orvworkspace orvworkspace_hosting)
set(ORV_WITH_SDL OFF)
if(TARGET orvui_sdl)
    list(APPEND ORV_PACKAGE_TARGETS orvui_sdl)
    set(ORV_WITH_SDL ON)
endif()
set(ORV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvworkspace)
# Shared libraries carry the version; 0.x releases may break the interface between minor versions.
set_target_properties(${ORV_PACKAGE_TARGETS} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

install(TARGETS ${ORV_PACKAGE_TARGETS}
    EXPORT orvworkspaceTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
)
# The public headers; a folder's internal/ headers are its own sources' business.
set(excluded PATTERN "internal" EXCLUDE)
if(NOT ORV_WITH_SDL)
    list(APPEND excluded PATTERN "ui_sdl" EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvworkspace
    FILES_MATCHING PATTERN "*.h" ${excluded}
)
install(EXPORT orvworkspaceTargets NAMESPACE orvworkspace:: DESTINATION ${ORV_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/orvworkspaceConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/orvworkspaceConfig.cmake
    INSTALL_DESTINATION ${ORV_CMAKE_DIR}
)
# 0.x releases may change the interface between minor versions: a request for 0.2 takes 0.2.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/orvworkspaceConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion
)
install(FILES ${PROJECT_BINARY_DIR}/package/orvworkspaceConfig.cmake
              ${PROJECT_BINARY_DIR}/package/orvworkspaceConfigVersion.cmake
    DESTINATION ${ORV_CMAKE_DIR}
)

# pkg-config: one module for the whole package (the SDL2 backend included when it was built). Static
# libraries (the default) need what they use at the final link, so a plain --libs names it all;
# shared ones keep it private.
set(ORV_PC_LIBS "-lorvworkspace_hosting")
set(ORV_PC_DEPENDENCIES "cairo")
if(ORV_WITH_SDL)
    string(APPEND ORV_PC_LIBS " -lorvui_sdl")
    string(APPEND ORV_PC_DEPENDENCIES " sdl2")
endif()
string(APPEND ORV_PC_LIBS " -lorvworkspace -lorvui -lorvlayout -lorvcore")
set(ORV_PC_SYSTEM_LIBS "-lboost_date_time -lpugixml -lpthread")
if(ORV_SANITIZE)
    string(PREPEND ORV_PC_SYSTEM_LIBS "-fsanitize=address,undefined ")
endif()
if(BUILD_SHARED_LIBS)
    set(ORV_PC_REQUIRES "")
    set(ORV_PC_REQUIRES_PRIVATE "${ORV_PC_DEPENDENCIES}")
    set(ORV_PC_LIBS_PRIVATE "${ORV_PC_SYSTEM_LIBS}")
else()
    set(ORV_PC_REQUIRES "${ORV_PC_DEPENDENCIES}")
    set(ORV_PC_REQUIRES_PRIVATE "")
    string(APPEND ORV_PC_LIBS " ${ORV_PC_SYSTEM_LIBS}")
    set(ORV_PC_LIBS_PRIVATE "")
endif()
# The prefix is found from the .pc file's own place, so the package may be installed (or moved)
# under any prefix: one ".." for each folder of the library folder, and one for pkgconfig/.
file(RELATIVE_PATH ORV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/orvworkspace.pc.in
    ${PROJECT_BINARY_DIR}/package/orvworkspace.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/orvworkspace.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvworkspace)

install(TARGETS orvws RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET orvdemo)
    install(TARGETS orvdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/apps/demo/workspaces ${PROJECT_SOURCE_DIR}/apps/demo/themes
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orvworkspace/demo)
endif()
