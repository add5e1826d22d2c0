# The include rules of the shell's layout, checked over the sources below ROOT:
#   cmake -DROOT=<folder> -P include_rules.cmake
# No source under appserver/, art/, updates/ or signin/ includes a file of platform/ but the
# interfaces platform/ exports for them (the secret store, processes), and no source under
# updates/ includes one of appserver/. Each forbidden include is named, and the check fails.

cmake_minimum_required(VERSION 3.25)

set(exported_by_platform platform/secret_store.h platform/secret_service.h platform/process.h)
set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")

set(forbidden 0)
foreach(module appserver art signin updates)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${module}/*.h ${ROOT}/${module}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${ROOT}/${source} lines REGEX "${include_line}")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "${include_line}.*" "\\1" included "${line}")
            if((included MATCHES "(^|/)platform/" AND NOT included IN_LIST exported_by_platform)
                OR (module STREQUAL "updates" AND included MATCHES "(^|/)appserver/"))
                message(NOTICE "forbidden include: ${source} includes ${included}")
                math(EXPR forbidden "${forbidden} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(forbidden GREATER 0)
    message(FATAL_ERROR "${forbidden} forbidden include(s)")
endif()
message(STATUS "the include rules hold")
