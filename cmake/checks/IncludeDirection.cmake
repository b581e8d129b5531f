# Fails when a source file includes a header from a folder above its own layer, or an internal
# header it may not see. Run by CTest: cmake -DROOT=<source tree> -P IncludeDirection.cmake
#
# Each folder lists the folders it may include from (its own included). A folder's internal/
# headers are for that folder's own sources (workspace and frames, one model, share theirs); a
# public header never includes an internal one, so the public headers stand on their own. An include
# is resolved as the compiler would (beside the includer, then from src/; either form, any spacing,
# "../" too), so only real project headers count; standard and third-party ones pass.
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
set(allowed_hosting ${model} persistence manager host/ui_sdl hosting)

set(folders host/core host/ui host/ui/canvasor host/ui/controls host/ui_sdl layout platform workspace
    frames persistence manager sharedui hosting)

# The folder whose internals `folder` may see: its own, or its partner's in the model.
function(internal_peers folder out)
    if(folder STREQUAL "workspace" OR folder STREQUAL "frames")
        set(${out} workspace frames PARENT_SCOPE)
    else()
        set(${out} ${folder} PARENT_SCOPE)
    endif()
endfunction()

set(faults 0)
macro(fault text)
    message(SEND_ERROR "${text}")
    math(EXPR faults "${faults} + 1")
endmacro()

# Every folder holding sources must have a row above, so a new folder cannot slip past the check.
file(GLOB_RECURSE everySource RELATIVE ${ROOT}/src ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
set(seen "")
foreach(source IN LISTS everySource)
    get_filename_component(dir ${source} DIRECTORY)
    string(REGEX REPLACE "/internal$" "" dir "${dir}")
    if(NOT dir IN_LIST folders AND NOT dir IN_LIST seen)
        list(APPEND seen ${dir})
        fault("src/${dir} holds sources but has no row in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
endforeach()

foreach(folder IN LISTS folders)
    internal_peers(${folder} peers)
    file(GLOB files ${ROOT}/src/${folder}/*.h ${ROOT}/src/${folder}/*.cpp
        ${ROOT}/src/${folder}/internal/*.h ${ROOT}/src/${folder}/internal/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH shown ${ROOT} ${file})
        get_filename_component(here ${file} DIRECTORY)
        set(publicHeader FALSE)
        if(file MATCHES "\\.h$" AND NOT file MATCHES "/internal/[^/]+$")
            set(publicHeader TRUE)
        endif()
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^\">]+)[\">]")
                continue()
            endif()
            set(form ${CMAKE_MATCH_1})
            set(path ${CMAKE_MATCH_2})
            # A project header is one that exists under src/: beside the includer (quoted form) or
            # rooted at src/ (either form). Anything else is a standard or third-party header.
            set(resolved "")
            if(form STREQUAL "\"" AND EXISTS ${here}/${path})
                get_filename_component(resolved ${here}/${path} ABSOLUTE)
            elseif(EXISTS ${ROOT}/src/${path})
                get_filename_component(resolved ${ROOT}/src/${path} ABSOLUTE)
            endif()
            string(FIND "${resolved}" "${ROOT}/src/" atRoot)
            if(NOT resolved OR NOT atRoot EQUAL 0)
                continue()
            endif()
            file(RELATIVE_PATH target ${ROOT}/src ${resolved})
            get_filename_component(target ${target} DIRECTORY)
            set(internal FALSE)
            if(target MATCHES "^(.+)/internal$")
                set(target ${CMAKE_MATCH_1})
                set(internal TRUE)
            endif()
            if(NOT target IN_LIST allowed_${folder})
                fault("${shown}: ${line}: src/${folder} may not include from src/${target}")
            elseif(internal AND publicHeader)
                fault("${shown}: ${line}: a public header may not include an internal one")
            elseif(internal AND NOT target IN_LIST peers)
                fault("${shown}: ${line}: the internals of src/${target} are its own")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) break the layers; src/README.md lists what each folder may include")
endif()
message(STATUS "every include points down the layers")
