/*
 * Turns keys, clicks and edit commands into changes of an edit buffer's text, block and cursor.
 * Positions are worked out as byte offsets into the UTF-8 text, and an edit view of the document
 * converts them to and from the buffer's line-based positions. Insertions and deletions meet in
 * ReplaceBytes, which hands the whole new text to UserEdit; that applies it to the buffer and
 * fires OnChange. The control keeps no copy of the text, so the private helpers need a buffer and
 * their callers check for one first.
 */
#include "platform/hostkit/ide/codeeditor.h"

#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// Auto-indent, insert, smart tabs, cursor through tabs, group undo.
constexpr rtl::Cardinal kPlainEditorModes = 0x1 | 0x2 | 0x4 | 0x40 | 0x100;

}  // namespace

TEditorOptions EditorOptionsForFileType(const String& FileType) {
  TEditorOptions options;
  options.EditorModes = kPlainEditorModes;
  options.BracketPairs = u"()[]{}";
  const String type = rtl::UpperCase(FileType);
  // A type that matches neither branch keeps the plain modes and brackets and an empty
  // Highlighter.
  if (type == u"HIGHLITE.HTML" || type == u"HIGHLITE.XML") {
    options.Highlighter = type == u"HIGHLITE.HTML" ? u"HTML" : u"XML";
    options.BracketPairs = u"<>()[]{}";
  } else if (type == u"HIGHLITE.PASCAL" || type == u"HIGHLITE.CPP") {
    options.Highlighter = type == u"HIGHLITE.PASCAL" ? u"Pascal" : u"C++";
  }
  return options;
}

String EditorOptionsIDForFile(const String& FileName) {
  static const String kMarkupExtensions[] = {u".htm", u".html", u".xhtml", u".asp", u".aspx", u".ascx", u".master"};
  const String ext = rtl::ExtractFileExt(FileName);
  for (const String& markup : kMarkupExtensions)
    if (rtl::SameText(ext, markup)) return u"Quorvan.EditOptions.HTML";
  return u"Quorvan.EditOptions.Default";
}

TCustomEditControl::TCustomEditControl(rtl::TComponent* AOwner) : pantil::TWinControl(AOwner) {}

void TCustomEditControl::DoEnter() {
  pantil::TWinControl::DoEnter();
  if (const auto palette = QuorvanIDEServices.Query<IWQEToolPaletteServices>())
    palette->AddToolPaletteContext(sCodeEditorActiveContext);
  // Fired last, so handlers run with the palette context already set when there is a palette
  // service.
  EvEditorControlSetFocus.Fire(this);
}

void TCustomEditControl::DoExit() {
  if (const auto palette = QuorvanIDEServices.Query<IWQEToolPaletteServices>())
    palette->RemoveToolPaletteContext(sCodeEditorActiveContext);
  pantil::TWinControl::DoExit();
}

void TCustomEditControl::SetReadOnly(bool Value) {
  if (buffer_ != nullptr) buffer_->SetReadOnly(Value);
}

void TCustomEditControl::UserEdit(std::string Text) {
  // ReadOnly() is also true without a buffer, which guards the access to Text(). An unchanged text
  // ends here, so it leaves no undo step and fires no OnChange.
  if (ReadOnly() || Text == buffer_->Text()) return;
  buffer_->ApplyEdit(std::move(Text));
  if (OnChange) OnChange(this);
}

bool TCustomEditControl::Undo() {
  if (ReadOnly() || !buffer_->Undo()) return false;
  if (OnChange) OnChange(this);
  return true;
}

bool TCustomEditControl::Redo() {
  if (ReadOnly() || !buffer_->Redo()) return false;
  if (OnChange) OnChange(this);
  return true;
}

std::pair<std::size_t, std::size_t> TCustomEditControl::BlockBytes() const {
  const ComPtr<IWQEEditView> view = DocumentEditView(*buffer_, nullptr);
  const auto start = static_cast<std::size_t>(view->CharPosToPos(buffer_->BlockStart()));
  const auto after = static_cast<std::size_t>(view->CharPosToPos(buffer_->BlockAfter()));
  // The block may have been set in either direction; the smaller offset comes first, as
  // ReplaceBytes subtracts From from To. minmax refers to the two locals, and the return type
  // copies their values.
  return std::minmax(start, after);
}

std::size_t TCustomEditControl::CursorByte() const {
  const ComPtr<IWQEEditView> view = DocumentEditView(*buffer_, nullptr);
  TWQEEditPos cursor = buffer_->CursorPos();
  TWQECharPos at;
  // True converts from edit position to character position; false, as used in ReplaceBytes, goes
  // the other way.
  view->ConvertPos(true, cursor, at);
  return static_cast<std::size_t>(view->CharPosToPos(at));
}

// Callers must have ruled out a read-only control: UserEdit would then change nothing, but the
// cursor would still move.
void TCustomEditControl::ReplaceBytes(std::size_t From, std::size_t To, std::string_view Text) {
  std::string text = buffer_->Text();
  text.replace(From, To - From, Text);
  UserEdit(std::move(text));
  const ComPtr<IWQEEditView> view = DocumentEditView(*buffer_, nullptr);
  // Worked out after the edit, against the new text: putting "ab" in place of bytes 4 to 7 leaves
  // the cursor at byte 6.
  TWQECharPos behind = view->PosToCharPos(static_cast<Integer>(From + Text.size()));
  buffer_->SetBlock(behind, behind);
  TWQEEditPos cursor;
  view->ConvertPos(false, cursor, behind);
  SetCaret(cursor);
}

void TCustomEditControl::CopyToClipboard() {
  // Only a missing buffer stops copying; a read-only one can still be copied from. With an empty
  // block the clipboard keeps what it had.
  if (buffer_ == nullptr) return;
  const auto [from, to] = BlockBytes();
  if (from != to)
    pantil::Clipboard().SetAsText(rtl::Utf8ToString(std::string_view(buffer_->Text()).substr(from, to - from)));
}

void TCustomEditControl::CutToClipboard() {
  if (ReadOnly()) return;
  const auto [from, to] = BlockBytes();
  if (from == to) return;
  // Must come before ReplaceBytes, which removes the bytes and collapses the block that is copied.
  CopyToClipboard();
  ReplaceBytes(from, to, {});
}

void TCustomEditControl::PasteFromClipboard() {
  if (ReadOnly() || !pantil::Clipboard().HasFormat(pantil::CF_UNICODETEXT)) return;
  auto [from, to] = BlockBytes();
  // Without a block the range is empty at the cursor, so the replacement becomes a plain
  // insertion.
  if (from == to) from = to = CursorByte();
  ReplaceBytes(from, to, rtl::StringToUtf8(pantil::Clipboard().AsText()));
}

void TCustomEditControl::Delete() {
  DeleteBackOrForward(false);
}

namespace {

// Steps over one whole UTF-8 character, so that no offset lands inside one. In "aé" the é takes
// bytes 1 and 2: from 1 this gives 3, and PreviousCharacter gives 1 from 3. At the end of the text
// the offset stays.
std::size_t NextCharacter(const std::string& Text, std::size_t Byte) {
  if (Byte < Text.size()) ++Byte;
  while (Byte < Text.size() && rtl::IsUtf8Continuation(static_cast<unsigned char>(Text[Byte]))) ++Byte;
  return Byte;
}

std::size_t PreviousCharacter(const std::string& Text, std::size_t Byte) {
  if (Byte > 0) --Byte;
  while (Byte > 0 && rtl::IsUtf8Continuation(static_cast<unsigned char>(Text[Byte]))) --Byte;
  return Byte;
}

std::size_t LineStart(const std::string& Text, std::size_t Byte) {
  // The search starts one byte back, so an offset on a line feed belongs to the line it ends: in
  // "ab\ncd" offset 2 gives 0 and offset 3 gives 3. Offset 0 is kept apart because subtracting 1
  // would wrap around.
  const std::size_t feed = Byte == 0 ? std::string::npos : Text.rfind('\n', Byte - 1);
  return feed == std::string::npos ? 0 : feed + 1;
}

// Before the line break that ends the line (its carriage return included).
std::size_t LineEnd(const std::string& Text, std::size_t Byte) {
  // Without a further line feed find gives npos, which min turns into the text's size. For
  // "ab\r\n" the end is first 3, then 2 once the carriage return is left out.
  std::size_t end = std::min(Text.find('\n', Byte), Text.size());
  if (end > LineStart(Text, Byte) && Text[end - 1] == '\r') --end;
  return end;
}

}  // namespace

void TCustomEditControl::DeleteBackOrForward(bool Backward) {
  if (ReadOnly()) return;
  auto [from, to] = BlockBytes();
  // With no block the range becomes one character: Backspace at the end of "aé" takes bytes 1 to
  // 3. At the start of the text going backward, or at its end going forward, the range stays empty
  // and nothing is replaced.
  if (from == to) {
    const std::string& text = buffer_->Text();
    to = CursorByte();
    from = Backward ? PreviousCharacter(text, to) : to;
    if (!Backward) to = NextCharacter(text, to);
  }
  if (from != to) ReplaceBytes(from, to, {});
}

void TCustomEditControl::MoveCursorToByte(std::size_t Byte) {
  const ComPtr<IWQEEditView> view = DocumentEditView(*buffer_, nullptr);
  // An offset beyond the text is clamped to its end before the conversion.
  TWQECharPos at = view->PosToCharPos(static_cast<Integer>(std::min(Byte, buffer_->Text().size())));
  buffer_->SetBlock(at, at);
  TWQEEditPos cursor;
  view->ConvertPos(false, cursor, at);
  SetCaret(cursor);
}

void TCustomEditControl::KeyDown(pantil::Word& Key, pantil::TShiftState Shift) {
  pantil::TWinControl::KeyDown(Key, Shift);
  // The inherited handling ran first; a Key of 0 means that it used the key up.
  if (Key == 0 || buffer_ == nullptr) return;
  const std::string& text = buffer_->Text();
  const std::size_t cursor = CursorByte();
  const bool ctrl = Shift.Contains(pantil::ssCtrl);
  switch (Key) {
    case pantil::VK_DELETE:
      DeleteBackOrForward(false);
      break;
    case pantil::VK_HOME:
      MoveCursorToByte(ctrl ? 0 : LineStart(text, cursor));
      break;
    case pantil::VK_END:
      MoveCursorToByte(ctrl ? text.size() : LineEnd(text, cursor));
      break;
    case pantil::VK_LEFT:
      MoveCursorToByte(PreviousCharacter(text, cursor));
      break;
    case pantil::VK_RIGHT:
      MoveCursorToByte(NextCharacter(text, cursor));
      break;
    default:
      return;
  }
  // Marks the key as handled. Delete is used up even in a read-only buffer, while keys of the
  // default case return earlier and keep their value.
  Key = 0;
}

void TCustomEditControl::KeyPress(pantil::Char& Key) {
  pantil::TWinControl::KeyPress(Key);
  if (Key == 0 || ReadOnly()) return;
  // Stays empty after Backspace, which has done its edit already, so the insertion below is
  // skipped. Other control characters return with Key untouched.
  std::string typed;
  if (Key == pantil::VK_BACK)
    DeleteBackOrForward(true);
  else if (Key == pantil::VK_RETURN)
    typed = buffer_->Text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
  else if (Key >= u' ')
    typed = rtl::StringToUtf8(String(1, Key));
  else
    return;
  if (!typed.empty()) {
    auto [from, to] = BlockBytes();
    if (from == to) from = to = CursorByte();
    ReplaceBytes(from, to, typed);
  }
  Key = 0;
}

void TCustomEditControl::MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) {
  pantil::TWinControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus()) SetFocus();
  if (Button != pantil::mbLeft || buffer_ == nullptr) return;
  const std::string& text = buffer_->Text();
  // Down the lines to the one clicked (the last when below the text), then
  // along it to the column clicked (its end when beyond).
  std::size_t at = 0;
  // Y 40 divided by 16 gives 2, so two line feeds are passed and the third line is reached. A
  // negative Y, above the control, counts as 0.
  for (Integer line = std::max(Y, 0) / kLineHeight; line > 0 && text.find('\n', at) != std::string::npos; --line)
    at = text.find('\n', at) + 1;
  const std::size_t end = LineEnd(text, at);
  // Counts characters, not bytes: X 20 divided by 8 gives 2 steps, whatever the length of each
  // character in UTF-8.
  for (Integer column = std::max(X, 0) / kCharWidth; column > 0 && at < end; --column) at = NextCharacter(text, at);
  MoveCursorToByte(at);
}

void TCustomEditControl::InsertTemplate(const std::vector<String>& Lines) {
  if (ReadOnly()) return;
  const std::string lineBreak = buffer_->Text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) text += (i > 0 ? lineBreak : "") + rtl::StringToUtf8(Lines[i]);
  // The range is empty at the cursor, so selected text is not replaced by the template;
  // ReplaceBytes merely drops the selection.
  const std::size_t at = CursorByte();
  ReplaceBytes(at, at, text);
}

void TCustomEditControl::SelectAll() {
  if (buffer_ == nullptr) return;
  const ComPtr<IWQEEditView> view = DocumentEditView(*buffer_, nullptr);
  buffer_->SetBlock({}, view->PosToCharPos(static_cast<Integer>(buffer_->Text().size())));
}

TEditState TCustomEditControl::EditCommands() const {
  TEditState state;
  // Returns before BlockBytes, which needs a buffer; with none, no command is offered.
  if (buffer_ == nullptr) return state;
  const bool writable = !ReadOnly();
  const auto [from, to] = BlockBytes();
  if (writable && buffer_->UndoCount() > 0) state.Include(esCanUndo);
  if (writable && buffer_->RedoCount() > 0) state.Include(esCanRedo);
  if (from != to) {
    state.Include(esCanCopy);
    if (writable) state.Include(esCanCut);
  }
  if (writable && pantil::Clipboard().HasFormat(pantil::CF_UNICODETEXT)) state.Include(esCanPaste);
  // Mirrors Delete: without a block there must be a character after the cursor.
  if (writable && (from != to || CursorByte() < buffer_->Text().size())) state.Include(esCanDelete);
  if (!buffer_->Text().empty()) state.Include(esCanSelectAll);
  return state;
}

void TCustomEditControl::SetCaret(const TWQEEditPos& Pos) {
  if (buffer_ != nullptr) buffer_->SetCursorPos(Pos);
}

void TCustomEditControl::CodeCompletion() {
  if (OnCodeCompletion) OnCodeCompletion(this);
}

void TCustomEditControl::Navigate(bool Forward) {
  if (OnNavigate) OnNavigate(this, Forward);
}

void UpdateErrorMarks(TDocModule& Buffer, const TWQEErrors& Errors, bool Replace) {
  // Starts empty or from a copy of the present marks; the buffer then receives the complete list
  // in one call.
  TWQEErrors marks = Replace ? TWQEErrors() : Buffer.ErrorMarks();
  marks.insert(marks.end(), Errors.begin(), Errors.end());
  Buffer.SetErrorMarks(std::move(marks));
}

}  // namespace hostkit
