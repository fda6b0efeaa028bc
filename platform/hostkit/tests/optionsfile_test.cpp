/*
 * Edits an options file through THostOptionsFile and compares the bytes that UpdateFile leaves on
 * disk.
 */
#include "platform/hostkit/core/optionsfile.h"

#include <gtest/gtest.h>

#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

TEST(HostOptionsFileTest, KeysIgnoreCaseKeepTheirOrderAndSurviveDeletionsOfOthers) {
  const ::testing::ScopedTempDir dir;
  const String name = dir.File(u"App.kvwopt");
  rtl::WriteFileAtomically(name, "[Language]\r\nActiveLang=DEU\r\n\r\n[Misc_Files]\r\nItem0=a.txt*Text\r\n");
  {
    THostOptionsFile file(name);
    EXPECT_EQ(file.ReadString(u"language", u"activelang", u""), u"DEU");
    file.WriteString(u"Language", u"ProjectLang", u"$00000409");
    file.WriteString(u"Language", u"RootDir", u"../shared/");
    // Deleting the first key must not upset the lookup of those behind it: the next write finds
    // RootDir under another spelling, replaces its value and keeps the name as first written.
    file.DeleteKey(u"LANGUAGE", u"ActiveLang");
    file.WriteString(u"Language", u"rootdir", u"../other/");
    file.EraseSection(u"misc_files");
    // The erased section is created anew at the end, without its old item.
    file.WriteString(u"Misc_Files", u"Item0", u"b.txt*Text");
    file.UpdateFile();
  }
  EXPECT_EQ(rtl::ReadFileBytes(name),
            "[Language]\r\nProjectLang=$00000409\r\nRootDir=../other/\r\n\r\n[Misc_Files]\r\nItem0=b.txt*Text\r\n\r\n");
}

}  // namespace
}  // namespace hostkit
