# Builds two atlases in a small project of their own, changes one source and checks that only its
# atlas is built again, and that an unchanged tree builds nothing.
#   cmake -DSOURCE_DIR=... -DWORK=... -DTOOL=... -DRSVG=... -P AtlasRebuild.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/project")
file(COPY "${SOURCE_DIR}/tests/tools/fixtures/art" DESTINATION "${WORK}/project")
file(WRITE "${WORK}/project/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(atlas_rebuild NONE)
include(\"${SOURCE_DIR}/cmake/Atlases.cmake\")
runner_add_atlases(TARGET atlases ART_DIR \"\${CMAKE_SOURCE_DIR}/art\" OUT_DIR \"\${CMAKE_BINARY_DIR}/atlases\"
  TOOL \"${TOOL}\" RSVG \"${RSVG}\")
")

function(build label out)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/build" RESULT_VARIABLE rc OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label}: the build failed:\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/project" -B "${WORK}/build" -G Ninja
  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${text}")
endif()

build("first build" first)
foreach(name alpha beta)
  if(NOT first MATCHES "Building atlas ${name}")
    message(FATAL_ERROR "the first build did not build atlas ${name}:\n${first}")
  endif()
endforeach()
foreach(f alpha.json alpha@1x.png alpha@2x.png beta.json beta@1x.png beta@2x.png)
  if(NOT EXISTS "${WORK}/build/atlases/${f}")
    message(FATAL_ERROR "the first build made no ${f}")
  endif()
endforeach()

build("unchanged" again)
if(again MATCHES "Building atlas")
  message(FATAL_ERROR "an unchanged tree built an atlas again:\n${again}")
endif()

# A changed source: only its own atlas is built again.
file(READ "${WORK}/project/art/alpha/dot.svg" svg)
string(REPLACE "#ff0000" "#ff8800" svg "${svg}")
file(WRITE "${WORK}/project/art/alpha/dot.svg" "${svg}")
build("alpha changed" changed)
if(NOT changed MATCHES "Building atlas alpha")
  message(FATAL_ERROR "a changed source did not rebuild its atlas:\n${changed}")
endif()
if(changed MATCHES "Building atlas beta")
  message(FATAL_ERROR "a change in alpha rebuilt beta too:\n${changed}")
endif()

file(REMOVE_RECURSE "${WORK}")
message(STATUS "atlases rebuild exactly when their sources change")
