# Builds for checking, each in a build folder of its own (see test.sh):
# the suites under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz harnesses of tests/fuzz (clang only).
option(MURAVELT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MURAVELT_FUZZ "Build the libFuzzer harnesses (clang)" OFF)

# -O1 and line tables only keep these builds quick; the reports still
# name file and line.
set(muravelt_sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1 -g1)
if(MURAVELT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MURAVELT_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # The harnesses link -fsanitize=fuzzer themselves; the rest only gets
  # the coverage the fuzzer steers by.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined ${muravelt_sanitizers})
  add_link_options(-fsanitize=address,undefined)
elseif(MURAVELT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined ${muravelt_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()
