// The host's editor buffers: the open documents a to-do list reads and
// writes (through their module interface, addins/moduleintf.h), which of
// them are shown in an editor view, opening a file the host's default way,
// and showing a position in an editor.
#pragma once

#include <vector>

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
// byte offset). The editor's action list carries it in its Tag. The host
// lists its controls while they exist (CodeEditorControls).
class TEditControl : public rtl::TObject {
 public:
  explicit TEditControl(TDocModule& Buffer);
  ~TEditControl() override;
  TEditControl(const TEditControl&) = delete;
  TEditControl& operator=(const TEditControl&) = delete;

  TDocModule& Buffer() const { return buffer_; }

  Integer CursorPos() const { return cursorPos_; }
  void SetCursorPos(Integer Value) { cursorPos_ = Value; }
  // Inserts Text at the cursor, which moves past it.
  void InsertText(const String& Text);
  // Inserts the lines as a code template at the cursor, joined by the
  // buffer's line break ("\r\n" when its text holds one, else "\n").
  void InsertTemplate(const std::vector<String>& Lines);
  bool Focused() const { return focused_; }
  void SetFocus() { focused_ = true; }
  void KillFocus() { focused_ = false; }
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
  bool focused_ = false;
};

// The host's code editor controls, the first made first.
std::vector<TEditControl*> CodeEditorControls();

}  // namespace hostkit
