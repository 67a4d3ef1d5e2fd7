# pugixml and GoogleTest come from Debian. Native builds use the installed
# libraries; the MinGW builds compile the same sources for Windows.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(pugixml REQUIRED)
  if(TOBRIN_TESTS)
    find_package(GTest REQUIRED)
  endif()
  return()
endif()

# pugixml's sources: Debian's source package, unpacked into the build tree.
set(_pugi_root ${CMAKE_BINARY_DIR}/_deps/pugixml-src)
file(GLOB _pugi_cpp ${_pugi_root}/*/src/pugixml.cpp)
if(NOT _pugi_cpp)
  file(MAKE_DIRECTORY ${_pugi_root})
  execute_process(COMMAND apt-get source -qq pugixml
                  WORKING_DIRECTORY ${_pugi_root}
                  RESULT_VARIABLE _rc)
  file(GLOB _pugi_cpp ${_pugi_root}/*/src/pugixml.cpp)
  if(NOT _pugi_cpp)
    message(FATAL_ERROR "apt-get source pugixml failed (${_rc}); run scripts/install-deps")
  endif()
endif()
get_filename_component(_pugi_src ${_pugi_cpp} DIRECTORY)
add_library(pugixml STATIC ${_pugi_cpp})
target_include_directories(pugixml SYSTEM PUBLIC ${_pugi_src})
add_library(pugixml::pugixml ALIAS pugixml)

if(TOBRIN_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
