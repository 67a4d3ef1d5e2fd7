# The layers' include paths: a target sees its own folder of the sources and,
# through the targets it links, the folders of the layers below it, so that
# an include of a folder above fails to compile. Each folder is seen through
# a directory of the build tree that holds a link to it alone.
# (scripts/check-layers names the order and checks every file, built or not.)
function(tobrin_target_sees target folder)
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${view}/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${view})
  else()
    target_include_directories(${target} PUBLIC ${view})
  endif()
endfunction()
