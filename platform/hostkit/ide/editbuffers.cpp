/*
 * Tracks which files have an editor view, opens files from disk as documents, and edits document
 * text at byte offsets. CallDefaultOpenProc reads the file, hands the host a new document, then
 * opens its view. Views are kept as file names and matched with SameFileName. Insertions through
 * an edit control end in WriteEditBuffer, which also marks the document modified and fires the
 * event for it. Of the lists kept here, only that of the views is guarded by a lock.
 */
#include "platform/hostkit/ide/editbuffers.h"

#include <algorithm>
#include <mutex>

#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// The parse thread asks whether a file has a view while the user-interface
// thread opens and closes views.
std::mutex GViewsLock;

std::vector<String>& Views() {
  static std::vector<String> views;
  return views;
}

TShownText& Shown() {
  static TShownText shown;
  return shown;
}

ComPtr<TModuleServices> HostModules() {
  const ComPtr<rtl::IInterface> services = QuorvanIDEServices;
  const auto modules = services.Query<IWQEModuleServices>();
  // The cast gives null when the services are of another class; CallDefaultOpenProc then answers
  // false.
  return ComPtr<TModuleServices>(dynamic_cast<TModuleServices*>(modules.get()));
}

}  // namespace

TDocModule* FindEditBuffer(const String& FileName) {
  return FindDocModule(FileName);
}

bool CallDefaultOpenProc(const String& FileName) {
  const ComPtr<TModuleServices> modules = HostModules();
  if (!modules || !rtl::FileExists(FileName)) return false;
  std::string text;
  try {
    text = rtl::ReadFileBytes(FileName);
  } catch (const rtl::Exception&) {
    return false;
  }
  modules->OpenModule(ComPtr<IWQEModule>(rtl::MakeInterfaced<TDocument>(FileName, std::move(text))));
  OpenEditorView(FileName);
  return true;
}

void OpenEditorView(const String& FileName) {
  if (HasEditorView(FileName)) return;
  {
    // The lock covers the list alone and is released before the event fires. A handler that calls
    // HasEditorView would otherwise lock the same non-recursive mutex twice on one thread.
    const std::lock_guard guard(GViewsLock);
    Views().push_back(FileName);
  }
  EvEditorViewNotification.Fire(FileName, true);
}

void CloseEditorView(const String& FileName) {
  if (!HasEditorView(FileName)) return;
  {
    const std::lock_guard guard(GViewsLock);
    std::erase_if(Views(), [&](const String& View) { return rtl::SameFileName(View, FileName); });
  }
  EvEditorViewNotification.Fire(FileName, false);
}

bool HasEditorView(const String& FileName) {
  const std::lock_guard guard(GViewsLock);
  return std::any_of(Views().begin(), Views().end(),
                     [&](const String& View) { return rtl::SameFileName(View, FileName); });
}

void ShowTextAt(const String& FileName, Integer Position) {
  Shown() = {FileName, Position};
}

TShownText LastShownText() {
  return Shown();
}

void WriteEditBuffer(TDocModule& Buffer, Integer Start, Integer End, std::string_view Text) {
  std::string text = Buffer.Text();
  const auto clamp = [&text](Integer p) { return std::min(static_cast<std::size_t>(std::max(p, 0)), text.size()); };
  const std::size_t start = clamp(Start);
  // End never falls before Start. With 10 bytes of text, Start 7 and End 3 become 7 and 7, a plain
  // insertion; Start -2 and End 50 become 0 and 10, replacing everything.
  const std::size_t end = std::max(start, clamp(End));
  text.replace(start, end - start, Text);
  Buffer.SetText(std::move(text));
  Buffer.SetModified(true);
  EvModuleModified.Fire(Buffer.FileName());
}

namespace {

std::vector<TEditControl*>& EditControls() {
  static std::vector<TEditControl*> controls;
  return controls;
}

}  // namespace

TEditControl::TEditControl(TDocModule& Buffer) : buffer_(Buffer) {
  EditControls().push_back(this);
}

TEditControl::~TEditControl() {
  std::erase(EditControls(), this);
}

std::vector<TEditControl*> CodeEditorControls() {
  return EditControls();
}

void TEditControl::InsertTemplate(const std::vector<String>& Lines) {
  const String lineBreak = buffer_.Text().find("\r\n") != std::string::npos ? u"\r\n" : u"\n";
  String text;
  // The break goes before each line but the first, so "a" and "b" give "a\nb" with no break at the
  // end.
  for (std::size_t i = 0; i < Lines.size(); ++i) text += (i == 0 ? String() : lineBreak) + Lines[i];
  InsertText(text);
}

void TEditControl::InsertText(const String& Text) {
  const std::string bytes = rtl::StringToUtf8(Text);
  WriteEditBuffer(buffer_, cursorPos_, cursorPos_, bytes);
  // The cursor counts UTF-8 bytes, not characters: inserting "é" at 5 moves it to 7.
  cursorPos_ += static_cast<Integer>(bytes.size());
}

}  // namespace hostkit
