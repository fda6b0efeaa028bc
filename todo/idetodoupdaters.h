// The project's to-do file: a text next to the project file, read like
// Object Pascal source, whose to-do comments are the project's own items;
// its tokenizer, the updater that reads and edits it, the module that holds
// it and the factory that gives the host that updater.
#pragma once

#include <functional>
#include <memory>

#include "platform/hostkit/scanner.h"
#include "platform/hostkit/todointf.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::Integer;
using rtl::String;

inline constexpr Integer tkFileIdent = 2;
inline constexpr Integer tkFileNumber = 3;
inline constexpr Integer tkFileComment = 18;
inline constexpr Integer tkFileString = 19;
inline constexpr Integer tkFileDotDot = 134;
inline constexpr Integer tkFileChar = 1;

class TToDoFileScanner : public hostkit::TScanner {
 public:
  void NextToken() override;
  // Reads one token with comments returned as tokens of type 18.
  void NextTokenComment();
  rtl::Word GetHashCode(const String& Ident) override;
  std::string GetCommentText() override;
  Integer GetColumn() override;

  std::function<void(TToDoFileScanner& Scanner)> FOnComment;

 protected:
  void ScannerStarted() override { NextTokenComment(); }

 private:
  // Reads a comment whose opener (OpenerLength bytes) starts at the cursor;
  // false when it is still open at the end of the text.
  bool ReadComment(Integer OpenerLength, std::string_view Closer);

  Integer FSymbolPos = 0;
  Integer FCommentToken = 0;
  bool FCommentFound = false;
  bool FSingleLineComment = false;
  Integer FCommentStart = 0;
  Integer FCommentStartText = 0;
  Integer FCommentEndText = 0;
  Integer FCommentEnd = 0;
};

class TToDoModule;

class TToDoFileUpdater : public rtl::TInterfaced<hostkit::IToDoUpdater> {
 public:
  explicit TToDoFileUpdater(const ComPtr<hostkit::IWQEModule>& Module);

  void ParseItems(const hostkit::TToDoCommentProc& Callback) override;
  void AddText(Integer Position, const String& Text, Integer Section) override;
  void DeleteText(Integer Start, Integer End, Integer Section) override;
  void UpdateText(Integer Start, Integer End, const String& Text, Integer Section) override;
  // Wraps Text in the first comment form its body cannot end early: braces,
  // else "(*" "*)"; a body holding both closers gets a blank inside each "*)".
  void MakeComment(String& Text) override;

 private:
  void Committed();

  ComPtr<hostkit::IWQEModule> FModule;
  std::unique_ptr<hostkit::TCodeUpdater> updater_;
};

class TToDoCreateUpdaters : public hostkit::TBaseCreateUpdaters {
 public:
  bool CanHandleFile(const String& FileName) override;
  ComPtr<rtl::IInterface> CreateModuleUpdater(const ComPtr<hostkit::IWQEModule>& Module) override;
};

// The document module of a to-do file: never shown in an editor; each change
// marks its owner (the project) modified so that saving the project saves it.
class TToDoModule final : public hostkit::TDocModuleOf<hostkit::IWQEModule> {
 public:
  TToDoModule(const String& FileName, std::string Text, hostkit::TDocModule* Owner)
      : TDocModuleOf(FileName, std::move(Text)), owner_(Owner) {}
  void Modified();

 private:
  hostkit::TDocModule* owner_;
};

// Opens the to-do file FileName in the host (read from disk when it exists,
// else empty) with Owner as its owner module; null without a host.
ComPtr<TToDoModule> OpenToDoModule(const String& FileName, hostkit::TDocModule* Owner);

void InitializeIDEToDoUpdaters();
void FinalizeIDEToDoUpdaters();

}  // namespace tasknotes
