#include "html/designer/markup/htmlwriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "html/designer/markup/markernames.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

struct TWalkFrame {
  ComPtr<IDOMNode> node;
  bool inAttributes = true;
  Integer index = 0;
};

// Text appended to Out in UTF-8. Nearly all a writer writes is ASCII: it
// goes a unit to a byte through a block on the stack straight into the
// output, with no string of its own in between and no room cleared for it
// first. From the first block that holds more than ASCII on, the rest is
// converted whole: the blocks before it end on no character's half.
void AppendAsUtf8(std::string& Out, StringView Text) {
  constexpr std::size_t kBlock = 128;
  char block[kBlock];
  for (std::size_t from = 0; from < Text.size(); from += kBlock) {
    const std::size_t count = std::min(kBlock, Text.size() - from);
    char16_t units = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t c = Text[from + i];
      units |= c;
      block[i] = static_cast<char>(c);
    }
    if (units >= 0x80) {
      Out.append(rtl::StringToUtf8(Text.substr(from)));
      return;
    }
    Out.append(block, count);
  }
}

// Bytes gathered on the stack and appended to an output a block at a time:
// an attribute's few short pieces cost the output one append, not one each.
class TGathered {
 public:
  static constexpr std::size_t kBlock = 256;

  explicit TGathered(std::string& Out) : out_(Out) {}
  TGathered(const TGathered&) = delete;
  TGathered& operator=(const TGathered&) = delete;

  TGathered& operator+=(char C) {
    *Room(1) = C;
    return *this;
  }
  TGathered& operator+=(std::string_view Bytes) {
    if (Bytes.size() > kBlock) {
      Flush() += Bytes;
    } else {
      std::memcpy(Room(Bytes.size()), Bytes.data(), Bytes.size());
    }
    return *this;
  }
  // Room for Count bytes, no more than a block, at the end.
  char* Room(std::size_t Count) {
    if (Count > kBlock - size_) Flush();
    char* const at = block_ + size_;
    size_ += Count;
    return at;
  }
  // Gives back the last Count bytes of room taken.
  void Unroom(std::size_t Count) { size_ -= Count; }
  // The output, with all gathered appended to it.
  std::string& Flush() {
    out_.append(block_, size_);
    size_ = 0;
    return out_;
  }

 private:
  std::string& out_;
  std::size_t size_ = 0;
  char block_[kBlock];
};

// Name written to To a unit to a byte, in the letter case Case: false where
// it holds more than ASCII, To then holding nothing of use.
bool CasedAscii(StringView Name, TNameCase Case, char* To) {
  const char16_t first = Case == ncLower ? u'A' : u'a';
  const auto shift = static_cast<char16_t>(Case == ncLower ? u'a' - u'A' : u'A' - u'a');
  char16_t units = 0;
  for (std::size_t i = 0; i < Name.size(); ++i) {
    char16_t c = Name[i];
    units |= c;
    if (Case != ncKeep && static_cast<char16_t>(c - first) < 26) c = static_cast<char16_t>(c + shift);
    To[i] = static_cast<char>(c);
  }
  return units < 0x80;
}

// An attribute's value appended to Out, in quotes where Quote asks for them
// and the page wrote none: a value may hold one kind of quote, and is
// enclosed in the other, or, holding both, in double quotes with its own
// escaped.
template <class TOut>
void AppendValue(TOut& Out, std::string_view Value, bool Quote) {
  if (!Quote || Value.empty() || Value[0] == '"' || Value[0] == '\'') {
    Out += Value;
    return;
  }
  const char quote = Value.find('"') == std::string_view::npos    ? '"'
                     : Value.find('\'') == std::string_view::npos ? '\''
                                                                  : '\0';
  if (quote) {
    Out += quote;
    Out += Value;
    Out += quote;
    return;
  }
  Out += '"';
  for (const char c : Value) {
    if (c == '"')
      Out += std::string_view("&quot;");
    else
      Out += c;
  }
  Out += '"';
}

bool InList(StringView Name, std::initializer_list<std::u16string_view> List) {
  return std::any_of(List.begin(), List.end(), [&](std::u16string_view item) { return SameName(Name, item); });
}

}  // namespace

void TMLDOMWalker::HandleNode(IDOMNode* /*Node*/, bool& Stop) {
  Stop = false;
}

bool TMLDOMWalker::WalkNode(IDOMNode* Node) {
  // Pages nest deep (a hundred thousand unclosed elements): the walk keeps
  // its own stack. Each node is entered at one place, where the compiler
  // keeps the step inline.
  std::vector<TWalkFrame> stack;
  // Held by its list until entered.
  IDOMNode* next = Node;
  bool result = true;
  for (;;) {
    if (next) {
      ComPtr<IDOMNode> walked = NodeToWalk(next);
      next = nullptr;
      currentNode_ = walked;
      bool stop = false;
      HandleNode(walked.get(), stop);
      if (stop) {
        AfterWalkNode(walked.get());
        result = false;
      } else {
        stack.push_back({std::move(walked), walksAttributes_, 0});
      }
    }
    if (stack.empty()) return result;
    if (result) {
      TWalkFrame& frame = stack.back();
      // The lists are asked for at each step: a handler may change them.
      if (frame.inAttributes) {
        TNodeList* attributes = frame.node->Get_Attributes();
        if (attributes && frame.index < attributes->Count()) {
          next = (*attributes)[frame.index++].get();
        } else {
          frame.inAttributes = false;
          frame.index = 0;
        }
      }
      if (!next && !frame.inAttributes) {
        TNodeList* children = frame.node->Get_Children();
        if (children && frame.index < children->Count()) next = (*children)[frame.index++].get();
      }
      if (next) continue;
    }
    const ComPtr<IDOMNode> done = std::move(stack.back().node);
    stack.pop_back();
    AfterWalkNode(done.get());
  }
}

void TMLDOMWalker::WalkDOM() {
  if (walkFrom_) {
    currentNode_ = walkFrom_;
    const ComPtr<IDOMNode> from = walkFrom_;
    for (Integer i = 0; i < from->ChildCount(); ++i) {
      if (!WalkNode((*from->Get_Children())[i].get())) return;
    }
    return;
  }
  const ComPtr<IDOMNode> root = dom_->Root();
  for (Integer i = 0; walksAttributes_ && i < root->AttributeCount(); ++i) {
    if (!WalkNode((*root->Get_Attributes())[i].get())) return;
  }
  for (Integer i = 0; i < root->ChildCount(); ++i) {
    if (!WalkNode((*root->Get_Children())[i].get())) return;
  }
}

ComPtr<IDOMNode> TMLDOMWalker::FindNode(StringView Text, TTagTypes /*Kinds*/, IDOMNode* From) {
  std::vector<ComPtr<IDOMNode>> pending{From ? ComPtr<IDOMNode>(From) : dom_->Root()};
  while (!pending.empty()) {
    ComPtr<IDOMNode> node = std::move(pending.back());
    pending.pop_back();
    if (SameName(node->Get_Name(), Text)) return node;
    if (TNodeList* children = node->Get_Children()) {
      for (Integer i = children->Count() - 1; i >= 0; --i) pending.push_back((*children)[i]);
    }
  }
  return nullptr;
}

std::vector<ComPtr<IDOMNode>> TMLDOMSearch::GetNodesByElementName(StringView Name, TTagTypes Kinds) {
  list_.clear();
  nodeName_ = String(Name);
  tagTypes_ = Kinds;
  WalkDOM();
  return std::exchange(list_, {});
}

void TMLDOMSearch::HandleNode(IDOMNode* Node, bool& Stop) {
  Stop = false;
  if ((tagTypes_ & (1u << Node->Get_TagType())) && SameName(Node->Get_Name(), nodeName_)) {
    list_.push_back(ComPtr<IDOMNode>(Node));
  }
}

bool THTMLDOMWalker::IsPreformattedTag(StringView Name) {
  return InList(Name, {u"script", u"pre", u"textarea", u"style"});
}

bool THTMLDOMWalker::IsContentModelPCDATA(StringView Name) {
  return InList(Name, {u"option", u"textarea", u"title"});
}

bool THTMLDOMWalker::IsContentModelInline(StringView Name) {
  return InList(Name,
                {u"BUTTON", u"TEXTAREA", u"LABEL", u"INPUT", u"P",       u"H1",     u"H2",      u"H3",      u"H4",
                 u"H5",     u"H6",       u"PRE",   u"DT",    u"CAPTION", u"LEGEND", u"ADDRESS", u"EM",      u"STRONG",
                 u"DFN",    u"CODE",     u"SAMP",  u"KBD",   u"VAR",     u"CITE",   u"ABBR",    u"ACRONYM", u"TT",
                 u"I",      u"B",        u"U",     u"S",     u"STRIKE",  u"BIG",    u"SMALL",   u"SUB",     u"SUP",
                 u"FONT",   u"A",        u"Q",     u"SPAN",  u"TITLE",   u"OPTION", u"SCRIPT",  u"STYLE",   u"IMG"});
}

bool THTMLDOMWalker::IsContentModelFlow(StringView Name) {
  return InList(Name, {u"OBJECT", u"INS", u"DEL", u"LI", u"DD", u"DIV", u"CENTER", u"TH", u"TD", u"FIELDSET", u"APPLET",
                       u"IFRAME"});
}

bool THTMLDOMWalker::ContainsTextOnly(IDOMNode* Node) {
  if (!Node || !Node->Get_Children()) return true;
  for (const ComPtr<IDOMNode>& child : *Node->Get_Children()) {
    if (child->Get_TagType() != ttText) return false;
  }
  return true;
}

bool THTMLDOMWalker::IsASPTextOnlyTag(IDOMNode* Node) {
  if (!Node) return false;
  const ComPtr<IDOMNode> element = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  return ContainsTextOnly(element.get()) && Node->Get_Name().find(u':') != String::npos;
}

bool THTMLDOMWalker::IsASPTag(IDOMNode* Node) {
  if (!Node || Node->Get_NodeType() == ntAttribute) return false;
  const String& name = Node->Get_Name();
  return name.find(u':') != String::npos && name != u"<quor_whitespace/> ";
}

bool THTMLDOMWalker::IsMSHTMLMetaTag(IDOMNode* Node) {
  static const Integer meta = markup::Hash(u"meta");
  if (!Node || Node->Get_TagType() != ttOpenTag || Node->Get_Hash() != meta) return false;
  ComPtr<IDOMNode> content, name;
  if (Node->FindAttribute(u"content", content) < 0 || Node->FindAttribute(u"name", name) < 0) return false;
  const std::string value = name->Get_NodeValue();
  return (value == "GENERATOR" || value == "\"GENERATOR\"") && content->Get_NodeValue().starts_with("\"MSHTML ");
}

bool THTMLDOMWalker::IsEntity(IDOMNode* Node, std::initializer_list<StringView> Groups) const {
  if (!Node || !dom_->MLSymbolManager()) return false;
  const ComPtr<markup::IWQEMLTag> entry = dom_->MLSymbolManager()->GetTagFromHashList(Node->Get_Name());
  if (!entry) return false;
  for (Integer i = 0; i < entry->GetGroupCount(); ++i) {
    const String group = entry->GetGroup(i);
    for (StringView wanted : Groups) {
      if (SameName(group, wanted)) return true;
    }
  }
  return false;
}

bool TASPNETValidator::Validate() {
  idList_.clear();
  isValidASPMarkup_ = true;
  WalkDOM();
  return isValidASPMarkup_;
}

void TASPNETValidator::HandleNode(IDOMNode* Node, bool& Stop) {
  isValidASPMarkup_ = true;
  if (Node->Get_NodeType() == ntAttribute && SameName(Node->Get_Name(), u"ID")) {
    const ComPtr<IDOMNode> element = Node->Get_Parent();
    if (IsASPTag(element.get())) {
      idList_.emplace_back(StripQuotes(rtl::Utf8ToString(Node->Get_NodeValue())), element);
    }
  } else if (Node->Get_TagType() == ttOpenTag && IsASPTag(Node)) {
    isValidASPMarkup_ = Node->Get_Closed();
  }
  Stop = !isValidASPMarkup_;
}

rtl::TStream* THTMLWriter::GetOutput() {
  output_ = std::make_unique<rtl::TStringStream>(GetOutputText());
  output_->SetPosition(0);
  return output_.get();
}

std::string THTMLWriter::GetOutputText() {
  if (inGetOutput_) throw rtl::Exception(u"Recursive call to THTMLWriter.Output");
  inGetOutput_ = true;
  rtl::TScopeExit reset([&] {
    inGetOutput_ = false;
    LetGoOfNodes();
  });
  own_.clear();
  out_ = &own_;
  // The nodes of another output may stand where those of the last did.
  markers_.Forget();
  lastWrittenNode_ = nullptr;
  Produce();
  return std::exchange(own_, {});
}

void THTMLWriter::LetGoOfNodes() {
  markers_.Forget();
  currentNode_ = nullptr;
  lastWrittenNode_ = nullptr;
}

void THTMLWriter::Produce() {
  WalkDOM();
}

void THTMLWriter::Write(StringView Text) {
  AppendAsUtf8(*out_, Text);
}

void THTMLWriter::ApplyCase(String& Name, TNameCase Case) {
  // In place: a name is copied once, to be written.
  if (Case == ncLower) {
    for (char16_t& c : Name)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  } else if (Case == ncUpper) {
    for (char16_t& c : Name)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
}

IDOMNode* THTMLWriter::AttributeNamed(IDOMNode* Node, StringView Name) {
  const TNodeList* attributes = Node ? Node->Get_Attributes() : nullptr;
  if (!attributes) return nullptr;
  for (const ComPtr<IDOMNode>& attribute : *attributes)
    if (SameName(attribute->Get_Name(), Name)) return attribute.get();
  return nullptr;
}

namespace {

// In the order of TMarker.
constexpr StringView kMarkerNames[mkMarkerCount] = {u"quor_singleline",    u"quor_wsp",         u"quor_tagcase",
                                                    u"quor_attrinfo",      u"quor_closetagfmt", u"quor_closetagcase",
                                                    u"quor_closetagwsp",   u"quor_linebreak",   u"quor_clone",
                                                    u"quor_preservetbody", u"quor_nowrap",      u"QUOR_ReplaceAttr",
                                                    kWrittenTextMarker};

// The kinds of marker by the length of their names: the length tells most
// names apart before a name is compared.
struct TKindsOfLength {
  TMarker kinds[3];
  std::size_t count;
};
constexpr std::size_t kLongestMarkerName = 18;
constexpr auto kKindsByLength = [] {
  std::array<TKindsOfLength, kLongestMarkerName + 1> byLength{};
  for (std::size_t kind = 0; kind < mkMarkerCount; ++kind) {
    TKindsOfLength& same = byLength[kMarkerNames[kind].size()];
    same.kinds[same.count++] = static_cast<TMarker>(kind);
  }
  return byLength;
}();

// Which of the markers Name, a marker's name, is, mkMarkerCount for none;
// its prefix is known to be the markers'.
TMarker MarkerKind(StringView Name) {
  if (Name.size() > kLongestMarkerName) return mkMarkerCount;
  const TKindsOfLength& same = kKindsByLength[Name.size()];
  for (std::size_t i = 0; i < same.count; ++i) {
    const TMarker kind = same.kinds[i];
    if (SameName(Name.substr(kMarkerPrefix.size()), kMarkerNames[kind].substr(kMarkerPrefix.size()))) return kind;
  }
  return mkMarkerCount;
}

}  // namespace

void TMarkersFound::Read(TEntry& Entry, IDOMNode* Node) {
  Entry.node = Node;
  std::fill(std::begin(Entry.found), std::end(Entry.found), nullptr);
  Entry.repeated = 0;
  Entry.onlyMarkers = true;
  const TNodeList* attributes = Node->Get_Attributes();
  if (!attributes) return;
  for (const ComPtr<IDOMNode>& attribute : *attributes) {
    const StringView name = attribute->Get_Name();
    if (!IsMarkerName(name)) {
      Entry.onlyMarkers = false;
      continue;
    }
    const TMarker kind = MarkerKind(name);
    if (kind == mkMarkerCount) continue;
    if (Entry.found[kind])
      Entry.repeated |= 1u << kind;
    else
      Entry.found[kind] = attribute.get();
  }
}

void TMarkersFound::Forget() {
  for (TEntry& entry : entries_) entry.node = nullptr;
}

void TMarkersFound::Removed(IDOMNode* Node, TMarker Kind) {
  TEntry& entry = EntryFor(Node);
  if (entry.node != Node) return;
  // The next of the same kind would be the first now: found again.
  if (entry.repeated & (1u << Kind))
    entry.node = nullptr;
  else
    entry.found[Kind] = nullptr;
}

StringView THTMLWriter::MarkerName(TMarker Kind) {
  return kMarkerNames[Kind];
}

bool THTMLWriter::IsSingleLineNode(IDOMNode* Node) {
  return Node && Node->ChildCount() == 0 && Marker(Node, mkSingleLine);
}

bool THTMLWriter::RemoveMarker(IDOMNode* Node, TMarker Kind) {
  // The marker, the first of its kind, is found already: it is taken off at
  // its place, with no search by name. The attributes after it work their
  // places out when asked.
  IDOMNode* const marker = Marker(Node, Kind);
  if (!marker) return false;
  TNodeList& attributes = *Node->Get_Attributes();
  const auto at = std::find_if(attributes.begin(), attributes.end(),
                               [&](const ComPtr<IDOMNode>& Attribute) { return Attribute.get() == marker; });
  attributes.Delete(static_cast<Integer>(at - attributes.begin()));
  markers_.Removed(Node, Kind);
  return true;
}

bool THTMLWriter::IsProprietaryAttr(StringView Name) {
  return IsMarkerName(Name) || StartsWithText(Name, u"designer:");
}

bool THTMLWriter::IsLeadBeforeName(StringView Name) {
  return !Name.empty() && (Name.front() == u'/' || Name.front() == u' ' || Name.front() == u'\t' ||
                           Name.front() == u'\r' || Name.front() == u'\n' || Name.front() == u'\f');
}

String THTMLWriter::NameWritten(IDOMNode* Node) const {
  return String(NameWrittenIn(Node));
}

StringView THTMLWriter::NameWrittenIn(IDOMNode* Node) const {
  const String& name = Node->Get_Name();
  return WritesThePage() ? PageNameIn(name) : StringView(name);
}

void THTMLWriter::AppendTagName(std::string& Out, IDOMNode* Node) {
  // A prefixed name, and any name in a prefixed element, is the server's:
  // its letter case counts.
  const StringView name = NameWrittenIn(Node);
  const ComPtr<IDOMNode> parent = Node->Get_Parent();
  const bool server = name.find(u':') != StringView::npos || (parent && parent->Get_Name().find(u':') != String::npos);
  AppendInCase(Out, name, server ? ncKeep : TagCase);
}

void THTMLWriter::AppendInCase(std::string& Out, StringView Name, TNameCase Case) {
  // A name short and ASCII goes a unit to a byte through a block on the
  // stack.
  constexpr std::size_t kBlock = 64;
  char block[kBlock];
  if (Name.size() <= kBlock && CasedAscii(Name, Case, block)) {
    Out.append(block, Name.size());
    return;
  }
  String name(Name);
  ApplyCase(name, Case);
  AppendAsUtf8(Out, name);
}

bool THTMLWriter::KeepsNameCase(IDOMNode* Attribute) {
  if (!Attribute->Get_SchemaAttr()) return false;
  const ComPtr<IDOMNode> element = Attribute->Get_Parent();
  if (!element) return false;
  const ComPtr<IDOMNode> up = element->Get_Parent();
  return element->Get_Name().find(u':') != String::npos || (up && up->Get_Name().find(u':') != String::npos);
}

String THTMLWriter::FormatAttrName(IDOMNode* Attribute) {
  String name = NameWritten(Attribute);
  if (!KeepsNameCase(Attribute)) ApplyCase(name, AttrCase);
  return name;
}

std::string THTMLWriter::FormatAttrValue(IDOMNode* Attribute) {
  std::string value;
  AppendAttrValue(value, Attribute->Get_NodeValue());
  return value;
}

void THTMLWriter::AppendAttrValue(std::string& Out, std::string_view Value) const {
  AppendValue(Out, Value, QuoteAttrValues);
}

std::string THTMLWriter::GetAttributeString(IDOMNode* Attribute) {
  std::string text;
  AppendAttribute(text, Attribute);
  return text;
}

void THTMLWriter::AppendAttribute(std::string& Out, IDOMNode* Attribute) {
  // A browser reads a "=" after a blank as the start of the value of the
  // attribute before; after a "/" it begins an attribute's name again. A
  // directive is the server's, which a browser never reads: its "=" stays
  // as the page wrote it. A name that holds the page's own "/" before it
  // (the builder keeps it where a browser shows it) is written right after
  // what precedes it.
  const String& held = Attribute->Get_Name();
  const auto browserReads = [&] {
    const ComPtr<IDOMNode> element = Attribute->Get_Parent();
    return !element || element->Get_TagType() != ttDirective;
  };
  const std::string_view lead = held.starts_with(u'=') && browserReads() ? " /" : IsLeadBeforeName(held) ? "" : " ";
  if (SpellsAttributesItself()) {
    Out += lead;
    AppendAsUtf8(Out, FormatAttrName(Attribute));
    // An attribute the page wrote without a value stays without one.
    if (!Attribute->Get_NodeValue().empty()) {
      Out += '=';
      Out += FormatAttrValue(Attribute);
    }
    return;
  }
  // The name, "=" and value gathered, the name a unit to a byte where it is
  // ASCII.
  TGathered gathered(Out);
  gathered += lead;
  const StringView name = NameWrittenIn(Attribute);
  const TNameCase nameCase = KeepsNameCase(Attribute) ? ncKeep : AttrCase;
  if (name.size() > TGathered::kBlock) {
    AppendInCase(gathered.Flush(), name, nameCase);
  } else if (!CasedAscii(name, nameCase, gathered.Room(name.size()))) {
    gathered.Unroom(name.size());
    AppendInCase(gathered.Flush(), name, nameCase);
  }
  const std::string value = Attribute->Get_NodeValue();
  if (!value.empty()) {
    gathered += '=';
    AppendValue(gathered, value, QuoteAttrValues);
  }
  gathered.Flush();
}

void THTMLWriter::WriteAttribute(IDOMNode* Attribute) {
  AppendAttribute(*out_, Attribute);
}

void THTMLWriter::WriteAttributes(IDOMNode* Node) {
  // Writing an attribute changes no element's list.
  if (const TNodeList* attributes = Node->Get_Attributes())
    for (const ComPtr<IDOMNode>& attribute : *attributes) WriteAttribute(attribute.get());
}

void THTMLWriter::WriteDocTypeAttributes(IDOMNode* Node) {
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    Write(" ");
    Write(attribute->Get_Name());
    if (IsMarkerName(attribute->Get_Name())) {
      Write("=\"" + attribute->Get_NodeValue() + "\"");
    }
  }
}

void THTMLWriter::WriteOpenTag(IDOMNode* Node) {
  if (Node->Get_NodeType() == ntXML) {
    Write("<?");
    Write(Node->Get_Name());
    WriteAttributes(Node);
    Write("?>");
    return;
  }
  Write("<");
  WriteTagName(Node);
  WriteAttributes(Node);
  if (IsSingleLineNode(Node)) Write(" /");
  Write(">");
}

void THTMLWriter::WriteCloseTag(IDOMNode* Node) {
  if (IsSingleLineNode(Node->Get_OpeningNode().get())) return;
  Write("</");
  WriteTagName(Node);
  Write(">");
}

void THTMLWriter::WriteSingleLineTag(IDOMNode* Node) {
  Write("<");
  WriteTagName(Node);
  WriteAttributes(Node);
  Write(" />");
}

void THTMLWriter::WriteTextTag(IDOMNode* Node) {
  WriteContent(Node);
}

void THTMLWriter::WriteCommentTag(IDOMNode* Node) {
  Write("<!--");
  WriteContent(Node);
  Write("-->");
}

void THTMLWriter::WriteContent(IDOMNode* Node) {
  std::string scratch;
  Write(Node->NameAsUtf8(scratch));
}

void THTMLWriter::WriteDirectiveTag(IDOMNode* Node) {
  ComPtr<IDOMNode> named;
  if (Node->FindAttribute(u"quor_directive", named) >= 0) {
    Node->Set_Name(StripQuotes(rtl::Utf8ToString(named->Get_NodeValue())));
  }
  Write("<%");
  Write(Node->Get_Name());
  WriteAttributes(Node);
  Write("%>");
}

void THTMLWriter::WriteDocTypeTag(IDOMNode* Node) {
  Write("<!");
  Write(Node->Get_Name());
  WriteDocTypeAttributes(Node);
  Write(">");
}

void THTMLWriter::HandleNode(IDOMNode* Node, bool& Stop) {
  Stop = false;
  if (Node->Get_TagType() != ttAttribute) lastWrittenNode_ = ComPtr<IDOMNode>(Node);
  switch (Node->Get_TagType()) {
    case ttComment:
      WriteCommentTag(Node);
      break;
    case ttOpenTag:
      WriteOpenTag(Node);
      break;
    case ttCloseTag:
      WriteCloseTag(Node);
      break;
    case ttSingleTag:
      WriteSingleLineTag(Node);
      break;
    case ttServerScript:
      Write("<%");
      Write(Node->Get_Name());
      Write("%>");
      break;
    case ttProcessingInstruction:
    case ttAttribute:
      break;
    case ttText:
      WriteTextTag(Node);
      break;
    case ttDocType:
      WriteDocTypeTag(Node);
      break;
    case ttDirective:
      WriteDirectiveTag(Node);
      break;
    case ttServerComment:
      Write("<%--");
      Write(Node->Get_Name());
      // The text of a closed comment ends in its closing dashes; one the page
      // left open gets them, or it would read back swallowing what follows.
      if (!Node->Get_Name().ends_with(u"--")) Write("--");
      Write("%>");
      break;
    default:
      Write(Node->Get_Name());
      break;
  }
}

}  // namespace markdesk
