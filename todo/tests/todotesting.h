// What the to-do tests share: an in-memory host with one document, and the
// items a manager reads from it.
#pragma once

#include <string>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "testing/answerer.h"
#include "todo/idetodomgr.h"

namespace tasknotes::testing_todo {

// The own item behind an item interface.
inline TSourceToDoItem& Own(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  return *dynamic_cast<TSourceToDoItem*>(Item.As<hostkit::IObjectInstance>()->GetObjectInstance());
}

// A host with the document Unit1.pas open in an editor view.
class HostWithDocument {
 public:
  explicit HostWithDocument(std::string Text) : doc_(host_.OpenDocument(kFile, std::move(Text))) {
    hostkit::OpenEditorView(kFile);
  }
  ~HostWithDocument() { hostkit::CloseEditorView(kFile); }

  // A manager of the document, parsed.
  ComPtr<TSourceToDoManager> ParsedManager() {
    const auto manager = rtl::MakeInterfaced<TSourceToDoManager>(kFile, u"", false);
    manager->Parse();
    return manager;
  }
  const std::string& Text() const { return doc_->Text(); }

  static constexpr const char16_t* kFile = u"/p/Unit1.pas";

 private:
  testing::ApplicationScope app_;
  hostkit::THost host_;
  ComPtr<hostkit::TDocument> doc_;
};

}  // namespace tasknotes::testing_todo
