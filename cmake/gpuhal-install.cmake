# What `cmake --install` puts under the prefix, and the CMake package a host finds there:
#   bin/                 gpuhal.dll, the DLLs it loads (VREX, Veltra, DOLM), the example host
#                        and its description files
#   lib/                 import libraries and the MFC subset (static: hosts link it too)
#   include/gpuhal/      the exported headers and every header they include, in one folder
#   lib/cmake/gpuhal/    gpuhal-config.cmake, its version file and the exported targets
#   share/gpuhal/        the example description files
# Nothing of the tests is installed.
include(CMakePackageConfigHelpers)

set(GPUHAL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/gpuhal)
set(GPUHAL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/gpuhal)

# What a host's own compilation must share with the library because of the exported
# headers. Their inline float code (curve points, offsets) must round the way the DLL's
# does: single precision in SSE registers, never x87's wider intermediates.
target_compile_options(gpuhal INTERFACE -msse2 -mfpmath=sse)
# The host links the C++ runtime and winpthread statically as every module here does, so
# that only our four DLLs ship next to it. A host that wants the shared MinGW runtime
# empties this property of gpuhal::gpuhal and ships the runtime DLLs itself.
target_link_options(gpuhal INTERFACE $<INSTALL_INTERFACE:-static>)

# Headers. The exported ones and the layers they include (MFC subset, framework and
# hardware-access libraries, DOLM) go into one flat folder; the vendor record headers keep
# their subfolders (nvapi/, adl/, igcl/, pdl/) as the exported headers include them so.
# The hardware-access library's test mode (VeltraTest*, Fake*) is for our tests only.
set(GPUHAL_FLAT_HEADER_DIRS include platform/mfc platform/vrex platform/veltra platform/dolm)
set(GPUHAL_TEST_ONLY_HEADERS "VeltraTest*.h" "Fake*.h")
set(flat_names)
foreach(dir ${GPUHAL_FLAT_HEADER_DIRS})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(h ${headers})
    get_filename_component(name ${h} NAME)
    if(name IN_LIST flat_names)
      # Two headers of one name would overwrite each other in the flat folder.
      message(FATAL_ERROR "Header ${name} exists twice among ${GPUHAL_FLAT_HEADER_DIRS}")
    endif()
    list(APPEND flat_names ${name})
  endforeach()
  set(excludes)
  foreach(pattern ${GPUHAL_TEST_ONLY_HEADERS})
    list(APPEND excludes PATTERN ${pattern} EXCLUDE)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/ DESTINATION ${GPUHAL_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h" ${excludes})
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/sdk/ DESTINATION ${GPUHAL_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

# The library, its DLLs and the MFC subset, exported as gpuhal::<name>.
set_target_properties(gpuhal_mfc PROPERTIES EXPORT_NAME mfc)
set_target_properties(gpuhal_platform PROPERTIES EXPORT_NAME platform)
set(GPUHAL_EXPORTED_TARGETS gpuhal gpuhal_platform gpuhal_mfc VREX Veltra)
if(TARGET DOLM)
  list(APPEND GPUHAL_EXPORTED_TARGETS DOLM)
endif()
install(TARGETS ${GPUHAL_EXPORTED_TARGETS} EXPORT gpuhal-targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${GPUHAL_INSTALL_INCLUDEDIR})
install(EXPORT gpuhal-targets NAMESPACE gpuhal:: DESTINATION ${GPUHAL_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/gpuhal-config.cmake.in
  ${CMAKE_BINARY_DIR}/gpuhal-config.cmake INSTALL_DESTINATION ${GPUHAL_INSTALL_CMAKEDIR})
# The version file also refuses a consumer whose pointers are not 32 bits wide.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/gpuhal-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/gpuhal-config.cmake ${CMAKE_BINARY_DIR}/gpuhal-config-version.cmake
  DESTINATION ${GPUHAL_INSTALL_CMAKEDIR})
