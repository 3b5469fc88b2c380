# One object library to a folder. Object libraries keep every file in the program, which the self-registering
# field tables and routine declarations rely on.

# Builds all sources in and below the current folder as the library NAME.
function(add_folder NAME)
  cmake_parse_arguments(FOLDER "ENGINE" "" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${NAME} OBJECT ${sources})
  target_link_libraries(${NAME} PRIVATE libraries)
  if(FOLDER_ENGINE AND HEARTHWARD_ENGINE_FLAGS)
    target_compile_options(${NAME} PRIVATE ${HEARTHWARD_ENGINE_FLAGS})
    target_precompile_headers(${NAME} REUSE_FROM precompiled_for_engine)
  else()
    target_precompile_headers(${NAME} REUSE_FROM precompiled)
  endif()
  set_property(GLOBAL APPEND PROPERTY HEARTHWARD_FOLDERS ${NAME})
endfunction()

# Links the engine and the whole game into the executable NAME.
function(link_game NAME)
  get_property(folders GLOBAL PROPERTY HEARTHWARD_FOLDERS)
  target_link_libraries(${NAME} PRIVATE ${folders} libraries ${ARGN})
endfunction()

function(add_precompiled_header NAME)
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/empty.cpp" CONTENT "")
  add_library(${NAME} OBJECT "${PROJECT_BINARY_DIR}/empty.cpp")
  target_link_libraries(${NAME} PRIVATE libraries)
  target_precompile_headers(${NAME} PRIVATE ${ARGN})
endfunction()
