# The system libraries. tools/packages lists the Debian packages that provide them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(LIBRARIES REQUIRED
  sdl2 epoxy box2d openal sndfile libenet freetype2 libutf8proc stb fmt yaml-0.1 zlib libcrypto libsodium libcurl)

# Every folder compiles with the same flags, so that all can share one precompiled header.
add_library(libraries INTERFACE)
target_include_directories(libraries INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_include_directories(libraries SYSTEM INTERFACE ${LIBRARIES_INCLUDE_DIRS})
target_link_libraries(libraries INTERFACE ${LIBRARIES_LINK_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
