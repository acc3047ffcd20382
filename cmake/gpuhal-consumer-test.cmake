# A host built from the installed library, run as a test (cmake -P):
#   1. install the build into a fresh prefix inside the build tree and check its layout;
#   2. copy tests/consumer out of the repository and configure it against that prefix
#      alone, then check that no include folder, library or package of the source or
#      build tree reached its commands;
#   3. compile every exported header on its own against the installed folder;
#   4. ship the installed DLLs next to the host, run it on the installed description
#      files and check that it shows every emulated GPU with a core clock.
# Inputs (-D): GPUHAL_SOURCE_DIR, GPUHAL_BUILD_DIR, GPUHAL_CONFIG, GPUHAL_RUNNER (empty
# for a native build), GPUHAL_GENERATOR, GPUHAL_C_COMPILER, GPUHAL_CXX_COMPILER,
# GPUHAL_RC_COMPILER.
cmake_minimum_required(VERSION 3.20)

set(root ${GPUHAL_BUILD_DIR}/consumer-test)
set(prefix ${root}/prefix)
# The DLLs a host ships next to its executable (the README lists the same four).
set(shipped_dlls gpuhal.dll VREX.dll Veltra.dll DOLM.dll)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
endfunction()

# Nothing from the environment may point the consumer at another gpuhal.
foreach(var CMAKE_PREFIX_PATH CMAKE_TOOLCHAIN_FILE gpuhal_DIR gpuhal_ROOT GPUHAL_ROOT
    CMAKE_INCLUDE_PATH CMAKE_LIBRARY_PATH CPATH CPLUS_INCLUDE_PATH C_INCLUDE_PATH LIBRARY_PATH)
  unset(ENV{${var}})
endforeach()
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})

# 1. Install and check the layout.
set(config_args)
if(GPUHAL_CONFIG)
  set(config_args --config ${GPUHAL_CONFIG})
endif()
run_step("cmake --install" ${CMAKE_COMMAND} --install ${GPUHAL_BUILD_DIR} --prefix ${prefix} ${config_args})

set(expected
  ${shipped_dlls} gpuhal_example.exe NVAPIEmulator.ini ATIADLEmulator.ini)
list(TRANSFORM expected PREPEND bin/)
list(APPEND expected
  lib/libgpuhal.dll.a lib/libVREX.dll.a lib/libVeltra.dll.a lib/libDOLM.dll.a lib/libgpuhal_mfc.a
  include/gpuhal/HAL.h include/gpuhal/Mfc.h include/gpuhal/nvapi/NvApi.h include/gpuhal/adl/Adl.h
  lib/cmake/gpuhal/gpuhal-config.cmake lib/cmake/gpuhal/gpuhal-config-version.cmake
  lib/cmake/gpuhal/gpuhal-targets.cmake
  share/gpuhal/NVAPIEmulator.ini share/gpuhal/ATIADLEmulator.ini)
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "The install lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
foreach(f ${installed})
  if(f MATCHES "[Tt]est|[Ff]ake|gtest|gmock")
    message(FATAL_ERROR "Test material was installed: ${f}")
  endif()
endforeach()
file(GLOB installed_dlls RELATIVE ${prefix}/bin ${prefix}/bin/*.dll)
list(SORT installed_dlls)
set(sorted_shipped ${shipped_dlls})
list(SORT sorted_shipped)
if(NOT installed_dlls STREQUAL sorted_shipped)
  message(FATAL_ERROR "bin/ holds the DLLs '${installed_dlls}', the host ships '${shipped_dlls}'")
endif()

# The README's section for hosts names every DLL that ships and every option, definition
# and system library that the installed target hands to a host.
file(READ ${GPUHAL_SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "## Using gpuhal from a host" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"Using gpuhal from a host\"")
endif()
string(REGEX REPLACE ".*## Using gpuhal from a host(.*)" "\\1" readme "${readme}")
string(REGEX REPLACE "\n## .*" "" readme "${readme}")
file(READ ${prefix}/lib/cmake/gpuhal/gpuhal-targets.cmake targets)
string(REPLACE ";" " " targets "${targets}")
string(REGEX MATCHALL "INTERFACE_(COMPILE_OPTIONS|COMPILE_DEFINITIONS|LINK_OPTIONS|LINK_LIBRARIES) \"[^\"]*\""
  carried "${targets}")
set(documented ${shipped_dlls})
foreach(entry ${carried})
  string(REGEX REPLACE "^[A-Z_]+ \"(.*)\"$" "\\1" values "${entry}")
  separate_arguments(values UNIX_COMMAND "${values}")
  foreach(v ${values})
    # Our own targets (gpuhal::...) and generator expressions are not for the reader.
    if(NOT v MATCHES "::|[$]<")
      list(APPEND documented ${v})
    endif()
  endforeach()
endforeach()
foreach(v ${documented})
  string(FIND "${readme}" "${v}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md, \"Using gpuhal from a host\", does not mention ${v}")
  endif()
endforeach()

# 2. Configure and build the consumer outside the repository, against the prefix only.
set(configure_args -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
  -DCMAKE_C_COMPILER=${GPUHAL_C_COMPILER} -DCMAKE_CXX_COMPILER=${GPUHAL_CXX_COMPILER})
if(GPUHAL_GENERATOR)
  list(APPEND configure_args -G ${GPUHAL_GENERATOR})
endif()
if(GPUHAL_RC_COMPILER)
  list(APPEND configure_args -DCMAKE_RC_COMPILER=${GPUHAL_RC_COMPILER})
endif()
if(GPUHAL_RUNNER)
  # Cross build: the same compilers, told that they build for 32-bit Windows.
  list(APPEND configure_args -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=i686)
endif()

# Configures and builds <project> in <build>; fails on any leak of the repository's trees.
function(build_against_prefix project build)
  run_step("Configuring ${project}" ${CMAKE_COMMAND} -S ${project} -B ${build} ${configure_args})
  file(STRINGS ${build}/CMakeCache.txt found REGEX "^gpuhal_DIR:")
  if(NOT found STREQUAL "gpuhal_DIR:PATH=${prefix}/lib/cmake/gpuhal")
    message(FATAL_ERROR "${project} found gpuhal elsewhere: ${found}")
  endif()
  run_step("Building ${project}" ${CMAKE_COMMAND} --build ${build} --parallel 8)
  file(GLOB_RECURSE commands ${build}/compile_commands.json ${build}/build.ninja
    ${build}/*/link.txt ${build}/*/flags.make ${build}/*/linkLibs.rsp ${build}/*/includes_CXX.rsp)
  foreach(f ${commands})
    file(READ ${f} text)
    string(REPLACE "${root}" "<consumer-test>" text "${text}")
    foreach(tree ${GPUHAL_SOURCE_DIR} ${GPUHAL_BUILD_DIR})
      string(FIND "${text}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${f} refers to ${tree}, not only to the install prefix")
      endif()
    endforeach()
  endforeach()
endfunction()

file(COPY ${GPUHAL_SOURCE_DIR}/tests/consumer/ DESTINATION ${root}/src)
build_against_prefix(${root}/src ${root}/build)

# 3. Each exported header compiles on its own with only the installed folder and what the
# package's target carries, also in a host that defines UNICODE for its own code.
file(GLOB exported_headers RELATIVE ${GPUHAL_SOURCE_DIR}/include ${GPUHAL_SOURCE_DIR}/include/*.h)
set(header_sources)
foreach(h ${exported_headers})
  string(MAKE_C_IDENTIFIER ${h} id)
  file(WRITE ${root}/headers/${id}.cpp "#include \"${h}\"\n")
  list(APPEND header_sources ${id}.cpp)
endforeach()
file(WRITE ${root}/headers/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.20)\n"
  "project(gpuhal_headers CXX)\n"
  "find_package(gpuhal 1.0 CONFIG REQUIRED)\n"
  "add_library(exported_headers OBJECT ${header_sources})\n"
  "target_link_libraries(exported_headers PRIVATE gpuhal::gpuhal)\n"
  "target_compile_definitions(exported_headers PRIVATE UNICODE _UNICODE)\n")
build_against_prefix(${root}/headers ${root}/headers-build)

# 4. Ship the DLLs next to the host and run it on the installed description files.
file(GLOB_RECURSE host ${root}/build/consumer_host.exe)
list(LENGTH host n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "The consumer build made no single consumer_host.exe: '${host}'")
endif()
get_filename_component(host_dir ${host} DIRECTORY)
foreach(dll ${shipped_dlls})
  file(COPY ${prefix}/bin/${dll} DESTINATION ${host_dir})
endforeach()
set(data ${prefix}/share/gpuhal)
if(GPUHAL_RUNNER)
  # Wine's drive Z: is the root of the Linux file system.
  string(REPLACE "/" "\\" data "Z:${data}")
endif()
execute_process(COMMAND ${GPUHAL_RUNNER} ${host} ${data} WORKING_DIRECTORY ${root}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "consumer_host did not start or found no GPU (exit ${rc})")
endif()

# Every GPU section of the installed description files is one GPU with a name and a clock.
set(sections 0)
foreach(ini NVAPIEmulator.ini ATIADLEmulator.ini)
  file(STRINGS ${prefix}/share/gpuhal/${ini} lines REGEX "^\\[GPU[0-9]+\\]")
  list(LENGTH lines k)
  math(EXPR sections "${sections} + ${k}")
endforeach()
string(REGEX MATCHALL "GPU [0-9]+: [^,\n]*[^ ,\n][^,\n]*, core clock [0-9]+ kHz" shown "${out}")
list(LENGTH shown k)
if(NOT k EQUAL sections)
  message(FATAL_ERROR "consumer_host showed ${k} GPU(s) with name and core clock, "
    "the installed description files describe ${sections}")
endif()
