/*
 * Checks the clipboard's text, its nested opening, formats registered by name and the building and
 * reading of HTML blocks. Clipboard() returns one object for the whole process, so the first test
 * clears it before and after use; the others work on TClipboard objects of their own. HTML blocks
 * are tested as plain strings, without passing through a clipboard.
 */
#include "platform/pantil/clipbrd.h"

#include <gtest/gtest.h>

#include "platform/pantil/clipbrd_html.h"

namespace pantil {
namespace {

TEST(ClipboardTest, HoldsUnicodeTextForTheWholeProcess) {
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
  Clipboard().SetAsText(u"译文 text");
  EXPECT_EQ(&Clipboard(), &Clipboard());
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  // Setting the text once offers it under both text formats, and Clear withdraws both.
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
  // A third Close after two Opens is ignored, so the count can't fall below zero.
  clipboard.Close();
  EXPECT_FALSE(clipboard.IsOpen());
  EXPECT_EQ(clipboard.AsText(), u"a");
}

TEST(ClipboardTest, RegisteredFormatsHaveOneNumberPerNameAndHoldBytes) {
  const TClipboardFormat html = RegisterClipboardFormat(u"HTML Format");
  // Registered formats are numbered from 0xC000 up, which keeps them apart from the predefined
  // ones.
  EXPECT_GE(html, 0xC000);
  EXPECT_NE(html, CF_COMPONENTS);
  EXPECT_EQ(RegisterClipboardFormat(u"html format"), html);
  EXPECT_NE(RegisterClipboardFormat(u"Another Format"), html);
  // The name is found without regard to case but reported in its first spelling.
  EXPECT_EQ(GetClipboardFormatName(html), u"HTML Format");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT), u"");
  EXPECT_EQ(RegisterClipboardFormat(u""), 0);
  TClipboard clipboard;
  // The zero byte in the middle shows that the length comes from the buffer and not from a
  // terminator.
  clipboard.SetAsBuffer(html, {0x3C, 0x00, 0xFF});
  EXPECT_TRUE(clipboard.HasFormat(html));
  EXPECT_EQ(clipboard.AsBuffer(html), (std::vector<rtl::Byte>{0x3C, 0x00, 0xFF}));
}

TEST(ClipboardTest, HTMLFormatBlocksCarryTheirOffsetsAndFragment) {
  // The offsets count bytes, not characters: this fragment has 11 characters but takes 16 bytes in
  // UTF-8.
  const std::string fragment = "<b>\xE6\xB1\x89\xE5\xAD\x97 \xC3\xA9</b>";
  const std::string block = MakeHTMLFormat(fragment);
  EXPECT_TRUE(block.starts_with("Version:0.9\r\nStartHTML:0000000"));
  // The start marker is 20 characters long, so start is the first byte after it. Offsets are
  // padded with zeros to ten digits: 141 would read 0000000141.
  const std::size_t start = block.find("<!--StartFragment-->") + 20;
  EXPECT_NE(block.find("StartFragment:" + std::string(10 - std::to_string(start).size(), '0') + std::to_string(start)),
            std::string::npos);
  EXPECT_EQ(HTMLFormatFragment(block), fragment);
  // Other programs' blocks: without fragment offsets the page is taken,
  // without a header the whole block, up to a NUL.
  EXPECT_EQ(HTMLFormatFragment("Version:1.0\r\nStartHTML:39\r\nEndHTML:47\r\n<p>x</p>"), "<p>x</p>");
  // The length 13 is given because a string_view made from the literal alone would end at the NUL
  // and leave nothing to cut off.
  EXPECT_EQ(HTMLFormatFragment(std::string_view("<i>y</i>\0rest", 13)), "<i>y</i>");
}

}  // namespace
}  // namespace pantil
