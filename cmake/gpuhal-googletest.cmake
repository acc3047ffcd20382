# GoogleTest for the tests. Built from its sources with our own compiler when they are
# there (Debian's googletest package, the cross build); otherwise a GoogleTest installed
# for the same toolchain (MSYS2 mingw32: mingw-w64-i686-gtest) under the same names.
set(default_sources "")
if(CMAKE_CROSSCOMPILING)
  set(default_sources /usr/src/googletest)
endif()
set(GOOGLETEST_SOURCE_DIR "${default_sources}" CACHE PATH "GoogleTest sources")
if(GOOGLETEST_SOURCE_DIR AND EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest CONFIG REQUIRED)
  foreach(lib gtest gmock gtest_main)
    add_library(${lib} ALIAS GTest::${lib})
  endforeach()
endif()
