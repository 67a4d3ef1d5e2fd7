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

# Each folder's platform code lies in its win32/ or linux/ sub-folder, which
# has a CMakeLists.txt of its own; a folder adds the one of the platform it is
# built for, last, so that it can add to the folder's portable targets.
macro(tobrin_add_platform_folder)
  if(WIN32)
    set(tobrin_platform_folder win32)
  else()
    set(tobrin_platform_folder linux)
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${tobrin_platform_folder}/CMakeLists.txt)
    add_subdirectory(${tobrin_platform_folder})
  endif()
endmacro()
