# Texture atlases from SVG sources: every folder under ART_DIR is one atlas, every .svg in it one region.
#
#   runner_add_atlases(TARGET name ART_DIR dir OUT_DIR dir TOOL path RSVG path)
#
# Each atlas is rebuilt only when one of its own sources (or the tool) changes; adding or removing a
# source reconfigures.
function(runner_add_atlases)
  cmake_parse_arguments(A "" "TARGET;ART_DIR;OUT_DIR;TOOL;RSVG" "" ${ARGN})
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS "${A_ART_DIR}/*")
  set(outputs)
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${folder}")
      continue()
    endif()
    get_filename_component(name "${folder}" NAME)
    file(GLOB svgs CONFIGURE_DEPENDS "${folder}/*.svg")
    if(NOT svgs)
      continue()
    endif()
    list(SORT svgs)
    set(made "${A_OUT_DIR}/${name}.json" "${A_OUT_DIR}/${name}@1x.png" "${A_OUT_DIR}/${name}@2x.png")
    add_custom_command(OUTPUT ${made}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${A_OUT_DIR}"
      COMMAND "${A_TOOL}" --name "${name}" --out "${A_OUT_DIR}" --rsvg "${A_RSVG}" ${svgs}
      DEPENDS ${svgs} "${A_TOOL}"
      COMMENT "Building atlas ${name}"
      VERBATIM)
    list(APPEND outputs ${made})
  endforeach()
  add_custom_target(${A_TARGET} ALL DEPENDS ${outputs})
endfunction()
