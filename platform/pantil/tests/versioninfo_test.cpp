/*
 * Checks the lookup of version strings by path in a small table, and the exchange of the
 * program-wide table pointer.
 */
#include "platform/pantil/versioninfo.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

TEST(VersionInfoTest, StringsAreFoundByBlockAndKeyIgnoringCase) {
  const TVersionInfo info{{{0x0409, 0x04B0}}, {{{0x0409, 0x04B0}, {{u"ProductVersion", u"1.2"}}}}};
  struct TCase {
    const char16_t* Path;
    bool Found;
  };
  // The misses fail at different stages: an unknown block, an unknown key, another prefix, and a
  // path that ends after the block without a key.
  for (const TCase& c : {TCase{u"\\StringFileInfo\\040904B0\\ProductVersion", true},
                         TCase{u"\\stringfileinfo\\040904b0\\productversion", true},
                         TCase{u"\\StringFileInfo\\040704B0\\ProductVersion", false},
                         TCase{u"\\StringFileInfo\\040904B0\\LegalCopyright", false},
                         TCase{u"\\VarFileInfo\\Translation", false}, TCase{u"\\StringFileInfo\\040904B0", false}}) {
    // A failed query must leave the caller's value as it was.
    String value = u"untouched";
    EXPECT_EQ(VerQueryString(info, c.Path, value), c.Found) << String(c.Path).size();
    EXPECT_EQ(value, c.Found ? u"1.2" : u"untouched");
  }
}

TEST(VersionInfoTest, TheProgramTableIsSetAndRestored) {
  const TVersionInfo info;
  const TVersionInfo* previous = SetProgramVersionInfo(&info);
  EXPECT_EQ(ProgramVersionInfo(), &info);
  // Putting the previous pointer back also keeps the global from pointing at this test's local
  // table after it ends.
  EXPECT_EQ(SetProgramVersionInfo(previous), &info);
}

}  // namespace
}  // namespace pantil
