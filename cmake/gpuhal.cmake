# Helpers shared by the build files.

# Sources of a folder tree, picked up automatically so that new files need no build edits.
function(gpuhal_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Environment of every test. A cross build runs its tests under Wine, in a prefix made
# inside the build tree (never the user's own); a native build runs them as they are.
set(GPUHAL_TEST_ENV "")
if(CMAKE_CROSSCOMPILING)
  set(GPUHAL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for the tests")
  set(GPUHAL_TEST_ENV
    "WINEPREFIX=${GPUHAL_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "WINEARCH=win32")
endif()
