/*
 * Divides the tag editor's text into the body's top-level elements and keeps their offsets and ID
 * counts current while single elements are edited. Make fills the parts from the parsed nodes and
 * fails unless they pair off with the body's element children. Then PartAround finds the part an
 * edit lies in, IDsStayOwn tests its IDs against the remaining text, and Replace records the new
 * length, name and IDs. The searches rely on the parts standing in text order.
 */
#include "html/designer/htmltageditoroutline.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/webutils.h"

namespace markdesk {

namespace {

// Where the text of the element Node, starting at Start, begins: the
// white space its layout marker says the build took from before its start
// tag goes with it; -1 where the text before it does not hold that.
Integer LeadOf(IDOMNode& Node, Integer Start, std::string_view Text) {
  ComPtr<IDOMNode> marker;
  if (Node.FindAttribute(u"quor_wsp", marker) < 0) return Start;
  const std::string value = marker->Get_NodeValue();
  // "." stands for no white space at all.
  if (value == ".") return Start;
  // The decoded white space is measured in UTF-8 bytes to match Text. With Start 10 and a value of
  // %20%20 the lead is 8, provided bytes 8 and 9 are both spaces.
  const std::string blank = rtl::StringToUtf8(rtl::HTTPDecode(rtl::Utf8ToString(value)));
  const Integer lead = Start - static_cast<Integer>(blank.size());
  if (lead < 0 || Text.substr(static_cast<std::size_t>(lead), blank.size()) != blank) return -1;
  return lead;
}

// The nodes a top-level construct of Text becomes: an element (none for a
// text or a comment), with its end tag when it has one right after it;
// false for any other construct.
bool ReadTopLevel(const TNodeList& Nodes, std::string_view Text, Integer& At, TTagEditorOutline::TPart& Part,
                  bool& IsElement) {
  IDOMNode* node = Nodes[At].get();
  IsElement = false;
  switch (node->Get_TagType()) {
    case ttText:
    case ttComment:
      return true;
    case ttOpenTag:
    case ttSingleTag:
      break;
    default:
      return false;
  }
  if (node->Get_OffsetStart() < 0) return false;
  IsElement = true;
  const Integer start = node->Get_OffsetStart();
  const Integer lead = LeadOf(*node, start, Text);
  Part = {lead < 0 ? start : lead, start, -1, node->Get_Name(), {}};
  if (At + 1 < Nodes.Count()) {
    IDOMNode* next = Nodes[At + 1].get();
    if (next->Get_TagType() == ttCloseTag && next->Get_OpeningNode().get() == node && next->Get_OffsetEnd() > 0) {
      // An element whose own text cannot be told is not rebuilt alone.
      if (lead >= 0) Part.End = next->Get_OffsetEnd();
      // The end tag is stepped over even when the lead is unknown; otherwise the next call would
      // meet it as a construct of its own and the whole outline would fail.
      ++At;
    }
  }
  return true;
}

}  // namespace

browser::Element* ElementChild(const browser::Element& Body, std::size_t Index) {
  for (std::size_t i = 0; i < Body.ChildCount(); ++i) {
    browser::Element* e = Body.Child(i)->AsElement();
    if (e == nullptr) continue;
    if (Index == 0) return e;
    --Index;
  }
  return nullptr;
}

bool TTagEditorOutline::Make(IDOMNode& Root, std::string_view Text, const std::vector<TFoundID>& Found,
                             const browser::Element& Body) {
  Clear();
  if (const TNodeList* nodes = Root.Get_Children()) {
    for (Integer at = 0; at < nodes->Count(); ++at) {
      TPart part;
      bool isElement = false;
      if (!ReadTopLevel(*nodes, Text, at, part, isElement)) {
        Clear();
        return false;
      }
      if (isElement) parts_.push_back(std::move(part));
    }
  }
  // A part's index must also be that of its body child, so a surplus, a shortage or a differing
  // name empties the outline.
  std::size_t index = 0;
  for (std::size_t i = 0; i < Body.ChildCount(); ++i) {
    const browser::Element* e = Body.Child(i)->AsElement();
    if (e == nullptr) continue;
    if (index == parts_.size() || !rtl::SameText(e->TagName(), parts_[index].Name)) {
      Clear();
      return false;
    }
    ++index;
  }
  if (index != parts_.size()) {
    Clear();
    return false;
  }
  // An ID in an element whose End is -1 is counted but listed in no part, so IDsStayOwn takes it
  // as held elsewhere.
  for (const TFoundID& id : Found) {
    ++idCounts_[id.Value];
    const auto after = std::upper_bound(parts_.begin(), parts_.end(), id.Offset,
                                        [](Integer Offset, const TPart& P) { return Offset < P.Start; });
    if (after != parts_.begin() && id.Offset < std::prev(after)->End) std::prev(after)->IDs.push_back(id.Value);
  }
  return true;
}

void TTagEditorOutline::Clear() {
  parts_.clear();
  idCounts_.clear();
}

std::size_t TTagEditorOutline::PartAround(Integer From, Integer To) const {
  // Searching for From - 1 picks the last part that starts before From. In a part from 10 to 30,
  // From 11 with To 29 is inside, while From 10 or To 30 gives npos.
  const auto after = std::upper_bound(parts_.begin(), parts_.end(), From - 1,
                                      [](Integer Offset, const TPart& P) { return Offset < P.Start; });
  if (after == parts_.begin()) return npos;
  const TPart& part = *std::prev(after);
  if (part.Start >= From || To >= part.End) return npos;
  return static_cast<std::size_t>(std::prev(after) - parts_.begin());
}

bool TTagEditorOutline::IDsStayOwn(std::size_t Index, const std::vector<String>& IDs) const {
  std::map<String, Integer, TTextLess> own;
  for (const String& id : parts_[Index].IDs) ++own[id];
  const auto elsewhere = [&](const String& Id) {
    const auto total = idCounts_.find(Id);
    const auto mine = own.find(Id);
    // A total of 2 with 1 in this part leaves 1 elsewhere, which makes the answer false.
    return (total != idCounts_.end() ? total->second : 0) - (mine != own.end() ? mine->second : 0) > 0;
  };
  return std::none_of(parts_[Index].IDs.begin(), parts_[Index].IDs.end(), elsewhere) &&
         std::none_of(IDs.begin(), IDs.end(), elsewhere);
}

void TTagEditorOutline::Replace(std::size_t Index, Integer Delta, const String& Name, std::vector<String> IDs) {
  TPart& part = parts_[Index];
  for (const String& id : part.IDs) {
    // The entry is known to exist, since Make and Replace count each ID they store in a part.
    if (const auto total = idCounts_.find(id); --total->second == 0) idCounts_.erase(total);
  }
  for (const String& id : IDs) ++idCounts_[id];
  part.End += Delta;
  part.Name = Name;
  part.IDs = std::move(IDs);
  for (std::size_t i = Index + 1; i < parts_.size(); ++i) {
    parts_[i].Lead += Delta;
    parts_[i].Start += Delta;
    // An End of -1 is a mark and not an offset, so shifting it would make the element look
    // rebuildable.
    if (parts_[i].End >= 0) parts_[i].End += Delta;
  }
}

}  // namespace markdesk
