#include "platform/browser/webbrowser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/browser/droptarget.h"
#include "platform/browser/editable.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// The page a memory stream holds from its position on, as the stream holds
// it: UTF-16 after its byte order mark, UTF-8 after its own or without one.
// A designer's stream is several times its page, and a copy of it would be
// the largest block of the load. None for other streams, and where the
// bytes are no UTF-16 in this processor's order.
std::optional<std::variant<StringView, std::string_view>> StreamPage(rtl::TStream& Stream) {
  const auto* memory = dynamic_cast<const rtl::TCustomMemoryStream*>(&Stream);
  if (memory == nullptr) return std::nullopt;
  const std::string_view bytes = memory->Bytes().substr(
      std::min<std::size_t>(static_cast<std::size_t>(std::max<rtl::Int64>(Stream.Position(), 0)), memory->Bytes().size()));
  if (!bytes.starts_with("\xFF\xFE")) {
    Stream.SetPosition(static_cast<rtl::Int64>(memory->Bytes().size()));
    return bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  }
  const char* units = bytes.data() + 2;
  if (std::endian::native != std::endian::little || reinterpret_cast<std::uintptr_t>(units) % alignof(char16_t) != 0)
    return std::nullopt;
  Stream.SetPosition(static_cast<rtl::Int64>(memory->Bytes().size()));
  return StringView(reinterpret_cast<const char16_t*>(units), (bytes.size() - 2) / 2);
}

// The text of the stream from its position on: UTF-16 after its byte order
// mark, UTF-8 after its own or without one.
String StreamText(rtl::TStream& Stream) {
  const rtl::Int64 start = Stream.Position();
  const auto size = static_cast<std::size_t>(std::max<rtl::Int64>(Stream.Size() - start, 0));
  unsigned char mark[2] = {};
  if (size >= 2 && Stream.Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
    String text((size - 2) / 2, u'\0');
    if (!text.empty()) Stream.ReadBuffer(text.data(), static_cast<rtl::Integer>(text.size() * 2));
    if constexpr (std::endian::native == std::endian::big) {
      for (char16_t& unit : text) unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    }
    Stream.SetPosition(start + static_cast<rtl::Int64>(size));
    return text;
  }
  Stream.SetPosition(start);
  std::string bytes(size, '\0');
  if (size > 0) Stream.ReadBuffer(bytes.data(), static_cast<rtl::Integer>(size));
  const bool marked = size >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  return rtl::Utf8ToString(std::string_view(bytes).substr(marked ? 3 : 0));
}

}  // namespace

TWebBrowserEx::TWebBrowserEx(rtl::TComponent* AOwner)
    : pantil::TWinControl(AOwner),
      document_(std::make_unique<Document>()),
      services_(std::make_unique<MarkupServices>(*document_)),
      caret_(std::make_unique<HTMLCaret>(*document_)) {
  document_->OnSelectionChange = [this] { SelectionChanged(); };
}

TWebBrowserEx::~TWebBrowserEx() {
  if (HandleAllocated()) win::RevokeDragDrop(Handle());
}

void TWebBrowserEx::RegisterDropTarget() {
  // A control has no window to drag over before the application runs.
  if (pantil::Application == nullptr) return;
  const rtl::ComPtr<win::IDropTarget> own(new TBrowserDropTarget(*this));
  rtl::ComPtr<win::IDropTarget> target;
  if (OnGetDropTarget) OnGetDropTarget(this, own, target);
  win::RevokeDragDrop(Handle());
  win::RegisterDragDrop(Handle(), target ? target.get() : own.get());
}

void TWebBrowserEx::DoExit() {
  pantil::TWinControl::DoExit();
  if (OnBlur) OnBlur(this);
}

void TWebBrowserEx::LoadFromString(StringView Html) {
  Load([&] { document_->Load(Html); });
}

void TWebBrowserEx::Load(const std::function<void()>& Read) {
  const rtl::Integer state = std::exchange(readyState_, 1);
  try {
    Read();
  } catch (const EMarkupError&) {
    // A page refused leaves the one shown as it was.
    readyState_ = state;
    throw;
  }
  document_->OnChange = [this] {
    if (OnChange) OnChange(this);
    CommandStatesChanged();
  };
  caret_->Show(false);
  commandTarget_.Reset();
  loaded_ = true;
  savedChanges_ = 0;
  readyState_ = 4;
  RegisterDropTarget();
  if (OnDocumentComplete) OnDocumentComplete(this);
}

void TWebBrowserEx::LoadFromStream(rtl::TStream& Stream) {
  LoadStream(Stream, {});
}

void TWebBrowserEx::LoadFromStream(std::unique_ptr<rtl::TStream> Stream) {
  LoadStream(*Stream, [&] { Stream.reset(); });
}

void TWebBrowserEx::LoadStream(rtl::TStream& Stream, const std::function<void()>& Release) {
  if (BeforeLoadFromStream) BeforeLoadFromStream(this);
  // A memory stream's page is read where it lies, and the stream let go
  // once the parser's copy of it is made.
  if (const auto page = StreamPage(Stream)) {
    if (const auto* utf16 = std::get_if<StringView>(&*page)) {
      Load([&] { document_->Load(*utf16, Release); });
    } else {
      Load([&] { document_->LoadUtf8(std::get<std::string_view>(*page), Release); });
    }
    return;
  }
  String text = StreamText(Stream);
  if (Release) Release();
  LoadText(std::move(text));
}

// The text is let go once the parser's copy of it is made: a large page
// would otherwise be held three times over while the document is made.
void TWebBrowserEx::LoadText(String&& Text) {
  Load([&] { document_->TakeAndLoad(std::move(Text)); });
}

void TWebBrowserEx::Navigate(StringView) {
  LoadFromString(String());
}

String TWebBrowserEx::SaveToString() const {
  return DocumentHTML(*document_);
}

void TWebBrowserEx::SaveToStream(rtl::TStream& Stream) const {
  const String text = SaveToString();
  std::string bytes("\xFF\xFE");
  bytes.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  Stream.WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
}

bool TWebBrowserEx::Modified() const {
  return loaded_ && savedChanges_ != document_->ChangeCount();
}

void TWebBrowserEx::SetModified(bool Value) {
  savedChanges_ = Value ? std::nullopt : std::optional<std::uint64_t>(document_->ChangeCount());
}

void TWebBrowserEx::RequireLoaded() const {
  if (!loaded_) throw EMarkupError(u"The browser holds no document");
}

MarkupServices& TWebBrowserEx::GetMarkupServices() {
  RequireLoaded();
  return *services_;
}

HTMLCaret& TWebBrowserEx::GetCaret() {
  RequireLoaded();
  return *caret_;
}

bool TWebBrowserEx::ClickControl(Element& E) {
  RequireLoaded();
  if (OnControlSelect && !OnControlSelect(this)) return false;
  document_->SelectControls({&E});
  return true;
}

void TWebBrowserEx::SelectionChanged() {
  // A page being read places its caret: that is no change of the user's.
  if (readyState_ != 4) return;
  if (OnSelectionChange) OnSelectionChange(this);
  CommandStatesChanged();
}

void TWebBrowserEx::AddCommandStateListener(const void* Owner, std::function<void()> Listener) {
  RemoveCommandStateListener(Owner);
  stateListeners_.emplace_back(Owner, std::move(Listener));
}

void TWebBrowserEx::RemoveCommandStateListener(const void* Owner) {
  std::erase_if(stateListeners_, [Owner](const auto& l) { return l.first == Owner; });
}

void TWebBrowserEx::CommandStatesChanged() {
  // A listener may leave: call a copy, skipping those gone meanwhile.
  const auto listeners = stateListeners_;
  for (const auto& [owner, listener] : listeners) {
    const void* o = owner;
    if (std::any_of(stateListeners_.begin(), stateListeners_.end(), [o](const auto& l) { return l.first == o; })) {
      listener();
    }
  }
  if (OnCommandStateChange) OnCommandStateChange(this, CSC_UPDATECOMMANDS, true);
}

TCurrentElementType TWebBrowserEx::CurrentElementType() const {
  Document* doc = GetActiveDocument();
  if (doc == nullptr) return cetNone;
  switch (doc->Selection().GetSelectionType()) {
    case SelectionType::Control:
      return doc->SelectedControls().size() > 1 ? cetControls : doc->SelectedControls().empty() ? cetNone : cetControl;
    case SelectionType::Text:
      if (doc->Selection().SegmentCount() > 0) return cetText;
      break;
    case SelectionType::Caret:
      break;
  }
  return doc->Caret().IsPositioned() ? cetCaret : cetNone;
}

Element* TWebBrowserEx::CurrentElement() const {
  Document* doc = GetActiveDocument();
  switch (CurrentElementType()) {
    case cetNone:
      return nullptr;
    case cetControl:
    case cetControls:
      return doc->SelectedControls().front();
    case cetText: {
      // The innermost element around both ends of the first segment.
      MarkupPointer start(*doc);
      MarkupPointer end(*doc);
      doc->Selection().GetSegment(0, start, end);
      Element* e = start.CurrentScope();
      while (e != nullptr && !end.Container()->IsWithin(e))
        e = e->Parent() != nullptr ? e->Parent()->AsElement() : nullptr;
      return e;
    }
    case cetCaret:
      return doc->Caret().CurrentScope();
  }
  return nullptr;
}

bool TWebBrowserEx::Undo() {
  return loaded_ && document_->Undo();
}

bool TWebBrowserEx::Redo() {
  return loaded_ && document_->Redo();
}

void ValidateInsertablePosition(TWebBrowserEx& Browser, MarkupPointer& Pointer) {
  Document* doc = Browser.GetActiveDocument();
  Element* body = doc != nullptr ? doc->Body() : nullptr;
  if (body == nullptr) throw EMarkupError(u"The document has no body");
  if (!Pointer.IsPositioned() || !Pointer.Container()->IsWithin(body)) {
    Pointer.MoveAdjacentToElement(*body, Adjacency::BeforeEnd);
    return;
  }
  // The outermost element that takes its text as it stands.
  Element* raw = nullptr;
  for (Node* n = Pointer.Container(); n != body; n = n->Parent()) {
    Element* e = n->AsElement();
    if (e != nullptr && TakesRawText(*e)) raw = e;
  }
  if (raw != nullptr) Pointer.MoveAdjacentToElement(*raw, Adjacency::AfterEnd);
}

void ShowElementCreateError(StringView Tag, StringView Message) {
  pantil::MessageDlg(rtl::Format(sElementCreateError, {String(Tag), String(Message)}), pantil::mtError, {pantil::mbOK},
                     0);
}

}  // namespace browser
