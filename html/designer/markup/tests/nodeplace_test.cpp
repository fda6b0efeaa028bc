// A node's place in the page and in the tree: the offsets and the level read
// back as set, whichever way each node kind keeps them (a start as its
// distance before the end, an attribute's end as its distance after the
// start, a text's or an end tag's level as its parent's next) and however
// far apart the numbers lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "html/designer/markup/mldom.h"

namespace markdesk {
namespace {

constexpr TTagType kKinds[] = {ttOpenTag, ttCloseTag, ttText, ttComment, ttAttribute};

std::string KindName(TTagType Kind) {
  return std::to_string(static_cast<int>(Kind));
}

// Pairs that fit in a node's spare bits and pairs that do not: far apart,
// the wrong way round, one of them missing, at the ends of the range.
struct TPlaceCase {
  Integer Start;
  Integer End;
};
constexpr TPlaceCase kPlaces[] = {
    {10, 16},         {-1, -1},       {-1, 40},        {7, -1},          {0, 0},
    {5000, 9093},     {5000, 9094},   {0, 8189},       {0, 8190},        {100, 1000000},
    {20, 5},          {INT32_MAX - 5, INT32_MAX},      {0, INT32_MAX},   {INT32_MAX, -1},
};

// Every pair reads back as set, on a node made with it and on one given it
// later, start first or end first; changing one leaves the other.
TEST(NodePlace, OffsetsReadBackAsSetOnEveryKind) {
  TMLDOM dom;
  const ComPtr<IDOMNode> element = dom.AppendChild(dom.Root().get(), u"div", false, 0, 5, ttOpenTag);
  for (const TTagType kind : kKinds) {
    for (const TPlaceCase& place : kPlaces) {
      SCOPED_TRACE(KindName(kind) + ": " + std::to_string(place.Start) + ".." + std::to_string(place.End));
      const ComPtr<IDOMNode> made = dom.AppendChild(element.get(), u"x", false, place.Start, place.End, kind);
      EXPECT_EQ(made->Get_OffsetStart(), place.Start);
      EXPECT_EQ(made->Get_OffsetEnd(), place.End);
      for (const bool startFirst : {true, false}) {
        const ComPtr<IDOMNode> given = dom.AppendChild(element.get(), u"y", false, -1, -1, kind);
        if (startFirst) given->Set_OffsetStart(place.Start);
        given->Set_OffsetEnd(place.End);
        if (!startFirst) given->Set_OffsetStart(place.Start);
        EXPECT_EQ(given->Get_OffsetStart(), place.Start);
        EXPECT_EQ(given->Get_OffsetEnd(), place.End);
        // Each of the other pairs' numbers, one at a time.
        for (const TPlaceCase& other : kPlaces) {
          const Integer end = given->Get_OffsetEnd();
          given->Set_OffsetStart(other.Start);
          EXPECT_EQ(given->Get_OffsetStart(), other.Start);
          EXPECT_EQ(given->Get_OffsetEnd(), end);
          const Integer start = given->Get_OffsetStart();
          given->Set_OffsetEnd(other.End);
          EXPECT_EQ(given->Get_OffsetEnd(), other.End);
          EXPECT_EQ(given->Get_OffsetStart(), start);
        }
      }
      made->Reset();
      EXPECT_EQ(made->Get_OffsetStart(), -1);
      EXPECT_EQ(made->Get_OffsetEnd(), -1);
    }
  }
}

// A node's level is its parent's next as it is made; one given another
// keeps that, and one given none (or reset) has none, also where the next
// of its parent's would be the level given.
TEST(NodePlace, LevelsReadBackAsSet) {
  TMLDOM dom;
  const ComPtr<IDOMNode> outer = dom.AppendChild(dom.Root().get(), u"div", false, 0, 5, ttOpenTag);
  const ComPtr<IDOMNode> inner = dom.AppendChild(outer.get(), u"p", false, 5, 8, ttOpenTag);
  for (const TTagType kind : {ttOpenTag, ttCloseTag, ttText, ttComment}) {
    SCOPED_TRACE(KindName(kind));
    const ComPtr<IDOMNode> node = dom.AppendChild(inner.get(), u"x", false, 8, 9, kind);
    EXPECT_EQ(node->Get_Level(), inner->Get_Level() + 1);
    for (const Integer level : {7, 0, -1, 2, 3000000, inner->Get_Level() + 1}) {
      node->Set_Level(level);
      EXPECT_EQ(node->Get_Level(), level);
    }
    node->Set_Level(9);
    node->Reset();
    EXPECT_EQ(node->Get_Level(), -1);
    // Reset, it has no parent: the level of a node without one is 0.
    node->Set_Level(0);
    EXPECT_EQ(node->Get_Level(), 0);
  }
  // The root and a node made on its own.
  EXPECT_EQ(dom.Root()->Get_Level(), 0);
  EXPECT_EQ(dom.NewNode(u"holder", inner.get())->Get_Level(), -1);
}

}  // namespace
}  // namespace markdesk
