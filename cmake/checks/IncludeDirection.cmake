# Fails when a source file includes a header from a folder above its own layer. Run by CTest:
#   cmake -DROOT=<source tree> -P IncludeDirection.cmake
# Each folder lists the folders it may include from (its own included); an include of a project
# header from any other folder is reported with the file and line. Standard and third-party
# headers (<...>) and headers beside the includer ("X.h") are not project folders and pass.
cmake_minimum_required(VERSION 3.25)

set(core host/core)
set(ui ${core} host/ui host/ui/canvasor host/ui/controls)
set(model ${ui} layout platform workspace frames) # workspace and frames are one model

set(allowed_host/core ${core})
set(allowed_host/ui ${ui})
set(allowed_host/ui/canvasor ${ui})
set(allowed_host/ui/controls ${ui})
set(allowed_host/ui_sdl ${ui} host/ui_sdl)
set(allowed_layout ${core} layout)
set(allowed_platform ${ui} layout platform)
set(allowed_workspace ${model})
set(allowed_frames ${model})
set(allowed_persistence ${model} persistence)
set(allowed_manager ${model} persistence manager)
set(allowed_sharedui ${model} persistence manager sharedui)

set(folders host/core host/ui host/ui/canvasor host/ui/controls host/ui_sdl layout platform workspace
    frames persistence manager sharedui)

set(faults 0)
foreach(folder IN LISTS folders)
    file(GLOB files ${ROOT}/src/${folder}/*.h ${ROOT}/src/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^#include \"")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^#include \"(.+)/[^/]+\"")
                continue() # a header beside the includer
            endif()
            set(target ${CMAKE_MATCH_1})
            if(NOT target IN_LIST folders)
                continue()
            endif()
            if(NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH shown ${ROOT} ${file})
                message(SEND_ERROR "${shown}: ${line}: src/${folder} may not include from src/${target}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) point up the layers; src/README.md lists what each folder may include")
endif()
message(STATUS "every include points down the layers")
