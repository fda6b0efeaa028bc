# How the tree is compiled and linked: the compiler cache, the linker and the
# sanitizers. Each tool is used where it is installed; the build works without.

# Compiled objects are reused through ccache. Paths below the source folder
# are hashed relative to it and debug information names the source folder
# ".", so a clone in another folder (a CI run, a second worktree) hits the
# objects a first one cached.
find_program(KVW_CCACHE ccache)
if(KVW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${KVW_CCACHE})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)

# The fastest linker installed: a build links several hundred libraries,
# packages and test programs, most of them large with the sanitizers' code.
if(NOT KVW_LINKER)
  find_program(KVW_MOLD mold)
  find_program(KVW_LLD ld.lld)
  if(KVW_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
    set(KVW_LINKER mold)
  elseif(KVW_LLD)
    set(KVW_LINKER lld)
  endif()
endif()
if(KVW_LINKER)
  add_link_options(-fuse-ld=${KVW_LINKER})
endif()

if(KVW_SANITIZE AND KVW_TSAN)
  message(FATAL_ERROR "KVW_SANITIZE and KVW_TSAN are separate builds: choose one")
endif()
# The sanitizer builds compile the libraries, packages and programs at -O1,
# so that the faults an optimised build turns into wrong results show under
# the sanitizers too. The test programs' own sources stay at -O0 (kvw_tests):
# their long test bodies take three to four times as long to compile at -O1
# with the sanitizers, and what they read of freed stack memory is reported at
# any level (ASAN_OPTIONS=detect_stack_use_after_return=1).
if(KVW_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KVW_TSAN)
  add_compile_options(-O1 -fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
