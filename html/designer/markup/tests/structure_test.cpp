// The document's nodes in the host's structure view: captions, hints,
// children and the view's state, every failure a result code.
#include <gtest/gtest.h>

#include "html/designer/markup/mldom.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// Builds small documents by hand, without a parser, and reads their nodes through the calls the
// host's structure view uses. Values come back through out parameters, with a result code beside
// them. The caption is a tidied form of the node and the hint stays close to its source. Row and
// column are set separately but read back packed into one integer.
TEST(StructureView, CaptionsAndHints) {
  TMLDOM dom;
  const auto div = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  // The quotes are mismatched so that the two texts differ: the caption lowercases the name and
  // puts the value in quotes of its own, while the hint repeats both as given. The class attribute
  // shows in the hint alone.
  dom.AddAttribute(div.get(), nullptr, u"Id", u"'main\"", -1, -1);
  dom.AddAttribute(div.get(), nullptr, u"class", u"c", -1, -1);
  const auto span = dom.AppendChild(div.get(), u"span", false, -1, -1, ttOpenTag);
  const auto closer = dom.AppendChild(dom.Root().get(), u"div", true, -1, -1, ttCloseTag);
  const auto comment = dom.AppendChild(dom.Root().get(), u" note ", false, -1, -1, ttComment);
  const auto text = dom.AppendChild(div.get(), u"words", false, -1, -1, ttText);
  const struct {
    IDOMNode* node;
    const char16_t* caption;
    const char16_t* hint;
  } cases[] = {
      {div.get(), u"<div id=\"main\">", u"<div Id='main\" class=c>"},
      {span.get(), u"<span>", u"<span>"},
      {closer.get(), u"</div>", u"<div>"},
      {comment.get(), u"<!-- note -->", u"< note >"},
      {text.get(), u"words", u"<words>"},
  };
  for (const auto& c : cases) {
    String caption, hint;
    EXPECT_EQ(c.node->Get_Caption(caption), rtl::S_OK);
    EXPECT_EQ(c.node->Get_Hint(hint), rtl::S_OK);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(hint, c.hint);
  }
}

TEST(StructureView, ChildrenAndInsertion) {
  TMLDOM dom;
  const auto ul = dom.AppendChild(dom.Root().get(), u"ul", false, -1, -1, ttOpenTag);
  const auto first = dom.AppendChild(ul.get(), u"li", false, -1, -1, ttOpenTag);
  const auto last = dom.AppendChild(ul.get(), u"li", false, -1, -1, ttOpenTag);
  ComPtr<hostkit::IWQEStructureNode> child;
  // A node without children answers a failure, not an exception.
  EXPECT_NE(first->Get_Child(0, child), rtl::S_OK);
  EXPECT_NE(ul->Get_Child(2, child), rtl::S_OK);
  ASSERT_EQ(ul->Get_Child(1, child), rtl::S_OK);
  EXPECT_EQ(child.get(), static_cast<hostkit::IWQEStructureNode*>(last.get()));

  const ComPtr<IDOMNode> inserted = dom.NewNode(u"li", ul.get());
  Integer at = -1;
  // Index 1 puts the new item between the two already there, so last moves from 1 to 2.
  ASSERT_EQ(ul->AddChildNode(inserted.get(), 1, at), rtl::S_OK);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(inserted->Get_ChildIndex(), 1);
  EXPECT_EQ(last->Get_ChildIndex(), 2);
  EXPECT_EQ(TMLDOM::NextSibling(first.get()), inserted);
  Integer count = 0;
  // The call answers S_OK but takes nothing out: first, inserted and last remain, hence the count
  // of 3.
  EXPECT_EQ(ul->RemoveChildNode(0), rtl::S_OK);
  ul->Get_ChildCount(count);
  EXPECT_EQ(count, 3);
}

TEST(StructureView, StateAndPosition) {
  TMLDOM dom;
  const auto p = dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag);
  hostkit::WordBool flag = 0;
  p->Get_Expanded(flag);
  EXPECT_EQ(flag, hostkit::WordTrue);
  p->Set_Selected(hostkit::WordTrue);
  p->Get_Selected(flag);
  EXPECT_EQ(flag, hostkit::WordTrue);
  Integer value = 0;
  p->Get_ImageIndex(value);
  EXPECT_EQ(value, -1);
  p->Get_Data(value);
  EXPECT_EQ(value, -1);
  p->Set_Row(3);
  p->Set_Col(7);
  // The 99 does not stick: Get_Data derives its answer from row and column, here 3 * 65536 + 7 =
  // 196615.
  p->Set_Data(99);
  p->Get_Data(value);
  EXPECT_EQ(value, (3 << 16) | 7);
  win::UINT infos = 0;
  EXPECT_EQ(p->GetTypeInfoCount(&infos), rtl::E_NOTIMPL);
  // The node answers as a structure-view node.
  EXPECT_TRUE(p.Query<hostkit::IWQEStructureNode>());
}

// The view's one integer holds the line and column of a node, or none.
TEST(StructureView, ThePositionTheViewKeepsNeverWraps) {
  struct TCase {
    Integer row, col, data;
  };
  // The column has the lower 16 bits and the row those above, so 32767 and 65535 just fill a
  // positive integer. Row 32768 would reach the sign bit, and column 65536 would spill into the
  // row's bits, making 1:65536 look like row 1, column 0. Such positions give -1, as a missing one
  // does.
  const TCase cases[] = {
      {3, 7, 3 << 16 | 7}, {32767, 65535, 0x7FFFFFFF}, {32768, 1, -1}, {70000, 5, -1}, {1, 65536, -1}, {-1, -1, -1}};
  TMLDOM dom;
  const auto p = dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.col));
    p->Set_Row(c.row);
    p->Set_Col(c.col);
    Integer data = 0;
    p->Get_Data(data);
    EXPECT_EQ(data, c.data);
  }
}

}  // namespace
}  // namespace markdesk
