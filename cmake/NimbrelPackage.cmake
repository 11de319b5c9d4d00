# The engine as a package: `cmake --install` puts the static library, the headers (include
# them as "core/Game.h", from include/nimbrel), the engine's own files (share/nimbrel/engine
# basics), the CMake package (find_package(Nimbrel)) and nimbrel.pc under the prefix.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(NIMBREL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/nimbrel)
# Where nimbrel_stage_game() takes "engine basics" from in this build; the installed package
# points it at its own copy.
set(NIMBREL_ENGINE_BASICS_DIR "${PROJECT_SOURCE_DIR}/assets/engine basics" CACHE INTERNAL "")
include(${PROJECT_SOURCE_DIR}/cmake/NimbrelStage.cmake)

option(NIMBREL_INSTALL "Install the engine's library, headers and package" ${PROJECT_IS_TOP_LEVEL})
if(NOT NIMBREL_INSTALL)
  return()
endif()

install(TARGETS nimbrel EXPORT NimbrelTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nimbrel
  FILES_MATCHING PATTERN "*.h")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/engine basics/" DESTINATION "${NIMBREL_SHARE_DIR}/engine basics")

set(configDir ${CMAKE_INSTALL_LIBDIR}/cmake/Nimbrel)
install(EXPORT NimbrelTargets NAMESPACE Nimbrel:: DESTINATION ${configDir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/NimbrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/NimbrelConfig.cmake INSTALL_DESTINATION ${configDir} PATH_VARS NIMBREL_SHARE_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NimbrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NimbrelConfig.cmake ${PROJECT_BINARY_DIR}/NimbrelConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/NimbrelDependencies.cmake ${PROJECT_SOURCE_DIR}/cmake/NimbrelStage.cmake
  DESTINATION ${configDir})

# pkg-config users get the same flags; a sanitizer build's library needs its runtimes too.
if(NIMBREL_SANITIZE)
  set(NIMBREL_PC_CFLAGS "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
  set(NIMBREL_PC_LIBS "-fsanitize=address,undefined")
endif()
# Relative to the file itself, so the installed tree may move (and --prefix is known only then).
file(RELATIVE_PATH NIMBREL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/nimbrel.pc.in ${PROJECT_BINARY_DIR}/nimbrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nimbrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
