# Installed CMake package and pkg-config files:
#
#   find_package(lagetrans CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE lagetrans::lagetrans)          # the C exports
#   target_link_libraries(app PRIVATE lagetrans::prepared)           # C++, shared
#   target_link_libraries(app PRIVATE lagetrans::prepared_static)    # C++, static
#
#   pkg-config --cflags --libs lagetrans            # the C exports
#   pkg-config --cflags --libs lagetrans-prepared   # C++, shared
#   pkg-config --static --cflags --libs lagetrans-prepared
include(CMakePackageConfigHelpers)

set(lagetrans_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lagetrans)
install(EXPORT lagetrans_targets NAMESPACE lagetrans:: FILE lagetransTargets.cmake
  DESTINATION ${lagetrans_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lagetransConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lagetransConfig.cmake INSTALL_DESTINATION ${lagetrans_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lagetransConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lagetransConfig.cmake
  ${PROJECT_BINARY_DIR}/lagetransConfigVersion.cmake DESTINATION ${lagetrans_cmake_dir})

# The files find the prefix from where they are installed, so that a tree
# installed with another --prefix (or moved) still works.
file(RELATIVE_PATH lagetrans_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
foreach(pc IN ITEMS lagetrans lagetrans-prepared)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
