# Texts inside the program are CP932. The libraries below the windows and
# their tests compile their literals to CP932; Qt code stays UTF-8 and never
# includes a header with a non-ASCII literal.
#
# gcc converts with -fexec-charset. Clang has no such option: each source
# is copied into the build folder with its literals' non-ASCII characters
# written as octal escapes of their CP932 bytes (tools/cp932_literals), and
# the copies are compiled. Headers hold no non-ASCII literal.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/cp932_literals ${PROJECT_BINARY_DIR}/tools/cp932_literals)
endif()

function(muravelt_cp932 target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  set(rewritten)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      list(APPEND rewritten ${source})
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} OUTPUT_VARIABLE input)
    cmake_path(RELATIVE_PATH input BASE_DIRECTORY ${sourceDir} OUTPUT_VARIABLE relative)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/cp932/${target}/${relative})
    cmake_path(GET output PARENT_PATH outputDir)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outputDir}
      COMMAND muravelt_cp932_literals ${input} ${output}
      DEPENDS ${input} muravelt_cp932_literals
      VERBATIM)
    list(APPEND rewritten ${output})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${rewritten})
  # The copies include their neighbours as the originals do.
  target_include_directories(${target} PRIVATE ${sourceDir})
endfunction()
