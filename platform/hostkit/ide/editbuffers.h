// The host's editor buffers: the open documents a to-do list reads and
// writes (through their module interface, addins/moduleintf.h), which of
// them are shown in an editor view, opening a file the host's default way,
// and showing a position in an editor.
#pragma once

#include "platform/hostkit/core/modules.h"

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
