#include "html/designer/markup/htmlwriterex.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "html/designer/markup/foreigncontent.h"
#include "html/designer/markup/markernames.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/webutils.h"

namespace markdesk {

namespace {

// The white space that separates attributes, as a browser reads a tag, and
// the "/" it passes over there.
bool IsSpaceBeforeName(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'/';
}

// Value without its quotes, as StripQuotes gives it, but as a part of
// Value: the writer reads a marker or two on every tag, where a copy of each
// would cost more than the reading.
std::string_view Unquoted(std::string_view Value) {
  if (Value.size() < 2) return Value;
  if (Value.front() == '"' || Value.front() == '\'') Value.remove_prefix(1);
  if (!Value.empty() && (Value.back() == '"' || Value.back() == '\'')) Value.remove_suffix(1);
  return Value;
}

// The text of a marker, decoded; empty without the marker or with a value
// that does not decode. A value with nothing encoded in it (no "%", no "+"),
// as a tag's spelling mostly is, is its own text.
String DecodedMarker(IDOMNode* Marker) {
  if (!Marker) return String();
  const std::string held = Marker->Get_NodeValue();
  const std::string_view value = Unquoted(held);
  if (value.find_first_of("%+") == std::string::npos) return rtl::Utf8ToString(value);
  return DecodeMarkerText(rtl::Utf8ToString(value)).value_or(String());
}

// A marker's value without its quotes; empty without the marker.
String MarkerText(IDOMNode* Marker) {
  return Marker ? StripQuotes(rtl::Utf8ToString(Marker->Get_NodeValue())) : String();
}

bool IsCaretMarker(IDOMNode* Node) {
  return SameName(Node->Get_Name(), u"quor_caretpos");
}

// Whether a browser reads a NUL in the text right in Element as U+FFFD: in
// svg and math it does, but in their elements that hold HTML, where it drops
// it as in HTML's own. Those elements hold HTML only in their own language
// (an mi keeps an mglyph math's), and an svg or math start tag begins that language only in HTML (an svg
// one in an annotation too): in the other language it is one of its own.
bool ReadsNulAsReplacement(IDOMNode* Element) {
  const auto in = [](StringView Name, const auto& List) {
    return std::any_of(std::begin(List), std::end(List), [&](std::u16string_view n) { return SameName(Name, n); });
  };
  std::vector<IDOMNode*> path;
  for (; Element; Element = Element->Get_Parent().get()) path.push_back(Element);
  enum { kHtml, kSvg, kMath } language = kHtml;
  bool holdsHtml = false;
  bool annotation = false;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const String& name = (*it)->Get_Name();
    const bool keptMath = language == kMath && holdsHtml && !annotation && in(name, kMathInMathText);
    if ((language == kHtml || holdsHtml || (annotation && SameName(name, u"svg"))) && !keptMath)
      language = SameName(name, u"svg") ? kSvg : SameName(name, u"math") ? kMath : kHtml;
    annotation = language == kMath && SameName(name, u"annotation-xml");
    holdsHtml = language == kSvg ? in(name, kHtmlInSvg)
                : language == kMath
                    ? in(name, kHtmlInMath) ||
                          (annotation && IsHtmlEncoding(DecodedMarker(THTMLWriterEx::AttributeNamed(*it, u"encoding"))))
                    : false;
  }
  return language != kHtml && !holdsHtml;
}

// Whether a browser drops a line feed right after Element's start tag: a
// pre, listing or textarea of HTML's (elsewhere, where a NUL reads as
// U+FFFD, such a name is no element of HTML's).
bool DropsFirstLineFeed(IDOMNode* Element) {
  static constexpr std::u16string_view kDropping[] = {u"pre", u"listing", u"textarea"};
  return Element &&
         std::any_of(std::begin(kDropping), std::end(kDropping),
                     [&](std::u16string_view n) { return SameName(Element->Get_Name(), n); }) &&
         !ReadsNulAsReplacement(Element);
}

// Whether the text run ending at Marker begins its element's content.
bool BeginsItsElement(IDOMNode* Marker) {
  ComPtr<IDOMNode> before = TMLDOM::PreviousSibling(Marker);
  while (before && (before->Get_TagType() == ttText || IsCaretMarker(before.get()) ||
                    (before->Get_TagType() == ttComment && before->Get_Name() == kTextCutComment)))
    before = TMLDOM::PreviousSibling(before.get());
  return !before;
}

// A tag's attributes by name, letter case ignored, for the names its layout
// marker lists in turn: one pass over the attributes files each under its
// name, so that a tag of many attributes costs no search per name. One is
// kept for the writing of every tag (Of), its room taken again each time.
class TAttributesByName {
 public:
  static TAttributesByName& Of(IDOMNode* Node) {
    thread_local TAttributesByName byName;
    byName.Read(Node);
    return byName;
  }

  // The index of the next attribute named Name after the one taken for that
  // name last, the first at first; -1 when none is left.
  Integer Take(StringView Name) {
    if (entries_.empty()) return -1;
    const Integer first = Slot(Name);
    if (first < 0) return -1;
    TEntry& name = entries_[static_cast<std::size_t>(first)];
    name.listed = true;
    const Integer at = name.taken == kBeforeFirst ? first
                       : name.taken == kPastLast  ? -1
                                                  : entries_[static_cast<std::size_t>(name.taken)].next;
    name.taken = at < 0 ? kPastLast : at;
    return at;
  }

  // Whether the layout listed the name of the attribute at Index.
  bool Listed(Integer Index) const {
    return entries_[static_cast<std::size_t>(entries_[static_cast<std::size_t>(Index)].first)].listed;
  }

 private:
  static constexpr Integer kBeforeFirst = -1;
  static constexpr Integer kPastLast = -2;

  struct TEntry {
    StringView name;
    Integer next;   // the next attribute of the same name; -1 after the last
    Integer first;  // the first attribute of the same name
    // Kept on a name's first attribute: the last attribute of the name
    // filed, the one taken last, and whether the layout listed the name.
    Integer last;
    Integer taken;
    bool listed;
  };

  void Read(IDOMNode* Node) {
    const TNodeList* attributes = Node->Get_Attributes();
    const std::size_t count = attributes ? static_cast<std::size_t>(attributes->Count()) : 0;
    entries_.clear();
    if (count == 0) return;
    std::size_t room = 8;
    while (room < 2 * count) room *= 2;
    slots_.assign(room, -1);
    for (std::size_t i = 0; i < count; ++i) {
      const auto index = static_cast<Integer>(i);
      entries_.push_back({(*attributes)[index]->Get_Name(), -1, index, index, kBeforeFirst, false});
      Integer& slot = Slot(entries_.back().name);
      if (slot < 0) {
        slot = index;
        continue;
      }
      TEntry& first = entries_[static_cast<std::size_t>(slot)];
      entries_.back().first = slot;
      entries_[static_cast<std::size_t>(first.last)].next = index;
      first.last = index;
    }
  }

  static std::size_t Hash(StringView Name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char16_t c : Name) hash = (hash ^ (c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
  // The slot of Name's first attribute: -1 in it when the tag has none.
  Integer& Slot(StringView Name) {
    std::size_t at = Hash(Name) & (slots_.size() - 1);
    while (slots_[at] >= 0 && !SameName(entries_[static_cast<std::size_t>(slots_[at])].name, Name))
      at = (at + 1) & (slots_.size() - 1);
    return slots_[at];
  }

  std::vector<Integer> slots_;  // open addressed by name: each name's first attribute
  std::vector<TEntry> entries_;
};

Integer ColumnAfter(StringView Text) {
  const std::size_t lineEnd = Text.find_last_of(u"\r\n");
  return static_cast<Integer>(lineEnd == StringView::npos ? Text.size() : Text.size() - lineEnd - 1);
}

Integer ColumnAfter(std::string_view Text) {
  const std::size_t lineEnd = Text.find_last_of("\r\n");
  return static_cast<Integer>(lineEnd == std::string_view::npos ? Text.size() : Text.size() - lineEnd - 1);
}

// Encoded, a marker's HTTP-encoded text, decoded into Out where it and what
// it encodes are ASCII, as the white space a page writes is: byte for byte,
// with no conversion. False for anything else, which HTTPDecode reads.
bool DecodeAsciiMarker(std::string_view Encoded, std::string& Out) {
  const auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  Out.clear();
  for (std::size_t i = 0; i < Encoded.size(); ++i) {
    char c = Encoded[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%') {
      const int high = i + 1 < Encoded.size() ? hex(Encoded[i + 1]) : -1;
      const int low = i + 2 < Encoded.size() ? hex(Encoded[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    Out += c;
  }
  return true;
}

// Encoded, a marker's HTTP-encoded text in UTF-8, decoded; none where it
// does not decode. Text that is ASCII and encodes ASCII, as a tag's layout
// nearly always does, is decoded byte for byte, with no conversion.
std::optional<String> DecodedText(std::string_view Encoded) {
  if (std::string ascii; DecodeAsciiMarker(Encoded, ascii)) return String(ascii.begin(), ascii.end());
  return DecodeMarkerText(rtl::Utf8ToString(Encoded));
}

// A marker's text decoded into Out, byte for byte, where it and what it
// encodes are ASCII, as a tag's spelling and the white space in a tag nearly
// always are. False without the marker or for anything else, which
// DecodedMarker reads.
bool DecodedAsciiMarker(IDOMNode* Marker, std::string& Out) {
  return Marker && DecodeAsciiMarker(Unquoted(Marker->Get_NodeValue()), Out);
}

// SameName for a name in ASCII and one held.
bool SameName(std::string_view Ascii, StringView Name) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  return Ascii.size() == Name.size() && std::equal(Ascii.begin(), Ascii.end(), Name.begin(), [&](char a, char16_t n) {
           return lower(static_cast<unsigned char>(a)) == lower(n);
         });
}

}  // namespace

THTMLWriterEx::THTMLWriterEx(TMLDOM* DOM) : THTMLWriter(DOM), formatter_(std::make_unique<THTMLFormatter>(DOM)) {}

THTMLWriterEx::~THTMLWriterEx() = default;

void THTMLWriterEx::Produce() {
  formatter_->TagCase = TagCase;
  formatter_->AttrCase = AttrCase;
  formatter_->WrapCol = WrapCol;
  formatter_->StartPage();
  // Nothing of the last page's output carries over to this one.
  caretPos_ = -1;
  hasAttrInfo_ = false;
  currentCol_ = 0;
  sourceBodies_.clear();
  cloneOrigins_.clear();
  cloneLasts_.clear();
  cloneLastsKnown_ = false;
  rowsLeftOpen_.clear();
  textRunFrom_ = std::string::npos;
  // The formatter writes node by node for this writer: it holds none after.
  const rtl::TScopeExit letGo([&] { formatter_->LetGoOfNodes(); });
  THTMLWriter::Produce();
}

void THTMLWriterEx::FormatterHandleNode(IDOMNode* Node) {
  formatter_->WriteProprietaryAttrs = !DecodeWhitespace;
  formatter_->FormatNode(&Out(), currentNode_.get(), Node);
}

bool THTMLWriterEx::WriteFormatting(IDOMNode* Node, TMarker Kind) {
  IDOMNode* const marker = DecodeWhitespace ? Marker(Node, Kind) : nullptr;
  if (!marker) return false;
  const std::string value = marker->Get_NodeValue();
  if (value == "." || value == "\".\"") {
    RemoveMarker(Node, Kind);
    return true;
  }
  // The white space the page wrote, nearly always ASCII.
  if (DecodeAsciiMarker(Unquoted(value), recorded_)) {
    Write(recorded_);
    currentCol_ = ColumnAfter(std::string_view(recorded_));
    return !recorded_.empty();
  }
  String whitespace;
  try {
    whitespace = rtl::HTTPDecode(StripQuotes(rtl::Utf8ToString(value)));
  } catch (const rtl::EConvertError&) {
    RemoveMarker(Node, Kind);
    return false;
  }
  Write(whitespace);
  currentCol_ = ColumnAfter(whitespace);
  return !whitespace.empty();
}

bool THTMLWriterEx::IsTextCut(IDOMNode* Node) const {
  return DecodeWhitespace && Node->Get_TagType() == ttComment && Node->Get_Name() == kTextCutComment;
}

void THTMLWriterEx::FollowTextRun(IDOMNode* Node) {
  const TTagType kind = Node->Get_TagType();
  if (textRunFrom_ == std::string::npos) {
    if (kind == ttText) textRunFrom_ = Out().size();
  } else if (kind != ttText && kind != ttAttribute && !IsCaretMarker(Node) && !IsTextCut(Node)) {
    textRunFrom_ = std::string::npos;
  }
}

void THTMLWriterEx::SpellTextRunAsWritten(const std::optional<String>& Written, IDOMNode* Element, bool Begins,
                                          bool FollowedByText) {
  const std::size_t from = std::exchange(textRunFrom_, std::string::npos);
  if (from == std::string::npos || !Written) return;
  std::size_t caret = caretPos_ >= 0 && static_cast<std::size_t>(caretPos_) >= from
                          ? static_cast<std::size_t>(caretPos_) - from
                          : std::string::npos;
  const std::string page = rtl::StringToUtf8(*Written);
  const std::string_view saved = std::string_view(Out()).substr(from);
  // A browser drops a line feed right after the start tag of pre, listing
  // and textarea, and its markup writes one there before a text that begins
  // with a line feed: neither is the text's. The page's goes back as it
  // wrote it; a text that begins with a line feed of its own gets one before
  // it, as the browser's markup gave it.
  // Where the element spells its carriage returns for the browser, each CR
  // of the saved text is one the browser holds.
  const bool carriageReturnsHeld = AttributeNamed(Element, u"quor_crref") != nullptr;
  std::size_t pageDropped = 0;
  std::size_t savedDropped = 0;
  if (Begins && DropsFirstLineFeed(Element)) {
    pageDropped = LeadingLineFeedSize(page, readings_);
    // Its markup writes no line feed before a CR the text begins with.
    const bool browsersCR = carriageReturnsHeld && saved.starts_with('\r');
    savedDropped = browsersCR ? 0 : LeadingLineFeedSize(saved, readings_);
    if (caret != std::string::npos) caret -= std::min(caret, savedDropped);
  }
  std::string spelled = SpellAsWritten(
      std::string_view(page).substr(pageDropped), saved.substr(savedDropped), FollowedByText, readings_, caret,
      Written->find(u'\0') != String::npos && ReadsNulAsReplacement(Element), false, carriageReturnsHeld);
  if (pageDropped > 0 || (savedDropped > 0 && LeadingLineFeedSize(spelled, readings_) > 0)) {
    const std::string_view lead =
        pageDropped > 0 ? std::string_view(page).substr(0, pageDropped) : saved.substr(0, savedDropped);
    spelled.insert(0, lead);
    if (caret != std::string::npos) caret += lead.size();
  }
  Out().replace(from, std::string::npos, spelled);
  if (caret != std::string::npos) caretPos_ = static_cast<Integer>(from + caret);
}

void THTMLWriterEx::HandleNode(IDOMNode* Node, bool& Stop) {
  Stop = false;
  if (DecodeWhitespace && Node->Get_TagType() == ttComment && Node->Get_Name().starts_with(kWrittenTextComment)) {
    ComPtr<IDOMNode> next = TMLDOM::NextSibling(Node);
    while (next && IsCaretMarker(next.get())) next = TMLDOM::NextSibling(next.get());
    SpellTextRunAsWritten(DecodeMarkerText(StringView(Node->Get_Name()).substr(kWrittenTextComment.size())),
                          Node->Get_Parent().get(), BeginsItsElement(Node), next && next->Get_TagType() == ttText);
    return;
  }
  if (IsTextCut(Node)) return;
  FollowTextRun(Node);
  switch (Node->Get_TagType()) {
    case ttOpenTag:
      HandleStartTag(Node, Stop);
      return;
    case ttCloseTag:
      HandleEndTag(Node, Stop);
      return;
    case ttSingleTag:
      HandleSingleTag(Node, Stop);
      return;
    case ttComment:
      if (DecodeWhitespace && Node->Get_Name().starts_with(kWhitespaceComment)) {
        Write(DecodeMarkerText(StringView(Node->Get_Name()).substr(kWhitespaceComment.size())).value_or(String()));
        return;
      }
      THTMLWriter::HandleNode(Node, Stop);
      return;
    case ttDocType:
      WriteFormatting(Node, mkWsp);
      THTMLWriter::HandleNode(Node, Stop);
      return;
    case ttDirective:
      HandleDirective(Node, Stop);
      return;
    default:
      THTMLWriter::HandleNode(Node, Stop);
      return;
  }
}

void THTMLWriterEx::HandleStartTag(IDOMNode* Node, bool& Stop) {
  const String& name = Node->Get_Name();
  if (IsMSHTMLMetaTag(Node)) return;
  if (IsSingleLineNode(Node)) {
    Node->Set_TagType(ttSingleTag);
    HandleNode(Node, Stop);
    return;
  }
  if (SameName(name, u"tbody")) {
    // The browser inserts a TBODY into every table; only one the page
    // wrote is written back.
    if (!RemoveMarker(Node, mkPreserveTBody)) return;
    sourceBodies_.insert(Node);
  }
  if (IsCaretMarker(Node)) {
    caretPos_ = static_cast<Integer>(Out().size());
    return;
  }
  if (IsMarkerElement(Node) || IsAddedByBrowser(Node) || IsClonedByBrowser(Node)) return;
  if (!DecodeWhitespace || WriteFormatting(Node, mkWsp)) {
    THTMLWriter::HandleNode(Node, Stop);
  } else {
    FormatterHandleNode(Node);
  }
}

void THTMLWriterEx::HandleEndTag(IDOMNode* Node, bool& Stop) {
  const String& name = Node->Get_Name();
  if (IsCaretMarker(Node) || IsMarkerElement(Node)) return;
  const ComPtr<IDOMNode> opening = Node->Get_OpeningNode();
  if (opening && (IsAddedByBrowser(opening.get()) || !EndsItsCopies(opening.get()))) return;
  if (!opening) {
    // The page's end tags that close nothing come as written: one here is
    // the browser's, closing what the builder read as closed before.
    if (!DecodeWhitespace) THTMLWriter::HandleNode(Node, Stop);
    return;
  }
  if (IsSingleLineNode(opening.get()) || (SameName(name, u"tbody") && opening->AttributeCount() == 0)) return;
  if (!WriteFormatting(opening.get(), mkCloseTagFmt)) {
    // An element the page left without end tag keeps none.
    if (!Marker(opening.get(), mkTagCase)) {
      FormatterHandleNode(Node);
    } else if (SameName(name, u"tr")) {
      rowsLeftOpen_.insert(opening.get());
    }
    return;
  }
  IDOMNode* const lineBreaks = Marker(opening.get(), mkLineBreak);
  const Integer breaks = lineBreaks ? rtl::StrToIntDef(rtl::Trim(MarkerText(lineBreaks)), 0) : 0;
  for (Integer i = 0; i < breaks; ++i) Write("\r\n");
  THTMLWriter::HandleNode(Node, Stop);
}

void THTMLWriterEx::HandleSingleTag(IDOMNode* Node, bool& Stop) {
  if (DecodeWhitespace && SameName(Node->Get_Name(), u"quor_whitespace")) {
    if (!Marker(Node, mkNoWrap)) Write("\r\n");
    try {
      Write(rtl::HTTPDecode(MarkerText(Marker(Node, mkWsp))));
    } catch (const rtl::EConvertError&) {
      RemoveMarker(Node, mkWsp);
    }
    return;
  }
  if (IsMarkerElement(Node)) return;
  WriteFormatting(Node, mkWsp);
  THTMLWriter::HandleNode(Node, Stop);
}

void THTMLWriterEx::HandleDirective(IDOMNode* Node, bool& Stop) {
  if (WriteFormatting(Node, mkWsp)) {
    THTMLWriter::HandleNode(Node, Stop);
    return;
  }
  ComPtr<IDOMNode> dirattr;
  if (SameName(Node->Get_Name(), u"quor_directive") && Node->FindAttribute(u"quor_dirattr", dirattr) >= 0) {
    Node->Set_Name(DecodeMarkerText(StripQuotes(rtl::Utf8ToString(dirattr->Get_NodeValue()))).value_or(String(u"@")));
    THTMLWriter::HandleNode(Node, Stop);
    return;
  }
  formatter_->WriteLineBreaks = false;
  FormatterHandleNode(Node);
  formatter_->WriteLineBreaks = true;
}

void THTMLWriterEx::AfterWalkNode(IDOMNode* Node) {
  // A title's or textarea's text, all of its content, carries its written
  // form on the element.
  if (DecodeWhitespace && Node->Get_TagType() == ttOpenTag &&
      (SameName(Node->Get_Name(), u"title") || SameName(Node->Get_Name(), u"textarea"))) {
    const String written = DecodedMarker(Marker(Node, mkWrittenText));
    if (!written.empty()) SpellTextRunAsWritten(written, Node, true, false);
  }
  if (Node->Get_TagType() != ttText) FollowTextRun(Node);
  // The page closed it, the browser's markup did not.
  if (Node->Get_TagType() == ttOpenTag && Node->Get_NodeType() == ntNode && !Node->Get_Closed() &&
      Marker(Node, mkCloseTagFmt) && !IsMarkerElement(Node) && EndsItsCopies(Node)) {
    WriteEndTag(Node, Node);
  }
}

void THTMLWriterEx::WriteCloseTag(IDOMNode* Node) {
  const ComPtr<IDOMNode> opening = Node->Get_OpeningNode();
  if (IsSingleLineNode(opening.get())) return;
  WriteEndTag(Node, opening.get());
}

void THTMLWriterEx::WriteEndTag(IDOMNode* Node, IDOMNode* Element) {
  Write("</");
  // The name as the page spelled its end tag, where that differs from the
  // start tag.
  if (!DecodeWhitespace || !Element || !AppendRecordedName(Out(), Marker(Element, mkCloseTagCase), Node, false))
    WriteTagName(Node);
  // What the page had between the end tag's name and its ">".
  if (DecodeWhitespace && Element) {
    IDOMNode* const blanks = Marker(Element, mkCloseTagWsp);
    if (DecodedAsciiMarker(blanks, recorded_))
      Write(recorded_);
    else
      Write(DecodedMarker(blanks));
  }
  Write(">");
}

void THTMLWriterEx::WriteAttributes(IDOMNode* Node) {
  wroteTagEnd_ = false;
  valueLeftOpen_ = false;
  IDOMNode* const info = Marker(Node, mkAttrInfo);
  if (!info) {
    hasAttrInfo_ = false;
    // The save writes no marker: where an element holds nothing else, there
    // is nothing to write.
    if (!DecodeWhitespace || !HoldsOnlyMarkers(Node)) THTMLWriter::WriteAttributes(Node);
    return;
  }
  hasAttrInfo_ = true;
  // A repeated name stands for the next attribute of that name.
  TAttributesByName& listed = TAttributesByName::Of(Node);
  // Read in UTF-8 as the marker holds it: its items are mostly ASCII.
  const std::string marker = info->Get_NodeValue();
  const std::string_view layout = Unquoted(marker);
  std::size_t from = 0;
  while (from <= layout.size()) {
    std::size_t comma = layout.find(',', from);
    if (comma == std::string::npos) comma = layout.size();
    const TLayoutItem layoutItem = ReadLayoutItem(layout.substr(from, comma - from));
    const String& item = layoutItem.written;
    from = comma + 1;
    // What stands before the name: white space, and a "/" the page had
    // there. Other control characters begin a name.
    std::size_t nameAt = 0;
    while (nameAt < item.size() && IsSpaceBeforeName(item[nameAt])) ++nameAt;
    const String name = item.substr(nameAt);
    if (name.empty()) {
      // The white space between the last attribute and the tag's end.
      Write(item);
      wroteTagEnd_ = true;
      continue;
    }
    // The layout lists the page's names; the document holds them carried.
    const String held = CarriedName(name);
    if (IsProprietaryAttr(held)) continue;
    const Integer index = listed.Take(held);
    // Deleted in the designer.
    if (index < 0) continue;
    const ComPtr<IDOMNode> attribute = (*Node->Get_Attributes())[index];
    // No blank where the page had none: after a quoted value.
    const char last = Out().empty() ? ' ' : Out().back();
    if (nameAt == 0 && last != '"' && last != '\'') Write(" ");
    Write(item);
    WriteValue(Node, attribute.get(), name, layoutItem);
  }
  WriteAttributesAddedInDesigner(Node, [&](Integer Index) { return listed.Listed(Index); });
}

THTMLWriterEx::TLayoutItem THTMLWriterEx::ReadLayoutItem(std::string_view Quoted) {
  TLayoutItem item;
  std::string_view encoded = Unquoted(Quoted);
  if (const std::size_t mark = encoded.find(static_cast<char>(kValueAsWritten)); mark != std::string::npos) {
    item.value = DecodedText(encoded.substr(mark + 1));
    encoded = encoded.substr(0, mark);
  }
  static constexpr char kSpellingMarks[] = {static_cast<char>(kWrittenWithoutValue),
                                            static_cast<char>(kEqualsAsWritten)};
  if (const std::size_t mark = encoded.find_first_of(std::string_view(kSpellingMarks, 2)); mark != std::string::npos) {
    String spelled = DecodedText(encoded.substr(mark + 1)).value_or(String());
    if (encoded[mark] == static_cast<char>(kWrittenWithoutValue))
      item.withoutValue = std::move(spelled);
    else if (spelled.find(u'=') != String::npos)
      item.equals = std::move(spelled);
    encoded = encoded.substr(0, mark);
  }
  item.written = DecodedText(encoded).value_or(String());
  return item;
}

void THTMLWriterEx::WriteValue(IDOMNode* Node, IDOMNode* Attribute, StringView Name, const TLayoutItem& Item) {
  const std::string value = Attribute->Get_NodeValue();
  const bool bareFlag = value == "\"true\"" && ((SameName(Name, u"nowrap") && SameName(Node->Get_Name(), u"td")) ||
                                                (SameName(Name, u"selected") && SameName(Node->Get_Name(), u"option")));
  // The empty value the browser gives a name the page wrote alone or with
  // "=" and no value.
  if (Item.withoutValue && StripQuotes(value).empty()) {
    Write(*Item.withoutValue);
    valueLeftOpen_ = !Item.withoutValue->empty();
  } else if (!bareFlag && !value.empty()) {
    Write(Item.equals);
    Write(Item.value ? ValueAsWritten(*Item.value, FormatAttrValue(Attribute), AttributeNamed(Node, u"quor_crref"))
                     : FormatAttrValue(Attribute));
  }
}

std::string THTMLWriterEx::ValueAsWritten(StringView Written, std::string Saved, bool CarriageReturnsHeld) {
  const char quote = Saved.size() >= 2 ? Saved.front() : '\0';
  if ((quote != '"' && quote != '\'') || Saved.back() != quote) return Saved;
  const std::string written = rtl::StringToUtf8(Written);
  const bool quoted =
      written.size() >= 2 && (written.front() == '"' || written.front() == '\'') && written.back() == written.front();
  std::size_t noOffset = std::string::npos;
  std::string spelled =
      SpellAsWritten(quoted ? std::string_view(written).substr(1, written.size() - 2) : std::string_view(written),
                     std::string_view(Saved).substr(1, Saved.size() - 2), false, readings_, noOffset, false, true,
                     CarriageReturnsHeld);
  // In the page's quotes, where nothing in it would end them.
  const char around = quoted ? written.front() : quote;
  if (spelled.find(around) != std::string::npos) return Saved;
  return around + std::move(spelled) + around;
}

void THTMLWriterEx::CloseValueLeftOpen() {
  // What follows a bare "=" would be read as its value.
  if (std::exchange(valueLeftOpen_, false)) Write("\"\"");
}

void THTMLWriterEx::WriteAttributesAddedInDesigner(IDOMNode* Node, const std::function<bool(Integer Index)>& Listed) {
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    if (IsProprietaryAttr(attribute->Get_Name()) || Listed(i)) continue;
    CloseValueLeftOpen();
    Write(" ");
    WriteAttribute(attribute);
  }
}

bool THTMLWriterEx::IsMarkerElement(IDOMNode* Node) const {
  return DecodeWhitespace && IsMarkerName(Node->Get_Name());
}

// The browser gives every page an html, head and body element, a col
// written right in a table a colgroup, and a cell written right in a table a
// row; one the page did not write carries none of the markers that every
// written element carries, and only its content is written back. A colgroup
// with attributes is the user's, and so is a row the designer added: the
// browser begins its own row with the page's cell.
bool THTMLWriterEx::IsAddedByBrowser(IDOMNode* Node) {
  const String& name = Node->Get_Name();
  if (!DecodeWhitespace || Marker(Node, mkTagCase)) return false;
  if (SameName(name, u"colgroup")) return Node->AttributeCount() == 0;
  if (SameName(name, u"tr")) return IsRowOfTheBrowser(Node);
  return SameName(name, u"html") || SameName(name, u"head") || SameName(name, u"body");
}

// Such a row is written without its tags only where a browser makes a row
// for its cells again: at the start of its section or after a row's end tag.
// After a row written without one (the page left it out, or the row is the
// browser's too), where a table command may move it, its cells would join
// that row: it keeps its tags.
bool THTMLWriterEx::IsRowOfTheBrowser(IDOMNode* Row) {
  const TNodeList* cells = Row->Get_Children();
  if (Row->AttributeCount() != 0 || !cells || cells->Empty() || !Marker((*cells)[0].get(), mkTagCase)) return false;
  ComPtr<IDOMNode> before = TMLDOM::PreviousSibling(Row);
  while (before && before->Get_TagType() != ttOpenTag) before = TMLDOM::PreviousSibling(before.get());
  if (before && rowsLeftOpen_.contains(before.get())) return false;
  rowsLeftOpen_.insert(Row);
  return true;
}

bool THTMLWriterEx::IsClonedByBrowser(IDOMNode* Node) {
  IDOMNode* const marker = DecodeWhitespace ? Marker(Node, mkClone) : nullptr;
  if (!marker) return false;
  return cloneOrigins_.try_emplace(marker->Get_NodeValue(), Node).first->second != Node;
}

bool THTMLWriterEx::EndsItsCopies(IDOMNode* Element) {
  IDOMNode* const marker = DecodeWhitespace ? Marker(Element, mkClone) : nullptr;
  if (!marker) return true;
  if (!cloneLastsKnown_) NoteLastCopies();
  const auto last = cloneLasts_.find(marker->Get_NodeValue());
  return last == cloneLasts_.end() || last->second == Element;
}

void THTMLWriterEx::NoteLastCopies() {
  cloneLastsKnown_ = true;
  std::vector<IDOMNode*> pending{dom_->Root().get()};
  while (!pending.empty()) {
    IDOMNode* node = pending.back();
    pending.pop_back();
    IDOMNode* const marker = node->Get_TagType() == ttOpenTag ? Marker(node, mkClone) : nullptr;
    if (marker) cloneLasts_[marker->Get_NodeValue()] = node;
    // Children go on last first, so that they come off in the page's order.
    if (const TNodeList* children = node->Get_Children())
      for (auto child = children->end(); child != children->begin();) pending.push_back((--child)->get());
  }
}

void THTMLWriterEx::WriteSingleLineTag(IDOMNode* Node) {
  Write("<");
  WriteTagName(Node);
  WriteAttributes(Node);
  CloseValueLeftOpen();
  // Where the page's layout gave the tag's end, "/" and the white space
  // around it, it is written.
  if (!wroteTagEnd_) Write(" ");
  if (!wroteTagEnd_ || Out().back() != '/') Write("/");
  Write(">");
}

void THTMLWriterEx::WriteAttribute(IDOMNode* Attribute) {
  if (DecodeWhitespace && IsProprietaryAttr(Attribute->Get_Name())) return;
  std::string text = GetAttributeString(Attribute);
  // The page's own layout before the attribute is written already.
  if (hasAttrInfo_) text.erase(0, text.starts_with(" /=") ? 2 : 1);
  Write(text);
}

void THTMLWriterEx::WriteDocTypeAttributes(IDOMNode* Node) {
  if (!DecodeWhitespace) return;
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    if (IsProprietaryAttr(attribute->Get_Name())) continue;
    Write(" ");
    Write(NameWrittenIn(attribute));
  }
}

void THTMLWriterEx::AppendTagName(std::string& Out, IDOMNode* Node) {
  // The name as the page spelled it, where the start tag recorded it.
  const ComPtr<IDOMNode> element = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  if (!AppendRecordedName(Out, Marker(element.get(), mkTagCase), Node, true)) THTMLWriter::AppendTagName(Out, Node);
}

bool THTMLWriterEx::AppendRecordedName(std::string& Out, IDOMNode* Recorded, IDOMNode* Node, bool Image) {
  const auto spelled = [&](const auto& Name) {
    return !Name.empty() && (SameName(Name, NameWrittenIn(Node)) ||
                             (Image && SameName(Name, u"image") && SameName(Node->Get_Name(), u"img")));
  };
  if (DecodedAsciiMarker(Recorded, recorded_)) {
    if (!spelled(recorded_)) return false;
    Out += recorded_;
    return true;
  }
  const String name = DecodedMarker(Recorded);
  if (!spelled(name)) return false;
  AppendInCase(Out, name, ncKeep);
  return true;
}

void THTMLTagEditorWriter::HandleNode(IDOMNode* Node, bool& Stop) {
  Stop = false;
  if (ReplacementDOM && Node == ReplacementDOM->Root().get()) return;
  if (Node->Get_TagType() != ttCloseTag) {
    THTMLWriterEx::HandleNode(Node, Stop);
    return;
  }
  const ComPtr<IDOMNode> opening = Node->Get_OpeningNode();
  if (!opening) return;
  if (SameName(Node->Get_Name(), u"tbody") && !WasSourceBody(opening.get())) return;
  // The replacement stands for the whole element, end tag included.
  if (ReplacementDOM && Marker(opening.get(), mkReplaceAttr)) return;
  FormatterHandleNode(Node);
}

ComPtr<IDOMNode> THTMLTagEditorWriter::NodeToWalk(IDOMNode* Node) {
  if (ReplacementDOM && Marker(Node, mkReplaceAttr)) return ReplacementDOM->Root();
  return ComPtr<IDOMNode>(Node);
}

}  // namespace markdesk
