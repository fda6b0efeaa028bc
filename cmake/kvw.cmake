# Shared build helpers: every folder builds one library from the sources beside
# its CMakeLists.txt and one test program from those in its tests/ folder.

# kvw_package(<name> ...): a package library, file name <name>.qpl without the
# "lib" prefix, as the host and LoadPackage expect.
function(kvw_package name)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".qpl")
endfunction()

# kvw_tests(<program> LABEL <label> LIBS <libs...>): one test program built from
# tests/*.cpp of the calling folder, registered with CTest under <label>.
function(kvw_tests program)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  if(NOT KVW_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} kvwtesting GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${program} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
