# engine_desktop: platform/desktop on SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and fontconfig.
# A missing library stops the configuration with the Debian package that provides it.
function(idle_require_desktop_package name package)
  find_package(${name} CONFIG QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} was not found: install the Debian package ${package} (scripts/setup-deps.sh)")
  endif()
endfunction()
idle_require_desktop_package(SDL2 libsdl2-dev)
idle_require_desktop_package(SDL2_ttf libsdl2-ttf-dev)
idle_require_desktop_package(SDL2_image libsdl2-image-dev)
idle_require_desktop_package(SDL2_mixer libsdl2-mixer-dev)
find_package(Fontconfig QUIET)
if(NOT Fontconfig_FOUND)
  message(FATAL_ERROR "fontconfig was not found: install the Debian package libfontconfig1-dev (scripts/setup-deps.sh)")
endif()

file(GLOB_RECURSE desktop_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/desktop/*.cpp")
add_library(engine_desktop STATIC ${desktop_srcs})
target_include_directories(engine_desktop PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(engine_desktop PUBLIC engine SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image
                                            SDL2_mixer::SDL2_mixer Fontconfig::Fontconfig)
