# Shared build helpers: every folder builds one library from the sources beside
# its CMakeLists.txt and one test program from those in its tests/ folder.

# The warnings our own code is built with. Each target links it privately
# (kvw_target), so nothing built against our libraries inherits them.
add_library(kvw_warnings INTERFACE)
target_compile_options(kvw_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
# GCC 12 reports string concatenation as overlapping copies at -O2 and above
# (a known false positive of -Wrestrict).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kvw_warnings INTERFACE -Wno-restrict)
endif()
if(KVW_WERROR)
  target_compile_options(kvw_warnings INTERFACE -Werror)
endif()

# kvw_target(<target>): built with our warnings; headers are named from the
# source root ("platform/rtl/system.h"), which the target publishes to its
# users. Which folder may include which is held by scripts/layercheck.py.
function(kvw_target target)
  target_link_libraries(${target} PRIVATE kvw_warnings)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endfunction()

# kvw_package(<name> ...): a package library, file name <name>.qpl without the
# "lib" prefix, as the host and LoadPackage expect.
function(kvw_package name)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".qpl")
endfunction()

# kvw_install(<target>...): programs go to bin/, libraries and packages to
# lib/; each finds the libraries it needs relative to its own place, so the
# installed tree runs wherever it is put.
function(kvw_install)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endforeach()
endfunction()

# kvw_tests(<program> LABEL <label> LIBS <libs...> [TESTING rtl|win|pantil]
#           [PROPERTIES <ctest properties...>]):
# one test program built from tests/*.cpp of the calling folder, registered
# with CTest under <label>, each test with the further PROPERTIES given. TESTING names the highest platform layer whose
# test helpers the program uses (default pantil); from win up the program
# runs every test on a private registry.
function(kvw_tests program)
  cmake_parse_arguments(ARG "" "LABEL;TESTING" "LIBS;PROPERTIES" ${ARGN})
  if(NOT KVW_TESTS)
    return()
  endif()
  if(NOT ARG_TESTING)
    set(ARG_TESTING pantil)
  endif()
  if(ARG_TESTING STREQUAL "rtl")
    set(main kvwtesting_main)
  else()
    set(main kvwtesting_registry_main)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${program} ${sources})
  kvw_target(${program})
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} kvwtesting_${ARG_TESTING} ${main} GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${program} PROPERTIES LABELS ${ARG_LABEL} ${ARG_PROPERTIES} DISCOVERY_TIMEOUT 60)
endfunction()
