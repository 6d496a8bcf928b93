# CTest labels, set per test folder: the folder's layer (unit, cli, ui,
# package, fuzz), then the label of the tree when it is not the plain Linux
# one. scripts/test-phase.sh reads them from each folder's CTestTestfile.cmake
# before it builds, to skip the folders and phases that a label filter leaves
# out, so no test gets a label of its own. ctest gives a folder's labels
# only to the tests whose working folder it is: give none a
# WORKING_DIRECTORY elsewhere.
include_guard(GLOBAL)

function(muravelt_test_labels layer)
  set(labels ${layer})
  if(WIN32)
    # The Windows tree's tests run under Wine.
    list(APPEND labels wine)
  elseif(MURAVELT_SANITIZE)
    list(APPEND labels sanitizer)
  elseif(MURAVELT_FUZZ)
    list(APPEND labels clang)
  endif()
  set_property(DIRECTORY PROPERTY LABELS ${labels})
endfunction()
