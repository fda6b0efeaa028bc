// Where the build put the files a test program needs at run time (packages,
// fixtures, helper programs), by the name the program's build gave each one.
// The build includes this header in every source of a program that names such
// files (kvw_test_paths) and generates the definition.
#ifndef TESTING_BUILDPATHS_H
#define TESTING_BUILDPATHS_H

#include <string_view>

namespace testing {

// The path of the file the build recorded as Name; null for a name it never
// recorded.
const char* BuildPath(std::string_view Name);

}  // namespace testing

#endif
