#include "platform/hostkit/ide/codeeditor.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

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

void TCustomEditControl::SetReadOnly(bool Value) {
  if (buffer_ != nullptr) buffer_->SetReadOnly(Value);
}

void TCustomEditControl::UserEdit(std::string Text) {
  if (ReadOnly() || Text == buffer_->Text()) return;
  buffer_->ApplyEdit(std::move(Text));
  if (OnChange) OnChange(this);
}

bool TCustomEditControl::Undo() {
  if (ReadOnly() || !buffer_->Undo()) return false;
  if (OnChange) OnChange(this);
  return true;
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
  TWQEErrors marks = Replace ? TWQEErrors() : Buffer.ErrorMarks();
  marks.insert(marks.end(), Errors.begin(), Errors.end());
  Buffer.SetErrorMarks(std::move(marks));
}

}  // namespace hostkit
