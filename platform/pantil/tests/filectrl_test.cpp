/*
 * Checks how a path is shortened to fit a pixel width, measured with a canvas.
 */
#include "platform/pantil/filectrl.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace {

using namespace pantil;

// Every character of these names advances as far, so widths count
// characters.
TEST(MinimizeNameTest, LeadingFoldersGiveWayToAnEllipsisAndTheDriveGoesLast) {
  TCanvas canvas;
  const rtl::Integer ch = canvas.TextWidth(u"a");
  struct Case {
    const char16_t* Name;
    rtl::Integer Chars;
    const char16_t* Shown;
  };
  // The full path has 17 characters. Each shorter form appears once it fits: 16 with one folder
  // dropped, 13 with both, 10 without the drive. The bare file name is never cut, even for a width
  // of 1.
  const Case cases[] = {
      {u"C:\\aaaa\\bb\\cc.txt", 100, u"C:\\aaaa\\bb\\cc.txt"},
      {u"C:\\aaaa\\bb\\cc.txt", 16, u"C:\\...\\bb\\cc.txt"},
      {u"C:\\aaaa\\bb\\cc.txt", 13, u"C:\\...\\cc.txt"},
      {u"C:\\aaaa\\bb\\cc.txt", 12, u"...\\cc.txt"},
      {u"C:\\aaaa\\bb\\cc.txt", 9, u"cc.txt"},
      {u"/home/user/file", 12, u"/.../file"},
      {u"file", 1, u"file"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MinimizeName(c.Name, canvas, c.Chars * ch), c.Shown) << rtl::StringToUtf8(c.Name) << " " << c.Chars;
}

}  // namespace
