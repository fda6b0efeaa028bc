/*
 * Gives the designer the text of the code editor, a markup parser of its own, and answers about
 * what the editor shows. Small adapters hold the host's editor and reader and pass calls on, so
 * that the markup parser can read a host buffer through its own interfaces. One symbol manager is
 * shared by the callers: it is made on first use and stays until it is freed. Lookups answer null
 * when the host has nothing to offer.
 */
#include "html/designer/htmlutil_editor.h"

#include <array>
#include <memory>

#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/codecompletelist.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/rtl/fileutils.h"

namespace markdesk {

namespace {

constexpr Integer kReadChunk = 2048;

// Kept inside a function, so that it exists before its first use whichever file asks first; making
// and freeing the manager both work on this one pointer.
std::unique_ptr<markup::TMLSymbolManager>& SymbolManager() {
  static std::unique_ptr<markup::TMLSymbolManager> manager;
  return manager;
}

class TMLEditReader : public rtl::TInterfaced<markup::IMLEditReader> {
 public:
  explicit TMLEditReader(rtl::ComPtr<hostkit::IWQEEditReader> Reader) : reader_(std::move(Reader)) {}
  Integer GetText(Integer Position, char* Buffer, Integer Count) override {
    return reader_->GetText(Position, Buffer, Count);
  }

 private:
  const rtl::ComPtr<hostkit::IWQEEditReader> reader_;
};

class TMLSourceEditor : public rtl::TInterfaced<markup::IMLSourceEditor> {
 public:
  explicit TMLSourceEditor(rtl::ComPtr<hostkit::IWQESourceEditor> Editor) : editor_(std::move(Editor)) {}
  rtl::String GetFileName() override { return editor_->GetFileName(); }
  rtl::ComPtr<markup::IMLEditReader> CreateReader() override {
    return rtl::ComPtr<markup::IMLEditReader>(rtl::MakeInterfaced<TMLEditReader>(editor_->CreateReader()).get());
  }

 private:
  const rtl::ComPtr<hostkit::IWQESourceEditor> editor_;
};

}  // namespace

std::string ReadFromEditReader(hostkit::IWQEEditReader* Reader, Integer Position) {
  std::string text;
  std::array<char, kReadChunk> chunk;
  // Position moves on by what was read, not by the chunk size, as a read may give less: 5000 bytes
  // from 0 are read at 0, 2048 and 4096, and the read at 5000 ends the loop.
  for (Integer read; (read = Reader->GetText(Position, chunk.data(), kReadChunk)) > 0; Position += read)
    text.append(chunk.data(), static_cast<std::size_t>(read));
  return text;
}

markup::TMLSymbolManager& LocalMLSymbolManager() {
  auto& manager = SymbolManager();
  if (!manager) manager = std::make_unique<markup::TMLSymbolManager>();
  return *manager;
}

void FreeLocalMLSymbolManager() {
  // References handed out by LocalMLSymbolManager are dead after this.
  SymbolManager().reset();
}

rtl::ComPtr<markup::IMLSourceEditor> MLSourceEditor(const rtl::ComPtr<hostkit::IWQESourceEditor>& Editor) {
  if (!Editor) return nullptr;
  return rtl::ComPtr<markup::IMLSourceEditor>(rtl::MakeInterfaced<TMLSourceEditor>(Editor).get());
}

rtl::ComPtr<hostkit::IWQEEditor> GetMarkupWQEEditor(const rtl::String& FileName) {
  rtl::ComPtr<hostkit::IWQEModuleServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return nullptr;
  const rtl::ComPtr<hostkit::IWQEModule> module = services->FindModule(FileName);
  return module ? module->GetModuleFileEditor(0) : nullptr;
}

hostkit::TEditView* TopEditViewOf(const rtl::String& FileName) {
  hostkit::TEditView* view = hostkit::GetTopEditView();
  return view && rtl::SameFileName(view->Buffer().FileName(), FileName) ? view : nullptr;
}

bool CompletionListShowing() {
  const pantil::HWND list = hostkit::FindWindowW(hostkit::sCodeCompleteListViewClass, hostkit::sCompletionWindowTitle);
  // The thread check leaves out a list that belongs to another thread, such as one of a second
  // running host.
  return list != 0 && hostkit::IsWindowVisible(list) &&
         hostkit::GetWindowThreadProcessId(list) == hostkit::GetCurrentThreadId();
}

}  // namespace markdesk
