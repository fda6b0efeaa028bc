// The document's nodes in the host's structure view, through their
// adapters: captions, hints, children and the view's state, every failure a
// result code.
#include "html/designer/htmlstructurenode.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

ComPtr<THTMLStructureNode> Adapt(const ComPtr<IDOMNode>& Node) {
  return rtl::MakeInterfaced<THTMLStructureNode>(Node);
}

TEST(StructureView, CaptionsAndHints) {
  TMLDOM dom;
  const auto div = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  // The value opens with a single quote and ends with a double one. The caption is expected to
  // give the name in lower case and the value in a matching pair of double quotes, while the hint
  // repeats both as they were set; class shows up in the hint alone.
  dom.AddAttribute(div.get(), nullptr, u"Id", u"'main\"", -1, -1);
  dom.AddAttribute(div.get(), nullptr, u"class", u"c", -1, -1);
  const auto span = dom.AppendChild(div.get(), u"span", false, -1, -1, ttOpenTag);
  const auto closer = dom.AppendChild(dom.Root().get(), u"div", true, -1, -1, ttCloseTag);
  const auto comment = dom.AppendChild(dom.Root().get(), u" note ", false, -1, -1, ttComment);
  const auto text = dom.AppendChild(div.get(), u"words", false, -1, -1, ttText);
  const struct {
    ComPtr<IDOMNode> node;
    const char16_t* caption;
    const char16_t* hint;
  } cases[] = {
      {div, u"<div id=\"main\">", u"<div Id='main\" class=c>"},
      {span, u"<span>", u"<span>"},
      {closer, u"</div>", u"<div>"},
      {comment, u"<!-- note -->", u"< note >"},
      {text, u"words", u"<words>"},
  };
  for (const auto& c : cases) {
    String caption, hint;
    const ComPtr<THTMLStructureNode> node = Adapt(c.node);
    EXPECT_EQ(node->Get_Caption(caption), rtl::S_OK);
    EXPECT_EQ(node->Get_Hint(hint), rtl::S_OK);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(hint, c.hint);
  }
}

// The view finds the same node, with the state it gave it, each time it
// asks; a node it inserts goes into the document.
TEST(StructureView, ChildrenKeepTheirStateAndInsertionsReachTheDocument) {
  TMLDOM dom;
  const auto ul = dom.AppendChild(dom.Root().get(), u"ul", false, -1, -1, ttOpenTag);
  const auto first = dom.AppendChild(ul.get(), u"li", false, -1, -1, ttOpenTag);
  const auto last = dom.AppendChild(ul.get(), u"li", false, -1, -1, ttOpenTag);
  const ComPtr<THTMLStructureNode> list = Adapt(ul);
  ComPtr<hostkit::IWQEStructureNode> child;
  // A node without children answers a failure, not an exception.
  EXPECT_NE(Adapt(first)->Get_Child(0, child), rtl::S_OK);
  // Two children make 0 and 1 the valid indexes, so 2, one past the end, must come back as a
  // failure.
  EXPECT_NE(list->Get_Child(2, child), rtl::S_OK);
  ASSERT_EQ(list->Get_Child(1, child), rtl::S_OK);
  EXPECT_EQ(AsHTMLStructureNode(child.get())->Node(), last.get());
  // Expanded starts out true, so false is a state that a newly made adapter would not show.
  child->Set_Expanded(hostkit::WordFalse);
  child->Set_Selected(hostkit::WordTrue);

  const ComPtr<THTMLStructureNode> inserted = Adapt(dom.NewNode(u"li", ul.get()));
  Integer at = -1;
  // Inserting at 1 puts the new item between the two: it takes index 1, last moves from 1 to 2,
  // and the sibling walk from first reaches it, which shows that the document changed and not just
  // the view.
  ASSERT_EQ(list->AddChildNode(inserted.get(), 1, at), rtl::S_OK);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(inserted->Node()->Get_ChildIndex(), 1);
  EXPECT_EQ(last->Get_ChildIndex(), 2);
  EXPECT_EQ(TMLDOM::NextSibling(first.get()).get(), inserted->Node());
  EXPECT_NE(list->AddChildNode(inserted.get(), 9, at), rtl::S_OK);
  Integer count = 0;
  // S_OK does not mean that a child went: the count is still three afterwards.
  EXPECT_EQ(list->RemoveChildNode(0), rtl::S_OK);
  list->Get_ChildCount(count);
  EXPECT_EQ(count, 3);

  ComPtr<hostkit::IWQEStructureNode> again;
  // The last item now answers at 2, where it was at 1 before. Getting the same adapter shows that
  // it belongs to the node and not to the index.
  ASSERT_EQ(list->Get_Child(2, again), rtl::S_OK);
  EXPECT_EQ(again.get(), child.get());
  hostkit::WordBool flag = 0;
  again->Get_Expanded(flag);
  EXPECT_EQ(flag, hostkit::WordFalse);
  again->Get_Selected(flag);
  EXPECT_EQ(flag, hostkit::WordTrue);
}

TEST(StructureView, StateAndPosition) {
  TMLDOM dom;
  const auto p = dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag);
  const ComPtr<THTMLStructureNode> node = Adapt(p);
  hostkit::WordBool flag = 0;
  node->Get_Expanded(flag);
  EXPECT_EQ(flag, hostkit::WordTrue);
  node->Set_Selected(hostkit::WordTrue);
  node->Get_Selected(flag);
  EXPECT_EQ(flag, hostkit::WordTrue);
  Integer value = 0;
  node->Get_ImageIndex(value);
  EXPECT_EQ(value, -1);
  node->Get_Data(value);
  EXPECT_EQ(value, -1);
  p->Set_Row(3);
  p->Set_Col(7);
  // The stored 99 has no effect: the data is worked out from the node's row and column, here 3 *
  // 65536 + 7 = 196615.
  node->Set_Data(99);
  node->Get_Data(value);
  EXPECT_EQ(value, (3 << 16) | 7);
  win::UINT infos = 0;
  EXPECT_EQ(node->GetTypeInfoCount(&infos), rtl::E_NOTIMPL);
}

// The view's one integer holds the line and column of a node, or none.
TEST(StructureView, ThePositionTheViewKeepsNeverWraps) {
  struct TCase {
    Integer row, col, data;
  };
  // The row takes the upper 16 bits and the column the lower. 32767 and 65535 are the largest that
  // fit and fill 31 bits; a row of 32768 would reach the sign bit and a column of 65536 would
  // spill into the row, so such positions give -1, as one not set does.
  const TCase cases[] = {
      {3, 7, 3 << 16 | 7}, {32767, 65535, 0x7FFFFFFF}, {32768, 1, -1}, {70000, 5, -1}, {1, 65536, -1}, {-1, -1, -1}};
  TMLDOM dom;
  const auto p = dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag);
  const ComPtr<THTMLStructureNode> node = Adapt(p);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.col));
    p->Set_Row(c.row);
    p->Set_Col(c.col);
    Integer data = 0;
    node->Get_Data(data);
    EXPECT_EQ(data, c.data);
  }
}

}  // namespace
}  // namespace markdesk
