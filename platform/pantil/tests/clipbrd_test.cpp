#include "platform/pantil/clipbrd.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

TEST(ClipboardTest, HoldsUnicodeTextForTheWholeProcess) {
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
  Clipboard().SetAsText(u"译文 text");
  EXPECT_EQ(&Clipboard(), &Clipboard());
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));
  EXPECT_EQ(Clipboard().AsText(), u"译文 text");
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
}

TEST(ClipboardTest, OpeningNestsUntilTheLastClose) {
  TClipboard clipboard;
  clipboard.Open();
  clipboard.Open();
  clipboard.SetAsText(u"a");
  clipboard.Close();
  EXPECT_TRUE(clipboard.IsOpen());
  clipboard.Close();
  clipboard.Close();
  EXPECT_FALSE(clipboard.IsOpen());
  EXPECT_EQ(clipboard.AsText(), u"a");
}

}  // namespace
}  // namespace pantil
