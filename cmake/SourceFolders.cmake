# orv_check_headers(<target> <folder>...): compiles every header of the folders on its own, as the
# first include of a generated source, so a header that leans on what its includer happened to
# include fails the build instead of its next user. One check target per call, named after the
# target and the first folder, so each source folder of a shared library checks its own headers.
function(orv_check_headers target)
    set(sources)
    foreach(folder IN LISTS ARGN)
        file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${folder}/*.h)
        foreach(header IN LISTS headers)
            string(MAKE_C_IDENTIFIER ${header} stem)
            set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${stem}.cpp)
            file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
            list(APPEND sources ${source})
        endforeach()
    endforeach()
    list(GET ARGN 0 first)
    file(RELATIVE_PATH folderName ${PROJECT_SOURCE_DIR}/src ${first})
    string(MAKE_C_IDENTIFIER "${folderName}" folderStem)
    add_library(${target}_${folderStem}_header_check OBJECT ${sources})
    target_link_libraries(${target}_${folderStem}_header_check PRIVATE ${target})
endfunction()

# orv_add_folder(<target> [<subfolder>...]): adds the sources of the current folder, of its
# internal/ folder and of the named subfolders to the target, and in test builds checks their
# headers. Sources are found by name, so a new file needs no edit here (the build notices it).
function(orv_add_folder target)
    # internal/ is always looked into, so one made later is found when the build next looks.
    set(folders ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    foreach(sub IN LISTS ARGN)
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    endforeach()
    set(sources)
    foreach(folder IN LISTS folders)
        file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    target_sources(${target} PRIVATE ${sources})
    if(ORV_BUILD_TESTS)
        orv_check_headers(${target} ${folders})
    endif()
endfunction()
