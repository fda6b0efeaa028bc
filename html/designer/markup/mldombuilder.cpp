// The build: the parser's run over a page, each construct it reports handed
// to the step that makes its nodes, and the parser's errors reported.
#include <algorithm>

#include "html/designer/markup/mldombuilder.h"

#include "html/designer/markup/fragmentpage.h"
#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

using markup::IWQEMLTag;

namespace {

constexpr std::u16string_view kSymbolManagerRequired = u"必须分配 MLSymbolManager";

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
  markers_.Clear();
  tagPrefixes_ = {u"asp"};
  userControls_.clear();
  EncodeCount = 0;
  currentNode_ = dom_.Root();
  openElements_.clear();
  for (auto& levels : boundaryLevels_) levels.clear();
  prevNode_ = nullptr;
  tag_ = nullptr;
  errors_ = 0;
  blankPending_ = false;
  contentSeen_ = false;
  contentTaken_ = 0;
  pageTagsPlaced_ = 0;
  formOpen_ = false;
  framesPage_ = false;
  keptUntil_ = 0;
  readUntil_ = 0;
  bodyContentScannedFrom_ = 0;
  bodyContentAt_ = 0;
  keptElement_ = nullptr;
  formattingElements_.clear();
  formattingByName_.clear();
  heldLeftOpen_.clear();
  leftOpenUncopied_.clear();
  copiedLast_ = copiedIn_ = nullptr;
  copiedByTheBrowser_.clear();
  cloneOrigins_.clear();
  addedMarkers_ = 0;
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
  // Only a page read back from the browser is looked through for the
  // markers; a build of any other page looks for them on every element.
  pageMarkers_ = DOMEncoding == deDecode ? MarkersIn(data_) : kAllMarkerBits;
  dom_.SetPage(data_);
  fragment_ = KeepsWhatTheBrowserLoses() && IsFragmentPage(Producer, *symbolManager_);
  markup::TMLParser& parser = symbolManager_->Parser();
  parser.AddCallback(callback_.get());
  rtl::TScopeExit done([&] {
    parser.RemoveCallback(callback_.get());
    data_ = {};
    pageMarkers_ = 0;
    dom_.SetPage({});
  });
  const rtl::Word status = parser.Parse(markup::kParseToEnd, Producer);
  if (KeepsWhatTheBrowserLoses()) KeepUnreadEnd();
  // White space after the last construct is written down on a marker of its
  // own, so that the page keeps its ending.
  if (PreserveFormatting && !structureOnly_) {
    ComPtr<IDOMNode> wsp;
    // A browser keeps a comment in place where it would take the marker
    // element elsewhere (after the body's end tag into the body, in a table
    // before it, as it moves one that carries a directive) or drop it (in a
    // select, in a page of frames).
    if (CommentAtTheEndStaysInPlace() || BrowserMovesDirective() ||
        (framesPage_ && IsFramesHolder(currentNode_.get()))) {
      PlacePendingWhiteSpace(currentNode_.get());
    } else if (attributeHolder_->FindAttribute(u"quor_wsp", wsp) >= 0) {
      const String value = rtl::Utf8ToString(wsp->Get_NodeValue());
      attributeHolder_->Get_Attributes()->Clear();
      AddWhiteSpaceTag(currentNode_.get(), value, false);
    }
    if (DOMEncoding == deEncode && data_.find('\r') != std::string_view::npos) MarkCarriageReturns();
  }
  if (KeepsWhatTheBrowserLoses()) MarkFormattingLeftOpen();
  return status;
}

bool TMLDOMBuilder::CommentAtTheEndStaysInPlace() const {
  if (!KeepsWhatTheBrowserLoses()) return false;
  if (currentNode_->Get_Parent() || fragment_) return true;
  // At the top of a page, only after the body's or frame set's end tag in a
  // page without html: before its page a browser puts a comment outside
  // it, and so after the html element's end tag, where the save does not
  // take it.
  return !PageTagPlaced(u"html") && (framesPage_ || PageTagPlaced(u"body"));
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
  // Text, not a file's bytes: a U+FEFF it begins with is its own character,
  // no byte order mark.
  return Build([&] { return markup::TMLBufferProducer(String(Markup), String(FileName)); });
}

rtl::Word TMLDOMBuilder::BuildDOM(std::string Markup, StringView FileName) {
  return Build([&] { return markup::TMLBufferProducer::FromUtf8(std::move(Markup), String(FileName)); });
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
  dom_.SetParserPlace(End);
  rtl::TScopeExit outside([&] { dom_.SetParserPlace(-1); });
  readUntil_ = std::max(readUntil_, static_cast<std::size_t>(std::max(End, Integer{0})));
  // Inside an element kept as written: what the parser reads there is part
  // of it, and so is all of a construct that runs past its end.
  if (static_cast<std::size_t>(Start) < keptUntil_) {
    ExtendKeptElement(End, Kind);
    return;
  }
  TakeConstruct(Element, Kind);
  const ComPtr<IDOMNode> before = currentNode_;
  ProcessConstruct(Element, Kind, Start, End);
  NoteFormattingMadeAgain(Kind, before.get());
  prevNode_ = currentNode_;
}

void TMLDOMBuilder::TakeConstruct(rtl::IInterface* Element, TTagType Kind) {
  tagType_ = Kind;
  if (Kind != ttAttribute) {
    tag_ = ComPtr<rtl::IInterface>(Element).Query<IWQEMLTag>();
    if (tag_)
      symbolManager_->Parser().GetCurrentTagName(tagName_);
    else
      tagName_.clear();
    tagEntry_ = tag_ ? symbolManager_->Parser().GetCurrentTagEntry() : nullptr;
    if (blankPending_) {
      blankPending_ = false;
      if (BlankShowsBefore(Kind)) dom_.AppendChild(currentNode_.get(), u" ", false, -1, -1, ttText);
    }
  } else {
    tagName_.clear();
    tagEntry_ = nullptr;
  }
  if (Kind == ttOpenTag || Kind == ttSingleTag || Kind == ttCloseTag) contentSeen_ = true;
  if (contentTaken_ < 2 && IsContent(Element, Kind)) ++contentTaken_;
}

bool TMLDOMBuilder::IsContent(rtl::IInterface* Element, TTagType Kind) const {
  if (Kind == ttOpenTag || Kind == ttSingleTag) return tag_ != nullptr;
  if (Kind != ttText) return false;
  const ComPtr<markup::IWQEMLTextRun> run = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTextRun>();
  return run && IsBodyText(run->GetText());
}

void TMLDOMBuilder::ProcessConstruct(rtl::IInterface* Element, TTagType Kind, Integer Start, Integer End) {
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
}

}  // namespace markdesk
