// The markup document: nodes, lists, attribute lookup and the freeing of a
// tree whose links make cycles.
#include "html/designer/markup/mldom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "testing/processortime.h"

namespace markdesk {
namespace {

// Counts the nodes alive, to see that freeing a document lets go of each.
class TCountedNode : public TNode {
 public:
  TCountedNode() { ++Alive; }
  ~TCountedNode() override { --Alive; }
  static inline int Alive = 0;
};

TEST(MLDOM, NewDocumentHoldsOnlyItsRoot) {
  TMLDOM dom;
  ASSERT_TRUE(dom.Root());
  EXPECT_EQ(dom.Root()->Get_Name(), u"DOCUMENT");
  EXPECT_EQ(dom.Root()->Get_Level(), 0);
  EXPECT_EQ(dom.Root()->ChildCount(), 0);
  EXPECT_FALSE(dom.Root()->Get_Parent());
  EXPECT_EQ(dom.Root()->Get_Children(), nullptr);
}

TEST(MLDOM, AppendChildPlacesNodesAndAttributesInTheirLists) {
  TMLDOM dom;
  const auto div = dom.AppendChild(dom.Root().get(), u"div", false, 0, 5, ttOpenTag);
  const auto text = dom.AppendChild(div.get(), u"x", false, 5, 6, ttText);
  const auto id = dom.AddAttribute(div.get(), nullptr, u"Id", u"\"main\"", 5, 14);
  const auto cls = dom.AppendChild(div.get(), u"class", false, -1, -1, ttAttribute);
  EXPECT_EQ(div->Get_Level(), 1);
  EXPECT_EQ(text->Get_Level(), 2);
  EXPECT_EQ(div->ChildCount(), 1);
  EXPECT_EQ(div->AttributeCount(), 2);
  EXPECT_EQ(cls->Get_ChildIndex(), 1);
  EXPECT_EQ(id->Get_NodeType(), ntAttribute);
  EXPECT_EQ(id->Get_NodeValue(), "\"main\"");
  EXPECT_EQ(id->Get_Hash(), markup::Hash(u"id"));
  ComPtr<IDOMNode> found;
  EXPECT_EQ(div->FindAttribute(u"ID", found), 0);
  EXPECT_EQ(found, id);
  EXPECT_EQ(TMLDOM::FindAttrByName(div.get(), u"nothing", found), -1);
  EXPECT_FALSE(found);
  EXPECT_EQ(AttributeText(div.get(), u"id"), u"main");
  // A node without parent goes below the root but keeps no parent link.
  const auto loose = dom.AppendChild(nullptr, u"p", false, -1, -1, ttOpenTag);
  EXPECT_EQ(dom.Root()->ChildCount(), 2);
  EXPECT_FALSE(loose->Get_Parent());
  EXPECT_EQ(loose->Get_Level(), 0);
}

TEST(MLDOM, AddAttributeToNoNodeIsRefused) {
  TMLDOM dom;
  const std::function<void()> adds[] = {[&] { dom.AddAttribute(nullptr, nullptr, u"id", u"1", 0, 1); },
                                        [&] { dom.AddMarker(nullptr, u"quor_wsp", u"."); }};
  for (const auto& add : adds) {
    try {
      add();
      FAIL();
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message, u"节点不能为空");
    }
  }
}

TEST(MLDOM, SiblingsEndAtBothEnds) {
  TMLDOM dom;
  const auto a = dom.AppendChild(dom.Root().get(), u"a", false, -1, -1, ttOpenTag);
  const auto b = dom.AppendChild(dom.Root().get(), u"b", false, -1, -1, ttOpenTag);
  EXPECT_EQ(TMLDOM::NextSibling(a.get()), b);
  EXPECT_EQ(TMLDOM::PreviousSibling(b.get()), a);
  EXPECT_FALSE(TMLDOM::NextSibling(b.get()));
  EXPECT_FALSE(TMLDOM::PreviousSibling(a.get()));
  EXPECT_FALSE(TMLDOM::NextSibling(dom.Root().get()));
}

TEST(MLDOM, IsASPChildLooksAtAncestorsBelowTheRoot) {
  TMLDOM dom;
  const auto control = dom.AppendChild(dom.Root().get(), u"asp:Panel", false, -1, -1, ttOpenTag);
  const auto inner = dom.AppendChild(control.get(), u"b", false, -1, -1, ttOpenTag);
  EXPECT_TRUE(TMLDOM::IsASPChild(inner.get()));
  EXPECT_FALSE(TMLDOM::IsASPChild(control.get()));
  EXPECT_FALSE(TMLDOM::IsASPChild(nullptr));
}

// The name index answers after the builder or a writer deleted or added an
// attribute; an index filled once would point at the wrong attribute.
TEST(MLDOM, NameIndexFollowsEveryChangeOfTheAttributeList) {
  TMLDOM dom;
  const auto div = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  dom.AddAttribute(div.get(), nullptr, u"quor_wsp", u".", -1, -1);
  dom.AddAttribute(div.get(), nullptr, u"id", u"a", -1, -1);
  EXPECT_EQ(div->FindAttribute(u"ID"), 1);
  ASSERT_TRUE(RemoveAttribute(div.get(), u"QUOR_WSP"));
  EXPECT_EQ(div->FindAttribute(u"id"), 0);
  EXPECT_EQ(div->FindAttribute(u"quor_wsp"), -1);
  dom.AddAttribute(div.get(), nullptr, u"class", u"c", -1, -1);
  EXPECT_EQ(div->FindAttribute(u"class"), 1);
  div->Get_Attributes()->Clear();
  EXPECT_EQ(div->FindAttribute(u"id"), -1);
}

// An attribute or marker keeps no level, index or hash of its own: they
// follow the element it went on last, its place in that element's list and
// its name, as the builder moves attributes from the tag being read onto the
// element made for it, and the writers remove some.
TEST(MLDOM, AnAttributesPlaceFollowsItsElementAndName) {
  TMLDOM dom;
  const auto pending = dom.NewNode(u"pending", nullptr);
  const auto first = dom.AddAttribute(pending.get(), nullptr, u"id", u"a", 3, 9);
  const auto second = dom.AddAttribute(pending.get(), nullptr, u"class", u"c", 10, 19);
  const auto div = dom.AppendChild(dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag).get(), u"div",
                                   false, -1, -1, ttOpenTag);
  dom.AddAttribute(div.get(), nullptr, u"quor_wsp", u".", -1, -1);
  for (ComPtr<IDOMNode>& attribute : pending->Get_Attributes()->Take()) {
    attribute->Set_Parent(div.get());
    attribute->Set_Level(div->Get_Level() + 1);
    attribute->Set_ChildIndex(div->AddAttribute(attribute.get()));
  }
  EXPECT_EQ(first->Get_Level(), 3);
  EXPECT_EQ(first->Get_ChildIndex(), 1);
  EXPECT_EQ(second->Get_ChildIndex(), 2);
  EXPECT_EQ(first->Get_OffsetStart(), 3);
  EXPECT_EQ(second->Get_OffsetEnd(), 19);
  EXPECT_EQ(first->Get_Row(), -1);
  ASSERT_TRUE(RemoveAttribute(div.get(), u"quor_wsp"));
  EXPECT_EQ(first->Get_ChildIndex(), 0);
  EXPECT_EQ(second->Get_ChildIndex(), 1);
  second->Set_Name(u"Title");
  EXPECT_EQ(second->Get_Hash(), markup::Hash(u"title"));
  // What agrees with the element and the name is taken; anything else would
  // be lost, and is refused.
  second->Set_Hash(markup::Hash(u"TITLE"));
  // A marker has no place in the page either.
  const auto marker = dom.AddMarker(div.get(), u"quor_clone", u"1");
  EXPECT_EQ(marker->Get_ChildIndex(), 2);
  EXPECT_EQ(marker->Get_Level(), 3);
  marker->Set_OffsetStart(-1);
  // So has an attribute read without one, as the builder reads a marker back
  // from the browser's markup: it is kept as a marker.
  const auto readBack = dom.AddAttribute(div.get(), nullptr, u"quor_clone", u"%0A", -1, -1);
  EXPECT_EQ(readBack->Get_ChildIndex(), 3);
  EXPECT_EQ(readBack->Get_NodeValue(), "%0A");
  const std::function<void()> refused[] = {
      [&] { second->Set_Hash(markup::Hash(u"class")); },
      [&] { second->Set_Level(1); },
      [&] { second->Set_ChildIndex(0); },
      [&] { second->Set_Row(4); },
      [&] { second->Set_Col(2); },
      [&] { marker->Set_OffsetStart(0); },
      [&] { marker->Set_OffsetEnd(5); },
      [&] { readBack->Set_OffsetStart(3); },
  };
  for (const auto& set : refused) EXPECT_THROW(set(), rtl::Exception);
}

// The builder's markers alike on many elements share one node: each element
// finds its markers by name, walks them in the order they came among its
// attributes, and keeps them through another element's markers coming and
// going. A name of the page's own, a clone's number and a long value keep a
// node each. A shared marker names no element, and refuses a change, which
// would be every element's.
TEST(MLDOM, MarkersAlikeShareANodeAndReadAsEachElementsOwn) {
  struct TCase {
    std::u16string name;
    std::u16string value;
    bool shared;
  };
  const std::u16string longest(128, u'x');
  const TCase cases[] = {
      {u"quor_wsp", u".", true},
      {u"QUOR_TAGCASE", u"DIV", true},
      {u"quor_closetagwsp", u"%0A%20%20%20%20", true},
      {u"quor_attrinfo", u"", true},
      {u"quor_encodedname42", u"\u4E2D\u6587", true},
      {u"quor_dirattr", longest, true},
      {u"quor_crlf", longest + u"x", false},
      {u"quor_clone", u"1", false},
      {u"quor_x", u"v", false},
      {u"qquor_wsp", u".", false},
  };
  TMLDOM dom;
  const auto first = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  const auto second = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  dom.AddAttribute(first.get(), nullptr, u"id", u"a", 5, 11);
  std::vector<std::u16string> order = {u"id"};
  for (const TCase& c : cases) {
    const auto mine = dom.AddMarker(first.get(), c.name, c.value);
    const auto theirs = dom.AddAttribute(second.get(), nullptr, c.name, c.value, -1, -1);
    EXPECT_EQ(mine == theirs, c.shared) << rtl::StringToUtf8(c.name);
    EXPECT_EQ(mine->Get_Name(), c.name);
    EXPECT_EQ(mine->Get_NodeValue(), rtl::StringToUtf8(c.value)) << rtl::StringToUtf8(c.name);
    EXPECT_EQ(mine->Get_NodeType(), ntAttribute);
    EXPECT_EQ(mine->Get_Hash(), markup::Hash(c.name));
    order.push_back(c.name);
  }
  const auto namesOf = [](IDOMNode* Element) {
    std::vector<std::u16string> names;
    for (const ComPtr<IDOMNode>& a : *Element->Get_Attributes()) names.push_back(a->Get_Name());
    return names;
  };
  EXPECT_EQ(namesOf(first.get()), order);
  // Removed and added again: the marker comes last, with its new value, on
  // that element only.
  ASSERT_TRUE(RemoveAttribute(first.get(), u"quor_wsp"));
  ASSERT_TRUE(RemoveAttribute(first.get(), u"quor_tagcase"));
  dom.AddMarker(first.get(), u"quor_wsp", u"%0A");
  dom.AddMarker(first.get(), u"quor_tagcase", u"DIV");
  order.erase(order.begin() + 1, order.begin() + 3);
  order.insert(order.end(), {u"quor_wsp", u"quor_tagcase"});
  EXPECT_EQ(namesOf(first.get()), order);
  EXPECT_EQ(AttributeText(first.get(), u"QUOR_WSP"), u"%0A");
  EXPECT_EQ(AttributeText(second.get(), u"quor_wsp"), u".");
  EXPECT_EQ(first->FindAttribute(u"quor_tagcase"), static_cast<Integer>(order.size()) - 1);
  EXPECT_EQ(second->FindAttribute(u"quor_tagcase"), 1);

  ComPtr<IDOMNode> shared;
  ASSERT_GE(second->FindAttribute(u"quor_wsp", shared), 0);
  EXPECT_FALSE(shared->Get_Parent());
  shared->Set_Parent(second.get());
  shared->Set_ChildIndex(0);
  shared->Set_Level(2);
  shared->Set_NodeValue(".");
  shared->Set_Name(u"quor_wsp");
  EXPECT_EQ(shared->Get_ChildIndex(), -1);
  EXPECT_EQ(shared->Get_OffsetStart(), -1);
  const std::function<void()> refused[] = {
      [&] { shared->Set_NodeValue("%20"); },
      [&] { shared->Set_Name(u"quor_tagcase"); },
      [&] { shared->Set_OffsetStart(3); },
      [&] { shared->Reset(); },
      [&] { shared->AddAttribute(first.get()); },
  };
  for (const auto& set : refused) EXPECT_THROW(set(), rtl::Exception);

  // Past the number a document shares, each marker keeps a node of its own
  // and reads back as set.
  const auto wide = dom.AppendChild(dom.Root().get(), u"p", false, -1, -1, ttOpenTag);
  for (int i = 0; i < 5000; ++i) dom.AddMarker(wide.get(), u"quor_wsp", rtl::IntToStr(i));
  for (int i = 0; i < 5000; i += 999) EXPECT_EQ((*wide->Get_Attributes())[i]->Get_NodeValue(), std::to_string(i));
}

// Elements whose attribute lists hold the same shared markers in the same
// order hold them in one block, and pay no room of their own for them. A
// change to one of those lists, of any kind, leaves the others as they were,
// moves its count of changes on, and leaves the block to elements that come
// later with the same markers.
TEST(MLDOM, ListsOfMarkersAloneShareTheirRoomAndChangeApart) {
  struct TChange {
    const char* what;
    std::function<void(TMLDOM&, IDOMNode*, std::vector<ComPtr<IDOMNode>>&)> change;
  };
  const TChange changes[] = {
      {"an attribute added",
       [](TMLDOM& Dom, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         Model.push_back(Dom.AddAttribute(Element, nullptr, u"id", u"a", 5, 11));
       }},
      {"a marker of another value added",
       [](TMLDOM& Dom, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         Model.push_back(Dom.AddMarker(Element, u"quor_crlf", u"true"));
       }},
      {"a marker inserted first",
       [](TMLDOM& Dom, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         const ComPtr<IDOMNode> marker = Dom.AddMarker(Dom.Root().get(), u"quor_nowrap", u"true");
         Element->Get_Attributes()->Insert(0, marker);
         Model.insert(Model.begin(), marker);
       }},
      {"a marker removed",
       [](TMLDOM&, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         ASSERT_TRUE(RemoveAttribute(Element, u"quor_tagcase"));
         Model.erase(Model.begin() + 1);
       }},
      {"the list cleared",
       [](TMLDOM&, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         Element->Get_Attributes()->Clear();
         Model.clear();
       }},
      {"the list taken",
       [](TMLDOM&, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         EXPECT_EQ(Element->Get_Attributes()->Take(), Model);
         Model.clear();
       }},
      {"the element freed",
       [](TMLDOM&, IDOMNode* Element, std::vector<ComPtr<IDOMNode>>& Model) {
         ComPtr<IDOMNode> held(Element);
         TMLDOM::FreeNode(held);
         Model.clear();
       }},
  };
  const auto markOf = [](TMLDOM& Dom, IDOMNode* Element) {
    Dom.AddMarker(Element, u"quor_wsp", u".");
    Dom.AddMarker(Element, u"quor_tagcase", u"DIV");
    Dom.AddMarker(Element, u"quor_closetagfmt", u".");
  };
  for (const TChange& c : changes) {
    SCOPED_TRACE(c.what);
    TMLDOM dom;
    std::vector<ComPtr<IDOMNode>> elements;
    for (int i = 0; i < 2; ++i) {
      elements.push_back(dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag));
      markOf(dom, elements.back().get());
    }
    TNodeList& changed = *elements[0]->Get_Attributes();
    const TNodeList& other = *elements[1]->Get_Attributes();
    ASSERT_EQ(changed.begin(), other.begin());
    std::vector<ComPtr<IDOMNode>> model(changed.begin(), changed.end());
    const std::vector<ComPtr<IDOMNode>> before = model;
    const std::uint32_t version = changed.Version();
    EXPECT_EQ(version, 3U);
    c.change(dom, elements[0].get(), model);
    EXPECT_GT(changed.Version(), version);
    EXPECT_TRUE(std::equal(changed.begin(), changed.end(), model.begin(), model.end()));
    EXPECT_TRUE(std::equal(other.begin(), other.end(), before.begin(), before.end()));
    EXPECT_EQ(elements[1]->FindAttribute(u"quor_closetagfmt"), 2);
    elements.push_back(dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag));
    markOf(dom, elements.back().get());
    EXPECT_EQ(elements.back()->Get_Attributes()->begin(), other.begin());
  }
}

// An end tag's link to its element and a node's lists share one word until
// a node has both; a text keeps them beside it: each survives the other
// coming and going, and the node let go frees them.
TEST(MLDOM, AnEndTagKeepsItsElementBesideListsOfItsOwn) {
  for (const TTagType kind : {ttCloseTag, ttText}) {
    SCOPED_TRACE(kind == ttText ? "a text" : "an end tag");
    TMLDOM dom;
    const auto div = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
    const auto span = dom.AppendChild(dom.Root().get(), u"span", false, -1, -1, ttOpenTag);
    const auto closer = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, kind);
    EXPECT_FALSE(closer->Get_OpeningNode());
    EXPECT_EQ(closer->Get_Attributes(), nullptr);
    closer->Set_OpeningNode(div.get());
    closer->Set_OpeningNode(closer->Get_OpeningNode().get());
    EXPECT_EQ(closer->Get_OpeningNode(), div);
    dom.AddAttribute(closer.get(), nullptr, u"quor_wsp", u".", -1, -1);
    closer->Set_NodeValue("v");
    EXPECT_EQ(closer->Get_OpeningNode(), div);
    EXPECT_EQ(closer->AttributeCount(), 1);
    closer->Set_OpeningNode(span.get());
    EXPECT_EQ(closer->Get_OpeningNode(), span);
    closer->Set_Hash(7);
    EXPECT_EQ(closer->Get_Hash(), 7);
    closer->Reset();
    EXPECT_FALSE(closer->Get_OpeningNode());
    EXPECT_EQ(closer->AttributeCount(), 1);
    EXPECT_EQ(closer->Get_NodeValue(), "");
    // The other way round: an element with lists given an opening node.
    dom.AppendChild(div.get(), u"x", false, -1, -1, ttText);
    div->Set_OpeningNode(span.get());
    EXPECT_EQ(div->Get_OpeningNode(), span);
    EXPECT_EQ(div->ChildCount(), 1);
  }
}

// The list keeps its items in room of its own: against a vector doing the
// same, every change (adding, inserting at each place, deleting, clearing,
// handing over) leaves the same nodes in the same order, the version moves
// on each, and every node let go is freed; alone, and as a list of an
// element of a document, which keeps its one item in the list's own word
// until a second comes (the walk starts fresh lists often), and its blocks
// in the document's arena until they grow large.
TEST(MLDOM, NodeListChangesAsAVectorWould) {
  for (const bool ofAnElement : {false, true}) {
    SCOPED_TRACE(ofAnElement ? "an element's list" : "a list alone");
    TCountedNode::Alive = 0;
    {
      TMLDOM dom;
      std::optional<TNodeList> alone;
      TNodeList* list = nullptr;
      std::vector<ComPtr<IDOMNode>> model;
      std::uint32_t random = 12345;
      const auto next = [&](std::uint32_t Below) {
        random = random * 1103515245 + 12345;
        return (random >> 8) % Below;
      };
      const auto counted = [] { return ComPtr<IDOMNode>(rtl::MakeInterfaced<TCountedNode>().get()); };
      for (int step = 0; step < 3000; ++step) {
        // Every 20th list grows long enough to leave the arena.
        if (step % 20 == 0) {
          model.clear();
          if (ofAnElement) {
            // An element's list is there once something went into it.
            const auto element = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
            model.push_back(counted());
            element->AddChild(model.back().get());
            list = element->Get_Children();
          } else {
            list = &alone.emplace();
          }
          if (step % 400 == 0)
            for (int i = 0; i < 40; ++i) model.push_back(counted()), list->Add(model.back());
        }
        const std::uint64_t version = list->Version();
        const std::uint32_t what = next(20);
        if (what == 0) {
          list->Clear();
          model.clear();
        } else if (what == 1) {
          const std::vector<ComPtr<IDOMNode>> taken = list->Take();
          EXPECT_EQ(taken, model);
          model.clear();
        } else if (what < 7 && !model.empty()) {
          const auto at = static_cast<Integer>(next(static_cast<std::uint32_t>(model.size())));
          list->Delete(at);
          model.erase(model.begin() + at);
        } else {
          ComPtr<IDOMNode> node = counted();
          const auto at = static_cast<Integer>(next(static_cast<std::uint32_t>(model.size()) + 1));
          if (what < 12) {
            EXPECT_EQ(list->Add(node), static_cast<Integer>(model.size()));
            model.push_back(node);
          } else {
            list->Insert(at, node);
            model.insert(model.begin() + at, node);
          }
        }
        EXPECT_GT(list->Version(), version);
        ASSERT_EQ(list->Count(), static_cast<Integer>(model.size()));
        ASSERT_TRUE(std::equal(list->begin(), list->end(), model.begin(), model.end())) << step;
        if (!model.empty()) {
          EXPECT_EQ(list->Last(), model.back());
        }
      }
      model.clear();
    }
    EXPECT_EQ(TCountedNode::Alive, 0);
  }
}

TEST(MLDOM, ResetKeepsListsAndClearsTheRest) {
  TMLDOM dom;
  const auto div = dom.AppendChild(dom.Root().get(), u"div", true, 3, 9, ttOpenTag);
  dom.AppendChild(div.get(), u"x", false, -1, -1, ttText);
  div->Set_Empty(true);
  div->Reset();
  EXPECT_EQ(div->Get_Name(), u"");
  EXPECT_EQ(div->Get_TagType(), ttComment);
  EXPECT_EQ(div->Get_OffsetStart(), -1);
  EXPECT_EQ(div->Get_Level(), -1);
  EXPECT_FALSE(div->Get_Closed());
  EXPECT_TRUE(div->Get_Empty());
  EXPECT_EQ(div->ChildCount(), 1);
}

// Values up to fifteen bytes live in an attribute's node (sixteen where the
// last is no control character), up to seven in a marker's, longer ones on
// the heap: each length and last byte reads back as set, whichever way the
// value last lived, on an attribute, a marker and an element (which keeps
// one beside its lists).
TEST(MLDOM, ValuesOfEveryLengthReadBackAsSet) {
  TMLDOM dom;
  const auto id = dom.AddAttribute(dom.Root().get(), nullptr, u"id", u"", 0, 2);
  const auto div = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  const auto marker = dom.AddMarker(dom.Root().get(), u"quor_clone", u"%0A++");
  EXPECT_EQ(marker->Get_NodeValue(), "%0A++");
  EXPECT_EQ(marker->Get_NodeType(), ntAttribute);
  const std::string lengths[] = {"",
                                 "a",
                                 std::string(7, 'h'),
                                 std::string(8, 'i'),
                                 std::string(7, 'j'),
                                 std::string(15, 'b'),
                                 std::string(16, 'c'),
                                 "\"d\"",
                                 std::string(300, 'e'),
                                 std::string(16, 'f'),
                                 std::string(15, 'k') + "\n",
                                 std::string(14, 'l') + "é",
                                 std::string(15, 'm') + "\xFE",
                                 std::string(15, 'n') + "\xFF",
                                 std::string(15, 'o') + '\0',
                                 std::string(1, '\0'),
                                 ""};
  for (const ComPtr<IDOMNode>& node : {id, marker, div}) {
    for (const std::string& value : lengths) {
      node->Set_NodeValue(value);
      EXPECT_EQ(node->Get_NodeValue(), value);
    }
    node->Set_NodeValue(std::string(40, 'g'));
    node->Reset();
    EXPECT_EQ(node->Get_NodeValue(), "");
  }
  EXPECT_EQ(div->ChildCount(), 0);
  EXPECT_EQ(div->Get_Children(), nullptr);
}

// The names of tags and attributes are kept once for all their nodes and
// outlive the node that brought them; a text's name is its own. Renaming
// keeps the hash the name was read with: the builder matches end tags of
// encoded elements by it.
TEST(MLDOM, TagNamesAreSharedAndOutliveTheirFirstNode) {
  TMLDOM dom;
  auto first = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  const auto second = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttOpenTag);
  const auto closer = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttCloseTag);
  EXPECT_EQ(&first->Get_Name(), &second->Get_Name());
  EXPECT_EQ(&first->Get_Name(), &closer->Get_Name());
  const auto text = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttText);
  const auto sameText = dom.AppendChild(dom.Root().get(), u"div", false, -1, -1, ttText);
  EXPECT_NE(&text->Get_Name(), &sameText->Get_Name());
  EXPECT_EQ(text->Get_Name(), u"div");
  dom.Root()->Get_Children()->Delete(0);
  first = nullptr;
  EXPECT_EQ(second->Get_Name(), u"div");
  second->Set_Name(u"span");
  EXPECT_EQ(second->Get_Name(), u"span");
  EXPECT_EQ(second->Get_Hash(), markup::Hash(u"div"));
  second->Set_Name(second->Get_Name());
  text->Set_Name(text->Get_Name());
  EXPECT_EQ(second->Get_Name(), u"span");
  EXPECT_EQ(text->Get_Name(), u"div");
  EXPECT_EQ(closer->Get_Name(), u"div");
  text->Reset();
  EXPECT_EQ(text->Get_Name(), u"");
  EXPECT_EQ(sameText->Get_Name(), u"div");
}

// A node's hash is its name's until the node is renamed, when it keeps the
// one it had (or is given another), beside an end tag's link to its element
// and a node's lists; a text's and a comment's follow their content. An
// empty name's is given by the document, and a node reset has none.
TEST(MLDOM, AHashFollowsTheNameUntilARenameKeepsIt) {
  struct TCase {
    const char* what;
    TTagType kind;
    bool withElement;  // an end tag linked to its element first
    bool withLists;    // a child added after the rename
  };
  const TCase cases[] = {
      {"element", ttOpenTag, false, false},
      {"element with lists", ttOpenTag, false, true},
      {"end tag", ttCloseTag, false, false},
      {"end tag of an element", ttCloseTag, true, false},
      {"end tag of an element, with lists", ttCloseTag, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TMLDOM dom;
    const auto element = dom.AppendChild(dom.Root().get(), u"DIV", false, -1, -1, ttOpenTag);
    const auto node = c.kind == ttOpenTag ? element : dom.AppendChild(element.get(), u"Div", true, -1, -1, c.kind);
    if (c.withElement) node->Set_OpeningNode(element.get());
    EXPECT_EQ(node->Get_Hash(), markup::Hash(u"div"));
    node->Set_Name(u"quor_div");
    node->Set_Name(u"span");
    if (c.withLists) dom.AppendChild(node.get(), u"x", false, -1, -1, ttText);
    EXPECT_EQ(node->Get_Hash(), markup::Hash(u"div"));
    node->Set_Hash(markup::Hash(u"p"));
    EXPECT_EQ(node->Get_Hash(), markup::Hash(u"p"));
    // Given its name's again, it follows the name from there.
    node->Set_Hash(markup::Hash(u"span"));
    node->Set_Name(u"b");
    EXPECT_EQ(node->Get_Hash(), markup::Hash(u"span"));
    EXPECT_EQ(node->Get_Name(), u"b");
    EXPECT_EQ(node->Get_OpeningNode(), c.withElement ? element : nullptr);
    EXPECT_EQ(node->ChildCount(), c.withLists ? 1 : 0);
    node->Reset();
    EXPECT_EQ(node->Get_Hash(), 0);
  }
  TMLDOM dom;
  const auto text = dom.AppendChild(dom.Root().get(), u"Some text", false, -1, -1, ttText);
  EXPECT_EQ(text->Get_Hash(), markup::Hash(u"some TEXT"));
  text->Set_Name(u"other");
  EXPECT_EQ(text->Get_Hash(), markup::Hash(u"other"));
  const auto empty = dom.AppendChild(dom.Root().get(), u"", false, -1, -1, ttComment);
  EXPECT_EQ(empty->Get_Hash(), markup::Hash(u""));
  EXPECT_EQ(dom.Root()->Get_Hash(), markup::Hash(u"document"));
}

TEST(MLDOM, StripQuotesTakesOneQuoteFromEachSide) {
  const struct {
    std::u16string in, out;
  } cases[] = {{u"\"", u"\""}, {u"'a\"", u"a"},          {u"\"a\"", u"a"},
               {u"a\"", u"a"}, {u"\"\"x\"\"", u"\"x\""}, {u"ab", u"ab"}};
  for (const auto& c : cases) {
    EXPECT_EQ(StripQuotes(c.in), c.out);
    EXPECT_EQ(StripQuotes(rtl::StringToUtf8(c.in)), rtl::StringToUtf8(c.out));
  }
}

// A name or text carried in a marker reads back as it was, whether the
// encoding had anything to do or not; the markers of pages already written
// hold the encoding's own spelling.
TEST(MLDOM, MarkerTextReadsBackAsWritten) {
  const struct {
    std::u16string text, encoded;
  } cases[] = {{u"DIV", u"DIV"},          {u"h1", u"h1"},    {u"", u""},
               {u"my-tag", u"my-tag"},    {u"a b", u"a+b"},  {u"x:y", u"x%3Ay"},
               {u"\u4E2D", u"%E4%B8%AD"}, {u"q\"", u"q%22"}, {u"\n  ", u"%0A++"}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeMarkerText(c.text), c.encoded);
    EXPECT_EQ(DecodeMarkerText(c.encoded), c.text);
  }
}

TEST(MLDOM, FreeingADocumentReleasesEveryNode) {
  TCountedNode::Alive = 0;
  {
    TMLDOM dom;
    ComPtr<IDOMNode> parent = dom.Root();
    // Deep enough that releasing by recursion would overflow the stack.
    for (int i = 0; i < 200000; ++i) {
      ComPtr<IDOMNode> node = rtl::MakeInterfaced<TCountedNode>();
      node->Set_Parent(parent.get());
      node->Set_ChildIndex(parent->AddChild(node.get()));
      ComPtr<IDOMNode> closer = rtl::MakeInterfaced<TCountedNode>();
      closer->Set_OpeningNode(node.get());
      closer->Set_Parent(parent.get());
      parent->AddChild(closer.get());
      parent = node;
    }
    EXPECT_EQ(TCountedNode::Alive, 400000);
  }
  EXPECT_EQ(TCountedNode::Alive, 0);
}

// Freeing a node takes the children off in one pass; removing the first
// child again and again costs the square of their number, a hundred times as
// much for ten times the children. So does a deep node, whose attributes
// wait below the content of each level: the room for the nodes pending grows
// by more than the few each level adds.
TEST(MLDOM, FreeNodeIsLinearInWideAndDeepNodes) {
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep" : "wide");
    std::int64_t cost[2] = {};
    for (int round = 0; round < 2; ++round) {
      const int nodes = round == 0 ? 2000 : 20000;
      TMLDOM dom;
      ComPtr<IDOMNode> top;
      cost[round] = testing::ThreadProcessorTime(
          [&] {
            top = dom.AppendChild(dom.Root().get(), u"tr", false, -1, -1, ttOpenTag);
            ComPtr<IDOMNode> parent = top;
            for (int i = 0; i < nodes; ++i) {
              const auto made = dom.AppendChild(parent.get(), u"td", false, -1, -1, ttOpenTag);
              if (!deep) continue;
              // Its attribute waits in the pending nodes below its content.
              dom.AddAttribute(made.get(), nullptr, u"id", u"\"i\"", 0, 6);
              dom.AppendChild(parent.get(), u"x", false, -1, -1, ttText);
              dom.AppendChild(parent.get(), u"td", true, -1, -1, ttCloseTag);
              parent = made;
            }
            parent = nullptr;
            TMLDOM::FreeNode(top);
          },
          3);
      EXPECT_FALSE(top);
    }
    EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
  }
}

// A document's nodes live in its arena. Each kind of node, with lists of
// its own, held past the end of its document (as an undo step or a view may
// hold one) stays whole, as the document's end leaves it: its name, value
// and place, its lists let go. The room of nodes let go is taken again by
// nodes of the same size, so that adding and removing nodes over a long
// session takes no more room than the document held at most.
TEST(MLDOM, NodesOutliveTheirDocumentAndTheirRoomIsTakenAgain) {
  struct TCase {
    const char* what;
    TTagType kind;
    const char16_t* name;
  };
  const TCase cases[] = {
      {"element", ttOpenTag, u"div"},  {"element written self-closed", ttSingleTag, u"br"},
      {"end tag", ttCloseTag, u"div"}, {"text", ttText, u"some text longer than a string keeps in place"},
      {"comment", ttComment, u"note"}, {"attribute", ttAttribute, u"class"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IDOMNode> kept;
    ComPtr<IDOMNode> child;
    ComPtr<IDOMNode> marker;
    {
      TMLDOM dom;
      const auto holder = dom.AppendChild(dom.Root().get(), u"p", false, 0, 3, ttOpenTag);
      kept = dom.AppendChild(holder.get(), c.name, false, 3, 9, c.kind);
      if (c.kind != ttAttribute) {
        // Lists of its own, in blocks beyond their first item.
        for (int i = 0; i < 5; ++i) {
          child = dom.AppendChild(kept.get(), u"span", false, -1, -1, ttOpenTag);
          marker = dom.AddMarker(kept.get(), u"quor_clone", rtl::IntToStr(i));
        }
        kept->Set_OpeningNode(holder.get());
        EXPECT_EQ((*kept->Get_Children())[4], child);
      }
      kept->Set_NodeValue("\"a value longer than sixteen bytes\"");
      // Its list alone holds the node let go.
      const IDOMNode* place = dom.AppendChild(holder.get(), c.name, false, -1, -1, c.kind).get();
      TNodeList& list = *(c.kind == ttAttribute ? holder->Get_Attributes() : holder->Get_Children());
      list.Delete(list.Count() - 1);
      EXPECT_EQ(dom.AppendChild(holder.get(), c.name, false, -1, -1, c.kind).get(), place);
    }
    EXPECT_EQ(kept->Get_Name(), c.name);
    EXPECT_EQ(kept->Get_OffsetStart(), 3);
    EXPECT_EQ(kept->Get_NodeValue(), "\"a value longer than sixteen bytes\"");
    EXPECT_EQ(kept->ChildCount(), 0);
    EXPECT_EQ(kept->AttributeCount(), 0);
    if (c.kind != ttAttribute) {
      EXPECT_EQ(child->Get_Name(), u"span");
      EXPECT_EQ(marker->Get_NodeValue(), "4");
    }
  }
}

// A text or a comment keeps its content as UTF-8: the writers read those
// bytes, Get_Name the same content converted, before and after a change of
// it, also one to its own converted copy.
TEST(MLDOM, ContentReadsBackAsSetInEitherForm) {
  // Long content lies in the document's arena up to its largest block, then
  // on the heap: these change from one to the other with the "!" added.
  const std::u16string largest(255, u'l');
  const std::u16string atLargest(256, u'm');
  const std::u16string_view texts[] = {
      u"",      u"a",      u" text & more\n  on a second line ", u"中文 text", u"\U0001F600 x", u"ends in an accent é",
      largest, atLargest,
  };
  TMLDOM dom;
  for (const TTagType kind : {ttText, ttComment}) {
    for (const std::u16string_view text : texts) {
      SCOPED_TRACE(rtl::StringToUtf8(text));
      const auto node = dom.AppendChild(dom.Root().get(), text, false, -1, -1, kind);
      std::string scratch;
      EXPECT_EQ(node->NameAsUtf8(scratch), rtl::StringToUtf8(text));
      EXPECT_EQ(node->Get_Name(), text);
      EXPECT_EQ(node->NameAsUtf8(scratch), rtl::StringToUtf8(text));
      node->Set_Name(node->Get_Name() + u"!");
      EXPECT_EQ(node->Get_Name(), String(text) + u"!");
      node->Set_Name(node->Get_Name());
      EXPECT_EQ(node->NameAsUtf8(scratch), rtl::StringToUtf8(text) + "!");
      EXPECT_EQ(node->Get_Name(), String(text) + u"!");
    }
  }
  // An element's name comes converted.
  std::string scratch;
  EXPECT_EQ(dom.AppendChild(dom.Root().get(), u"Div", false, -1, -1, ttOpenTag)->NameAsUtf8(scratch), "Div");
}

// A text read as the system's string is kept so in its own place, beside
// whatever else it holds (a document type's attributes, a line given it):
// read either way first, its content, hash and the rest read back as set in
// both forms, and follow each change of the content.
TEST(MLDOM, ContentReadsBackInBothFormsBesideItsOtherParts) {
  for (const bool convertedFirst : {true, false}) {
    SCOPED_TRACE(convertedFirst ? "converted first" : "converted last");
    TMLDOM dom;
    const auto text = dom.AppendChild(dom.Root().get(), u"Some 中文 and more", false, 4, 15, ttDocType);
    std::string scratch;
    if (convertedFirst) {
      EXPECT_EQ(text->Get_Name(), u"Some 中文 and more");
    }
    dom.AddAttribute(text.get(), nullptr, u"PUBLIC", u"", 6, 12);
    text->Set_Row(7);
    EXPECT_EQ(text->NameAsUtf8(scratch), "Some 中文 and more");
    EXPECT_EQ(text->Get_Name(), u"Some 中文 and more");
    EXPECT_EQ(text->NameAsUtf8(scratch), "Some 中文 and more");
    EXPECT_EQ(text->Get_Hash(), markup::Hash(u"some 中文 AND more"));
    text->Set_Name(u"other");
    EXPECT_EQ(text->NameAsUtf8(scratch), "other");
    EXPECT_EQ(text->Get_Hash(), markup::Hash(u"other"));
    EXPECT_EQ(text->AttributeCount(), 1);
    EXPECT_EQ(text->Get_Row(), 7);
    text->Reset();
    EXPECT_EQ(text->Get_Name(), u"");
    EXPECT_EQ(text->NameAsUtf8(scratch), "");
    EXPECT_EQ(text->Get_Hash(), 0);
    EXPECT_EQ(text->AttributeCount(), 1);
  }
}

// Reading a text as the system's string leaves the bytes the writers read as
// they were, bytes that convert back otherwise (a lone surrogate's) too.
TEST(MLDOM, ReadingContentConvertedLeavesItsBytes) {
  TMLDOM dom;
  for (const std::u16string_view content : {u"plain", u"中文 \U0001F600", u"a \xD800 b", u"\xDC00"}) {
    const auto text = dom.AppendChild(dom.Root().get(), content, false, -1, -1, ttText);
    std::string scratch;
    const std::string bytes(text->NameAsUtf8(scratch));
    const String converted = text->Get_Name();
    EXPECT_EQ(text->NameAsUtf8(scratch), bytes);
    EXPECT_EQ(text->Get_Name(), converted);
    EXPECT_EQ(text->Get_Hash(), markup::Hash(converted));
  }
}

}  // namespace
}  // namespace markdesk
