#include "html/designer/markup/mldombuilder.h"

#include <cstring>

#include "html/designer/markup/htmlwriter.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/webutils.h"

namespace markdesk {

using markup::IWQEMLTag;

namespace {

constexpr std::u16string_view kSymbolManagerRequired = u"必须分配 MLSymbolManager";

bool IsBlankChar(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsWhiteSpaceOnly(StringView Text) {
  for (char16_t c : Text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

bool HasAttribute(IDOMNode* Node, StringView Name) {
  ComPtr<IDOMNode> found;
  return Node->FindAttribute(Name, found) >= 0;
}

// A value compared bare or in double quotes, letter case ignored.
bool SameValue(StringView Value, StringView Wanted) {
  return rtl::SameText(Value, Wanted) || rtl::SameText(Value, u"\"" + String(Wanted) + u"\"");
}

// The parts of a table, which a browser drops outside one.
bool IsTablePart(StringView Name) {
  static constexpr std::u16string_view kParts[] = {u"tr",    u"td",      u"th",       u"tbody", u"thead",
                                                   u"tfoot", u"caption", u"colgroup", u"col"};
  for (StringView part : kParts)
    if (rtl::SameText(Name, part)) return true;
  return false;
}

// Elements whose content a browser reads as text up to their end tag, where
// the host's parser reads markup (script and style it reads as text too).
bool IsBrowserTextElement(StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"title",   u"textarea", u"xmp",      u"iframe",
                                                   u"noembed", u"noframes", u"plaintext"};
  for (StringView name : kNames)
    if (rtl::SameText(Name, name)) return true;
  return false;
}

// The elements a browser makes again after a block that ends while one of
// them is open.
bool IsFormattingElement(StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"a",    u"b", u"big",   u"code",   u"em",     u"font", u"i",
                                                   u"nobr", u"s", u"small", u"strike", u"strong", u"tt",   u"u"};
  for (StringView name : kNames)
    if (rtl::SameText(Name, name)) return true;
  return false;
}

// The start tags before which a browser ends a paragraph they would go in
// (a table only in pages without quirks, which is left to the page).
bool EndsParagraph(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"address", u"article",  u"aside",   u"blockquote", u"center", u"details", u"dialog", u"dir",
      u"div",     u"dl",       u"dd",      u"dt",         u"fieldset", u"figcaption", u"figure", u"footer",
      u"header",  u"hgroup",   u"main",    u"menu",       u"nav",    u"ol",      u"ul",     u"li",
      u"section", u"summary",  u"h1",      u"h2",         u"h3",     u"h4",      u"h5",     u"h6",
      u"pre",     u"listing",  u"form",    u"plaintext",  u"hr",     u"xmp"};
  for (StringView name : kNames)
    if (rtl::SameText(Name, name)) return true;
  return false;
}

// A page without an html, body or frameset tag: the Design view shows it
// inside a body of its own.
bool IsFragmentPage(std::string_view Data) {
  constexpr std::string_view kNames[] = {"html", "body", "frameset"};
  for (std::size_t at = Data.find('<'); at != std::string_view::npos; at = Data.find('<', at + 1)) {
    for (std::string_view name : kNames) {
      const std::string_view written = Data.substr(at + 1, name.size());
      if (std::equal(written.begin(), written.end(), name.begin(), name.end(),
                     [](char a, char b) { return (a | 0x20) == b; }))
        return false;
    }
  }
  return true;
}

bool IsAsciiNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the text of the element Name that begins at From ends, as a browser
// reads it: at its end tag ("</name" followed by white space, "/" or ">"),
// or at the end of Data.
std::size_t BrowserTextEnd(std::string_view Data, std::size_t From, StringView Name) {
  const std::string name = rtl::StringToUtf8(Name);
  if (rtl::SameText(Name, u"plaintext")) return Data.size();
  for (std::size_t at = Data.find("</", From); at != std::string_view::npos; at = Data.find("</", at + 2)) {
    const std::size_t after = at + 2 + name.size();
    if (after >= Data.size()) break;
    if (!rtl::SameText(rtl::Utf8ToString(Data.substr(at + 2, name.size())), Name)) continue;
    if (Data[after] != '\0' && std::strchr(" \t\r\n\f/>", Data[after])) return at;
  }
  return Data.size();
}

// Whether Text holds a construct the host's parser reads: a tag, an end tag,
// a comment or declaration, an instruction or a server block.
bool HoldsMarkup(std::string_view Text) {
  for (std::size_t at = Text.find('<'); at != std::string_view::npos && at + 1 < Text.size();
       at = Text.find('<', at + 1)) {
    if (IsAsciiNameStart(Text[at + 1]) || (Text[at + 1] != '\0' && std::strchr("/!?%", Text[at + 1]))) return true;
  }
  return false;
}

String QuoteAs(StringView Value, Integer Quote) {
  if (Quote == markup::qtNone) return String(Value);
  const char16_t q = static_cast<char16_t>(Quote);
  return q + String(Value) + q;
}

}  // namespace

bool TTextLess::operator()(const String& a, const String& b) const {
  return rtl::CompareText(a, b) < 0;
}

class TMLDOMBuilder::TCallback : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  explicit TCallback(TMLDOMBuilder& Owner) : owner_(Owner) {}
  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, TTagType Kind, Integer OffsetStart, Integer OffsetEnd,
                 bool& Stop) override {
    owner_.OnElement(Element, Kind, OffsetStart, OffsetEnd);
    if (owner_.OnElementCallback) owner_.OnElementCallback(Sender, Element, Kind, OffsetStart, OffsetEnd, Stop);
  }
  void InvalidateElements() override { owner_.InvalidateElements(); }

 private:
  TMLDOMBuilder& owner_;
};

TMLDOMBuilder::TMLDOMBuilder() : callback_(rtl::MakeInterfaced<TCallback>(*this)) {
  attributeHolder_ = dom_.NewNode(u"ATTRIBUTE_HOLDER", nullptr);
  Reset();
}

TMLDOMBuilder::~TMLDOMBuilder() {
  if (symbolManager_) symbolManager_->Parser().RemoveCallback(callback_.get());
  TMLDOM::FreeNode(attributeHolder_);
}

void TMLDOMBuilder::SetGenerateWarnings(bool Value) {
  generateWarnings_ = Value;
  idList_.clear();
}

void TMLDOMBuilder::SetMLSymbolManager(markup::TMLSymbolManager* Value) {
  if (symbolManager_) symbolManager_->Parser().RemoveCallback(callback_.get());
  symbolManager_ = Value;
  dom_.SetMLSymbolManager(Value);
}

void TMLDOMBuilder::SetStructureOnly(bool Value) {
  structureOnly_ = Value;
  if (Value) PreserveFormatting = false;
}

std::string TMLDOMBuilder::Text() {
  THTMLWriter writer(&dom_);
  return writer.GetOutputText();
}

void TMLDOMBuilder::Reset() {
  idList_.clear();
  dom_.Reset();
  tagPrefixes_ = {u"asp"};
  userControls_.clear();
  EncodeCount = 0;
  currentNode_ = dom_.Root();
  openNames_.clear();
  prevNode_ = nullptr;
  tag_ = nullptr;
  errors_ = 0;
  blankPending_ = false;
  contentSeen_ = false;
  preformatted_.clear();
  inTable_.clear();
  keptUntil_ = 0;
  keptElement_ = nullptr;
  formattingElements_.clear();
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
}

rtl::Word TMLDOMBuilder::Build(const std::function<markup::TMLBufferProducer()>& MakeProducer) {
  if (!symbolManager_) throw rtl::Exception(String(kSymbolManagerRequired));
  // A parser that starts again (InvalidateElements) reads the whole page
  // again itself: one parse builds the page.
  const rtl::Word status = Parse(MakeProducer());
  ReportErrors();
  return status;
}

rtl::Word TMLDOMBuilder::Parse(const markup::TMLBufferProducer& Producer) {
  if (!symbolManager_) throw rtl::Exception(String(kSymbolManagerRequired));
  Reset();
  data_ = Producer.Text();
  fragment_ = KeepsWhatTheBrowserLoses() && IsFragmentPage(data_);
  markup::TMLParser& parser = symbolManager_->Parser();
  parser.AddCallback(callback_.get());
  rtl::TScopeExit done([&] {
    parser.RemoveCallback(callback_.get());
    data_ = {};
  });
  const rtl::Word status = parser.Parse(markup::kParseToEnd, Producer);
  // White space after the last construct is written down on a marker of its
  // own, so that the page keeps its ending.
  if (PreserveFormatting && !structureOnly_) {
    ComPtr<IDOMNode> wsp;
    if (attributeHolder_->FindAttribute(u"quor_wsp", wsp) >= 0) {
      const String value = rtl::Utf8ToString(wsp->Get_NodeValue());
      attributeHolder_->Get_Attributes()->Clear();
      AddWhiteSpaceTag(currentNode_.get(), value, false);
    }
    if (DOMEncoding == deEncode && data_.find('\r') != std::string_view::npos) MarkCarriageReturns();
  }
  if (KeepsWhatTheBrowserLoses()) MarkFormattingLeftOpen();
  return status;
}

rtl::Word TMLDOMBuilder::BuildDOM(rtl::TStream* Stream, StringView FileName) {
  if (!Stream) return 0;
  const rtl::TStreamEncoding encoding = rtl::GetEncodingOfStream(*Stream);
  return Build([&] {
    Stream->SetPosition(0);
    return markup::TMLBufferProducer(*Stream, encoding, String(FileName));
  });
}

rtl::Word TMLDOMBuilder::BuildDOM(StringView Markup, StringView FileName) {
  rtl::TStringStream stream(Markup);
  return BuildDOM(&stream, FileName);
}

rtl::Word TMLDOMBuilder::BuildDOM(markup::IMLEditView* EditView, Integer Offset) {
  if (!EditView) return 0;
  return Build([&] { return markup::TMLBufferProducer(*EditView, Offset); });
}

rtl::Word TMLDOMBuilder::BuildDOM(markup::IMLSourceEditor* SourceEditor, Integer Offset) {
  if (!SourceEditor) return 0;
  return Build([&] { return markup::TMLBufferProducer(*SourceEditor, Offset); });
}

void TMLDOMBuilder::InvalidateElements() {
  Reset();
}

void TMLDOMBuilder::DoError(const String& Text, Integer Code, IDOMNode* Node) {
  errors_ |= Code;
  if (OnError) OnError(this, Text, Node);
}

void TMLDOMBuilder::ReportErrors() {
  if (generateWarnings_) ReportErrors(OnError);
}

void TMLDOMBuilder::ReportErrors(const TMLErrorEvent& Handler) {
  if (!symbolManager_) return;
  const rtl::Word status = symbolManager_->Parser().GetStatus();
  const auto report = [&](const String& text, Integer code) {
    errors_ |= code;
    if (Handler) Handler(this, text, currentNode_.get());
  };
  const String missing = rtl::Format(u"缺少结束标记 </%s>", {currentNode_->Get_Name()});
  if (status & markup::msUnterminatedString) report(u"发现未终止带引号的字符串", mlwUnterminatedString);
  if (status & (markup::msMissingEndTag | markup::msMissingEndTagAtEnd)) report(missing, mlwMissingEndTag);
  if (status & markup::msUnclosedServerScript) report(u"找到未封闭的服务器脚本", mlwUnclosedServerScript);
  if (status & markup::msUnclosedComment) report(u"发现未封闭的注释", mlwUnclosedComment);
  if (status & markup::msIncompleteTag) report(missing, mlwMissingEndTag);
}

void TMLDOMBuilder::OnElement(rtl::IInterface* Element, TTagType Kind, Integer Start, Integer End) {
  dom_.SetInParserCallback(true);
  rtl::TScopeExit outside([&] { dom_.SetInParserCallback(false); });
  // Inside an element kept as written: what the parser reads there is part
  // of it, and so is all of a construct that runs past its end.
  if (static_cast<std::size_t>(Start) < keptUntil_) {
    ExtendKeptElement(End, Kind);
    return;
  }
  tagType_ = Kind;
  if (Kind != ttAttribute) {
    tag_ = ComPtr<rtl::IInterface>(Element).Query<IWQEMLTag>();
    tagName_ = tag_ ? symbolManager_->Parser().GetCurrentTagName() : String();
    if (blankPending_) {
      blankPending_ = false;
      if (BlankShowsBefore(Kind)) dom_.AppendChild(currentNode_.get(), u" ", false, -1, -1, ttText);
    }
  } else {
    tagName_.clear();
  }
  if (Kind == ttOpenTag || Kind == ttSingleTag || Kind == ttCloseTag) contentSeen_ = true;
  switch (Kind) {
    case ttComment:
      ProcessCommentTag(Element, Start, End);
      break;
    case ttAttribute:
      ProcessAttribute(Element, Start, End);
      break;
    case ttOpenTag:
      ProcessOpenTag(Start, End);
      break;
    case ttCloseTag:
      ProcessCloseTag(Start, End);
      break;
    case ttSingleTag:
      ProcessSingleLineTag(Start, End);
      break;
    case ttServerScript:
      ProcessServerScriptTag(Element, Start, End);
      break;
    case ttProcessingInstruction:
      ProcessKeptAsWritten(Start, End);
      break;
    case ttText:
      ProcessText(Element, Start, End);
      break;
    case ttDocType:
      ProcessDocTypeTag(Element, Start, End);
      break;
    case ttDirective:
      ProcessDirectiveTag(Start, End);
      break;
    case ttServerComment:
      ProcessAspComment(Element, Start, End);
      break;
    default:
      break;
  }
  prevNode_ = currentNode_;
}

bool TMLDOMBuilder::IsASPNETTypeTag(StringView Name) const {
  const std::size_t colon = Name.find(u':');
  if (colon == StringView::npos || colon == 0) return false;
  return userControls_.contains(String(Name)) || tagPrefixes_.contains(String(Name.substr(0, colon)));
}

bool TMLDOMBuilder::IsInlineElement(StringView Name) const {
  const ComPtr<IWQEMLTag> entry = symbolManager_->GetTagFromHashList(Name);
  // Browsers lay out elements they do not know (server controls among them)
  // inline.
  if (!entry) return true;
  for (Integer i = 0; i < entry->GetGroupCount(); ++i) {
    if (rtl::SameText(entry->GetGroup(i), u"inline")) return true;
  }
  return false;
}

bool TMLDOMBuilder::IsInlineContent(IDOMNode* Node) const {
  switch (Node->Get_TagType()) {
    case ttText:
    case ttComment:
    case ttOther:
    case ttServerScript:
    case ttServerComment:
      return true;
    case ttOpenTag:
    case ttSingleTag:
    case ttCloseTag:
      return Node->Get_Parent() && IsInlineElement(Node->Get_Name());
    default:
      return false;
  }
}

bool TMLDOMBuilder::BlankShowsBefore(TTagType Kind) const {
  switch (Kind) {
    case ttText:
    case ttComment:
    case ttServerScript:
    case ttServerComment:
      return true;
    case ttOpenTag:
    case ttSingleTag:
      return tag_ && IsInlineElement(tagName_);
    case ttCloseTag:
      // The blank ends the content of the element now open.
      return IsInlineContent(currentNode_.get());
    default:
      return false;
  }
}

bool TMLDOMBuilder::InsideElement(IDOMNode* Node, std::unordered_map<IDOMNode*, bool>& Known,
                                  bool (*Named)(StringView)) {
  // Worked out once per element from its parent's answer, so that deep pages
  // do not walk their ancestors again for every construct.
  unknownAncestors_.clear();
  bool inside = false;
  for (IDOMNode* up = Node; up;) {
    if (const auto known = Known.find(up); known != Known.end()) {
      inside = known->second;
      break;
    }
    unknownAncestors_.push_back(up);
    const ComPtr<IDOMNode> parent = up->Get_Parent();
    up = parent.get();  // the tree holds it
  }
  for (auto it = unknownAncestors_.rbegin(); it != unknownAncestors_.rend(); ++it) {
    inside = inside || Named((*it)->Get_Name());
    Known[*it] = inside;
  }
  return inside;
}

bool TMLDOMBuilder::InsidePreformatted(IDOMNode* Node) {
  return InsideElement(Node, preformatted_, &THTMLDOMWalker::IsPreformattedTag);
}

bool TMLDOMBuilder::BrowserCannotHoldTag(IDOMNode* Parent, Integer Start, Integer End) {
  if (!KeepsWhatTheBrowserLoses() || tagName_.empty()) return false;
  // A head in a page shown inside a body the browser drops.
  if (fragment_ && rtl::SameText(tagName_, u"head")) return true;
  // A browser reads a NUL in a tag as U+FFFD.
  const auto from = std::min(static_cast<std::size_t>(Start), data_.size());
  if (data_.substr(from, static_cast<std::size_t>(std::max(End - Start, 0))).find('\0') != std::string_view::npos)
    return true;
  // "<_x>" is text to a browser; "#" tags are encoded. A "<" in the name
  // may begin a server block to the browser ("<d<%>").
  if (tagName_[0] > u'\x7f' || (!IsAsciiNameStart(static_cast<char>(tagName_[0])) && tagName_[0] != u'#')) return true;
  if (tagName_.find(u'<') != String::npos) return true;
  if (!IsTablePart(tagName_)) return false;
  return !InsideElement(Parent, inTable_, [](StringView Name) { return rtl::SameText(Name, u"table"); });
}

bool TMLDOMBuilder::InsideControl(IDOMNode* Node) {
  if (!Node) return false;
  // Each node keeps its answer. The ancestors not yet known, nearest first,
  // are worked out from the top down; a node appended below a known parent
  // takes one step.
  unknownAncestors_.clear();
  bool inside = false;
  for (IDOMNode* up = Node; up;) {
    if (up->Get_InsideControl() >= 0) {
      inside = up->Get_InsideControl() > 0;
      break;
    }
    unknownAncestors_.push_back(up);
    const ComPtr<IDOMNode> parent = up->Get_Parent();
    up = parent.get();
  }
  for (auto it = unknownAncestors_.rbegin(); it != unknownAncestors_.rend(); ++it) {
    const ComPtr<IDOMNode> parent = (*it)->Get_Parent();
    // Below a prefixed element that is not the root.
    if (parent && parent->Get_Parent() && parent->Get_Name().find(u':') != String::npos) inside = true;
    (*it)->Set_InsideControl(inside ? 1 : 0);
  }
  return Node->Get_InsideControl() > 0;
}

ComPtr<IDOMNode> TMLDOMBuilder::FindParentNode() {
  ComPtr<IDOMNode> parent = currentNode_;
  // A block right in a paragraph ends it, as a browser reads the page: the
  // page's "</p>" after the block then closes nothing and stays as written.
  if (KeepsWhatTheBrowserLoses() && rtl::SameText(currentNode_->Get_Name(), u"p") && currentNode_->Get_Parent() &&
      EndsParagraph(tagName_)) {
    --openNames_[currentNode_->Get_Hash()];
    currentNode_ = currentNode_->Get_Parent();
    return currentNode_;
  }
  const ComPtr<IWQEMLTag> entry = symbolManager_->GetTagFromHashList(currentNode_->Get_Name());
  if (entry && !symbolManager_->ContainsChild(entry.get(), tagName_) && !IsASPNETTypeTag(tagName_)) {
    if (generateWarnings_) IsMissingCloseTag(entry.get());
    // A same-named element that may not hold itself (p in p, li in li) is
    // closed by the new one, which becomes its sibling.
    if (currentNode_->Get_Hash() == markup::Hash(tagName_) && currentNode_->Get_Parent()) {
      parent = currentNode_->Get_Parent();
    }
  }
  return parent;
}

bool TMLDOMBuilder::IsMissingCloseTag(IWQEMLTag* Entry) {
  if (!Entry) return false;
  const String current = currentNode_->Get_Name();
  const bool isControl = IsASPNETTypeTag(current);
  bool missing = true;
  if (!(isControl && Entry->GetEndTagRequired())) {
    if (!Entry->GetEndTagRequired() || isControl || InsideControl(prevNode_.get())) {
      missing = userControls_.contains(current);
    }
  }
  if (missing) {
    const String shown = (tagType_ == ttCloseTag ? u"/" : u"") + tagName_;
    DoError(rtl::Format(u"缺少 </%s> 在 <%s> 前>", {Entry->GetName(), shown}), mlwMissingEndTag, currentNode_.get());
  }
  return missing;
}

void TMLDOMBuilder::ProcessAttribute(rtl::IInterface* Element, Integer Start, Integer End) {
  if (!ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTagAttribute>()) return;
  markup::TMLParser& parser = symbolManager_->Parser();
  const String name = parser.GetCurrentAttrName();
  const String value = QuoteAs(parser.GetCurrentTagAttrValueByName(name), parser.GetCurrentTagAttrStrType(name));
  const bool proprietary = ContainsMarker(name) || rtl::LowerCase(name).find(u"designer:") != String::npos;
  ComPtr<IDOMNode> attribute =
      dom_.AddAttribute(attributeHolder_.get(), nullptr, name, value, proprietary ? -1 : Start, proprietary ? -1 : End);
  attribute->Set_Col(parser.GetCurrentCol() - (End - Start));
}

void TMLDOMBuilder::AddMarker(IDOMNode* Node, StringView Name, StringView Value) {
  dom_.AddAttribute(Node, nullptr, Name, Value, -1, -1);
}

void TMLDOMBuilder::ProcessOpenTag(Integer Start, Integer End) {
  if (!tag_) return;
  const ComPtr<IDOMNode> parent = FindParentNode();
  if (BrowserCannotHoldTag(parent.get(), Start, End)) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  if (KeepTextElementAsWritten(Start, End)) return;
  const ComPtr<IDOMNode> node = dom_.AppendChild(parent.get(), tagName_, false, Start, End, ttOpenTag);
  if (KeepsWhatTheBrowserLoses() && IsFormattingElement(tagName_)) formattingElements_.push_back(node);
  const std::size_t colon = tagName_.find(u':');
  if (AutoNameSpaceDiscovery && colon != String::npos) tagPrefixes_.insert(tagName_.substr(0, colon));
  const ComPtr<IWQEMLTag> ownEntry = symbolManager_->GetTagFromHashList(tagName_);
  if (generateWarnings_) {
    const ComPtr<IWQEMLTag> currentEntry = symbolManager_->GetTagFromHashList(currentNode_->Get_Name());
    if (currentEntry && !symbolManager_->ContainsChild(currentEntry.get(), tagName_) && ownEntry &&
        ownEntry->GetEndTagRequired() && !InsideControl(currentNode_.get())) {
      DoError(rtl::Format(u"根据 %s 架构元素应不嵌套在 %s 元素中", {tagName_, currentEntry->GetName()}), mlwBadNesting,
              node.get());
    }
    if (!ownEntry && !IsASPNETTypeTag(tagName_) && !InsideControl(node.get())) {
      DoError(rtl::Format(u"活动架构不支持元素 <%s>", {tagName_}), mlwUnknownElement, node.get());
    }
  }
  node->Set_Empty(tag_->GetEmpty());
  if (!node->Get_Empty() && !tagName_.empty() && tagName_[0] != u'@' && !rtl::SameText(tagName_, u"quor_whitespace")) {
    // A same-named element the new one closes leaves the open chain.
    if (parent != currentNode_) --openNames_[currentNode_->Get_Hash()];
    ++openNames_[node->Get_Hash()];
    currentNode_ = node;
  }
  AddAttributes(node.get(), Start, End);
  if (generateWarnings_ && ownEntry && ownEntry->GetAttributeByName(u"runat") && IsASPNETTypeTag(tagName_) &&
      !HasAttribute(node.get(), u"runat")) {
    DoError(rtl::Format(u"缺少 'runat' 服务器属性： %s", {tagName_}), mlwNoRunat, node.get());
  }
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
  if (PreserveFormatting) {
    AddMarker(node.get(), u"quor_tagcase", EncodeMarkerText(symbolManager_->Parser().GetCurrentTagName()));
    if (!HasAttribute(node.get(), u"quor_wsp")) AddMarker(node.get(), u"quor_wsp", u".");
    if (rtl::SameText(tagName_, u"TBODY")) AddMarker(node.get(), u"quor_preservetbody", u"true");
  }
}

void TMLDOMBuilder::ProcessSingleLineTag(Integer Start, Integer End) {
  if (!tag_) return;
  if (rtl::SameText(tagName_, u"quor_directive")) {
    ProcessDirectiveTag(Start, End);
    return;
  }
  if (DOMEncoding == deDecode && RestoreCarriageReturns()) return;
  if (BrowserCannotHoldTag(currentNode_.get(), Start, End)) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  const std::size_t colon = tagName_.find(u':');
  if (AutoNameSpaceDiscovery && colon != String::npos) tagPrefixes_.insert(tagName_.substr(0, colon));
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), tagName_, false, Start, End, ttSingleTag);
  node->Set_Closed(true);
  AddAttributes(node.get(), Start, End);
  if (generateWarnings_) {
    const ComPtr<IWQEMLTag> ownEntry = symbolManager_->GetTagFromHashList(tagName_);
    const ComPtr<IWQEMLTag> currentEntry = symbolManager_->GetTagFromHashList(currentNode_->Get_Name());
    if (currentEntry && !symbolManager_->ContainsChild(currentEntry.get(), tagName_) && ownEntry &&
        ownEntry->GetEndTagRequired() && !InsideControl(currentNode_.get())) {
      DoError(rtl::Format(u"根据 %s 架构元素应不嵌套在 %s 元素中", {tagName_, currentEntry->GetName()}), mlwBadNesting,
              node.get());
    }
    if (IsASPNETTypeTag(tagName_) && !HasAttribute(node.get(), u"runat")) {
      DoError(rtl::Format(u"缺少 'runat' 服务器属性： %s", {tagName_}), mlwNoRunat, node.get());
    }
  }
  // A browser reads "<#x/>" as text.
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
  if (PreserveFormatting) {
    AddMarker(node.get(), u"quor_tagcase", EncodeMarkerText(symbolManager_->Parser().GetCurrentTagName()));
    if (!HasAttribute(node.get(), u"quor_wsp")) AddMarker(node.get(), u"quor_wsp", u".");
    if (rtl::SameText(tagName_, u"TBODY")) AddMarker(node.get(), u"quor_preservetbody", u"true");
    AddMarker(node.get(), u"quor_singleline", u"true");
  }
}

void TMLDOMBuilder::ProcessCloseTag(Integer Start, Integer End) {
  if (!tag_) return;
  const ComPtr<IDOMNode> start = currentNode_;
  ComPtr<IDOMNode> opening;
  const Integer hash = markup::Hash(tagName_);
  // An end tag no open element of its name waits for closes nothing: known
  // without walking up, so that stray end tags on a deep page cost no walk
  // each (and report no element as left open).
  const bool waited = openNames_[hash] > 0;
  while (waited && currentNode_ && currentNode_->Get_Parent()) {
    --openNames_[currentNode_->Get_Hash()];
    if (!currentNode_->Get_Closed() && currentNode_->Get_Hash() == hash) {
      currentNode_->Set_Closed(true);
      opening = currentNode_;
      currentNode_ = currentNode_->Get_Parent();
      break;
    }
    if (generateWarnings_) IsMissingCloseTag(symbolManager_->GetTagFromHashList(currentNode_->Get_Name()).get());
    currentNode_ = currentNode_->Get_Parent();
  }
  if (opening && PreserveFormatting && DOMEncoding == deEncode) {
    String format = u".";
    TNodeList* children = opening->Get_Children();
    const bool endsInText = children && !children->Empty() && children->Last()->Get_TagType() == ttText;
    TNodeList* pending = attributeHolder_->Get_Attributes();
    if (!endsInText && pending && !pending->Empty()) format = rtl::Utf8ToString((*pending)[0]->Get_NodeValue());
    AddMarker(opening.get(), u"quor_closetagfmt", format);
    // White space before the end tag's ">" ("</title\n>").
    const std::size_t nameEnd = static_cast<std::size_t>(Start) + 2 + rtl::StringToUtf8(tagName_).size();
    const std::size_t tagEnd = static_cast<std::size_t>(End) - 1;
    if (nameEnd < tagEnd && tagEnd <= data_.size()) {
      const String tail = rtl::Utf8ToString(data_.substr(nameEnd, tagEnd - nameEnd));
      if (IsWhiteSpaceOnly(tail)) AddMarker(opening.get(), u"quor_closetagwsp", EncodeMarkerText(tail));
    }
  }
  if (!opening) currentNode_ = start;
  ComPtr<IDOMNode> closer;
  if (!opening && KeepsWhatTheBrowserLoses()) {
    // An end tag that closes nothing the browser would drop, or make an
    // element or a comment of: the end tags a footer include closes its
    // page with. It goes there as written.
    closer = ProcessKeptAsWritten(Start, End);
  } else {
    if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
    if (!structureOnly_) {
      closer = dom_.AppendChild(currentNode_.get(), tagName_, true, Start, End, ttCloseTag);
      closer->Set_OpeningNode(opening.get());
      if (DOMEncoding == deEncode) EncodeNode(closer.get());
      if (DOMEncoding == deDecode) DecodeNode(closer.get());
    }
  }
  if (generateWarnings_ && !symbolManager_->GetTagFromHashList(start->Get_Name()) && closer &&
      !IsASPNETTypeTag(tagName_) && !InsideControl(closer.get()) && !opening) {
    DoError(rtl::Format(u"活动架构不支持元素 <%s>", {u"/" + tagName_}), mlwUnknownElement, closer.get());
  }
  if (!opening && (generateWarnings_ || DetectOrphanedCloseTags) && !(closer && InsideControl(closer.get()))) {
    DoError(rtl::Format(u"意外发现 </%s> 标记", {tagName_}), mlwUnexpectedCloseTag,
            closer ? closer.get() : start.get());
  }
}

void TMLDOMBuilder::ProcessText(rtl::IInterface* Element, Integer Start, Integer End) {
  if (structureOnly_) return;
  const ComPtr<markup::IWQEMLTextRun> run = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTextRun>();
  if (!run) return;
  const String name = currentNode_->Get_Name();
  if (!KeepsWhatTheBrowserLoses() || rtl::SameText(name, u"script") || rtl::SameText(name, u"style")) {
    AppendText(run->GetText());
    return;
  }
  // Text in the head a browser shows at the start of the body, taking the
  // head's end there and merging the page's body into that one: it stays
  // in the head as written.
  if (rtl::SameText(name, u"head") && !IsWhiteSpaceOnly(run->GetText())) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // "</" that begins no end tag: a browser ignores "</>" and reads the rest
  // up to the next ">" as a comment, constructs of the parser's included.
  // That stays as written.
  const std::size_t end = std::min(static_cast<std::size_t>(End), data_.size());
  std::size_t from = std::min(static_cast<std::size_t>(Start), end);
  // The search stops at the run's end, so that a page of many runs and few
  // end tags is not read again for each run.
  const std::string_view reach = data_.substr(0, std::min(end + 1, data_.size()));
  for (std::size_t at = reach.find("</", from); at < end && at + 2 < data_.size(); at = reach.find("</", from)) {
    AppendText(rtl::Utf8ToString(data_.substr(from, at - from)));
    const std::size_t close = data_.find('>', at + 2);
    keptUntil_ = close == std::string_view::npos ? data_.size() : close + 1;
    keptElement_ = ProcessKeptAsWritten(static_cast<Integer>(at), static_cast<Integer>(keptUntil_));
    if (keptUntil_ >= end) return;
    from = keptUntil_;
  }
  AppendText(rtl::Utf8ToString(data_.substr(from, end - from)));
}

void TMLDOMBuilder::AppendText(const String& Text) {
  if (Text.empty()) return;
  // A run is kept as written, its line breaks and indents included: the
  // browser keeps a text's characters, and its layout is the author's. Below
  // pre, textarea, script and style, at any depth, so is white space alone.
  if (!IsWhiteSpaceOnly(Text) || InsidePreformatted(currentNode_.get())) {
    contentSeen_ = true;
    const String text = SpellsCarriageReturns(currentNode_.get()) ? WithCarriageReturns(Text) : Text;
    dom_.AppendChild(currentNode_.get(), BreaksWithCRLF(currentNode_.get()) ? WithCRLF(text) : text, false, -1, -1,
                     ttText);
    if (DOMEncoding == deEncode && PreserveFormatting && currentNode_ == dom_.Root()) MarkCarriageReturns(Text);
    return;
  }
  if (PreserveFormatting) {
    AddMarker(attributeHolder_.get(), u"quor_wsp", rtl::HTTPEncode(Text));
    return;
  }
  // Without the recorded layout the white space a browser shows must stay:
  // one blank between inline content ("<b>a</b> <i>b</i>",
  // "<a>x</a> </code>which"), none at the edge of a block. Whether inline
  // content follows is known with the next construct.
  TNodeList* children = currentNode_->Get_Children();
  blankPending_ = IsInlineContent(children && !children->Empty() ? children->Last().get() : currentNode_.get());
}

void TMLDOMBuilder::AddWhiteSpaceTag(IDOMNode* Parent, StringView Whitespace, bool Encode) {
  const ComPtr<IDOMNode> node = dom_.AppendChild(Parent, u"quor_whitespace", false, -1, -1, ttSingleTag);
  if (Whitespace.empty()) return;
  AddMarker(node.get(), u"quor_wsp", Encode ? rtl::HTTPEncode(Whitespace) : String(Whitespace));
  AddMarker(node.get(), u"quor_nowrap", u"true");
}

void TMLDOMBuilder::PlacePendingWhiteSpace(IDOMNode* Parent) {
  ComPtr<IDOMNode> wsp;
  if (!PreserveFormatting || attributeHolder_->FindAttribute(u"quor_wsp", wsp) < 0) return;
  const String whitespace = rtl::Utf8ToString(wsp->Get_NodeValue());
  RemoveAttribute(attributeHolder_.get(), u"quor_wsp");
  if (whitespace.empty()) return;
  dom_.AppendChild(Parent, String(kWhitespaceComment) + whitespace, false, -1, -1, ttComment);
}

void TMLDOMBuilder::ProcessCommentTag(rtl::IInterface* Element, Integer Start, Integer End) {
  if (structureOnly_) return;
  const ComPtr<markup::IWQEMLComment> comment = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLComment>();
  const String text = comment ? comment->GetText() : String();
  // The browser would make each CR LF of a comment a line feed, and ends a
  // comment elsewhere than at its "-->" when it begins with ">" or "->",
  // holds "--!>" or runs to the end of the page.
  const std::string_view written = data_.substr(std::min(static_cast<std::size_t>(Start), data_.size()),
                                                static_cast<std::size_t>(std::max(End - Start, 0)));
  if (DOMEncoding == deEncode &&
      (text.find(u'\r') != String::npos || text.starts_with(u">") || text.starts_with(u"->") ||
       text.find(u"--!>") != String::npos || !written.ends_with("-->") || written.size() < 7)) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  PlacePendingWhiteSpace(currentNode_.get());
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), text, false, Start, End, ttComment);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
}

void TMLDOMBuilder::ProcessServerScriptTag(rtl::IInterface* Element, Integer Start, Integer End) {
  const ComPtr<markup::IWQEMLServerScript> script =
      ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLServerScript>();
  if (PreserveFormatting) {
    PlacePendingWhiteSpace(currentNode_.get());
    if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  }
  dom_.AppendChild(currentNode_.get(), script ? script->GetText() : String(), false, Start, End, ttServerScript);
}

void TMLDOMBuilder::ProcessAspComment(rtl::IInterface* Element, Integer Start, Integer End) {
  const ComPtr<markup::IWQEMLComment> comment = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLComment>();
  // The white space before it is kept as for comments.
  PlacePendingWhiteSpace(currentNode_.get());
  const ComPtr<IDOMNode> node =
      dom_.AppendChild(currentNode_.get(), comment ? comment->GetText() : String(), false, Start, End, ttServerComment);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
}

String TMLDOMBuilder::DirectiveNameAsWritten(Integer Start) const {
  // The parser names a directive without the "@" and the blanks that
  // follow "<%"; the page keeps them.
  std::size_t pos = static_cast<std::size_t>(Start);
  if (data_.substr(pos, 2) != "<%") return tagName_;
  pos += 2;
  const std::size_t from = pos;
  while (pos < data_.size() && (data_[pos] == '@' || data_[pos] == ' ' || data_[pos] == '\t')) ++pos;
  const std::string name = rtl::StringToUtf8(tagName_);
  if (data_.size() - pos < name.size()) return tagName_;
  return rtl::Utf8ToString(data_.substr(from, pos - from)) + tagName_;
}

void TMLDOMBuilder::ProcessDirectiveTag(Integer Start, Integer End) {
  // Without a name, the first attribute written after "<%@" would read back
  // as its name: the directive goes as written.
  if (DOMEncoding == deEncode && tagName_.empty()) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  const bool inBody = currentNode_ != dom_.Root();
  ComPtr<IDOMNode> node;
  ComPtr<IDOMNode> dirattr;
  if (DOMEncoding == deEncode && inBody) {
    node = dom_.AppendChild(currentNode_.get(), u"quor_directive", true, Start, End, ttSingleTag);
    AddMarker(node.get(), u"quor_dirattr", EncodeMarkerText(DirectiveNameAsWritten(Start)));
    ++EncodeCount;
  } else if (DOMEncoding == deDecode && attributeHolder_->FindAttribute(u"quor_dirattr", dirattr) >= 0) {
    // Wherever the browser put it.
    const String name =
        DecodeMarkerText(StripQuotes(rtl::Utf8ToString(dirattr->Get_NodeValue()))).value_or(String(u"@"));
    node = dom_.AppendChild(currentNode_.get(), name, true, Start, End, ttDirective);
    RemoveAttribute(attributeHolder_.get(), u"quor_dirattr");
    ++EncodeCount;
  } else {
    node = dom_.AppendChild(currentNode_.get(), DirectiveNameAsWritten(Start), true, Start, End, ttDirective);
  }
  AddAttributes(node.get(), Start, End);
  // Written back from its recorded layout, as elements are.
  if (PreserveFormatting && !HasAttribute(node.get(), u"quor_wsp")) AddMarker(node.get(), u"quor_wsp", u".");
}

void TMLDOMBuilder::ProcessDocTypeTag(rtl::IInterface* Element, Integer Start, Integer End) {
  if (!ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLDocType>()) return;
  const String name = symbolManager_->Parser().GetCurrentTagName();
  // Only the page's document type is one; any other declaration ("<![if
  // IE]>", "<![CDATA[", a document type after the page's content) stays
  // where it stands.
  if (!rtl::SameText(name, u"DOCTYPE") || currentNode_ != dom_.Root() || contentSeen_) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // A document type keeps no markers of its own: the white space before it
  // (after a processing instruction) travels on a marker element.
  PlacePendingWhiteSpace(dom_.Root().get());
  const ComPtr<IDOMNode> node = dom_.AppendChild(dom_.Root().get(), name, true, Start, End, ttDocType);
  AddAttributes(node.get(), Start, End);
}

bool TMLDOMBuilder::KeepTextElementAsWritten(Integer Start, Integer End) {
  if (!KeepsWhatTheBrowserLoses() || !IsBrowserTextElement(tagName_)) return false;
  const auto contentFrom = std::min(static_cast<std::size_t>(End), data_.size());
  const std::size_t contentEnd = BrowserTextEnd(data_, contentFrom, tagName_);
  if (!HoldsMarkup(data_.substr(contentFrom, contentEnd - contentFrom))) return false;
  const std::size_t tagEnd = data_.find('>', contentEnd);
  keptUntil_ = tagEnd == std::string_view::npos ? data_.size() : tagEnd + 1;
  keptElement_ = ProcessKeptAsWritten(Start, static_cast<Integer>(keptUntil_));
  return true;
}

void TMLDOMBuilder::ExtendKeptElement(Integer End, TTagType Kind) {
  if (Kind != ttAttribute) {
    if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  }
  const auto end = std::min(static_cast<std::size_t>(End), data_.size());
  if (end <= keptUntil_ || !keptElement_) return;
  keptUntil_ = end;
  const auto from = static_cast<std::size_t>(keptElement_->Get_OffsetStart());
  keptElement_->Set_TagType(ttOther);
  keptElement_->Set_Name(rtl::Utf8ToString(data_.substr(from, end - from)));
  EncodeNode(keptElement_.get());
}

ComPtr<IDOMNode> TMLDOMBuilder::ProcessKeptAsWritten(Integer Start, Integer End) {
  PlacePendingWhiteSpace(currentNode_.get());
  // What the parser read inside it are no attributes of the page's.
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  const auto from = std::min(static_cast<std::size_t>(Start), data_.size());
  const String text = rtl::Utf8ToString(data_.substr(from, static_cast<std::size_t>(End) - from));
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), text, true, Start, End, ttOther);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  return node;
}

void TMLDOMBuilder::AddAttributes(IDOMNode* Node, Integer Start, Integer End) {
  TNodeList* pending = attributeHolder_->Get_Attributes();
  const bool capture = PreserveFormatting && !structureOnly_ && !data_.empty();
  // Without attributes a tag's layout is the white space before its end.
  if ((!pending || pending->Empty()) && !capture) return;
  const String nodeName = Node->Get_Name();
  const bool isControl = IsASPNETTypeTag(nodeName) || InsideControl(Node);
  const bool isTD = rtl::SameText(nodeName, u"TD");
  const bool isDocType = Node->Get_TagType() == ttDocType;
  const bool isDirective = Node->Get_TagType() == ttDirective;
  bool runatSeen = false;
  String layout;
  String prefix;
  std::unordered_map<String, Integer> seen;  // how often each name (in lower case) came
  ComPtr<IDOMNode> crlf;
  const bool withCRLF = DOMEncoding == deDecode && attributeHolder_->FindAttribute(u"quor_crlf", crlf) >= 0;
  const bool withCR = SpellsCarriageReturns(attributeHolder_.get());
  std::size_t position = 0;
  if (capture && (tagType_ == ttOpenTag || tagType_ == ttSingleTag) && !isDirective) {
    // Past "<" and the name as the page writes it.
    position = static_cast<std::size_t>(Start) + 1 + rtl::StringToUtf8(tagName_).size();
  } else if (capture) {
    // Past "<%@" and the directive's name, whatever the parser calls it.
    position = static_cast<std::size_t>(Start);
    while (position < data_.size() && (data_[position] == '<' || data_[position] == '%' || data_[position] == '@' ||
                                       data_[position] == ' ' || data_[position] == '\t')) {
      ++position;
    }
    while (position < data_.size() && !std::strchr(" \t\r\n/>=%", data_[position])) ++position;
  }
  const std::vector<ComPtr<IDOMNode>> attributes = pending ? pending->Take() : std::vector<ComPtr<IDOMNode>>();
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    IDOMNode* a = attributes[k].get();
    if (DOMEncoding == deDecode) DecodeRepeat(a);
    const String name = a->Get_Name();
    String value = rtl::Utf8ToString(a->Get_NodeValue());
    if (withCRLF && !ContainsMarker(name)) {
      value = WithCRLF(value);
      a->Set_NodeValue(rtl::StringToUtf8(value));
    }
    if (withCR && !ContainsMarker(name)) {
      value = WithCarriageReturns(value);
      a->Set_NodeValue(rtl::StringToUtf8(value));
    }
    if (isTD) {
      const String bare = StripQuotes(value);
      const String quote = value.size() > bare.size() ? value.substr(0, 1) : String();
      if (rtl::SameText(name, u"align") && rtl::SameText(bare, u"middle")) value = quote + u"center" + quote;
      if (rtl::SameText(name, u"valign") && rtl::SameText(bare, u"center")) value = quote + u"middle" + quote;
      a->Set_NodeValue(rtl::StringToUtf8(value));
    }
    const bool marker = ContainsMarker(name);
    if (capture && !marker && a->Get_OffsetStart() >= 0) {
      const std::size_t at = static_cast<std::size_t>(a->Get_OffsetStart());
      const std::string_view raw = at > position ? data_.substr(position, at - position) : std::string_view();
      layout += u'\'' + EncodeMarkerText(rtl::Utf8ToString(raw));
      position = std::max(position, static_cast<std::size_t>(a->Get_OffsetEnd()));
    }
    if (isDirective && rtl::SameText(name, u"tagprefix")) prefix = StripQuotes(value);
    if (generateWarnings_) {
      if (a->Get_Hash() == markup::Hash(u"ID")) {
        const String id = StripQuotes(value);
        if (!idList_.insert(id).second) DoError(rtl::Format(u"发现重复的 ID '%s'", {value}), mlwDuplicateID, Node);
      }
      const ComPtr<markup::IWQEMLTagAttribute> definition = tag_ ? tag_->GetAttributeByName(name) : nullptr;
      if (HasAttribute(Node, name)) {
        DoError(rtl::Format(u"元素 <%s> 的属性 '%s' 重复", {nodeName, name}), mlwDuplicateAttribute, Node);
      }
      if (isControl && StripQuotes(value).empty()) {
        DoError(rtl::Format(u"未指定属性值： %s", {name}), mlwNoAttributeValue, Node);
      }
      a->Set_SchemaAttr(static_cast<bool>(definition));
      const auto badValue = [&] {
        DoError(rtl::Format(u"未知的属性值： %s = %s", {name, value}), mlwBadAttributeValue, Node);
      };
      if (!definition) {
        if (rtl::SameText(name, u"design_time_lock")) {
          if (!SameValue(value, u"true") && !SameValue(value, u"false")) badValue();
        } else if (rtl::SameText(name, u"ms_positioning")) {
          if (!SameValue(value, u"flowlayout") && !SameValue(value, u"gridlayout")) badValue();
        } else if (rtl::SameText(name, u"runat")) {
          runatSeen = true;
          if (!SameValue(value, u"server")) badValue();
        } else if (!isDocType && !rtl::SameText(name, u"id") && !isControl && !marker) {
          DoError(tag_ ? rtl::Format(u"标记 '%s' 不支持属性 '%s' 内活动的架构", {tag_->GetName(), name})
                       : rtl::Format(u"在主动模式中不支持属性 '%s'", {name}),
                  mlwUnknownAttribute, Node);
        }
      } else if (definition->GetValueCount() > 0 && value.find(u"<%") == String::npos) {
        bool allowed = false;
        for (Integer i = 0; i < definition->GetValueCount() && !allowed; ++i) {
          const String option = definition->GetValue(i);
          allowed = option.find(u"...") != String::npos || SameValue(value, option);
        }
        if (!allowed) badValue();
      }
    }
    if (isDocType && StartsWithText(name, u"quor_")) continue;
    // The browser would drop a repeated attribute.
    if (DOMEncoding == deEncode && !marker) {
      if (const Integer times = ++seen[rtl::LowerCase(name)]; times > 1) EncodeRepeat(a, times);
    }
    a->Set_Parent(Node);
    a->Set_Level(Node->Get_Level() + 1);
    a->Set_ChildIndex(Node->AddAttribute(a));
    if (capture && !marker) {
      layout += EncodeMarkerText(name) + u'\'';
      if (k + 1 < attributes.size()) layout += u',';
    }
  }
  if (capture && !isDocType) {
    // The white space before the tag's end (">", "/>", "%>") is part of its
    // layout as well; a self-contained tag records it also when there is
    // none, as "/>" is written after it.
    const bool selfContained = tagType_ == ttSingleTag && !isDirective;
    std::size_t end = std::min(static_cast<std::size_t>(End), data_.size());
    if (end > 0 && data_[end - 1] == '>') --end;
    if (end > 0 && data_[end - 1] == (selfContained ? '/' : '%')) --end;
    const std::string_view tail = end > position ? data_.substr(position, end - position) : std::string_view();
    if ((selfContained || !tail.empty()) && IsWhiteSpaceOnly(rtl::Utf8ToString(tail))) {
      if (!layout.empty() && layout.back() != u',') layout += u',';
      layout += u'\'' + EncodeMarkerText(rtl::Utf8ToString(tail)) + u'\'';
    }
  }
  if (!layout.empty() && !isDocType) {
    if (layout.back() == u',') layout.pop_back();
    AddMarker(Node, u"quor_attrinfo", u"\"" + layout + u"\"");
  }
  if (isDirective && !prefix.empty()) tagPrefixes_.insert(prefix);
  if (generateWarnings_ && runatSeen && Node->Get_TagType() == ttOpenTag) {
    static constexpr std::u16string_view kExempt[] = {u"head", u"title", u"form", u"script"};
    bool exempt = false;
    for (StringView name : kExempt) exempt = exempt || rtl::SameText(nodeName, name);
    if (!exempt && !HasAttribute(Node, u"ID")) {
      DoError(u"runat=\"server\" 控件缺少 ID 属性", mlwServerControlWithoutID, Node);
    }
  }
}

}  // namespace markdesk
