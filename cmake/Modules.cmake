# Helpers that keep the build files short: sources are found by folder, so adding a class never
# means editing CMake.

set(IDLE_ENGINE_MODULES "" CACHE INTERNAL "")

# engine_module(<name> [DIRS <folders...>] DEPS <targets...>): platform/<name> (or the listed folders
# of platform/) as the library engine_<name> (shared or static: IDLE_SHARED_LIBS).
function(engine_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS ${name})
  endif()
  set(srcs "")
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/${dir}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  set(target engine_${name})
  if(srcs)
    add_library(${target} ${IDLE_LIBRARY_KIND} ${srcs})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  set(IDLE_ENGINE_MODULES ${IDLE_ENGINE_MODULES} ${target} CACHE INTERNAL "")
endfunction()

# game_library(<folders...>): the library `game` from every source below the given folders.
function(game_library)
  set(srcs "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  # Without the developer tools only their header-only contracts remain (tool markers, inspector
  # attributes, the build-preparation interface), so that the game's own tools keep their marks.
  if(NOT IDLE_DEVTOOLS)
    list(FILTER srcs EXCLUDE REGEX "/(devtools|content/scenes/devtools)/")
  endif()
  if(srcs)
    add_library(game ${IDLE_LIBRARY_KIND} ${srcs})
    target_include_directories(game PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(game PUBLIC engine)
  else()
    add_library(game INTERFACE)
    target_include_directories(game INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(game INTERFACE engine)
  endif()
endfunction()
