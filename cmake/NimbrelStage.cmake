# nimbrel_stage_game(<target> ASSETS <folder> [FOLDER <name>] [INSTALL <destination>])
#
# Makes the game's runnable folder, <build>/<name> ("dist" unless FOLDER says): the executable
# beside an "assets" folder holding the game's own assets and the engine's "engine basics",
# which the engine reads at start-up (splashes, default font, sound, picture and mesh). The
# assets are copied again at every build. INSTALL adds the same layout to `cmake --install`
# under <destination> (relative to the prefix; "." for the prefix itself).
function(nimbrel_stage_game target)
  cmake_parse_arguments(PARSE_ARGV 1 STAGE "" "ASSETS;FOLDER;INSTALL" "")
  if(NOT STAGE_ASSETS)
    message(FATAL_ERROR "nimbrel_stage_game(${target}): ASSETS <folder> is required")
  endif()
  if(NOT STAGE_FOLDER)
    set(STAGE_FOLDER dist)
  endif()
  get_filename_component(assets "${STAGE_ASSETS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(dist "${CMAKE_BINARY_DIR}/${STAGE_FOLDER}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dist}")
  add_custom_target(${target}_stage_assets ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dist}/assets"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${assets}" "${dist}/assets"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${NIMBREL_ENGINE_BASICS_DIR}" "${dist}/assets/engine basics"
    COMMENT "Staging ${target}'s assets into ${STAGE_FOLDER}/"
    VERBATIM)
  add_dependencies(${target} ${target}_stage_assets)
  if(DEFINED STAGE_INSTALL)
    install(TARGETS ${target} DESTINATION "${STAGE_INSTALL}")
    install(DIRECTORY "${assets}/" DESTINATION "${STAGE_INSTALL}/assets")
    install(DIRECTORY "${NIMBREL_ENGINE_BASICS_DIR}/" DESTINATION "${STAGE_INSTALL}/assets/engine basics")
  endif()
endfunction()
