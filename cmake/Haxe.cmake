# tobrin_add_swf(TARGET name OUTPUT file MAIN class CLASSPATH dir [HEADER w:h:fps:color])
# Compiles an ActionScript 3 movie from Haxe sources with Debian's haxe.
find_program(HAXE haxe REQUIRED)

function(tobrin_add_swf)
  cmake_parse_arguments(arg "" "TARGET;OUTPUT;MAIN;CLASSPATH;HEADER" "" ${ARGN})
  if(NOT arg_HEADER)
    set(arg_HEADER 1024:768:24:FFFFFF)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${arg_CLASSPATH}/*.hx)
  get_filename_component(dir ${arg_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${HAXE} -cp ${arg_CLASSPATH} -main ${arg_MAIN} -swf ${arg_OUTPUT}
            -swf-version 10 -swf-header ${arg_HEADER}
    DEPENDS ${sources} VERBATIM)
  add_custom_target(${arg_TARGET} ALL DEPENDS ${arg_OUTPUT})
endfunction()
