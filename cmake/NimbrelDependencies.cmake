# The libraries the engine links, found the same way in the checkout and, through the installed
# package, on the machine of a game that uses it. `NIMBREL_DEPENDENCY_SCOPE` is GLOBAL in the
# checkout, so every folder of a build that adds the engine sees the same imported targets.
include(CMakeFindDependencyMacro)
macro(nimbrel_find_dependency name)
  if(NIMBREL_DEPENDENCY_SCOPE STREQUAL "GLOBAL")
    find_package(${name} REQUIRED)
  else()
    find_dependency(${name})
  endif()
endmacro()
nimbrel_find_dependency(PkgConfig)
nimbrel_find_dependency(OpenGL)
nimbrel_find_dependency(glm)
nimbrel_find_dependency(tinyobjloader)
foreach(module IN ITEMS GLFW:glfw3 GLEW:glew OPENAL:openal SNDFILE:sndfile FREETYPE:freetype2 BULLET:bullet
                        JSONCPP:jsoncpp STB:stb)
  string(REPLACE ":" ";" module "${module}")
  list(GET module 0 prefix)
  list(GET module 1 name)
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${NIMBREL_DEPENDENCY_SCOPE} ${name})
  endif()
endforeach()
