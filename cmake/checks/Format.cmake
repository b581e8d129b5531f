# Fails when a source file differs from what the repository's .clang-format makes of it. Run by
# CTest: cmake -DROOT=<source tree> -P Format.cmake. The tree is formatted with clang-format 14
# (Debian 12's); other major versions lay some code out differently, so without version 14 the
# check says so and CTest counts it as skipped.
cmake_minimum_required(VERSION 3.25)

find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(CLANG_FORMAT)
    execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
endif()
if(NOT CLANG_FORMAT OR NOT version MATCHES "version 14\\.")
    message(STATUS "clang-format not found in version 14: formatting not checked")
    return()
endif()
file(GLOB_RECURSE files ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
    ${ROOT}/apps/*.h ${ROOT}/apps/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE diagnostics)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "files not formatted (run clang-format -i on them):\n${diagnostics}")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted")
