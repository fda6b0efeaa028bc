# Shared build helpers: every folder builds one library from the sources beside
# its CMakeLists.txt and one test program from those in its tests/ folder.

# The warnings our own code is built with. Each target links it privately
# (kvw_target), so nothing built against our libraries inherits them.
add_library(kvw_warnings INTERFACE)
target_compile_options(kvw_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
# Sources are compiled eight to a unit (kvw_write_units), where a class of one
# source holding a file-local type of that source is no longer in the unit's
# main file, which GCC would report as a class of a header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kvw_warnings INTERFACE -Wno-subobject-linkage)
endif()
# GCC 12 reports string concatenation as overlapping copies at -O2 and above,
# and, when it optimises sanitized code, the members of a std::variant holding
# a string or a vector as maybe uninitialised (known false positives of
# -Wrestrict and -Wmaybe-uninitialized).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kvw_warnings INTERFACE -Wno-restrict)
  if(KVW_SANITIZE OR KVW_TSAN)
    target_compile_options(kvw_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(KVW_WERROR)
  target_compile_options(kvw_warnings INTERFACE -Werror)
endif()

# kvw_target(<target>): built with our warnings; headers are named from the
# source root ("platform/rtl/system.h"), which the target publishes to its
# users. Which folder may include which is held by scripts/layercheck.sh (rules in scripts/layers.txt).
function(kvw_target target)
  target_link_libraries(${target} PRIVATE kvw_warnings)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    kvw_unity(${target})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/textconstants.map)
  endif()
endfunction()

# kvw_write_units(<out-var> <folder> <sources...>): the sources, sorted, eight
# to a compile unit written under <folder>. Most of what each source compiles is
# the same headers, so a unit of eight takes about a third of the time the eight
# take apart. The units name their sources from the source root, not by
# absolute path, so that a clone in another folder takes them from the compiler
# cache. Two sources of one unit cannot both define a file-local name.
function(kvw_write_units out folder)
  set(sources ${ARGN})
  list(SORT sources)
  list(LENGTH sources total)
  set(units "")
  set(unit "")
  set(count 0)
  set(taken 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    string(APPEND unit "#include \"${name}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR taken "${taken} + 1")
    if(count EQUAL 8 OR taken EQUAL total)
      list(LENGTH units done)
      set(file ${folder}/unit${done}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${unit}")
      list(APPEND units ${file})
      set(unit "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# kvw_unity(<target>): the library's own C++ sources (those in the source tree)
# compiled in units of eight; generated sources and objects of other targets
# stay as they are.
function(kvw_unity target)
  get_target_property(listed ${target} SOURCES)
  set(own "")
  set(rest "")
  foreach(source IN LISTS listed)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(source MATCHES "^\\$<" OR NOT path MATCHES "\\.cpp$" OR NOT EXISTS ${path})
      list(APPEND rest ${source})
    else()
      list(APPEND own ${path})
    endif()
  endforeach()
  list(LENGTH own count)
  if(count LESS 2)
    return()
  endif()
  kvw_write_units(units ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity ${own})
  set_property(TARGET ${target} PROPERTY SOURCES ${units} ${rest})
endfunction()

# kvw_package(<name> ...): a package library, file name <name>.qpl without the
# "lib" prefix, as the host and LoadPackage expect.
function(kvw_package name)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".qpl")
endfunction()

# kvw_install(<target>...): programs go to bin/, libraries and packages to
# lib/; each finds the libraries it needs relative to its own place, so the
# installed tree runs wherever it is put. The build tree is laid out the same
# way, with the same search paths: a program started there looks for each
# library in the one folder that holds them all, rather than in every
# library's folder in turn (and for the system's libraries in all of those,
# and in the current folder, before the system's own).
function(kvw_install)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}"
                                                 RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN"
                                                 LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
    endif()
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endforeach()
endfunction()

# kvw_tests(<program> LABEL <label> LIBS <libs...> [TESTING rtl|win|pantil]
#           [PROPERTIES <ctest properties...>] [THREADS | THREAD_TESTS <filter>]):
# one test program built from tests/*.cpp of the calling folder, registered
# with CTest under <label> as one test with the further PROPERTIES given. TESTING names the highest platform layer whose
# test helpers the program uses (default pantil); from win up the program
# runs every test on a private registry. THREADS marks a program whose code
# starts threads: the target thread_tests builds it, and the ThreadSanitizer
# build (KVW_TSAN) builds only that target and runs what it built.
# THREAD_TESTS marks a program of which only some tests use threads (the
# gtest filter given): the ThreadSanitizer build runs those alone, so that a
# long program does not run whole under it for a few tests.
if(KVW_TESTS)
  add_custom_target(thread_tests)
endif()
function(kvw_tests program)
  cmake_parse_arguments(ARG "THREADS" "LABEL;TESTING;THREAD_TESTS" "LIBS;PROPERTIES" ${ARGN})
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
  kvw_write_units(units ${CMAKE_CURRENT_BINARY_DIR}/${program}_unity ${sources})
  add_executable(${program} ${units})
  kvw_target(${program})
  if(KVW_SANITIZE OR KVW_TSAN)
    target_compile_options(${program} PRIVATE -O0)
  endif()
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} kvwtesting_${ARG_TESTING} ${main} GTest::gtest GTest::gmock)
  if(ARG_THREADS OR ARG_THREAD_TESTS)
    add_dependencies(thread_tests ${program})
  endif()
  # Each program runs whole, its tests shuffled and run twice, so a test that
  # needs another to run first, or leaves behind what a later one trips on,
  # fails here; a run prints the seed that reproduces its order
  # (--gtest_random_seed). The ThreadSanitizer build runs only what it built.
  set(filter)
  if(KVW_TSAN)
    if(ARG_THREAD_TESTS)
      set(filter --gtest_filter=${ARG_THREAD_TESTS})
    elseif(NOT ARG_THREADS)
      return()
    endif()
  endif()
  add_test(NAME ${program} COMMAND ${program} --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 ${filter}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # The timeout only stops a program that hangs (a road test waiting on a
  # window that never closes) well inside CI's limit; it bounds no speed.
  set_tests_properties(${program} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 2400 ${ARG_PROPERTIES})
endfunction()

# kvw_test_paths(<program> <NAME> <path> [<NAME> <path>...]): the files a test
# program finds at run time (packages, fixtures, helper programs), each as the
# macro NAME. The absolute paths are compiled into one generated source of the
# program rather than into each of its sources, so that a build in another
# folder still takes every other object of the program from the compiler cache.
function(kvw_test_paths program)
  if(NOT KVW_TESTS)
    return()
  endif()
  set(cases "")
  set(definitions "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    string(APPEND cases "  if (name == \"${name}\") return \"${path}\";\n")
    list(APPEND definitions "${name}=::testing::BuildPath(\"${name}\")")
  endwhile()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}_paths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "#include \"testing/buildpaths.h\"\n\nconst char* testing::BuildPath(std::string_view name) {\n${cases}  return nullptr;\n}\n")
  target_sources(${program} PRIVATE ${source})
  target_compile_definitions(${program} PRIVATE ${definitions})
  target_compile_options(${program} PRIVATE -include testing/buildpaths.h)
endfunction()
