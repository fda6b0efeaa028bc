/*
 * Checks that a rich edit stamps each line with the paragraph settings current when it is added.
 * Later changes to Paragraph() leave earlier lines alone.
 */
#include "platform/pantil/comctrls_richedit.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

using namespace pantil;
using rtl::String;

TEST(RichEditTest, EachAddedLineKeepsTheIndentsSetWhenItWasAdded) {
  TRichEdit edit(nullptr);
  EXPECT_TRUE(edit.DualFont());
  edit.Paragraph() = {0, 10};
  edit.Lines().Add(u"head");
  // Only the first indent changes here; the 10 set before stays in force.
  edit.Paragraph().FirstIndent = 5;
  edit.Lines().Add(u"item");
  edit.Lines().Add(u"item");
  edit.Paragraph() = {};
  edit.Lines().Add(u"");
  EXPECT_EQ(edit.LineParagraph(0), (TParaAttributes{0, 10}));
  EXPECT_EQ(edit.LineParagraph(2), (TParaAttributes{5, 10}));
  EXPECT_EQ(edit.LineParagraph(3), TParaAttributes{});
  EXPECT_THROW(edit.LineParagraph(4), rtl::EStringListError);

  edit.Paragraph() = {7, 7};
  // Clearing drops the lines with their indents but not the current settings.
  edit.Lines().Clear();
  edit.Lines().Add(u"again");
  EXPECT_EQ(edit.LineParagraph(0), (TParaAttributes{7, 7}));
  EXPECT_THROW(edit.LineParagraph(1), rtl::EStringListError);
}

}  // namespace
