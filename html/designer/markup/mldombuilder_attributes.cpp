// Attributes: each one the parser reports waits on the builder until its
// tag's node is made, then goes on it with its warnings checked; the tag's
// layout between and after them goes on a marker.
#include <algorithm>
#include <cstring>

#include "html/designer/markup/markernames.h"
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

using builder::HasAttribute;

namespace {

// A value compared bare or in double quotes, letter case ignored.
bool SameValue(StringView Value, StringView Wanted) {
  return SameName(Value, Wanted) || SameName(Value, u"\"" + String(Wanted) + u"\"");
}

bool ContainsIgnoringCase(StringView Text, StringView Part) {
  if (Text.size() < Part.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  const auto same = [&](char16_t a, char16_t b) { return lower(a) == lower(b); };
  return std::search(Text.begin(), Text.end(), Part.begin(), Part.end(), same) != Text.end();
}

String QuoteAs(StringView Value, Integer Quote) {
  if (Quote == markup::qtNone) return String(Value);
  const char16_t q = static_cast<char16_t>(Quote);
  String quoted;
  quoted.reserve(Value.size() + 2);
  quoted += q;
  quoted += Value;
  quoted += q;
  return quoted;
}

// Whether Text converts to the system's strings and back unchanged.
bool IsWellFormedUtf8(std::string_view Text) {
  if (builder::IsAscii(Text)) return true;
  const auto* at = reinterpret_cast<const unsigned char*>(Text.data());
  const auto* const end = at + Text.size();
  while (at < end) {
    if (*at < 0x80) {
      ++at;
      continue;
    }
    const rtl::TUtf8Char c = rtl::DecodeUtf8Char(at, end);
    if (!c.WellFormed) return false;
    at += c.Length;
  }
  return true;
}

}  // namespace

void TMLDOMBuilder::ProcessAttribute(rtl::IInterface* Element, Integer Start, Integer End) {
  if (!ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTagAttribute>()) return;
  markup::TMLParser& parser = symbolManager_->Parser();
  // The name goes through one buffer for the whole build: nearly all are a
  // few ASCII bytes, widened a byte to a unit.
  String& name = attributeName_;
  if (const std::string_view written = parser.GetCurrentAttrNameUtf8(); builder::IsAscii(written)) {
    // Unit by unit into the room kept: an assignment from the bytes would
    // make a string of its own first.
    name.resize(written.size());
    std::copy(written.begin(), written.end(), name.begin());
  } else {
    name = rtl::Utf8ToString(written);
  }
  // What the load gives the browser comes back with the designer's markers:
  // none of the page's names may read as one then. Only a name that begins
  // with a "q" can.
  if (DOMEncoding == deEncode && !name.empty() && (name[0] == u'q' || name[0] == u'Q')) name = CarriedName(name);
  const bool proprietary =
      IsMarkerName(name) || (name.find(u':') != String::npos && ContainsIgnoringCase(name, u"designer:"));
  const Integer from = proprietary ? -1 : Start;
  const Integer to = proprietary ? -1 : End;
  const Integer quote = parser.GetCurrentAttrStrType();
  // The value goes on as the page writes it, quotes included, through one
  // buffer for the whole build; only bytes that are no UTF-8 go through the
  // system's strings, which spell them as replacement characters.
  if (const std::string_view raw = parser.GetCurrentAttrValueUtf8(); IsWellFormedUtf8(raw)) {
    attributeValue_.clear();
    if (quote != markup::qtNone) attributeValue_ += static_cast<char>(quote);
    attributeValue_ += raw;
    if (quote != markup::qtNone) attributeValue_ += static_cast<char>(quote);
    // The designer's markers a page read back carries take the nodes shared
    // for their name and value.
    if (proprietary && markers_.AddKnown(attributeHolder_.get(), name, attributeValue_)) return;
    const ComPtr<IDOMNode> added =
        dom_.AddAttribute(attributeHolder_.get(), nullptr, name, std::string_view(attributeValue_), from, to);
    if (proprietary) markers_.Note(name, attributeValue_, added);
    return;
  }
  dom_.AddAttribute(attributeHolder_.get(), nullptr, name, QuoteAs(parser.GetCurrentAttrValue(), quote), from, to);
}

void TMLDOMBuilder::AddMarker(IDOMNode* Node, StringView Name, std::string_view Value) {
  // Asked only where the page is looked through for them (MayHoldMarker).
  if (DOMEncoding == deDecode) addedMarkers_ |= MarkerBit(Name);
  if (!markers_.AddKnown(Node, Name, Value)) markers_.Note(Name, Value, dom_.AddMarker(Node, Name, Value));
}

void TMLDOMBuilder::AddMarker(IDOMNode* Node, StringView Name, StringView Value) {
  // Nearly all values are a few ASCII characters, narrowed into one buffer
  // for the build.
  if (std::all_of(Value.begin(), Value.end(), [](char16_t c) { return c < 0x80; })) {
    markerValue_.resize(Value.size());
    std::transform(Value.begin(), Value.end(), markerValue_.begin(), [](char16_t c) { return static_cast<char>(c); });
  } else {
    markerValue_ = rtl::StringToUtf8(Value);
  }
  AddMarker(Node, Name, std::string_view(markerValue_));
}

void TMLDOMBuilder::AddAttributes(IDOMNode* Node, Integer Start, Integer End) {
  TNodeList* pending = attributeHolder_->Get_Attributes();
  const bool capture = PreserveFormatting && !structureOnly_ && !data_.empty();
  // Without attributes a tag's layout is the white space before its end.
  if ((!pending || pending->Empty()) && !capture) return;
  const String& nodeName = Node->Get_Name();
  // Only the warnings ask whether the tag is a server control's.
  const bool isControl = generateWarnings_ && (IsASPNETTypeTag(nodeName) || InsideControl(Node));
  const bool isDocType = Node->Get_TagType() == ttDocType;
  const bool isDirective = Node->Get_TagType() == ttDirective;
  const bool isTD = SameName(nodeName, u"TD");
  bool runatSeen = false;
  String layout;
  String prefix;
  ComPtr<IDOMNode> crlf;
  const TValueLineBreaks breaks{DOMEncoding == deDecode && MayHoldMarker(kCRLFMarkerBit) &&
                                    attributeHolder_->FindAttribute(builder::kCRLFMarker, crlf) >= 0,
                                SpellsCarriageReturns(attributeHolder_.get())};
  std::size_t position = capture ? LayoutStart(Start, isDirective) : 0;
  std::size_t textFrom = std::string_view::npos;
  // The tag's attributes leave the holder into room kept from tag to tag.
  std::vector<ComPtr<IDOMNode>> attributes = std::move(takenAttributes_);
  attributes.clear();
  if (pending) pending->TakeInto(attributes);
  nameCounts_.clear();
  // Emptied only where a tag of many names filled it: its buckets stay.
  if (!nameIndex_.empty()) nameIndex_.clear();
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    IDOMNode* a = attributes[k].get();
    if (DOMEncoding == deDecode) DecodeRepeat(a);
    if (!capture && !data_.empty() && a->Get_OffsetStart() >= 0) KeepSlashAfterTagEnd(a, textFrom);
    // A repeated attribute is renamed below: its name as the page has it is
    // read before that.
    const String& name = a->Get_Name();
    TakeValue(a, isTD, breaks);
    // The value read as the node now has it, where the layout, the warnings
    // or a directive's prefix read it.
    const std::string value = capture || generateWarnings_ || isDirective ? a->Get_NodeValue() : std::string();
    const bool marker = IsMarkerName(name);
    if (capture && !marker && a->Get_OffsetStart() >= 0) {
      const std::size_t at = static_cast<std::size_t>(a->Get_OffsetStart());
      const std::string_view raw = at > position ? data_.substr(position, at - position) : std::string_view();
      layout += u'\'' + EncodeMarkerText(rtl::Utf8ToString(raw));
      position = std::max(position, static_cast<std::size_t>(a->Get_OffsetEnd()));
    }
    if (isDirective && SameName(name, u"tagprefix")) prefix = StripQuotes(rtl::Utf8ToString(value));
    if (generateWarnings_) CheckAttribute(Node, a, rtl::Utf8ToString(value), isControl, runatSeen);
    if (isDocType && marker) continue;
    if (capture && !marker) {
      const StringView pageName = PageNameIn(name);
      layout += EncodeMarkerText(pageName);
      const String equals = EqualsAsWritten(a, pageName);
      if (value.empty())
        layout += kWrittenWithoutValue + EncodeMarkerText(equals);
      else if (equals != u"=")
        layout += kEqualsAsWritten + EncodeMarkerText(equals);
      // Its references, and a "<" or ">" the browser's markup writes as one.
      if (value.find_first_of("&<>") != std::string::npos)
        layout += kValueAsWritten + EncodeMarkerText(rtl::Utf8ToString(value));
      layout += u'\'';
      if (k + 1 < attributes.size()) layout += u',';
    }
    // The browser would drop a repeated attribute.
    if (DOMEncoding == deEncode && !marker && attributes.size() > 1) {
      if (const Integer times = CountName(a); times > 1) EncodeRepeat(a, times);
    }
    a->Set_Parent(Node);
    a->Set_Level(Node->Get_Level() + 1);
    a->Set_ChildIndex(Node->AddAttribute(a));
  }
  if (capture && !isDocType) AddLayoutMarker(Node, std::move(layout), position, End);
  if (isDirective && !prefix.empty()) tagPrefixes_.insert(prefix);
  if (generateWarnings_ && runatSeen && Node->Get_TagType() == ttOpenTag) WarnControlWithoutID(Node);
  attributes.clear();
  takenAttributes_ = std::move(attributes);
}

Integer TMLDOMBuilder::CountName(IDOMNode* Attribute) {
  const String& name = Attribute->Get_Name();
  const Integer hash = markup::Hash(name);
  // A tag's few names are looked through; a tag of many finds each by its
  // hash, lest it cost a search per name.
  constexpr std::size_t kLookedThrough = 8;
  if (nameCounts_.size() < kLookedThrough) {
    for (TNameCount& count : nameCounts_)
      if (count.Hash == hash && SameName(count.First->Get_Name(), name)) return ++count.Times;
  } else {
    if (nameIndex_.empty())
      for (std::size_t at = 0; at < nameCounts_.size(); ++at) nameIndex_.emplace(nameCounts_[at].Hash, at);
    for (auto [at, end] = nameIndex_.equal_range(hash); at != end; ++at)
      if (TNameCount& count = nameCounts_[at->second]; SameName(count.First->Get_Name(), name)) return ++count.Times;
    nameIndex_.emplace(hash, nameCounts_.size());
  }
  nameCounts_.push_back({hash, Attribute, 1});
  return 1;
}

void TMLDOMBuilder::AddLayoutMarker(IDOMNode* Node, String Layout, std::size_t Position, Integer End) {
  if (const String tail = TagEndLayout(Position, End); !tail.empty()) {
    if (!Layout.empty() && Layout.back() != u',') Layout += u',';
    Layout += tail;
  }
  if (Layout.empty()) return;
  if (Layout.back() == u',') Layout.pop_back();
  AddMarker(Node, u"quor_attrinfo", u"\"" + Layout + u"\"");
}

std::size_t TMLDOMBuilder::LayoutStart(Integer Start, bool IsDirective) const {
  // Past "<" and the name as the page writes it.
  if ((tagType_ == ttOpenTag || tagType_ == ttSingleTag) && !IsDirective)
    return static_cast<std::size_t>(Start) + 1 + builder::Utf8Size(tagName_);
  // Past "<%@", the white space after it and the directive's name as the
  // parser reads it, whatever it holds ("Page/").
  if (tagType_ == ttDirective)
    return static_cast<std::size_t>(Start) + builder::Utf8Size(DirectiveNameAsWritten(Start)) + 2;
  // Past "<" and the name that follows, whatever the parser calls it: a
  // document type's, the marker element's that carries a directive through
  // the browser.
  std::size_t position = static_cast<std::size_t>(Start);
  while (position < data_.size() && (data_[position] == '<' || data_[position] == '%' || data_[position] == '@' ||
                                     data_[position] == ' ' || data_[position] == '\t')) {
    ++position;
  }
  while (position < data_.size() && !std::strchr(" \t\r\n/>=%", data_[position])) ++position;
  return position;
}

void TMLDOMBuilder::KeepSlashAfterTagEnd(IDOMNode* Attribute, std::size_t& TextFrom) const {
  const auto start = static_cast<std::size_t>(Attribute->Get_OffsetStart());
  if (TextFrom != std::string_view::npos && start > TextFrom && start <= data_.size()) {
    const std::string_view lead = data_.substr(TextFrom, start - TextFrom);
    if (lead.find('/') != std::string_view::npos && lead.find_first_not_of(" \t\r\n\f/") == std::string_view::npos)
      Attribute->Set_Name(rtl::Utf8ToString(lead) + Attribute->Get_Name());
  }
  const std::string& value = Attribute->Get_NodeValue();
  const bool bare = !value.empty() && value[0] != '"' && value[0] != '\'';
  if (TextFrom != std::string_view::npos || Attribute->Get_Name().find(u'>') != String::npos ||
      (bare && value.find('>') != std::string::npos))
    TextFrom = static_cast<std::size_t>(Attribute->Get_OffsetEnd());
}

String TMLDOMBuilder::EqualsAsWritten(IDOMNode* Attribute, StringView PageName) const {
  // The parser's span of an attribute is its name, then the "=" with the
  // blanks around it and the value where the page wrote them.
  std::size_t at = static_cast<std::size_t>(Attribute->Get_OffsetStart()) + builder::Utf8Size(PageName);
  const std::size_t from = at;
  const auto to = std::min(static_cast<std::size_t>(Attribute->Get_OffsetEnd()), data_.size());
  const auto skipBlanks = [&] {
    while (at < to && std::string_view(" \t\r\n\f").find(data_[at]) != std::string_view::npos) ++at;
  };
  skipBlanks();
  if (at >= to || data_[at] != '=') return String();
  ++at;
  skipBlanks();
  return rtl::Utf8ToString(data_.substr(from, at - from));
}

void TMLDOMBuilder::TakeValue(IDOMNode* Attribute, bool IsTD, TValueLineBreaks Breaks) {
  // Most values go on as they are: only those changed here are read as text.
  const String& name = Attribute->Get_Name();
  const bool align = IsTD && (SameName(name, u"align") || SameName(name, u"valign"));
  if (!align && !Breaks.crlf && !Breaks.cr) return;
  String value = rtl::Utf8ToString(Attribute->Get_NodeValue());
  if (Breaks.crlf && !IsMarkerName(name)) {
    value = WithCRLF(value);
    Attribute->Set_NodeValue(rtl::StringToUtf8(value));
  }
  if (Breaks.cr && !IsMarkerName(name)) {
    value = WithCarriageReturns(value);
    Attribute->Set_NodeValue(rtl::StringToUtf8(value));
  }
  if (align) {
    const String bare = StripQuotes(value);
    const String quote = value.size() > bare.size() ? value.substr(0, 1) : String();
    if (SameName(name, u"align") && SameName(bare, u"middle")) value = quote + u"center" + quote;
    if (SameName(name, u"valign") && SameName(bare, u"center")) value = quote + u"middle" + quote;
    Attribute->Set_NodeValue(rtl::StringToUtf8(value));
  }
}

void TMLDOMBuilder::CheckAttribute(IDOMNode* Node, IDOMNode* Attribute, const String& Value, bool IsControl,
                                   bool& RunatSeen) {
  const String name = Attribute->Get_Name();
  // The name as the page writes it, for the messages.
  const String written = DOMEncoding == deEncode ? PageName(name) : name;
  if (Attribute->Get_Hash() == markup::Hash(u"ID")) {
    const String id = StripQuotes(Value);
    if (OnID) OnID(Node, id);
    if (!idList_.insert(id).second) DoError(rtl::Format(u"发现重复的 ID '%s'", {Value}), mlwDuplicateID, Node);
  }
  const ComPtr<markup::IWQEMLTagAttribute> definition = tag_ ? tag_->GetAttributeByName(name) : nullptr;
  if (HasAttribute(Node, name)) {
    DoError(rtl::Format(u"元素 <%s> 的属性 '%s' 重复", {Node->Get_Name(), written}), mlwDuplicateAttribute, Node);
  }
  if (IsControl && StripQuotes(Value).empty()) {
    DoError(rtl::Format(u"未指定属性值： %s", {written}), mlwNoAttributeValue, Node);
  }
  Attribute->Set_SchemaAttr(static_cast<bool>(definition));
  const auto badValue = [&] {
    DoError(rtl::Format(u"未知的属性值： %s = %s", {written, Value}), mlwBadAttributeValue, Node);
  };
  if (!definition) {
    if (SameName(name, u"design_time_lock")) {
      if (!SameValue(Value, u"true") && !SameValue(Value, u"false")) badValue();
    } else if (SameName(name, u"ms_positioning")) {
      if (!SameValue(Value, u"flowlayout") && !SameValue(Value, u"gridlayout")) badValue();
    } else if (SameName(name, u"runat")) {
      RunatSeen = true;
      if (!SameValue(Value, u"server")) badValue();
    } else if (Node->Get_TagType() != ttDocType && !SameName(name, u"id") && !IsControl && !IsMarkerName(name)) {
      DoError(tag_ ? rtl::Format(u"标记 '%s' 不支持属性 '%s' 内活动的架构", {tag_->GetName(), written})
                   : rtl::Format(u"在主动模式中不支持属性 '%s'", {written}),
              mlwUnknownAttribute, Node);
    }
  } else if (definition->GetValueCount() > 0 && Value.find(u"<%") == String::npos) {
    bool allowed = false;
    for (Integer i = 0; i < definition->GetValueCount() && !allowed; ++i) {
      const String option = definition->GetValue(i);
      allowed = option.find(u"...") != String::npos || SameValue(Value, option);
    }
    if (!allowed) badValue();
  }
}

String TMLDOMBuilder::TagEndLayout(std::size_t Position, Integer End) const {
  // The white space before the tag's end (">", "/>", "%>") is part of its
  // layout as well, and so is a "/" among it: "/>", the "/" of "<p/>",
  // which a browser opens, "<br/ >", "<x / >".
  std::size_t end = std::min(static_cast<std::size_t>(End), data_.size());
  if (end > 0 && data_[end - 1] == '>') --end;
  if (tagType_ == ttDirective && end > 0 && data_[end - 1] == '%') --end;
  const std::string_view tail = end > Position ? data_.substr(Position, end - Position) : std::string_view();
  if (tail.empty() || tail.find_first_not_of(" \t\r\n\f/") != std::string_view::npos) return String();
  return u'\'' + EncodeMarkerText(rtl::Utf8ToString(tail)) + u'\'';
}

void TMLDOMBuilder::WarnControlWithoutID(IDOMNode* Node) {
  static constexpr std::u16string_view kExempt[] = {u"head", u"title", u"form", u"script"};
  for (StringView name : kExempt)
    if (SameName(Node->Get_Name(), name)) return;
  if (!HasAttribute(Node, u"ID")) DoError(u"runat=\"server\" 控件缺少 ID 属性", mlwServerControlWithoutID, Node);
}

}  // namespace markdesk
