// What the builder encodes so that the browser in edit mode keeps it, and
// decodes again when the page comes back: "#" tags, conditional comments,
// server comments, constructs kept as written, repeated attributes, the
// carriage returns of CR LF line breaks in text and values, and the
// formatting elements a page leaves open.
#include <vector>

#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/markernames.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

const rtl::TReplaceFlags kAll{rtl::TReplaceFlag::rfReplaceAll};
// A construct kept as written travels through the browser as a comment that
// holds it encoded: the browser would make a comment of a processing
// instruction or a declaration in the page anyway, or drop it.
constexpr std::u16string_view kRawComment = u"quor_raw:";
// The browser keeps the first of two attributes of one name; the later ones
// travel under a marker name that holds their own: "quor_repeat", the how
// many-th it is, "_" and the encoded name.
constexpr std::u16string_view kRepeatedAttribute = u"quor_repeat";
constexpr std::u16string_view kEncodedName = u"QUOR_ENCODED42";
constexpr std::u16string_view kCRLF = builder::kCRLFMarker;
constexpr std::u16string_view kCRReference = u"quor_crref";
constexpr std::u16string_view kCR = u"\r";
constexpr std::u16string_view kCRSpelled = u"&#13;";

// How Text breaks its lines.
struct TLineBreaks {
  bool crlf = false;    // some CR LF
  bool other = false;   // some line feed or carriage return alone
  bool loneCR = false;  // some carriage return alone
};

void CountLineBreaks(StringView Text, TLineBreaks& Breaks) {
  for (std::size_t i = Text.find_first_of(u"\r\n"); i != StringView::npos; i = Text.find_first_of(u"\r\n", i + 1)) {
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') {
      Breaks.crlf = true;
      ++i;
    } else {
      Breaks.other = true;
      Breaks.loneCR = Breaks.loneCR || Text[i] == u'\r';
    }
  }
}

}  // namespace

void TMLDOMBuilder::EncodeNode(IDOMNode* Node) {
  // A comment is read as the node keeps it, in UTF-8: most stay as they
  // are, and a converted copy would stay on each.
  if (Node->Get_TagType() == ttComment) {
    std::string scratch;
    if (Node->NameAsUtf8(scratch).starts_with('[')) {
      Node->Set_Name(u"[*" + Node->Get_Name().substr(1));
      ++EncodeCount;
    }
    return;
  }
  const String name = Node->Get_Name();
  switch (Node->Get_TagType()) {
    case ttOpenTag:
    case ttSingleTag:
      // The hash stays that of the name the page writes, so that the end
      // tag finds its element.
      if (!name.empty() && name[0] == u'#') {
        AddMarker(Node, u"QUOR_ENCODEDNAME42", EncodeMarkerText(name));
        Node->Set_Name(String(kEncodedName));
        ++EncodeCount;
      } else {
        CarryName(Node);
      }
      break;
    case ttCloseTag:
      if (const ComPtr<IDOMNode> opening = Node->Get_OpeningNode();
          opening && !name.empty() && name[0] == u'#' && opening->Get_Name() == kEncodedName) {
        Node->Set_Name(String(kEncodedName));
        ++EncodeCount;
      } else {
        CarryName(Node);
      }
      break;
    case ttOther:
      Node->Set_TagType(ttComment);
      Node->Set_Name(String(kRawComment) + EncodeMarkerText(name));
      ++EncodeCount;
      break;
    case ttServerComment:
      if (!name.empty()) {
        Node->Set_Name(
            rtl::StringReplace(rtl::StringReplace(name, u"<%", u"<quor_enc%", kAll), u"%>", u"%quor_enc>", kAll));
        ++EncodeCount;
      }
      break;
    default:
      break;
  }
}

void TMLDOMBuilder::CarryName(IDOMNode* Node) {
  // The hash stays that of the name the page writes, so that the end tag
  // finds its element.
  if (String carried = CarriedName(Node->Get_Name()); carried != Node->Get_Name()) {
    Node->Set_Name(carried);
    ++EncodeCount;
  }
}

void TMLDOMBuilder::DecodeNode(IDOMNode* Node) {
  // Read in place, at every node of the page: each branch is done with it
  // before it renames the node.
  const String& name = Node->Get_Name();
  switch (Node->Get_TagType()) {
    case ttComment:
      if (name.size() > 1 && name.starts_with(u"[*")) {
        Node->Set_Name(u"[" + name.substr(2));
        ++EncodeCount;
      } else if (name.starts_with(kRawComment)) {
        if (const std::optional<String> text = DecodeMarkerText(StringView(name).substr(kRawComment.size()))) {
          Node->Set_TagType(ttOther);
          Node->Set_Name(*text);
          ++EncodeCount;
        }
      }
      break;
    case ttOpenTag:
    case ttSingleTag: {
      ComPtr<IDOMNode> original;
      if (!SameName(name, kEncodedName) || Node->FindAttribute(u"QUOR_ENCODEDNAME42", original) < 0) break;
      const String encoded = StripQuotes(rtl::Utf8ToString(original->Get_NodeValue()));
      RemoveAttribute(Node, u"QUOR_ENCODEDNAME42");
      const std::optional<String> restored = DecodeMarkerText(encoded);
      if (!restored || restored->empty()) break;
      // The hash stays that of the name the end tag is written with.
      Node->Set_Name(*restored);
      ++EncodeCount;
      break;
    }
    case ttCloseTag:
      if (const ComPtr<IDOMNode> opening = Node->Get_OpeningNode();
          opening && SameName(name, kEncodedName) && !SameName(opening->Get_Name(), kEncodedName)) {
        Node->Set_Name(opening->Get_Name());
        ++EncodeCount;
      }
      break;
    case ttServerComment:
      if (!name.empty()) {
        Node->Set_Name(
            rtl::StringReplace(rtl::StringReplace(name, u"<quor_enc%", u"<%", kAll), u"%quor_enc>", u"%>", kAll));
        ++EncodeCount;
      }
      break;
    default:
      break;
  }
}

void TMLDOMBuilder::EncodeRepeat(IDOMNode* Attribute, Integer Occurrence) {
  Attribute->Set_Name(String(kRepeatedAttribute) + rtl::IntToStr(Occurrence) + u"_" +
                      EncodeMarkerText(Attribute->Get_Name()));
  ++EncodeCount;
}

void TMLDOMBuilder::DecodeRepeat(IDOMNode* Attribute) {
  if (!StartsWithText(Attribute->Get_Name(), kRepeatedAttribute)) return;
  const std::size_t separator = Attribute->Get_Name().find(u'_', kRepeatedAttribute.size());
  if (separator == String::npos) return;
  const std::optional<String> name = DecodeMarkerText(StringView(Attribute->Get_Name()).substr(separator + 1));
  if (!name || name->empty()) return;
  Attribute->Set_Name(*name);
  Attribute->Set_Hash(markup::Hash(*name));
  ++EncodeCount;
}

void TMLDOMBuilder::MarkCarriageReturns() {
  std::vector<IDOMNode*> pending{dom_.Root().get()};
  while (!pending.empty()) {
    IDOMNode* node = pending.back();
    pending.pop_back();
    TLineBreaks breaks;
    if (TNodeList* attributes = node->Get_Attributes()) {
      for (const ComPtr<IDOMNode>& a : *attributes) {
        if (!IsMarkerName(a->Get_Name())) CountLineBreaks(rtl::Utf8ToString(a->Get_NodeValue()), breaks);
      }
    }
    if (TNodeList* children = node->Get_Children()) {
      for (const ComPtr<IDOMNode>& child : *children) {
        if (child->Get_TagType() == ttText) {
          CountLineBreaks(child->Get_Name(), breaks);
        } else if (child->ChildCount() > 0 || child->AttributeCount() > 0) {
          pending.push_back(child.get());
        }
      }
    }
    if (breaks.crlf && !breaks.other && node != dom_.Root().get()) AddMarker(node, kCRLF, u"true");
    if (((breaks.crlf && breaks.other) || breaks.loneCR) && node != dom_.Root().get()) SpellCarriageReturns(node);
  }
}

void TMLDOMBuilder::SpellCarriageReturns(IDOMNode* Element) {
  // A browser makes every line end a line feed, but reads a carriage return
  // written as a reference as one, in text and values; script and style
  // take no references.
  const String name = Element->Get_Name();
  const bool rawText = SameName(name, u"script") || SameName(name, u"style");
  if (TNodeList* attributes = Element->Get_Attributes()) {
    for (const ComPtr<IDOMNode>& a : *attributes) {
      if (IsMarkerName(a->Get_Name())) continue;
      a->Set_NodeValue(
          rtl::StringToUtf8(rtl::StringReplace(rtl::Utf8ToString(a->Get_NodeValue()), kCR, kCRSpelled, kAll)));
    }
  }
  if (TNodeList* children = Element->Get_Children(); children && !rawText) {
    for (const ComPtr<IDOMNode>& child : *children) {
      if (child->Get_TagType() == ttText) child->Set_Name(rtl::StringReplace(child->Get_Name(), kCR, kCRSpelled, kAll));
    }
  }
  AddMarker(Element, kCRReference, u"true");
  ++EncodeCount;
}

bool TMLDOMBuilder::SpellsCarriageReturns(IDOMNode* Element) {
  ComPtr<IDOMNode> marker;
  return DOMEncoding == deDecode && MayHoldMarker(kCRReferenceMarkerBit) && Element &&
         Element->FindAttribute(kCRReference, marker) >= 0;
}

String TMLDOMBuilder::WithCarriageReturns(StringView Text) {
  return rtl::StringReplace(Text, kCRSpelled, kCR, kAll);
}

void TMLDOMBuilder::MarkFormattingLeftOpen() {
  Integer number = 0;
  for (const ComPtr<IDOMNode>& element : formattingElements_) {
    if (!element->Get_Closed() || copiedByTheBrowser_.contains(element.get()))
      AddMarker(element.get(), kCloneMarker, rtl::IntToStr(++number));
  }
  formattingElements_.clear();
  copiedByTheBrowser_.clear();
}

void TMLDOMBuilder::NoteClone(IDOMNode* Element) {
  ComPtr<IDOMNode> marker;
  if (MayHoldMarker(kCloneMarkerBit) && Element->FindAttribute(kCloneMarker, marker) >= 0)
    cloneOrigins_.try_emplace(marker->Get_NodeValue(), Element);
}

IDOMNode* TMLDOMBuilder::LineBreaksOwner(IDOMNode* Element) {
  while (Element && Element->Get_Parent() && !OwnsLineBreaks(Element)) Element = Element->Get_Parent().get();
  return Element;
}

bool TMLDOMBuilder::OwnsLineBreaks(IDOMNode* Element) {
  // The browser's own html, head or body holds text the page wrote right in
  // the element around it.
  if (DOMEncoding == deDecode && builder::IsNameIn(Element->Get_Name(), builder::kPageTags) &&
      !builder::HasAttribute(Element, u"quor_tagcase"))
    return false;
  ComPtr<IDOMNode> marker;
  if (!MayHoldMarker(kCloneMarkerBit) || Element->FindAttribute(kCloneMarker, marker) < 0 ||
      builder::HasAttribute(Element, u"quor_closetagfmt"))
    return true;
  const auto origin = cloneOrigins_.find(marker->Get_NodeValue());
  return origin == cloneOrigins_.end() || origin->second == Element;
}

bool TMLDOMBuilder::MarkCarriageReturns(StringView Text) {
  TLineBreaks breaks;
  CountLineBreaks(Text, breaks);
  if (breaks.crlf && !breaks.other) dom_.AppendChild(currentNode_.get(), kCRLF, true, -1, -1, ttSingleTag);
  // As an element's text is spelled with references.
  return (breaks.crlf && breaks.other) || breaks.loneCR;
}

bool TMLDOMBuilder::RestoreCarriageReturns() {
  if (!SameName(tagName_, kCRLF)) return false;
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  TNodeList* children = currentNode_->Get_Children();
  if (children && !children->Empty() && children->Last()->Get_TagType() == ttText) {
    children->Last()->Set_Name(WithCRLF(children->Last()->Get_Name()));
    ++EncodeCount;
  }
  return true;
}

bool TMLDOMBuilder::BreaksWithCRLF(IDOMNode* Element) {
  ComPtr<IDOMNode> marker;
  return DOMEncoding == deDecode && MayHoldMarker(kCRLFMarkerBit) && Element &&
         Element->FindAttribute(kCRLF, marker) >= 0;
}

unsigned TMLDOMBuilder::MarkerBit(StringView Name) {
  return SameName(Name, kCRLF)          ? kCRLFMarkerBit
         : SameName(Name, kCRReference) ? kCRReferenceMarkerBit
         : SameName(Name, kCloneMarker) ? kCloneMarkerBit
                                        : 0;
}

unsigned TMLDOMBuilder::MarkersIn(std::string_view Page) {
  constexpr std::string_view kPrefix = "quor_";
  const auto sameAt = [&](std::size_t At, std::string_view Lower) {
    if (Page.size() - At < Lower.size()) return false;
    for (std::size_t i = 0; i < Lower.size(); ++i)
      if ((Page[At + i] | 0x20) != Lower[i] && Page[At + i] != Lower[i]) return false;
    return true;
  };
  unsigned found = 0;
  for (std::size_t at = 0; at < Page.size(); ++at) {
    if ((Page[at] | 0x20) != 'q' || !sameAt(at, kPrefix)) continue;
    const std::size_t name = at + kPrefix.size();
    // Each name an attribute may have in the page: its text holds them all.
    if (sameAt(name, "crlf")) found |= kCRLFMarkerBit;
    if (sameAt(name, "crref")) found |= kCRReferenceMarkerBit;
    if (sameAt(name, "clone")) found |= kCloneMarkerBit;
    if (sameAt(name, "repeat") || found == kAllMarkerBits) return kAllMarkerBits;
    at = name - 1;
  }
  return found;
}

String TMLDOMBuilder::WithCRLF(StringView Text) {
  String text;
  text.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\n' && (i == 0 || Text[i - 1] != u'\r')) text += u'\r';
    text += Text[i];
  }
  return text;
}

}  // namespace markdesk
