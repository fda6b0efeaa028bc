// The host's editor buffers: the open documents a to-do list reads and
// writes, which of them are shown in an editor view, opening a file the
// host's default way, and showing a position in an editor. An open
// document's module interface answers IToDoUpdater: the updater registered
// for its file name (FindCreateUpdaters), or the host's own source updater,
// which hands out the document's comments ("{...}", "(*...*)", "/*...*/" and
// "//" up to the line end, none inside quoted strings) at 0-based byte
// offsets and writes at those offsets.
#pragma once

#include "platform/hostkit/modules.h"
#include "platform/hostkit/todointf.h"

namespace hostkit {

// The open document of FileName as an edit buffer; null when not open.
TDocModule* FindEditBuffer(const String& FileName);
// Opens FileName from disk as a document with an editor view; false when the
// file cannot be read or there is no host.
bool CallDefaultOpenProc(const String& FileName);

// Editor views of open documents; opening and closing one fires
// EvEditorViewNotification.
void OpenEditorView(const String& FileName);
void CloseEditorView(const String& FileName);
bool HasEditorView(const String& FileName);

// Brings the buffer's editor forward with the cursor at Position.
void ShowTextAt(const String& FileName, Integer Position);
struct TShownText {
  String FileName;
  Integer Position = -1;
};
// What ShowTextAt showed last.
TShownText LastShownText();

// The module interface of the open document FileName (the code manager
// handler a package attached to it, when there is one); null when not open.
ComPtr<rtl::IInterface> GetModuleIntf(const String& FileName);

// Replaces Start..End (0-based byte offsets, clamped to the text) of the
// document's text by Text and marks it modified.
void WriteEditBuffer(TDocModule& Buffer, Integer Start, Integer End, std::string_view Text);

// The code editor's control: the buffer it shows and its cursor (a 0-based
// byte offset). The editor's action list carries it in its Tag.
class TEditControl : public rtl::TObject {
 public:
  explicit TEditControl(TDocModule& Buffer) : buffer_(Buffer) {}

  Integer CursorPos() const { return cursorPos_; }
  void SetCursorPos(Integer Value) { cursorPos_ = Value; }
  // Inserts Text at the cursor, which moves past it.
  void InsertText(const String& Text);
  void HideBlock() { blockVisible_ = false; }
  bool BlockVisible() const { return blockVisible_; }
  void SetBlockVisible(bool Value) { blockVisible_ = Value; }
  void Refresh() { ++refreshCount_; }
  Integer RefreshCount() const { return refreshCount_; }

 private:
  TDocModule& buffer_;
  Integer cursorPos_ = 0;
  bool blockVisible_ = false;
  Integer refreshCount_ = 0;
};

}  // namespace hostkit
