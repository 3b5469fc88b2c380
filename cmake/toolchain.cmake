# The compiler, its flags and the tools that keep rebuilds quick.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Hearthward needs Clang 19 or later, not ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}: "
    "g++ 12 destroys the temporaries of a co_yield expression twice. Configure with: cmake --preset release")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

add_compile_options(
  -Wall -Wextra -Wdouble-promotion -Werror
  # libstdc++ 12 uses a deprecated function of its own inside std::stable_sort.
  -Wno-deprecated-declarations
  -Wno-invalid-offsetof            # field tables take offsets in classes with virtual functions
  -Wno-missing-field-initializers  # option records name only what differs from the default
  -ffp-contract=off -fwrapv -fsigned-char
  "SHELL:-Xclang -fno-pch-timestamp")
add_compile_definitions(_GLIBCXX_ASSERTIONS GLM_FORCE_CTOR_INIT)

# Exported symbols let a fault name the functions on its stack.
add_link_options(-rdynamic)

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

